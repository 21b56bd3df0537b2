#include "reader/model/OpenBook.h"

#include <algorithm>

#include "book/formats/Book.h"
#include "book/formats/BookInfo.h"
#include "book/layout/PageLayout.h"
#include "book/layout/PaginationCache.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/graphics/Graphics.h"
#include "reader/ReaderEvents.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/annotations/NoteQuote.h"
#include "reader/model/BookFind.h"
#include "reader/model/ReadingState.h"
#include "reader/model/Spread.h"
#include "reader/model/Sidecar.h"

namespace {

constexpr u32 kNoOffset = 0xFFFFFFFFu;

// Whether the sidecar's page table was laid out for another book than this one
// (its length and identity): the book's file was replaced by another of the same
// name. A sidecar that never laid out a table says nothing either way.
bool IsRecordOfAnotherBook(const KeyedRecordFile& sidecar, Book& book)
{
    u32 length = 0;
    u32 identity = 0;
    if (!PaginationCache::StoredBook(sidecar, length, identity))
        return false;
    return length != book.TextLength() || identity != book.BookIdentity();
}

}  // namespace

OpenBook::OpenBook(std::unique_ptr<Book> book, const File* file)
    : m_book(std::move(book)), m_file(file ? new File(*file) : nullptr), m_layoutText(*m_book)
{
    bool unreadable = false;
    if (m_file)
        m_sidecar.reset(OpenSidecarDatabase(*m_file, &unreadable));
    // A record laid out for another book is not this one's: its file was replaced
    // by another book of the same name, whose place, bookmarks and notes it is not.
    const bool replaced = m_sidecar && IsRecordOfAnotherBook(*m_sidecar, *m_book);
    if (replaced)
        StartSidecarAfresh(*m_sidecar, *m_file);
    m_pagination.reset(new PaginationCache(m_sidecar.get()));
    m_annotations.reset(new AnnotationStore(m_sidecar.get()));
    // Whatever could not be read whole would be written over by the next save:
    // the file goes aside first, and the records read so far go on.
    m_bookDataSetAside = unreadable;
    if (m_sidecar && (m_sidecar->LostValues() || m_pagination->IsDamaged() || m_annotations->IsDamaged() ||
                      IsReadingStateDamaged(*m_sidecar)))
        m_bookDataSetAside = SetSidecarAside(*m_sidecar, *m_file);
    // The copy is the only one of the old file: what stands in its place is
    // written at once.
    if (m_bookDataSetAside || replaced)
        Save(TellFailure::No);
    if (std::unique_ptr<BookInfo> info{m_book->NewBookInfo()})
        info->GetTitle(m_title);
}

OpenBook::~OpenBook() { Close(); }

void OpenBook::Close()
{
    StopTimer(EventPaginateStep);
    StopTimer(EventReadingRestTimer);
    // Each writes itself into the sidecar as it goes; the sidecar goes last, and
    // with it the file on disk is written.
    m_annotations.reset();
    m_pagination.reset();
    m_sidecar.reset();
}

void OpenBook::AddObserver(OpenBookObserver& observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void OpenBook::RemoveObserver(OpenBookObserver& observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), &observer), m_observers.end());
}

void OpenBook::TellPosition(const PositionChange& change)
{
    // A copy: an observer may come or go while it is told.
    const std::vector<OpenBookObserver*> observers = m_observers;
    for (OpenBookObserver* observer : observers)
        observer->OnPositionChanged(*this, change);
}

void OpenBook::TellPages(PagesChange change)
{
    const std::vector<OpenBookObserver*> observers = m_observers;
    for (OpenBookObserver* observer : observers)
        observer->OnPagesLaidOut(*this, change);
}

void OpenBook::TellAnnotations()
{
    const std::vector<OpenBookObserver*> observers = m_observers;
    for (OpenBookObserver* observer : observers)
        observer->OnAnnotationsChanged(*this);
}

void OpenBook::StartTimer(EventType id, int period)
{
    if (m_host)
        m_host->StartBookTimer(id, period);
}

void OpenBook::StopTimer(EventType id)
{
    if (m_host)
        m_host->StopBookTimer(id);
}

// ---- Pages ----

int OpenBook::PageCount() const { return int(std::min<u32>(m_pagination->TotalPages(), 0x7FFFFFFF)); }

u32 OpenBook::PageStartOf(int n) const
{
    if (n == -1)
        return 0;
    if (n < 0)
        return kNoOffset;
    return m_pagination->PageStart(u32(n));
}

bool OpenBook::IsReachable(u32 offset) const
{
    if (m_pagination->IsComplete())
        return true;
    const u32 total = m_pagination->TotalPages();
    return total > 0 && offset < m_pagination->PageStart(total - 1);
}

bool OpenBook::IsTextOffset(u32 offset) const { return offset == 0 || offset < m_book->TextLength(); }

int OpenBook::BookmarkOnPage(int n) const
{
    return m_annotations->FindBookmarkInRange(PageStartOf(n), PageStartOf(n + 1));
}

int OpenBook::NotesOverlapping(int page) const
{
    const u32 start = PageStartOf(page);
    int first = 0;
    int last = -1;
    if (!m_annotations->FindNotesInRange(start, PageStartOf(page + 1), first, last))
        return 0;
    int count = 0;
    for (int i = first; i <= last; ++i) {
        u32 noteStart = 0, noteEnd = 0;
        int pen = 0;
        String quote, text;
        if (m_annotations->GetNote(i, noteStart, noteEnd, pen, quote, text) && noteEnd >= start)
            ++count;
    }
    return count;
}

// ---- Reading position ----

int OpenBook::CurrentPage() const
{
    return SpreadPage(int(m_pagination->PageForOffset(m_currentOffset)), PageCount(), m_twoPages);
}

void OpenBook::RestoreReadingState(Size defaultPageSize, ReadingState& state)
{
    state.pageSize = defaultPageSize;
    if (m_sidecar)
        ReadReadingState(*m_sidecar, PageCount(), defaultPageSize, state);
    m_currentOffset = state.currentOffset;
    m_storedOffset = state.currentOffset;
    // A place past the text (a damaged sidecar, or one saved while the place was
    // lost) would open the book at its end, and a sidecar without a place would
    // open it at its start: the stored page's start stands in.
    if (!state.hasOffset || !IsTextOffset(m_currentOffset))
        m_currentOffset = state.currentPage < PageCount() ? PageStartOf(state.currentPage) : 0;
    m_readingStateRestored = true;
}

void OpenBook::StoreReadingState()
{
    if (!m_sidecar || !m_readingStateRestored)
        return;
    ReadingState state;
    if (m_placeSource) {
        const ReadingPlace place = m_placeSource->CurrentPlace();
        state.hasPosition = place.hasPosition;
        state.position = place.position;
        state.pageSize = place.pageSize;
    }
    // The blank page before the first is no page to come back to.
    state.currentPage = std::max(CurrentPage(), 0);
    state.currentOffset = m_currentOffset;
    WriteReadingState(*m_sidecar, state);
}

bool OpenBook::PaginateAhead(int n)
{
    // A turn the slices have not caught up with (Page Down pressed again before
    // the next slice) would stop at the last page known, a page short of where the
    // reader went; the page is laid out now instead, with the one after it, whose
    // start ends it. Only from a page on view and at most a spread past the table:
    // a place further on is the slices' to reach, not a key press's.
    if (m_pagination->IsComplete() || !m_pagination->IsRunning() || !IsReadingPositionReachable())
        return false;
    int p = std::max(n, 0);
    if (m_twoPages && p % 2 == 0)
        p -= 1;
    const u32 known = m_pagination->TotalPages();
    const u32 wanted = u32(p + 2);
    if (wanted <= known || wanted > known + 2)
        return false;
    while (!m_pagination->IsComplete() && m_pagination->TotalPages() < wanted) {
        const u32 before = m_pagination->TotalPages();
        // Past the last start known: one page more.
        m_pagination->RunFor(kSliceMilliseconds, before > 0 ? m_pagination->PageStart(before - 1) : 0);
        if (m_pagination->TotalPages() == before)
            break;  // a read failed; the slices try again
    }
    if (!m_pagination->IsComplete())
        return false;
    StopTimer(EventPaginateStep);
    return true;
}

void OpenBook::GoToPage(int n, CollapseFind collapse)
{
    PositionChange change;
    change.completedTable = PaginateAhead(n);
    const int count = PageCount();
    const int p = SpreadPage(n, count, m_twoPages);
    if (count == 0) {
        // No page is known yet, but the first always begins the book: the view shows
        // it once pagination has laid it out.
        m_currentOffset = 0;
        TellPosition(change);
        return;
    }
    const u32 start = p >= 0 ? PageStartOf(p) : 0;
    if (collapse == CollapseFind::Yes && p != CurrentPage() && m_find.start != m_find.end) {
        m_find.start = m_find.end = m_find.start + 1;
        change.findCollapsed = true;
    }
    m_currentOffset = start;
    change.onPage = true;
    TellPosition(change);
    AwaitRest();
    // As when the last slice completes the table: it reaches the disk at once.
    if (change.completedTable)
        Save();
}

void OpenBook::GoToOffset(u32 offset, CollapseFind collapse)
{
    // No place (the start of a blank page, which is what a scroll stopped while the
    // pages wait answers) or one past the text (book or sidecar data) never
    // replaces the reader's: the view goes back to where the reader is.
    if (!IsTextOffset(offset))
        offset = m_currentOffset;
    if (IsReachable(offset)) {
        GoToPage(int(m_pagination->PageForOffset(offset)), collapse);
        return;
    }
    m_currentOffset = offset;
    TellPosition(PositionChange());
    AwaitRest();
}

void OpenBook::ReturnToPlace(u32 offset)
{
    if (!IsTextOffset(offset))
        offset = m_currentOffset;
    const int before = CurrentPage();
    m_currentOffset = offset;
    PositionChange change;
    if (IsReadingPositionReachable()) {
        change.completedTable = PaginateAhead(CurrentPage());
        change.onPage = PageCount() > 0;
        if (CurrentPage() != before && m_find.start != m_find.end) {
            m_find.start = m_find.end = m_find.start + 1;
            change.findCollapsed = true;
        }
    }
    TellPosition(change);
    AwaitRest();
    if (change.completedTable)
        Save();
}

void OpenBook::ShowPlace()
{
    PositionChange change;
    if (IsReadingPositionReachable()) {
        change.completedTable = PaginateAhead(CurrentPage());
        change.onPage = PageCount() > 0;
    }
    TellPosition(change);
    if (change.completedTable)
        Save();
}

void OpenBook::KeepScrolledPlace(u32 top)
{
    if (!IsTextOffset(top) || top == PageStartOf(CurrentPage()))
        return;
    m_currentOffset = top;
}

// ---- Saving ----

bool OpenBook::Save(TellFailure tell)
{
    if (!m_sidecar)
        return false;
    m_annotations->Save();
    m_pagination->Save();
    StoreReadingState();
    if (!m_sidecar->Save()) {
        // One telling until a save works again: every page rest and change after
        // the first failure would otherwise tell it again.
        if (tell == TellFailure::Again || (tell == TellFailure::Yes && !m_saveFailureTold)) {
            m_saveFailureTold = true;
            const std::vector<OpenBookObserver*> observers = m_observers;
            for (OpenBookObserver* observer : observers)
                observer->OnSaveFailed(*this);
        }
        return false;
    }
    m_saveFailureTold = false;
    if (m_readingStateRestored)
        m_storedOffset = m_currentOffset;
    return true;
}

void OpenBook::AwaitRest()
{
    if (m_sidecar && m_readingStateRestored && m_currentOffset != m_storedOffset)
        StartTimer(EventReadingRestTimer, kRestMilliseconds);
}

// ---- Annotations ----

int OpenBook::AddNote(u32 start, u32 last, int pen, const String& quote)
{
    const String empty;
    const int index = m_annotations->AddNote(start, last, pen, &quote, &empty);
    TellAnnotations();
    Save();
    return index;
}

int OpenBook::AddHighlight(u32 a, u32 b, int pen)
{
    const u32 start = std::min(a, b);
    const u32 end = std::max(a, b);
    String text;
    m_book->PlainTextRange(start, start == end ? start + kNoteQuoteLength : end, text);
    String quote;
    NoteQuoteOf(text, quote);
    // The selection's end is exclusive and a note's inclusive: a highlight that ends
    // a page must not count on the next one.
    const u32 last = end > start ? end - 1 : start;
    return AddNote(start, last, pen, quote);
}

int OpenBook::AddNoteOnPage(int pen)
{
    if (CurrentPage() == -1 || PageCount() == 0)
        return -1;
    const u32 start = PageStartOf(CurrentPage());
    return AddHighlight(start, start, pen);
}

bool OpenBook::EditNote(int index, int pen, const String& name, const String& text)
{
    u32 start = 0;
    u32 end = 0;
    int formerPen = 0;
    String formerName;
    String formerText;
    if (!m_annotations->GetNote(index, start, end, formerPen, formerName, formerText))
        return false;
    m_annotations->SetNote(index, pen, &name, &text);
    // The note's highlight is drawn again in its new pen.
    if (pen != formerPen)
        TellAnnotations();
    return true;
}

bool OpenBook::RemoveNote(int index)
{
    if (!m_annotations->RemoveNote(index))
        return false;
    TellAnnotations();
    Save();
    return true;
}

void OpenBook::ToggleBookmark(int page)
{
    const int existing = BookmarkOnPage(page);
    if (existing >= 0)
        m_annotations->RemoveBookmark(existing);
    else
        m_annotations->AddBookmark(PageStartOf(page));
    TellAnnotations();
    Save();
}

void OpenBook::AnnotationsChangedElsewhere()
{
    TellAnnotations();
    Save();
}

// ---- Find ----

void OpenBook::SetUpFind(const String& text, bool fromCurrentPage, bool caseSensitive, bool wholeWord)
{
    m_find.start = m_find.end = 0;
    m_find.text.Assign(text);
    m_find.fromCurrentPage = fromCurrentPage;
    m_find.caseSensitive = caseSensitive;
    m_find.wholeWord = wholeWord;
    if (fromCurrentPage)
        m_find.start = m_find.end = int(PageStartOf(std::max(CurrentPage(), 0)));
    m_find.fresh = true;
}

bool OpenBook::FindInBook()
{
    u32 match = 0;
    const bool found = m_find.start >= 0 &&
                       FindTextInBook(*m_book, m_find.text, u32(m_find.start),
                                      m_find.caseSensitive ? FindCase::Sensitive : FindCase::Insensitive,
                                      m_find.wholeWord ? FindWords::Whole : FindWords::Anywhere, match);
    const int n = int(m_find.text.Length());
    if (found) {
        m_find.start = int(match);
        m_find.end = int(match) + n;
    } else {
        m_find.start = -1;
        m_find.end = n - 1;
    }
    return found;
}

bool OpenBook::FindNext()
{
    // A new search starts on its start (which may hold a match: the first
    // character of the current page, or of the book); Find Next goes on one past
    // the match.
    if (!m_find.fresh)
        m_find.start += 1;
    m_find.fresh = false;
    if (FindInBook())
        return true;
    // The next Find Next starts again from the beginning of the book.
    m_find.start = m_find.end = 0;
    m_find.fresh = true;
    return false;
}

// ---- Pagination ----

void OpenBook::SetPaginationClock(std::function<u32()> clock) { m_pagination->SetClock(std::move(clock)); }

void OpenBook::Paginate(const PageSettings& settings)
{
    StopTimer(EventPaginateStep);
    const int size = settings.fontSize;
    m_pagination->SetFonts(settings.face, u16(size), settings.face, u16(size * 3 / 2), settings.smoothing);
    m_pageSize = settings.page;
    m_pagination->SetPageSize(u32(settings.page.width), u32(settings.page.height));
    m_pagination->SetLineSpacing(u32(settings.lineSpacing));
    m_pagination->SetBookLength(m_book->TextLength());
    m_pagination->SetBookId(m_book->BookIdentity());
    if (!m_pagination->IsComplete()) {
        TellPages(PagesChange::Reset);
        PaginateStep();
        if (!m_pagination->IsComplete())
            StartTimer(EventPaginateStep, kSlicePeriod);
    } else if (m_firstPagination) {
        TellPages(PagesChange::Reset);
        m_firstPagination = false;
    }
}

void OpenBook::PaginateStep()
{
    if (m_pagination->IsComplete()) {
        StopTimer(EventPaginateStep);
        return;
    }
    u32 budget = kSliceMilliseconds;
    u32 stopPast = kNoTextPosition;
    if (!m_pagination->IsRunning()) {
        m_pagination->Start(m_host ? m_host->NewMeasuringSurface(m_pageSize.width, m_pageSize.height) : nullptr,
                            &m_layoutText);
        // The first slice runs before the window shows its page: it ends as soon as
        // that page is known, and the timer slices do the rest.
        budget = kFirstSliceMilliseconds;
        stopPast = m_currentOffset;
    }
    const bool reachableBefore = IsReadingPositionReachable();
    m_pagination->RunFor(budget, stopPast);
    const bool complete = m_pagination->IsComplete();
    if (complete)
        StopTimer(EventPaginateStep);
    const bool reachableAfter = IsReadingPositionReachable();
    if (reachableAfter != reachableBefore) {
        // The place has just been paginated: its page goes on view, the place
        // staying as it is rather than becoming the page's start.
        ShowPlace();
        TellPages(PagesChange::Reached);
    } else {
        TellPages(PagesChange::Slice);
    }
    if (complete)
        Save();
}

bool OpenBook::OnTimer(EventType id)
{
    switch (id) {
    case EventPaginateStep:
        PaginateStep();
        return true;
    case EventReadingRestTimer:
        StopTimer(EventReadingRestTimer);
        if (m_currentOffset != m_storedOffset)
            Save();
        return true;
    default:
        return false;
    }
}
