#pragma once
// A short markup text (a footnote, a sidebar, a dictionary definition) shown one
// page at a time with a page slider under it. The whole text is paginated at
// once, each time from page 0: when the view is laid out, when the theme changes
// and when the text is replaced. Any text selected in it, with either mouse
// button, is looked up in the reference books.
//
// Pagination is bounded: the texts are meant to be short, but a definition or a
// footnote is book data, so a long one gets as many pages as fit in
// kPaginationBudget milliseconds, and a page that cannot be laid out ends the
// table where it stands.

#include <functional>
#include <memory>

#include "book/formats/BookLayoutText.h"
#include "framework/EventHandler.h"
#include "reader/views/TextPageView.h"

class PageSlider;
class PaginationCache;
class ReaderShell;
struct ViewPreferences;

class PagedView : public TextPageView, private EventHandler {
public:
    static constexpr int kSliderId = 116;
    static constexpr int kMargin = 30;
    static constexpr int kPreferredSide = 400;
    // The longest a repagination may hold the interface, and the slices it is
    // made of: after each slice the cursor must have moved.
    static constexpr u32 kPaginationBudget = 2000;
    static constexpr u32 kPaginationSlice = 100;

    // The image source is borrowed and must outlive the view (may be null); the
    // parent and the shell (which looks selected text up) are borrowed.
    PagedView(int id, const String& markup, Book* imageSource, Component* parent, ReaderShell& shell);
    ~PagedView() override;

    // Replaces the text and shows its page 0.
    void SetText(const String& markup);
    // n is clamped to the pages there are.
    void ShowPage(int n);
    // Fire CmdNextPage and CmdPreviousPage on the view.
    void NextPage();
    void PreviousPage();
    bool CanGoNext() const { return m_currentPage < PageCount() - 1; }
    bool CanGoPrevious() const { return m_currentPage > 0; }
    int CurrentPage() const { return m_currentPage; }
    // At least 1: an empty text has one blank page.
    int PageCount() const;
    void SetBottomLineOnly(bool on) { m_bottomLineOnly = on; }

    // The table again from page 0; with reset, also for an unchanged page size and
    // format (the text changed).
    void Repaginate(bool reset);
    void UpdateSlider();
    // The held format's text format and theme colours, on the pages and the slider.
    virtual void ThemeChanged();
    const ReadingFormat& Format() const { return m_format; }

    PageSlider& Slider() const { return *m_slider; }
    PaginationCache& Pagination() const { return *m_pagination; }
    // The time source of pagination; the system's tick count when not set.
    void SetPaginationClock(std::function<u32()> clock);

    void GetPreferredSize(Size& size) override;
    void DoLayout() override;
    void Paint(Graphics& graphics) override;

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    void ShowCurrentRange();
    void RedrawNow();
    // The page-clicking mode; a selection here always looks its words up.
    void ApplyViewPreferences(const ViewPreferences& preferences);

    ReaderShell& m_shell;
    // The format the view was last handed; it asks for none.
    ReadingFormat m_format;
    BookLayoutText m_layoutText;
    std::unique_ptr<PaginationCache> m_pagination;
    int m_currentPage = 0;
    bool m_bottomLineOnly = false;
    std::unique_ptr<PageSlider> m_slider;
    std::function<u32()> m_clock;
};
