/*
 * Keeps a scrolling list of equally high rows in a byte array and turns clicks, keys, the wheel
 * and the scroll bar into a selection and a pixel offset. Painting and hit testing share the same
 * row arithmetic, based on the row height, the border and the offset, so a click lands on the row
 * that was drawn there. The handler class changes the list's private state directly and reports
 * selections through FireListCommand. A change to the items or the offset is passed on to the
 * scroll bar by SyncScrollBar, while the bar's own movements come back through ScrolledByBar.
 */
#include "framework/ui/OwnerDrawnList.h"

#include <algorithm>

#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Region.h"
#include "framework/ui/ScrollBar.h"

namespace {

// Row arithmetic is done in 64 bits and brought back into int range, so a huge
// list or a huge row height cannot wrap an offset.
int ClampToInt(long long value)
{
    return int(std::max<long long>(-0x7FFFFFFFLL, std::min<long long>(0x7FFFFFFFLL, value)));
}

}  // namespace

OwnerDrawnList::OwnerDrawnList(int id, u32 elementSize, ListScrollBar scrollBar, Component* parent) : Panel(id, parent)
{
    m_items.SetElementSize(elementSize);
    SetFocusable(true);
    m_border = SystemServices::Metric(0);
    if (scrollBar == ListScrollBar::Yes) {
        m_scrollBar = new ScrollBar(kListScrollBarId, true, this);
        Add(m_scrollBar, nullptr);
    }
    AddHandler(new OwnerDrawnListHandler(*this), true);
}

OwnerDrawnList::OwnerDrawnList(int id, u32 elementSize, Component* parent)
    : OwnerDrawnList(id, elementSize, ListScrollBar::Yes, parent)
{
}

OwnerDrawnList::~OwnerDrawnList() = default;

int OwnerDrawnList::GetSelection()
{
    return m_selection;
}

// Selecting -1 with scrolling goes to the top of the list: its row would lie above offset 0, and
// ScrollIntoView clamps the result to 0.
void OwnerDrawnList::Select(int index, bool scroll, bool centre)
{
    m_selection = index;
    if (scroll)
        ScrollIntoView(index, centre);
    DrawTree();
    Invalidate();
}

void OwnerDrawnList::GetPreferredSize(Size& size)
{
    // With 8 rows of 20 pixels and a border of 1 the height is 8 * 20 + 2 = 162.
    size = Size(m_width + 2 * m_border, ClampToInt(static_cast<long long>(m_visibleRows) * RowHeight() + 2 * m_border));
}

void OwnerDrawnList::AppendItem(const void* element)
{
    m_items.Append(element);
    SyncScrollBar();
}

void* OwnerDrawnList::ItemAt(int index)
{
    if (index < 0 || u32(index) >= m_items.Count())
        return nullptr;
    return m_items.At(u32(index));
}

void OwnerDrawnList::Clear(bool resync)
{
    const u32 count = m_items.Count();
    // The items are released while the array still holds them; SetCount comes after.
    for (u32 i = 0; i < count; ++i)
        ReleaseItem(m_items.At(i));
    m_items.SetCount(0, false);
    m_selection = -1;
    if (resync)
        SyncScrollBar();
}

// With a scroll bar the area ends at the bar's left edge, so its width is right only after
// DoLayout has placed the bar. With border 1 and the bar at x = 180, the area is 179 wide.
Rect OwnerDrawnList::ListArea()
{
    Size size;
    GetSize(size);
    int right = size.width - m_border;
    if (m_scrollBar) {
        Point at;
        m_scrollBar->GetLocation(at);
        right = at.x;
    }
    return Rect(m_border, m_border, right - m_border, size.height - 2 * m_border);
}

Rect OwnerDrawnList::RowRect(int index)
{
    const int height = RowHeight();
    // Row 3 at height 20, border 1 and offset 50 starts at 60 + 1 - 50 = 11. A row above the view
    // gets a negative y.
    return Rect(m_border, ClampToInt(static_cast<long long>(index) * height + m_border - m_offset), ListArea().width,
                height);
}

int OwnerDrawnList::RowHeight()
{
    // -1 means not measured yet. If no Graphics can be had or Begin fails it stays -1, so this
    // call answers 0 and the next one tries again.
    if (m_rowHeight == -1) {
        Graphics* graphics = CreateGraphics(-1, -1);
        if (!graphics)
            return 0;
        if (graphics->Begin()) {
            // A subclass that answers nothing sensible gets no rows, never a
            // division by a zero or negative height.
            m_rowHeight = std::max(0, MeasureRowHeight(*graphics));
            graphics->End();
        }
        graphics->Delete();
    }
    return std::max(0, m_rowHeight);
}

int OwnerDrawnList::MaximumOffset()
{
    // Ten rows of 20 pixels in an area of 150 can scroll by 50; a list that fits gives 0.
    return ClampToInt(std::max<long long>(0, static_cast<long long>(RowHeight()) * m_items.Count() - ListArea().height));
}

void OwnerDrawnList::ClampOffset()
{
    m_offset = std::max(0, std::min(m_offset, MaximumOffset()));
}

void OwnerDrawnList::VisibleRows(int& first, int& last)
{
    const int height = RowHeight();
    first = last = 0;
    if (height <= 0)
        return;
    first = m_offset / height;
    // The + 1 takes in a row cut off at the bottom. With offset 50, height 20 and area 100, first
    // is 2 and last is 150 / 20 + 1 = 8, so rows 2 to 7 are drawn.
    last = int(std::min<long long>((static_cast<long long>(ListArea().height) + m_offset) / height + 1,
                                   m_items.Count()));
}

void OwnerDrawnList::DoLayout()
{
    Size size;
    GetSize(size);
    if (m_scrollBar) {
        Size bar;
        m_scrollBar->GetPreferredSize(bar);
        Rect bounds(size.width - m_border - bar.width, m_border, bar.width, size.height - 2 * m_border);
        if (SystemServices::PlatformKind() == 1) {
            bounds.x += 1;
            bounds.y -= 1;
            bounds.height += 2;
        }
        m_scrollBar->SetBounds(bounds);
    }
    RowHeight();
    // Clamped before the sync, so that the bar is given an offset within its new range.
    ClampOffset();
    SyncScrollBar();
}

void OwnerDrawnList::Paint(Graphics& graphics)
{
    Region clip;
    graphics.GetClip(clip);
    // Clear leaves the offset alone, so it may lie past the end of a list that has since become
    // shorter.
    ClampOffset();
    int first;
    int last;
    VisibleRows(first, last);
    Size size;
    GetSize(size);
    graphics.DrawThemedPart(kThemedPartListFrame, IsEnabled() ? 1 : 0, 0, Rect(0, 0, size.width, size.height));
    const Rect area = ListArea();
    // Keeps partly visible rows from drawing over the frame or the scroll bar; the caller's clip
    // is put back at the end.
    graphics.ClipToRect(area);
    int bottom = area.y;
    for (int i = std::max(first, 0); i < last; ++i) {
        const Rect row = RowRect(i);
        DrawRow(i, ItemAt(i), i == m_selection, row, graphics);
        bottom = row.y + row.height;
    }
    // Only the strip below the last row is filled here. For an empty list that is the whole area,
    // and the subclass then draws its empty-list row over it.
    const int areaBottom = area.y + area.height;
    if (bottom < areaBottom) {
        if (Color* window = SystemServices::SystemColor(kColorWindow))
            graphics.SetColor(*window);
        graphics.FillRect(Rect(area.x, bottom, area.width, areaBottom - bottom));
    }
    if (m_items.Count() == 0)
        DrawRow(-1, nullptr, false, area, graphics);
    graphics.SetClip(clip);
}

// Moves the offset but does not repaint; Select does that afterwards. With offset 0, area 100 and
// height 20, row 7 has its top at 140: without centring the offset becomes 140 + 20 - 100 = 60,
// with centring 140 - 40 = 100. A row already fully visible is not moved in either case.
void OwnerDrawnList::ScrollIntoView(int index, bool centre)
{
    const long long height = RowHeight();
    const Rect area = ListArea();
    const long long top = index * height;
    const long long offset = m_offset;
    long long wanted = offset;
    const bool inside = top >= offset && top + height <= offset + area.height;
    if (centre) {
        if (!inside)
            wanted = top - (area.height - height) / 2;
    } else if (top < offset) {
        wanted = top;
    } else if (top + height > offset + area.height) {
        wanted = top + height - area.height;
    }
    const int clamped = int(std::max<long long>(0, std::min<long long>(wanted, MaximumOffset())));
    if (clamped != m_offset) {
        m_offset = clamped;
        SyncScrollBar();
    }
}

void OwnerDrawnList::SyncScrollBar()
{
    if (!m_scrollBar)
        return;
    // While this is set the handler ignores commands from the bar; otherwise a half-updated bar
    // could write its value back into m_offset.
    m_syncing = true;
    Size size;
    GetSize(size);
    const int height = RowHeight();
    const int visible = size.height - 2 * m_border;
    const long long total = static_cast<long long>(height) * m_items.Count();
    m_scrollBar->SetMinimum(0);
    m_scrollBar->SetMaximum(total > visible ? ClampToInt(total - visible) : 0);
    m_scrollBar->SetPageSize(visible);
    // A page step leaves one row of the old page in view: 150 visible pixels at height 20 step by
    // 130.
    m_scrollBar->SetPageStep(visible - height);
    m_scrollBar->SetLineStep(height);
    m_scrollBar->SetValue(m_offset);
    const bool needed = total > visible;
    if (needed != m_scrollBarNeeded) {
        // Stored before the event goes out, because the handler answers the bar's
        // EventUpdateCommand from this field.
        m_scrollBarNeeded = needed;
        HandleEvent(EventRefreshCommands, nullptr);
    }
    m_syncing = false;
}

int OwnerDrawnList::RowAt(const Point& point)
{
    int first;
    int last;
    VisibleRows(first, last);
    for (int i = std::max(first, 0); i < last; ++i) {
        if (RowRect(i).Contains(point))
            return i;
    }
    // Blank space below the last row belongs to no row.
    return -1;
}

void OwnerDrawnList::FireListCommand(bool doubleClick)
{
    ListCommandEvent command(GetId(), doubleClick ? 1 : 0, m_selection);
    HandleEvent(EventCommand, &command);
}

bool OwnerDrawnList::Step(bool down)
{
    const int count = int(m_items.Count());
    if (count == 0)
        return false;
    int next;
    // With nothing selected, Down starts at the first row and Up at the last.
    if (m_selection < 0)
        next = down ? 0 : count - 1;
    else
        next = down ? std::min(m_selection + 1, count - 1) : std::max(m_selection - 1, 0);
    // Compared before Select overwrites m_selection. At either end the selection stays put: no
    // command is fired, but the input still counts as handled.
    const bool changed = next != m_selection;
    Select(next, true, false);
    if (changed)
        FireListCommand(false);
    return true;
}

void OwnerDrawnList::ScrolledByBar()
{
    if (!m_scrollBar)
        return;
    // The value comes from the bar itself, so no sync back is needed.
    m_offset = m_scrollBar->GetValue();
    DrawTree();
    Invalidate();
    UpdateNow();
}

bool OwnerDrawnListHandler::Press(const Point& screen)
{
    const u32 now = SystemServices::TickCount();
    Point p = screen;
    m_list.ScreenToLocal(p);
    // A press on the border or the scroll bar is left to other handlers.
    if (!m_list.ListArea().Contains(p))
        return false;
    const int row = m_list.RowAt(p);
    if (row == m_list.m_selection) {
        // The tick count wraps after 49.7 days: the time since the last click is an
        // unsigned difference, right across the wrap.
        const bool soon = m_hasLastClick && u32(now - m_lastClickTime) < SystemServices::DoubleClickTime();
        // The bounds are exclusive: after a click at x = 100, x from 98 to 102 counts as near.
        const bool near = m_lastClick.x - 3 < p.x && p.x < m_lastClick.x + 3 && m_lastClick.y - 3 < p.y &&
                          p.y < m_lastClick.y + 3;
        if (soon && near)
            m_list.FireListCommand(true);
    } else {
        // Set directly rather than through Select, so a click never scrolls the list. A click
        // below the last row makes this -1, and the command reports that.
        m_list.m_selection = row;
        m_list.DrawTree();
        m_list.Invalidate();
        m_list.FireListCommand(false);
    }
    // Until the first click there is no time or place to compare with, which this flag records.
    m_hasLastClick = true;
    m_lastClickTime = now;
    m_lastClick = p;
    return true;
}

bool OwnerDrawnListHandler::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventMouse: {
        if (!payload || payload->GetKind() != Event::kKindMouse)
            return false;
        MouseEvent* mouse = static_cast<MouseEvent*>(payload);
        if (mouse->phase != MouseEvent::kPress)
            return false;
        return Press(mouse->position);
    }
    // The wheel moves the selection by one row, as the arrow keys do, and the view follows it.
    case EventWheelUp:
        return m_list.Step(false);
    case EventWheelDown:
        return m_list.Step(true);
    case EventKey: {
        if (!payload || payload->GetKind() != Event::kKindKey)
            return false;
        KeyEvent* key = static_cast<KeyEvent*>(payload);
        if (key->action != 0 && key->action != 1)
            return false;
        if (key->keyCode == KeyUp)
            return m_list.Step(false);
        if (key->keyCode == KeyDown)
            return m_list.Step(true);
        return false;
    }
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != kListScrollBarId)
            return false;
        if (!m_list.m_syncing)
            m_list.ScrolledByBar();
        // The bar's command ends here even during a sync, so it is not passed on as unhandled.
        return true;
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != kListScrollBarId)
            return false;
        command->enabled = m_list.m_scrollBarNeeded ? 1 : 0;
        return true;
    }
    default:
        return false;
    }
}
