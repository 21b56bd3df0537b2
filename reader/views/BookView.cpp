/*
 * Ties an open book to the screen: events arrive in Handle(), are sorted to small handlers, and
 * those ask the open book to move, search or change its notes. The open book answers through the
 * observer methods, which hand page ranges to the renderers, refresh the page controls and redraw,
 * so a handler seldom draws by itself. Whether a move is drawn at once travels beside the call in
 * m_showMoves. Construction registers the view and applies the stored preferences;
 * RestoreReadingState() must follow before a change of page format builds pages, and the
 * destructor undoes the registrations before it closes the book.
 */
#include "reader/views/BookView.h"

#include <algorithm>

#include "book/formats/Book.h"
#include "book/formats/BookLink.h"
#include "book/formats/BookStatus.h"
#include "book/layout/PaginationCache.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/AccessKey.h"
#include "framework/Alert.h"
#include "framework/CurrentApplication.h"
#include "framework/Event.h"
#include "framework/FileDialog.h"
#include "framework/LocalString.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/Window.h"
#include "reader/BookFileKinds.h"
#include "reader/ContextMenuSet.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderShell.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderSettingKeys.h"
#include "reader/ReaderStrings.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/annotations/PenState.h"
#include "reader/model/BookFind.h"
#include "reader/model/ReadingState.h"
#include "reader/model/Sidecar.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/BookViewGeometry.h"
#include "reader/views/NotesExport.h"
#include "reader/views/PageRenderer.h"
#include "reader/views/ReadingEvents.h"
#include "resources/ResourceIds.h"
#include "themes/Theme.h"
#include "themes/ThemeManager.h"

namespace {

// Enter on some keyboards arrives as this key code.
constexpr int kKeyEnterAlternate = 10;
constexpr int kKeyEscape = 1;
constexpr int kKeyEnter = 9;
constexpr int kKeyF11 = 27;
// Stands for "no text here": given as a page start it leaves that page empty, given as both ends
// of the find range it marks no match. Zero could not serve, being the offset of the book's first
// text.
constexpr u32 kNoOffset = 0xFFFFFFFFu;

const String* Text(int id) { return LocalString(id); }

}  // namespace

// The raw book pointer becomes owned here, so the caller must not delete it afterwards. Delegating
// keeps the registration steps in one constructor body.
BookView::BookView(int id, Book* book, const File* file, Component* parent, ReaderShell& shell)
    : BookView(id, std::unique_ptr<OpenBook>(new OpenBook(std::unique_ptr<Book>(book), file)), parent, shell)
{
}

// Bases are built in the order the class declares them, so m_openBook is already set when
// TextPageView asks it for the book. The parameter has been moved from by then and must not be
// used in its place.
BookView::BookView(int id, std::unique_ptr<OpenBook> book, Component* parent, ReaderShell& shell)
    : OpenBookHolder(std::move(book)),
      TextPageView(id, m_openBook->GetBook(), parent),
      m_shell(shell),
      m_menus(new ContextMenuSet())
{
    SetFocusable(true);
    // The open book keeps pointers back to this view from here on. The destructor takes them away
    // in the reverse order, observer first and then host, before it closes the book.
    m_openBook->SetHost(this);
    m_openBook->AddObserver(*this);
    m_openBook->SetTwoPages(IsTwoPageMode());
    // The pages borrow the annotation store from the open book; the destructor sets it back to
    // null before the book is closed.
    SetAnnotations(&m_openBook->Annotations());
    // Told once the window shows, not while it is being made.
    if (m_openBook->BookDataSetAside())
        PostEvent(EventBookDataSetAside, nullptr, kPostNormal);

    // DoLayout(), Paint() and RefreshPageControls() use the controls without a null check, so they
    // are made before handlers and the settings event below can lead there.
    m_controls.reset(new PageControls(*this));

    SetDropTarget(true);
    FileDropTarget* drops = new FileDropTarget(this);
    AcceptBookFiles(*drops);
    AddHandler(drops, true);

    InstallKeyHandler();
    InstallMouseHandlers();
    m_controls->AddHandlersTo(*this);

    AddPenListener(this);
    ThemeManager::AddThemeListener(this);
    m_shell.RegisterReaderView(this);
    AddHandler(static_cast<EventHandler*>(this), false);
    // Runs ApplyViewPreferences() through Handle(), which is why the view must be among its own
    // handlers first. A stored two-page mode is switched on here; there is no frame and no
    // restored reading state yet, so the window is not resized.
    HandleEvent(EventViewSettingsChanged, nullptr);
}

BookView::~BookView()
{
    // Nothing may reach the page controls or this handler while they go.
    ReleaseHandlers();
    // Loaded at the first full-screen paint, so it is still null when full screen was not used or
    // the image could not be loaded.
    if (m_grip)
        m_grip->Release();
    RemovePenListener(this);
    ThemeManager::RemoveThemeListener(this);
    m_shell.UnregisterReaderView(this);
    SetAnnotations(nullptr);
    // The open book stops knowing the view before Close() runs, so what closing does cannot call
    // back into an object that is being taken apart.
    m_openBook->RemoveObserver(*this);
    m_openBook->SetHost(nullptr);
    m_openBook->Close();
    m_controls.reset();
    // The sidecar was written above; only now may the book and its sidecar go, or
    // that write would bring the deleted sidecar back.
    if (m_deleteAfterClose) {
        // The deletion goes to the application because this view will not be there to handle it.
        // release() hands the file object to the event; without an application nothing is posted
        // and the book's files stay.
        if (CommandTarget* application = CurrentApplication())
            application->PostEvent(EventDeleteBookFile, new OpenBookEvent(m_deleteAfterClose.release(), 0, 1), 2);
    }
}

// ---- Reading state ----

void BookView::RestoreReadingState(ReadingPlacement& placement)
{
    // Comes first because it sets the margins that the sizes below are worked out with. Its
    // PageFormatChanged() returns early, as the reading state is not restored yet.
    ApplyTheme();
    Size defaultSize;
    DefaultPageSize(defaultSize);
    ReadingState state;
    // A stored size can come from another screen, or from a damaged file: the page
    // never grows past what the work area shows nor shrinks below the view's minimum.
    // A stored single page too wide for a spread keeps its width for one page again.
    int top = 0, left = 0, bottom = 0, right = 0;
    GetMargins(top, left, bottom, right);
    const bool two = IsTwoPageMode();
    m_openBook->RestoreReadingState(defaultSize, state);
    const Size page = FitPage(state.pageSize, two, false);
    const Size single = FitPage(state.pageSize, false, false);
    // With a stored width of 900, where a page of a spread fits at 600 and a single page at 900,
    // the window opens with two pages of 600 and 900 is remembered. ApplyViewPreferences() gives
    // it back when one page is chosen.
    m_unnarrowedPage = two && page.width < single.width ? single : Size();

    // The margins belong to a page, not to the window, so a spread doubles them too: a page of 600
    // with margins of 20 needs 640, and two need 1280.
    placement.content = Size(left + right + page.width, top + bottom + page.height);
    if (two)
        placement.content.width *= 2;
    placement.hasPosition = state.hasPosition;
    placement.position = state.position;
}

void BookView::SaveReadingState()
{
    SuppressPageReady(true);
    // Scrolling is stopped and a minimized window brought back before the state is stored, so that
    // the state is taken from a page at rest in a window of its normal size.
    if (IsAutoScrolling())
        FireAction(CmdStopAutoScroll);
    Window* window = GetWindow();
    if (window && window->IsMinimized())
        window->Restore();
    m_openBook->StoreReadingState();
}

bool BookView::SaveSidecar(TellFailure tell) { return m_openBook->Save(tell); }

void BookView::OnSaveFailed(OpenBook&)
{
    TellAboutBookData(StrErrorSavingBookData, StrErrorSavingBookDataDetail, Alert::kIconError);
}

// The book data's alerts name the book by its title, or by its file's name when it
// has none.
void BookView::TellAboutBookData(int textId, int detailId, int icon)
{
    String name(m_openBook->Title());
    if (name.IsEmpty() && m_openBook->GetFile())
        m_openBook->GetFile()->GetName(name);
    const String program(u"Orra Reader");
    String detail;
    // When no text comes back the alert still shows, with an empty detail.
    if (const String* text = LocalStringFormat(detailId, &name))
        detail.Assign(*text);
    // Nothing waits for this answer: Handle() has no case for the event, so the button merely
    // dismisses the alert.
    Alert* alert = new Alert(EventBookViewInfoAnswer, &program, Text(textId), &detail, icon, Alert::kButtonsOk, this);
    alert->Show();
}

// The timers of the open book run on the view. A tick comes back through Handle() as
// EventPaginateStep or EventReadingRestTimer and goes on to OpenBook::OnTimer(), so a further
// timer id needs a case there as well.
void BookView::StartBookTimer(EventType id, int period) { StartTimer(period, period, id); }

void BookView::StopBookTimer(EventType id) { StopTimer(id); }

Graphics* BookView::NewMeasuringSurface(int width, int height) { return CreateGraphics(width, height); }

// Gives the text area of one page without its margins; GetPreferredSize() adds them. The mode is
// read from the settings and not from the view, which may not have taken the setting over yet.
void BookView::DefaultPageSize(Size& size)
{
    Rect work;
    SystemServices::WorkArea(work);
    int top = 0, left = 0, bottom = 0, right = 0;
    GetMargins(top, left, bottom, right);
    bool two = false;
    Settings::GetBool(String(kTwoPagesKey), two);
    size = DefaultPageSizeFor(work, Insets(top, left, bottom, right), two);
}

void BookView::GetPreferredSize(Size& size)
{
    DefaultPageSize(size);
    int top = 0, left = 0, bottom = 0, right = 0;
    GetMargins(top, left, bottom, right);
    size.width += left + right;
    size.height += top + bottom;
    if (IsTwoPageMode())
        size.width *= 2;
}

// ---- Pages ----

void BookView::KeepScrolledPlace()
{
    // Outside auto scroll the reading position is already right and is left alone. Callers run
    // this before they change the layout or the page mode.
    if (IsAutoScrolling())
        m_openBook->KeepScrolledPlace(Renderer1().CurrentBuffer().startOffset);
}

void BookView::Show(ShowNow show)
{
    if (show == ShowNow::Yes)
        Redraw(nullptr, Now::Yes);
}

// The open book reports a move through OnPositionChanged(), which has no argument for the caller's
// choice, so the choice is left in m_showMoves during the call. The earlier value is put back, so
// a move made inside another does not change how the outer one is shown. The other moving methods
// below work the same way.
void BookView::GoToPage(int n, ShowNow show)
{
    const ShowNow before = m_showMoves;
    m_showMoves = show;
    m_openBook->GoToPage(n);
    m_showMoves = before;
}

// An offset the page table has not reached goes on view later, from a pagination step. By then
// m_showMoves has its earlier value again, so the choice made here does not cover that later move.
void BookView::GoToOffset(u32 offset, ShowNow show)
{
    const ShowNow before = m_showMoves;
    m_showMoves = show;
    m_openBook->GoToOffset(offset);
    m_showMoves = before;
}

void BookView::ReturnToPlace(u32 offset)
{
    const ShowNow before = m_showMoves;
    m_showMoves = ShowNow::Yes;
    m_openBook->ReturnToPlace(offset);
    m_showMoves = before;
}

void BookView::ShowPlace()
{
    const ShowNow before = m_showMoves;
    m_showMoves = ShowNow::Yes;
    m_openBook->ShowPlace();
    m_showMoves = before;
}

void BookView::OnPositionChanged(OpenBook& book, const PositionChange& change)
{
    // Moving away from a match closes the find range up. The pages get the new range before they
    // are drawn, or they would go on marking the old match.
    if (change.findCollapsed)
        SetFindRange(u32(book.Find().start), u32(book.Find().end));
    UpdateRendererRanges();
    // The controls are refreshed before Show(), so that pages and controls reach the screen
    // together.
    RefreshPageControls();
    Show(m_showMoves);
    if (change.onPage)
        CheckReadError();
}

void BookView::UpdateRendererRanges()
{
    const int page = m_openBook->CurrentPage();
    // The page that holds the position is not laid out yet. Both pages are emptied and redrawn, so
    // that no text stays on view under page numbers that no longer fit it.
    if (!IsReadingPositionReachable()) {
        SetPageRange(kNoOffset, kStyleInitial, PageRedraw::Yes);
        SetSecondPageRange(kNoOffset, kStyleInitial, PageRedraw::Yes);
        return;
    }
    u32 start = kNoOffset;
    u32 style = kStyleInitial;
    // The left page may be the blank page -1, which keeps kNoOffset and shows nothing. Then the
    // right page, if there is one, shows page 0; with page 4 on the left it shows page 5.
    if (page >= 0)
        GetPagination().PageRange(u32(page), &start, &style);
    SetPageRange(start, style, PageRedraw::No);
    u32 second = kNoOffset;
    u32 secondStyle = kStyleInitial;
    if (HasRightPage(page, PageCount()))
        GetPagination().PageRange(u32(page + 1), &second, &secondStyle);
    // The redraw is left to the caller, so the two pages of a spread do not appear one after the
    // other when the position moves.
    SetSecondPageRange(second, secondStyle, PageRedraw::No);
}

void BookView::CheckReadError()
{
    if (GetBook().Status() != kBookStatusReadError || m_readErrorReported)
        return;
    // One alert per view: every later page change would otherwise raise another
    // before the first is answered.
    m_readErrorReported = true;
    // The answer comes back to Handle() as EventReadErrorAnswer, and that closes the window: the
    // reader sees the message before the book goes. A title of -1 puts the program's name in the
    // caption.
    ShowAlert(EventReadErrorAnswer, -1, StrErrorReadingBook, StrErrorReadingBookDetail, Alert::kIconError,
              Alert::kButtonsOk);
}

void BookView::ShowAlert(EventType id, int title, int text, int detail, int icon, int buttons)
{
    // A title may be a button's text too, whose access key a caption does not show.
    const String caption = title < 0 ? String(u"Orra Reader") : WithoutAccessKey(Text(title), u"");
    Alert* alert = new Alert(id, &caption, Text(text), Text(detail), icon, buttons, this);
    alert->Show();
}

void BookView::PostClose()
{
    if (Window* window = GetWindow())
        window->PostEvent(EventCommand, new CommandEvent(CmdClose), 2);
}

// ---- Pagination ----

void BookView::SetPaginationClock(std::function<u32()> clock) { m_openBook->SetPaginationClock(std::move(clock)); }

// Gathers what the layout depends on: font, line spacing and the text area of a page. The scrolled
// place is recorded first, because the new table starts from the reading position and would
// otherwise start where scrolling began.
void BookView::Repaginate()
{
    KeepScrolledPlace();
    PageSettings settings;
    settings.face.Assign(ThemeManager::GetDefaultFontName());
    settings.fontSize = ThemeManager::GetDefaultFontSize();
    settings.smoothing = ThemeManager::GetDefaultFontSmoothing();
    settings.lineSpacing = ThemeManager::GetDefaultLineSpacing();
    Rect text;
    GetTextRect(text);
    // The size leaves out the margins, and in two-page mode it is that of a single page, as
    // ApplyViewPreferences() also reads it. A changed margin therefore means a new page table even
    // when the window keeps its size.
    settings.page = Size(text.width, text.height);
    m_openBook->Paginate(settings);
}

void BookView::PaginateStep() { m_openBook->PaginateStep(); }

void BookView::OnPagesLaidOut(OpenBook&, PagesChange change)
{
    switch (change) {
    // Page numbers of the old table mean nothing in the new one, so the ranges held by the
    // renderers are renewed at once.
    case PagesChange::Reset:
        UpdateRendererRanges();
        break;
    // A slice can raise the page count, which decides among other things whether there is a right
    // page, so the controls are brought up to date as the table grows.
    case PagesChange::Slice:
        RefreshPageControls();
        Show(ShowNow::Yes);
        break;
    case PagesChange::Reached:
        // Its page went on view as the position moved there.
        break;
    }
}

// ---- Page controls ----

void BookView::RefreshPageControls()
{
    HandleEvent(EventRefreshCommands, nullptr);
    PageControls::Shown shown;
    shown.twoPages = IsTwoPageMode();
    shown.fullScreen = IsFullScreen();
    // The back button follows the Back command: a query is made up here and answered by
    // OnUpdateCommand(), so the condition for going back is kept in one place.
    CommandEvent back(CmdBack);
    OnUpdateCommand(back);
    shown.backEnabled = back.enabled != 0;
    m_controls->Refresh(*m_openBook, shown);
}

bool BookView::IsFullScreen()
{
    Window* window = GetWindow();
    return window && window->IsFullScreen();
}

Size BookView::FitPage(Size page, bool twoPages, bool fullScreen)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    GetMargins(top, left, bottom, right);
    Size minimum;
    TextPageView::GetMinimumSize(minimum);
    // The base class gives the minimum of the whole view in its present mode, so it is halved by
    // IsTwoPageMode() and not by the mode asked for. With a minimum width of 400 in two-page mode
    // and margins of 20, a page may shrink to 400 / 2 - 20 - 20 = 160.
    minimum.width = (IsTwoPageMode() ? minimum.width / 2 : minimum.width) - left - right;
    minimum.height -= top + bottom;
    Window* window = GetWindow();
    Size area;
    if (fullScreen && window) {
        window->GetSize(area);
    } else {
        Rect work;
        SystemServices::WorkArea(work);
        // Without a usable work area the page serves as its own upper limit, so the screen does
        // not restrict it and the minimum still applies.
        if (work.width <= 0 || work.height <= 0)
            return ClampPageSize(page, minimum, page);
        // Stays empty while the view has no window, and then no room is set aside for a frame.
        Size frame;
        if (window)
            window->GetFrameExtra(frame);
        area = Size(work.width - frame.width, work.height - frame.height);
    }
    return ClampPageSize(page, minimum, LargestPageFor(area, Insets(top, left, bottom, right), twoPages));
}

int BookView::BookmarkOnPage(int n) const { return m_openBook->BookmarkOnPage(n); }

// ---- Theme, preferences, layout and paint ----

void BookView::ApplyTheme()
{
    ApplyViewSettings();
    // The margin chosen in View Settings is every side's; the text area, and with
    // it the page size the table is built for, follows.
    const int margin = ThemeManager::GetDefaultMargin();
    int top = 0, left = 0, bottom = 0, right = 0;
    GetMargins(top, left, bottom, right);
    // Setting the margins starts a new layout, so it is skipped when they already match. A change
    // of font alone is not noticed here; OnThemeChanged() repaginates for that.
    if (top != margin || left != margin || bottom != margin || right != margin) {
        SetMargins(margin, margin, margin, margin);
        PageFormatChanged();
    }
    Theme* theme = ThemeManager::GetCurrentTheme();
    if (!theme)
        return;
    const Color& text = theme->GetTextColor();
    const Color& background = theme->GetBackgroundColor();
    const Color& selection = theme->GetSelectionColor();
    Font* font = FontCache::Get(ThemeManager::GetDefaultFontName(), ThemeManager::GetDefaultFontSize(), kFontItalic,
                                ThemeManager::GetFontSmoothingMode());
    m_controls->ApplyColors(text, background, selection, font);
    if (font)
        font->Release();
    // The colours above are held by reference, so the theme is let go after the controls have
    // taken them.
    theme->Release();
}

void BookView::ApplyViewPreferences()
{
    bool two = false;
    Settings::GetBool(String(kTwoPagesKey), two);
    // The setting is compared with the view's mode because this runs on every change of view
    // settings, and the work below resizes the window. The click modes at the end are set
    // regardless.
    if (two != IsTwoPageMode()) {
        int top = 0, left = 0, bottom = 0, right = 0;
        GetMargins(top, left, bottom, right);
        Rect text;
        GetTextRect(text);
        // Each page keeps its size while the window fits the screen; otherwise the
        // pages narrow, and one page gets back the width it had.
        Size page(text.width, text.height);
        // A page of 900 x 800 that was narrowed to 600 x 800 gets its 900 back. If the reader made
        // it 600 x 700 in between, the heights differ and it stays at 600.
        if (!two && page.height == m_unnarrowedPage.height && page.width < m_unnarrowedPage.width)
            page = m_unnarrowedPage;
        Window* window = GetWindow();
        const bool fullScreen = window && window->IsFullScreen();
        const Size shown = FitPage(page, two, fullScreen);
        // In full screen two sizes are needed: the one shown now and the one the window returns to
        // afterwards. The second is measured against the work area, which leaves less room than
        // the full window.
        const Size windowed = fullScreen ? FitPage(page, two, false) : shown;
        // Remembered by the windowed size, so a spread that is narrow merely on the full screen
        // does not count. Going to one page clears it.
        m_unnarrowedPage = two && windowed.width < page.width ? page : Size();
        const int pages = two ? 2 : 1;
        const Size content(pages * (left + shown.width + right), top + shown.height + bottom);
        const Size restored(pages * (left + windowed.width + right), top + windowed.height + bottom);
        // From here the order counts. The scrolled place is taken while the old mode is still on
        // view, then the view and the open book change mode together, then the place is shown, and
        // the window is resized last.
        KeepScrolledPlace();
        SetTwoPageMode(two);
        m_openBook->SetTwoPages(two);
        // The spread that holds the place goes on view; the place stays, so that
        // one page again shows the text it showed.
        ShowPlace();
        // During construction neither condition holds: RestoreReadingState() works out the
        // window's size later, for the mode set here.
        if (IsReadingStateRestored() && m_frame)
            m_frame->FitToPages(content, restored, two);
    }
    int clicking = 0;
    int selection = 0;
    Settings::GetInt(String(kPageClickingModeKey), clicking);
    Settings::GetInt(String(kSelectionActionKey), selection);
    SetClickModes(clicking, selection, 0);
}

void BookView::DoLayout()
{
    TextPageView::DoLayout();
    Size view;
    GetSize(view);
    int top = 0, left = 0, bottom = 0, right = 0;
    GetMargins(top, left, bottom, right);
    m_controls->Place(view, Insets(top, left, bottom, right), IsTwoPageMode());
}

void BookView::PageFormatChanged()
{
    // Until the reading state is restored the page table has no position to
    // start from: the window's first layout starts it.
    if (!IsReadingStateRestored())
        return;
    Repaginate();
    RefreshPageControls();
}

void BookView::Paint(Graphics& graphics)
{
    TextPageView::Paint(graphics);
    // While the text scrolls neither the margin controls nor the resize grip are painted over it.
    if (IsAutoScrolling())
        return;
    m_controls->Paint(graphics, IsTwoPageMode());
    if (IsFullScreen()) {
        // A flag of its own, apart from the pointer, so that an image that failed to load is not
        // looked for again at each paint.
        if (!m_gripLoaded) {
            m_gripLoaded = true;
            m_grip = Image::LoadResource(kResourceSizeGrip);
        }
        if (m_grip) {
            Size view;
            GetSize(view);
            Theme* theme = ThemeManager::GetCurrentTheme();
            if (theme) {
                graphics.SetColor(theme->GetTextColor());
                theme->Release();
            }
            // Drawn in the same corner square that ResizeGripMouse() accepts a press in; both take
            // its side from kGripSide. In a view of 1000 x 700 it starts at 984, 684.
            graphics.DrawImage(m_grip, Point(view.width - kGripSide, view.height - kGripSide), Tint::On);
        }
    }
}

// ---- Highlights, notes and find ----

int BookView::AddHighlight(u32 a, u32 b, int pen, bool openEditor)
{
    const int index = m_openBook->AddHighlight(a, b, pen);
    if (openEditor)
        OpenNote(index);
    return index;
}

int BookView::AddNoteOnPage(int pen, bool openEditor)
{
    const int index = m_openBook->AddNoteOnPage(pen);
    // On the blank page no note is made and the index is -1. OpenNote() would take that for a
    // request to show the whole list, so it is not called.
    if (index >= 0 && openEditor)
        OpenNote(index);
    return index;
}

bool BookView::FindInBook() { return m_openBook->FindInBook(); }

void BookView::FindNext()
{
    if (!FindString().IsEmpty()) {
        if (m_openBook->FindNext()) {
            // The match is marked before the move, so the page is already drawn with it.
            SetFindRange(u32(FindStart()), u32(FindEnd()));
            // Going to a match is no page change that closes the match up.
            const ShowNow before = m_showMoves;
            m_showMoves = ShowNow::Yes;
            m_openBook->GoToOffset(u32(FindStart()), OpenBook::CollapseFind::No);
            m_showMoves = before;
        } else {
            SetFindRange(kNoOffset, kNoOffset);
            // The previous match must not stay on the page as if it had been found.
            Redraw(nullptr, Now::Yes);
            SystemServices::Beep();
        }
    }
    HandleEvent(EventRefreshCommands, nullptr);
    RefreshPageControls();
}

void BookView::ExportNotes(const File& file)
{
    ByteArray bytes;
    // The notes are put together in memory before the file is written, so building them does not
    // leave a half-written file behind.
    BuildNotesExport(GetBook(), GetAnnotations(), GetPagination(), m_openBook->Title(), bytes);
    if (WriteFileReplacing(file, bytes) != 0)
        ShowAlert(EventBookViewInfoAnswer, StrWriteError, StrWriteError, StrWriteErrorDetail, Alert::kIconError,
                  Alert::kButtonsOk);
}

// ---- Events ----

bool BookView::Handle(EventType type, Event* payload, CommandTarget&)
{
    // True means the event is dealt with; false lets other listeners have it. Mouse and key
    // payloads are told by their kind, while the handlers below cast by event type: a sender must
    // pair a type with the payload class its handler expects. They accept a null payload.
    switch (type) {
    case EventMouse:
        return payload && payload->GetKind() == Event::kKindMouse &&
               ResizeGripMouse(*static_cast<MouseEvent*>(payload));
    case EventKey:
        return payload && payload->GetKind() == Event::kKindKey && OnKey(*static_cast<KeyEvent*>(payload));
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnCommand(*command);
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnUpdateCommand(*command);
    }
    case EventLinkActivated:
        return OnLinkActivated(payload);
    case EventSaveFile:
        return OnNotesFileChosen(payload);
    case EventReadErrorAnswer:
        PostClose();
        return true;
    case EventSelectionAction:
        return OnSelection(payload);
    case EventNoteClicked:
        return OnNoteClicked(payload);
    case EventThemeChanged:
        return OnThemeChanged();
    case EventPenColorsChanged:
        Redraw(nullptr, Now::No);
        return true;
    case EventViewSettingsChanged:
        ApplyViewPreferences();
        return true;
    case EventPaginateStep:
    case EventReadingRestTimer:
        return m_openBook->OnTimer(type);
    case EventListItemChosen:
        return OnListItemChosen(payload);
    case EventGoToPage:
        return OnGoToPage(payload);
    case EventAnnotateAt:
        return OnAnnotateAt(payload);
    case EventOpenNoteEditor:
        return OnOpenNoteEditor(payload);
    case EventNoteRemoved:
        return OnNoteRemoved(payload);
    case EventShowNote:
        return OnShowNote(payload);
    case EventBookmarksChanged:
        return OnBookmarksChanged();
    case EventContentsResult:
    case EventBookmarkChooserResult:
        return OnListDialogResult(payload);
    case EventRemoveNoteAnswer:
        return OnRemoveNoteAnswer(payload);
    case EventFindResult:
        return OnFindResult(payload);
    case EventRemoveBookAnswer:
        return OnRemoveBookAnswer(payload);
    case EventBookDataSetAside:
        // What could be read is on view; the reader is warned, nothing failed now.
        TellAboutBookData(StrErrorReadingBookData, StrErrorReadingBookDataDetail, Alert::kIconWarning);
        return true;
    default:
        return false;
    }
}

bool BookView::OnLinkActivated(Event* payload)
{
    const LinkActivatedEvent* activated = static_cast<LinkActivatedEvent*>(payload);
    const BookLink* link = activated ? activated->link : nullptr;
    if (link) {
        switch (link->kind) {
        case BookLink::kHyperlink:
            // Stored before the jump; afterwards the current offset would be the link's target and
            // Back would lead nowhere.
            m_openBook->SetBackOffset(int(CurrentOffset()));
            GoToOffset(link->target, ShowNow::Yes);
            break;
        case BookLink::kImage:
            m_shell.ShowImage(*this, GetWindow(), *link);
            break;
        case BookLink::kSidebar:
        case BookLink::kFootnote:
            m_shell.ShowLinkedText(*this, GetWindow(), *link, GetBook());
            break;
        default:
            break;
        }
    }
    RefreshPageControls();
    return true;
}

bool BookView::OnNotesFileChosen(Event* payload)
{
    if (OpenBookEvent* chosen = static_cast<OpenBookEvent*>(payload); chosen && chosen->GetFile())
        ExportNotes(*chosen->GetFile());
    // The file dialog's other listeners hear of the choice too.
    return false;
}

bool BookView::OnSelection(Event* payload)
{
    const SelectionEvent* selection = static_cast<SelectionEvent*>(payload);
    // Actions outside this range are left to other handlers. Inside it, whatever is neither the
    // menu nor the look-up makes a highlight, so a new action placed between them would do so too.
    if (!selection || selection->action < kSelectionShowMenu || selection->action > kSelectionHighlightAndNote)
        return false;
    switch (selection->action) {
    case kSelectionShowMenu:
        m_menus->PrepareForSelection(int(selection->start), int(selection->end));
        m_menus->Show(*this, selection->point);
        break;
    case kSelectionLookUp: {
        // With either end missing there is no text to look up, yet the event still counts as
        // handled.
        if (selection->start == kNoOffset || selection->end == kNoOffset)
            break;
        String text;
        GetBook().PlainTextRange(selection->start, selection->end, text);
        m_shell.LookUp(text);
        break;
    }
    default:
        AddHighlight(selection->start, selection->end, GetCurrentPen(),
                     selection->action == kSelectionHighlightAndNote);
        break;
    }
    return true;
}

bool BookView::OnNoteClicked(Event* payload)
{
    if (NoteClickedEvent* note = static_cast<NoteClickedEvent*>(payload)) {
        m_menus->PrepareForNote(note->index);
        m_menus->Show(*this, note->point);
    }
    return true;
}

bool BookView::OnThemeChanged()
{
    // Goes before Repaginate() because it may change the margins, which decide the page size the
    // new table is built for.
    ApplyTheme();
    RefreshPageControls();
    Repaginate();
    // The pages were drawn as the new text format was set, before the page
    // controls took the theme's colours: all is drawn again.
    Redraw(nullptr, Now::Yes);
    return true;
}

bool BookView::OnListItemChosen(Event* payload)
{
    if (TextOffsetEvent* chosen = static_cast<TextOffsetEvent*>(payload))
        GoToOffset(chosen->offset, ShowNow::Yes);
    return true;
}

bool BookView::OnGoToPage(Event* payload)
{
    if (PageIndexEvent* page = static_cast<PageIndexEvent*>(payload))
        GoToPage(page->page, ShowNow::Yes);
    return true;
}

bool BookView::OnAnnotateAt(Event* payload)
{
    const PageIndexEvent* page = static_cast<PageIndexEvent*>(payload);
    int first = -1;
    int last = -1;
    // Looks from the start of this page to the start of the next. Past the last known page
    // PageStartOf() gives the largest offset, so the search runs to the end of the book. With no
    // note found, -1 opens the whole list.
    if (!page || !GetAnnotations().FindNotesInRange(PageStartOf(page->page), PageStartOf(page->page + 1), first, last))
        first = -1;
    // The event lives on the stack, which works because HandleEvent() handles it before returning;
    // posting it would need one that outlives this method.
    NoteIndexEvent open(first);
    return HandleEvent(EventOpenNoteEditor, &open);
}

bool BookView::OnOpenNoteEditor(Event* payload)
{
    const NoteIndexEvent* note = static_cast<NoteIndexEvent*>(payload);
    m_shell.ShowNotes(*this, GetWindow(), note ? note->note : -1);
    return true;
}

bool BookView::OnNoteRemoved(Event* payload)
{
    if (const NoteIndexEvent* note = static_cast<NoteIndexEvent*>(payload))
        RemoveNoteAndSave(note->note);
    return true;
}

bool BookView::OnShowNote(Event* payload)
{
    const NoteIndexEvent* note = static_cast<NoteIndexEvent*>(payload);
    u32 start = 0, end = 0;
    int pen = 0;
    String quote, text;
    // An index without a note leaves the view where it is.
    if (note && GetAnnotations().GetNote(note->note, start, end, pen, quote, text))
        GoToOffset(start, ShowNow::Yes);
    return true;
}

bool BookView::OnBookmarksChanged()
{
    // A bookmark removed in the chooser: the ribbon of the page on view follows at
    // once, and the removal is kept like any other bookmark change.
    m_openBook->AnnotationsChangedElsewhere();
    return true;
}

bool BookView::OnListDialogResult(Event* payload)
{
    const DialogResultEvent* result = static_cast<DialogResultEvent*>(payload);
    // Choosing an entry moves the view while the list is open, so Cancel has to bring back the
    // place recorded when it was opened.
    if (result && result->value == CmdCancel)
        ReturnToPlace(m_listDialogPlace);
    return true;
}

bool BookView::OnRemoveNoteAnswer(Event* payload)
{
    const CommandEvent* answer = AsCommandEvent(payload);
    // The note was remembered by serial because its index can shift while the alert is up; the
    // serial is turned into the present index at the moment of removal. The serial is then
    // forgotten whichever answer was given.
    if (answer && answer->id == Alert::kAnswerOk)
        RemoveNoteAndSave(GetAnnotations().NoteIndexOfSerial(m_noteToRemove));
    m_noteToRemove = AnnotationStore::kNone;
    return true;
}

bool BookView::OnFindResult(Event* payload)
{
    const FindResultEvent* result = static_cast<FindResultEvent*>(payload);
    // Cancel or an empty text leaves the previous search as it was, so it can still be continued.
    if (!result || result->value != CmdOk || result->text.IsEmpty())
        return true;
    m_openBook->SetUpFind(result->text, result->request.fromCurrentPage, result->request.caseSensitive,
                          result->request.wholeWord);
    // Goes through the command, so a first search and a repeated one take the same path.
    FireAction(CmdFindNext);
    return true;
}

bool BookView::OnRemoveBookAnswer(Event* payload)
{
    const CommandEvent* answer = AsCommandEvent(payload);
    if (!answer || answer->id != Alert::kAnswerOk)
        return true;
    // Without a window there is nothing to close, and the deletion hangs on the view going away,
    // so the request ends here.
    if (!GetWindow())
        return true;
    // The files go once the window has closed and this view has written its
    // sidecar for the last time (the destructor posts the deletion).
    if (const File* file = m_openBook->GetFile())
        m_deleteAfterClose.reset(new (std::nothrow) File(*file));
    // The window closes even if the book has no file or the copy could not be allocated. The
    // destructor then finds nothing to delete and posts no deletion.
    PostClose();
    return true;
}

void BookView::RemoveNoteAndSave(int index) { m_openBook->RemoveNote(index); }

// Changes to bookmarks and notes end up here, which is why ToggleBookmark() and
// RemoveNoteAndSave() do not refresh or redraw by themselves.
void BookView::OnAnnotationsChanged(OpenBook&)
{
    RefreshPageControls();
    Redraw(nullptr, Now::No);
}

void BookView::ToggleBookmark(int page)
{
    m_openBook->ToggleBookmark(page);
}

// ---- Keys and the resize grip (the commands are in BookViewCommands.cpp) ----

bool BookView::OnKey(const KeyEvent& key)
{
    // While the text scrolls every key but the arrows stops it, and the commands of
    // these keys are disabled: the key handler behind this one has them.
    if ((key.action != 0 && key.action != 1) || IsAutoScrolling())
        return false;
    switch (key.keyCode) {
    case kKeyEscape:
        // Escape is used up outside full screen as well, so handlers behind this one do not see it
        // while the text is at rest.
        if (IsFullScreen())
            FireAction(CmdFullScreen);
        return true;
    case kKeyEnter:
    case kKeyEnterAlternate:
        FireAction(CmdToggleBookmark);
        return true;
    case kKeyF11:
        FireAction(CmdFullScreen);
        return true;
    default:
        return false;
    }
}

// In full screen the view sits in the middle, so dragging the corner resizes it about its centre.
// Take bounds at 200, 100 of 800 x 600, with the centre at 600, 400. A press at 995, 695 stores an
// offset of 5, 5; dragging to 1045, 715 gives a width of 2 * (1045 + 5 - 600) = 900 and a height
// of 2 * (715 + 5 - 400) = 640. The new corner is 150, 80 and the centre has not moved.
bool BookView::ResizeGripMouse(const MouseEvent& mouse)
{
    Window* window = GetWindow();
    if (!window)
        return false;
    Rect bounds;
    GetBounds(bounds);
    // The pointer in the window's coordinates.
    Point point = mouse.position;
    window->ScreenToLocal(point);
    const int cx = bounds.x + bounds.width / 2;
    const int cy = bounds.y + bounds.height / 2;
    if (mouse.phase == MouseEvent::kPress) {
        if (!window->IsFullScreen())
            return false;
        const Rect grip(bounds.x + bounds.width - kGripSide, bounds.y + bounds.height - kGripSide, kGripSide, kGripSide);
        if (point.x < grip.x || point.y < grip.y || point.x >= grip.x + grip.width || point.y >= grip.y + grip.height)
            return false;
        // The distance from the pointer to the view's corner. Without it the corner would jump to
        // the pointer at the first drag.
        m_gripOffset = Point(bounds.x + bounds.width - point.x, bounds.y + bounds.height - point.y);
        m_gripDragging = true;
        // The pointer soon leaves the small grip square, and the drag must go on reaching this
        // view until the release below.
        CaptureMouse();
        return true;
    }
    if (!m_gripDragging || (mouse.phase != MouseEvent::kDrag && mouse.phase != MouseEvent::kRelease))
        return false;
    // A release ends the drag but does not return: the size at the point of release is still
    // applied below.
    if (mouse.phase == MouseEvent::kRelease) {
        m_gripDragging = false;
        ReleaseMouse();
    }
    Size minimum;
    GetMinimumSize(minimum);
    const int width = std::max(2 * (point.x + m_gripOffset.x - cx), minimum.width);
    const int height = std::max(2 * (point.y + m_gripOffset.y - cy), minimum.height);
    // Nothing changed, for instance when the drag is held at the minimum, so the frame is spared a
    // new layout. The event is still used up.
    if (width == bounds.width && height == bounds.height)
        return true;
    if (m_frame)
        m_frame->ResizeInFullScreen(bounds, Rect(cx - width / 2, cy - height / 2, width, height));
    return true;
}
