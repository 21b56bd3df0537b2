/*
 * Carries the state of an open book to the controls around its pages, in one direction: Refresh
 * reads the book and sets values on the controls, and Paint draws them later from what they hold.
 * No copy of the book's state is kept here, so Refresh has to run again after a page turn or a
 * change of notes, bookmarks or pagination. Place has to run again when the view's size, margins
 * or page mode change. Pages count from zero, and a current page of -1 means a spread whose left
 * side is empty and whose right side is page 0.
 */
#include "reader/views/PageControls.h"

#include "book/formats/Book.h"
#include "book/formats/BookStatus.h"
#include "book/layout/PaginationCache.h"
#include "framework/LocalString.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Font.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderStrings.h"
#include "reader/model/OpenBook.h"
#include "reader/views/BatteryGauge.h"
#include "reader/views/BookViewGeometry.h"
#include "reader/views/HeaderStrip.h"
#include "reader/views/ImageButton.h"
#include "reader/views/NoteCountButton.h"
#include "reader/views/PageSlider.h"
#include "resources/ResourceIds.h"

// The controls start without bounds, colours or a place in the handler chain; AddHandlersTo,
// ApplyColors and Place supply these. Left and right buttons share their images and differ in the
// command, which tells the two pages apart.
PageControls::PageControls(Component& view)
    : m_slider(new PageSlider(kSliderId, view)),
      m_headerLeft(new HeaderStrip(kHeaderLeftId, view)),
      m_headerRight(new HeaderStrip(kHeaderRightId, view)),
      m_bookmarkLeft(new ImageButton(CmdToggleBookmark, kResourceBookmarkButton, view, ButtonToggles::Yes)),
      m_bookmarkRight(new ImageButton(CmdToggleBookmarkRight, kResourceBookmarkButton, view, ButtonToggles::Yes)),
      m_noteLeft(new NoteCountButton(CmdNotesOfPage, kResourceNoteCountButton, view)),
      m_noteRight(new NoteCountButton(CmdNotesOfRightPage, kResourceNoteCountButton, view)),
      m_back(new ImageButton(CmdBack, kResourceBackButton, view, ButtonToggles::No)),
      m_gauge(new BatteryGauge(kBatteryGaugeId, view))
{
}

// Defined here because the unique_ptr members need the complete control classes to delete them,
// and the header only declares those classes.
PageControls::~PageControls() = default;

// The chain receives plain pointers while the unique_ptr members keep ownership, so the view must
// not pass events to them once this object is gone.
void PageControls::AddHandlersTo(Component& view)
{
    view.AddHandler(m_slider.get(), false);
    view.AddHandler(m_headerLeft.get(), false);
    view.AddHandler(m_headerRight.get(), false);
    view.AddHandler(m_bookmarkLeft.get(), false);
    view.AddHandler(m_bookmarkRight.get(), false);
    view.AddHandler(m_noteLeft.get(), false);
    view.AddHandler(m_noteRight.get(), false);
    view.AddHandler(m_back.get(), false);
    view.AddHandler(m_gauge.get(), false);
}

void PageControls::ApplyColors(const Color& text, const Color& background, const Color& selection, Font* font)
{
    m_slider->SetColors(text, background, selection);
    for (HeaderStrip* strip : {m_headerLeft.get(), m_headerRight.get()}) {
        strip->SetColors(text, background, selection);
        strip->SetFont(font);
    }
    for (ImageButton* button : {m_bookmarkLeft.get(), m_bookmarkRight.get(), m_back.get()})
        button->SetTintColor(text);
    // Called on the note buttons' own type, so that NoteCountButton's version runs and colours the
    // number as well as the images.
    m_noteLeft->SetTintColor(text);
    m_noteRight->SetTintColor(text);
    m_gauge->SetColors(text, background, selection);
}

// Asks the controls for their sizes, lets LayoutPageControls turn these into rectangles and hands
// the rectangles back. The left bookmark and note buttons are measured for both sides, which holds
// as long as each pair uses the same images.
void PageControls::Place(Size view, const Insets& margins, bool twoPages)
{
    PageControlSizes sizes;
    sizes.slider = m_slider->PreferredSize();
    sizes.bookmark = m_bookmarkLeft->PreferredSize();
    sizes.noteCount = m_noteLeft->PreferredSize();
    sizes.back = m_back->PreferredSize();
    sizes.gauge = m_gauge->PreferredSize();
    const PageControlRects r = LayoutPageControls(view, margins, twoPages, sizes);
    auto place = [](auto& control, const Rect& rect) { control.SetBounds(rect.x, rect.y, rect.width, rect.height); };
    place(*m_slider, r.slider);
    place(*m_headerLeft, r.headerLeft);
    place(*m_headerRight, r.headerRight);
    place(*m_bookmarkLeft, r.bookmarkLeft);
    place(*m_bookmarkRight, r.bookmarkRight);
    place(*m_noteLeft, r.noteCountLeft);
    place(*m_noteRight, r.noteCountRight);
    place(*m_back, r.back);
    place(*m_gauge, r.gauge);
}

// The page mode should be the one last given to Place, since the bounds painted into were computed
// for it.
void PageControls::Paint(Graphics& graphics, bool twoPages)
{
    m_slider->Paint(graphics);
    m_headerLeft->Paint(graphics);
    m_bookmarkLeft->Paint(graphics);
    m_noteLeft->Paint(graphics);
    if (twoPages) {
        m_headerRight->Paint(graphics);
        m_bookmarkRight->Paint(graphics);
        m_noteRight->Paint(graphics);
    }
    m_back->Paint(graphics);
    m_gauge->Paint(graphics);
}

void PageControls::Refresh(const OpenBook& book, const Shown& shown)
{
    RefreshSlider(book);
    RefreshHeaders(book, shown);
    RefreshButtons(book, shown);
    m_gauge->SetActive(shown.fullScreen && SystemServices::HasBattery());
}

void PageControls::RefreshSlider(const OpenBook& book)
{
    const PaginationCache& pagination = book.Pagination();
    m_slider->SetPageCount(book.PageCount());
    const bool reachable = book.IsReadingPositionReachable();
    // While pagination has not reached the reading position there is no current page to ask for,
    // so the slider shows the page the table so far gives for the offset.
    m_slider->SetCurrentPage(reachable ? book.CurrentPage() : int(pagination.PageForOffset(book.CurrentOffset())));
    // Position and total both at 0 stand for finished pagination. Until then progress is measured
    // in text offsets, not pages: if the last page counted starts at 60000 in a text of 200000,
    // the slider gets 60000 of 200000. The test for zero pages keeps the unsigned total - 1 from
    // wrapping.
    if (pagination.IsComplete()) {
        m_slider->SetProgressPosition(0);
        m_slider->SetProgressTotal(0);
    } else {
        const u32 total = pagination.TotalPages();
        m_slider->SetProgressPosition(total > 0 ? int(pagination.PageStart(total - 1)) : 0);
        m_slider->SetProgressTotal(int(book.GetBook().TextLength()));
    }
}

void PageControls::RefreshHeaders(const OpenBook& book, const Shown& shown)
{
    Book& text = book.GetBook();
    if (text.Status() != kBookStatusOk) {
        m_headerLeft->SetVisible(false);
        m_headerRight->SetVisible(false);
        return;
    }
    // The page number and chapter below depend on a known current page, so until then both strips
    // show just the waiting text, or an empty one if the string is not available.
    if (!book.IsReadingPositionReachable()) {
        String waiting;
        if (const String* local = LocalStringEllipsis(StrWaitingForPage))
            waiting.Assign(*local);
        for (HeaderStrip* strip : {m_headerLeft.get(), m_headerRight.get()}) {
            strip->SetVisible(true);
            strip->SetLeft(nullptr, 0);
            strip->SetCentre(&waiting, 0);
            strip->SetRight(nullptr, 0);
        }
        return;
    }
    const int current = book.CurrentPage();
    // Names the chapter in force at the end of a page: k is 1 for the page at current and 2 for
    // the one after it. With current 4 and k 1, if page 5 starts at 9000 the lookup uses 8999, so
    // a chapter beginning at 8500, in the middle of page 4, already names that page. A failed
    // lookup leaves the name empty.
    auto chapterOf = [&](int k, String& name) {
        name.AssignUnits(nullptr, 0);
        const u32 next = book.PageStartOf(current + k);
        const i16 chapter = text.ChapterAtPosition(next - 1);
        u32 position = 0;
        if (chapter >= 0 && text.Chapter(u16(chapter), &position, name))
            name.TrimSpaces();
        else
            name.AssignUnits(nullptr, 0);
    };
    // Takes the number as the reader sees it, counted from one, and falls back to the bare digits
    // when the localized format is not available.
    auto pageLabel = [](int number, String& label) {
        String digits;
        digits.FormatWide(u"%d", number);
        const String* local = LocalStringFormat(StrPageNumber, &digits);
        label.Assign(local ? *local : digits);
    };
    String chapter;
    String page;
    // In a spread the page numbers take the outer ends of the strips, with the title and chapter
    // towards the middle. With current 4 the labels are for pages 5 and 6; with current -1 the
    // left strip is hidden and the right one is for page 1.
    if (shown.twoPages) {
        m_headerLeft->SetVisible(current != -1);
        pageLabel(current + 1, page);
        String title(book.Title());
        m_headerLeft->SetLeft(&page, CmdGoToPage);
        m_headerLeft->SetCentre(nullptr, 0);
        m_headerLeft->SetRight(&title, CmdBookInfo);
        // Hidden when the left page is the last: with 10 pages and current 9, 10 equals 9 + 1.
        m_headerRight->SetVisible(book.PageCount() != current + 1);
        chapterOf(2, chapter);
        pageLabel(current + 2, page);
        m_headerRight->SetLeft(&chapter, CmdGoToChapter);
        m_headerRight->SetCentre(nullptr, 0);
        m_headerRight->SetRight(&page, CmdGoToPage);
    } else {
        m_headerLeft->SetVisible(true);
        chapterOf(1, chapter);
        pageLabel(current + 1, page);
        m_headerLeft->SetLeft(&chapter, CmdGoToChapter);
        m_headerLeft->SetCentre(nullptr, 0);
        m_headerLeft->SetRight(&page, CmdGoToPage);
        m_headerRight->SetVisible(false);
    }
}

void PageControls::RefreshButtons(const OpenBook& book, const Shown& shown)
{
    const int p = book.CurrentPage();
    const bool right = HasRightPage(p, book.PageCount());
    m_bookmarkLeft->SetEnabled(p != -1);
    // BookmarkOnPage gives an index, so 0 is a bookmark too and just a negative result means none.
    // The test for -1 comes first, so the book is not asked about the empty side of a spread.
    m_bookmarkLeft->SetOn(p != -1 && book.BookmarkOnPage(p) >= 0);
    // On one page the right button is not drawn, yet with a narrow right margin its
    // bounds reach into the view: enabled, it would turn the next page's bookmark on
    // or off under an unseen click.
    const bool rightShown = right && shown.twoPages;
    m_bookmarkRight->SetEnabled(rightShown);
    m_bookmarkRight->SetOn(rightShown && book.BookmarkOnPage(p + 1) >= 0);

    const int left = p != -1 ? book.NotesOverlapping(p) : 0;
    m_noteLeft->SetEnabled(p != -1);
    // Lit from the first note on, whereas the number appears from kFirstCountShown.
    m_noteLeft->SetOn(left > 0);
    m_noteLeft->SetCount(left);
    const int rightCount = right ? book.NotesOverlapping(p + 1) : 0;
    m_noteRight->SetEnabled(right);
    m_noteRight->SetOn(rightCount > 0);
    m_noteRight->SetCount(rightCount);

    m_back->SetEnabled(shown.backEnabled);
}
