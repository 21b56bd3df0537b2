#pragma once
// A selectable list of fixed-size items that a subclass measures and draws, row
// by row, inside a themed list frame, with an optional vertical scroll bar. The
// list copies each item into its own array; the subclass releases what an item
// refers to in ReleaseItem. A click, a key or the wheel that changes the
// selection fires the list's id as EventCommand with a ListCommandEvent (the
// selected index, -1 for none; a second click on the selected row within the
// double-click time and 3 pixels sets the double-click flag).

#include "foundation/ByteArray.h"
#include "foundation/Types.h"
#include "framework/ui/Panel.h"

class Graphics;
class ScrollBar;

constexpr int kListScrollBarId = 111;

enum class ListScrollBar { No, Yes };

class OwnerDrawnList : public Panel {
public:
    OwnerDrawnList(int id, u32 elementSize, ListScrollBar scrollBar, Component* parent);
    // With a scroll bar.
    OwnerDrawnList(int id, u32 elementSize, Component* parent);
    // Subclasses empty the list (Clear) in their own destructors, while their
    // ReleaseItem still runs.
    ~OwnerDrawnList() override;

    // -1 when nothing is selected.
    virtual int GetSelection();
    // Fires no command.
    virtual void Select(int index, bool scroll, bool centre);
    // The height of every row; a height below 1 shows no rows at all.
    virtual int MeasureRowHeight(Graphics& graphics) = 0;
    // Index -1 with a null item: the list is empty, and rect is the whole list area.
    virtual void DrawRow(int index, const void* item, bool selected, const Rect& rect, Graphics& graphics) = 0;
    virtual void ReleaseItem(void* item) = 0;

    void GetPreferredSize(Size& size) override;
    void Paint(Graphics& graphics) override;
    void DoLayout() override;

    void SetWidth(int pixels) { m_width = pixels; }
    void SetVisibleRows(int rows) { m_visibleRows = rows; }
    // Copies the element.
    void AppendItem(const void* element);
    // Inside the list's array: valid until the array changes; null past the end.
    void* ItemAt(int index);
    int ItemCount() const { return int(m_items.Count()); }
    // Releases every item in order and selects nothing; the scroll offset is left to
    // the next layout or paint.
    void Clear(bool resync);

    Rect ListArea();
    Rect RowRect(int index);
    // Measured once, through a Graphics over the list.
    int RowHeight();
    int ScrollOffset() const { return m_offset; }
    void ScrollIntoView(int index, bool centre);
    void SyncScrollBar();
    // Borrowed; null without a scroll bar.
    ScrollBar* GetScrollBar() const { return m_scrollBar; }
    bool ScrollBarNeeded() const { return m_scrollBarNeeded; }

private:
    friend class OwnerDrawnListHandler;

    int MaximumOffset();
    void ClampOffset();
    // The rows Paint draws and a click can hit: [first, last).
    void VisibleRows(int& first, int& last);
    int RowAt(const Point& point);
    void FireListCommand(bool doubleClick);
    // Up or Down, by key or wheel; false when the list is empty.
    bool Step(bool down);
    void ScrolledByBar();

    ByteArray m_items;
    int m_selection = -1;
    int m_border = 0;
    int m_width = 240;
    int m_visibleRows = 8;
    ScrollBar* m_scrollBar = nullptr;  // a child, owned as such
    bool m_scrollBarNeeded = false;
    bool m_syncing = false;
    int m_rowHeight = -1;
    int m_offset = 0;
};

// The list's input: clicks, Up and Down by key or wheel, and the scroll bar.
class OwnerDrawnListHandler : public EventHandler {
public:
    explicit OwnerDrawnListHandler(OwnerDrawnList& list) : m_list(list) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    bool Press(const Point& screen);

    OwnerDrawnList& m_list;
    bool m_hasLastClick = false;
    u32 m_lastClickTime = 0;
    Point m_lastClick;
};
