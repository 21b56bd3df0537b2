/*
 * Lays a piece of markup out as pages and shows one at a time, with a PageSlider in the bottom
 * margin. Repaginate builds the table of page starts on the calling thread within a time budget;
 * new text, a layout or a theme change runs it and returns to the first page. Page commands and
 * the slider's drags meet in ShowPage, which bounds the page, hands its start to the base view,
 * updates the slider and redraws. Selected text goes to the shell to be looked up.
 */
#include "reader/views/PagedView.h"

#include <new>

#include "book/formats/Book.h"
#include "book/layout/PaginationCache.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderShell.h"
#include "reader/ViewPreferences.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/PageSlider.h"
#include "reader/views/ReadingEvents.h"
#include "themes/Theme.h"

PagedView::PagedView(int id, const String& markup, Book* imageSource, Component* parent, ReaderShell& shell)
    : TextPageView(id, Book::FromTextWithImages(markup, imageSource), parent),
      m_shell(shell),
      m_format(shell.CurrentReadingFormat()),
      m_layoutText(GetBook())
{
    m_pagination.reset(new PaginationCache(nullptr));
    InstallKeyHandler();
    InstallMouseHandlers();
    m_slider.reset(new PageSlider(kSliderId, *this));
    AddHandler(m_slider.get(), false);
    SetMargins(kMargin, kMargin, kMargin, kMargin);
    AddHandler(static_cast<EventHandler*>(this), false);
    m_shell.RegisterReaderView(this);
    ApplyViewPreferences(m_shell.CurrentViewPreferences());
    // Sets the slider's colours, so the slider has to exist by now.
    ThemeChanged();
    Repaginate(false);
}

PagedView::~PagedView()
{
    // Nothing may reach the slider or this handler while they go.
    ReleaseHandlers();
    // Dropped here, ahead of the members, because pagination was started with a pointer to
    // m_layoutText.
    m_pagination.reset();
    m_shell.UnregisterReaderView(this);
    m_slider.reset();
}

void PagedView::SetText(const String& markup)
{
    GetBook().SetAlternativeText(markup);
    InvalidatePages();
    // The page size and fonts are unchanged, so the reset is what discards the page starts of the
    // old text.
    Repaginate(true);
}

int PagedView::PageCount() const
{
    const u32 pages = m_pagination ? m_pagination->TotalPages() : 0;
    // At least 1, so PageCount() - 1 is a usable page index even before a page is in the table.
    return pages > 0 ? int(pages) : 1;
}

void PagedView::SetPaginationClock(std::function<u32()> clock)
{
    // Copied before the move below empties the argument. An empty clock makes Repaginate use the
    // system tick count.
    m_clock = clock;
    m_pagination->SetClock(std::move(clock));
}

void PagedView::Repaginate(bool reset)
{
    if (!m_pagination)
        return;
    Rect text;
    GetTextRect(text);
    m_pagination->SetPageSize(u32(text.width), u32(text.height));
    String face;
    int size = 12;
    bool smoothing = true;
    int spacing = 100;
    GetTextFormat(face, size, smoothing, spacing);
    // The second size is half as large again, rounded down: 12 gives 18 and 13 gives 19.
    m_pagination->SetFonts(face, u16(size), face, u16(size * 3 / 2), smoothing);
    m_pagination->SetLineSpacing(u32(spacing));
    if (reset)
        m_pagination->Reset();
    if (!m_pagination->IsComplete()) {
        // A run that an earlier call left unfinished at its budget is carried on, not started
        // again.
        if (!m_pagination->IsRunning())
            m_pagination->Start(CreateGraphics(text.width, text.height), &m_layoutText);
        // In slices, so a text far longer than a definition cannot hold the
        // interface for long, and a slice that moves the cursor nowhere (a page
        // that cannot be laid out) ends the table where it stands.
        const u32 began = m_clock ? m_clock() : SystemServices::TickCount();
        while (m_pagination->IsRunning()) {
            const u32 page = m_pagination->CurrentPage();
            const u32 offset = m_pagination->CurrentOffset();
            m_pagination->RunFor(kPaginationSlice);
            if (!m_pagination->IsRunning())
                break;
            // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
            // 0x10 is 32. The budget is tested between slices, so the last slice can run past it.
            const u32 now = m_clock ? m_clock() : SystemServices::TickCount();
            if ((m_pagination->CurrentPage() == page && m_pagination->CurrentOffset() == offset) ||
                now - began >= kPaginationBudget)
                break;
        }
    }
    // Page starts may have moved, so the old index need not name the same text.
    m_currentPage = 0;
    ShowCurrentRange();
    UpdateSlider();
    RedrawNow();
}

void PagedView::ShowCurrentRange()
{
    u32 start = 0;
    u32 style = 1;
    m_pagination->PageRange(u32(m_currentPage), &start, &style);
    // No redraw yet: both callers update the slider first and then draw page and slider together.
    SetPageRange(start, style, PageRedraw::No);
}

void PagedView::RedrawNow()
{
    DrawTree();
    Invalidate();
    UpdateNow();
}

void PagedView::ShowPage(int n)
{
    // With 3 pages, 5 becomes 2 and -1 becomes 0, so callers may step past either end; the page
    // there is then drawn again.
    if (n > PageCount() - 1)
        n = PageCount() - 1;
    if (n < 0)
        n = 0;
    m_currentPage = n;
    ShowCurrentRange();
    UpdateSlider();
    RedrawNow();
}

void PagedView::NextPage() { FireAction(CmdNextPage); }

void PagedView::PreviousPage() { FireAction(CmdPreviousPage); }

void PagedView::UpdateSlider()
{
    m_slider->SetPageCount(PageCount());
    m_slider->SetCurrentPage(m_currentPage);
    // A total of 0 makes the slider spread the pages over its whole track, and the position is
    // then ignored.
    m_slider->SetProgressPosition(0);
    m_slider->SetProgressTotal(0);
    HandleEvent(EventRefreshCommands, nullptr);
}

void PagedView::ApplyViewPreferences(const ViewPreferences& preferences)
{
    SetClickModes(preferences.pageClickingMode, kSelectionLookUp, kSelectionLookUp);
}

void PagedView::ThemeChanged()
{
    SetFormat(m_format);
    // Without a theme the slider falls back to black on white. Page starts are not touched here;
    // both callers repaginate afterwards.
    if (const Theme* theme = m_format.GetTheme()) {
        m_slider->SetColors(theme->GetTextColor(), theme->GetBackgroundColor(), theme->GetSelectionColor());
    } else {
        m_slider->SetColors(Color(0, 0, 0), Color(255, 255, 255), Color(0, 0, 0));
    }
}

void PagedView::GetPreferredSize(Size& size)
{
    size.width = kPreferredSide;
    size.height = kPreferredSide;
}

void PagedView::DoLayout()
{
    TextPageView::DoLayout();
    Size view;
    GetSize(view);
    int top = 0, left = 0, bottom = 0, right = 0;
    GetMargins(top, left, bottom, right);
    const Size slider = m_slider->PreferredSize();
    // Centres the slider in the bottom margin: a height of 300 with a margin of 20 puts the
    // 11-high slider at 280 + 4 = 284.
    m_slider->SetBounds(left, view.height - bottom + (bottom - slider.height) / 2, view.width - left - right,
                        slider.height);
    Repaginate(false);
}

void PagedView::Paint(Graphics& graphics)
{
    TextPageView::Paint(graphics);
    m_slider->Paint(graphics);
    Size size;
    GetSize(size);
    graphics.SetColor(Color(0, 0, 0));
    if (m_bottomLineOnly)
        graphics.DrawLine(0, size.height - 1, size.width - 1, size.height - 1);
    else
        graphics.FrameRect(0, 0, size.width, size.height);
}

bool PagedView::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        auto* command = static_cast<CommandEvent*>(payload);
        if (!command)
            return false;
        switch (command->id) {
        case CmdFirstPage:
            ShowPage(0);
            return true;
        case CmdLastPage:
            ShowPage(PageCount() - 1);
            return true;
        case CmdNextPage:
            ShowPage(m_currentPage + 1);
            return true;
        case CmdPreviousPage:
            ShowPage(m_currentPage - 1);
            return true;
        default:
            return false;
        }
    }
    case EventUpdateCommand: {
        auto* command = static_cast<CommandEvent*>(payload);
        if (!command)
            return false;
        switch (command->id) {
        case CmdFirstPage:
        case CmdLastPage:
            // Enabled on whichever page is shown, since ShowPage accepts the page already on view.
            command->enabled = 1;
            return true;
        case CmdNextPage:
            command->enabled = CanGoNext() ? 1 : 0;
            return true;
        case CmdPreviousPage:
            command->enabled = CanGoPrevious() ? 1 : 0;
            return true;
        default:
            return false;
        }
    }
    case EventSelectionAction: {
        auto* selection = static_cast<SelectionEvent*>(payload);
        if (selection) {
            String text;
            GetBook().PlainTextRange(selection->start, selection->end, text);
            m_shell.LookUp(text);
        }
        return true;
    }
    case EventThemeChanged:
        // Only the keeper's announcement carries a format.
        if (!payload)
            return false;
        // Stored first, because ThemeChanged reads m_format; the new format can change how much
        // fits on a page, hence the repagination.
        m_format = static_cast<ReadingFormatEvent*>(payload)->format;
        ThemeChanged();
        Repaginate(false);
        return true;
    case EventViewSettingsChanged:
        // Only the shell's announcement carries the preferences.
        if (!payload)
            return false;
        ApplyViewPreferences(static_cast<ViewPreferencesEvent*>(payload)->preferences);
        return true;
    case EventGoToPage: {
        auto* page = static_cast<PageIndexEvent*>(payload);
        // The slider has already moved its own thumb to this page; ShowPage sets it again through
        // UpdateSlider, after bounding it.
        if (page)
            ShowPage(page->page);
        return true;
    }
    default:
        return false;
    }
}
