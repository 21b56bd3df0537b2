/*
 * Drives a book view on the headless platform with actions drawn from a string of bytes and checks
 * after each one that the view still agrees with a small model of it. Run puts settings and files
 * into a known state, opens the window and lets Step turn bytes into actions. An action sends the
 * view the events a key, the mouse or a dialog would send, and changes the modelled bookmarks and
 * notes by the same rules. The checks then compare place, pages, buffers and stored annotations;
 * the first disagreement ends the run, with the trace telling what led to it.
 */
#include "tests/reader/views/BookViewModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "book/formats/Book.h"
#include "book/layout/PageHotRegions.h"
#include "book/layout/PageLayout.h"
#include "book/layout/PaginationCache.h"
#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "framework/ui/Window.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderShell.h"
#include "reader/ReaderViews.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/annotations/PenState.h"
#include "reader/model/Sidecar.h"
#include "reader/views/AutoScrollSettings.h"
#include "reader/views/BookView.h"
#include "reader/views/BookWindow.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/ImageButton.h"
#include "reader/views/PageRenderer.h"
#include "reader/views/PageSlider.h"
#include "reader/views/ReadingEvents.h"
#include "themes/Theme.h"
#include "themes/ThemeManager.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

// Stands for "no page" where a start offset is expected; the checks compare it with the start
// offset of a renderer's buffer.
constexpr u32 kNone = 0xFFFFFFFFu;
constexpr int kViewId = 121;
// Passed to Reconcile when the pen of a note that appears is not to be checked.
constexpr int kAnyPen = -1;
// Pagination never needs more slices than this to finish a model book.
constexpr int kSliceLimit = 2000;

String SettingKey(const char* name) { return String(name, kCodePageHandheld); }

std::u16string Units(const String& text) { return std::u16string(text.Data(), text.Length()); }

// Keeps a trace entry on one line of plain ASCII: a line feed or a curly quote in a searched text
// becomes a question mark.
std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text)
        out += unit >= 0x20 && unit < 0x7F ? char(unit) : '?';
    return out;
}

// Each placeholder must be %lld, since the arguments are passed as long long; those the format
// does not use are ignored. A line longer than 159 characters is cut off, so longer messages are
// joined from several calls.
std::string Format(const char* format, long long a = 0, long long b = 0, long long c = 0, long long d = 0)
{
    char line[160];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    return line;
}

// The reader window as far as the view needs it: the view fills it, or keeps its
// own size centred in full screen.
class ModelWindow : public BookWindow {
public:
    ModelWindow() : BookWindow(Description()) {}

private:
    static WindowDescription Description()
    {
        WindowDescription description{};
        std::snprintf(description.name, sizeof description.name, "%s", "Orra Reader Window");
        description.kind = kWindowMain;
        description.maximizable = description.resizable = description.liveResize = 1;
        return description;
    }
};

// A plain grey picture as PNG bytes for the model books. The result is empty if the encoder
// returns nothing.
Bytes PngOf(int width, int height, u8 grey)
{
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = 24;
    // Three bytes per pixel and no padding: a picture 600 wide has rows of 1800 bytes, and 200 of
    // them take 360000.
    buffer.rowBytes = 3 * width;
    const std::size_t size = std::size_t(buffer.rowBytes) * height;
    buffer.pixels = static_cast<u8*>(MemAlloc(size));  // the buffer frees them
    if (buffer.pixels)
        std::memset(buffer.pixels, grey, size);
    Bytes bytes;
    if (ByteArray* png = PngEncode(&buffer)) {
        // The bytes are copied out before the encoder's array is released.
        bytes.assign(png->Data(), png->Data() + png->ByteLength());
        png->Release();
    }
    return bytes;
}

// Turns line feeds into spaces, which makes the whole text a single paragraph.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The settings and text format every run starts from, whatever the last one left.
struct StartingFormat {
    int fontSize = 12;
    int lineSpacing = 100;
    int margin = 80;
    String theme;
};

// One copy for the whole process. The first model built fills it, before any run has changed the
// defaults, and each run starts from it.
StartingFormat& Starting()
{
    static StartingFormat format;
    return format;
}

// Every dialog or window the view asks for counts as shown; the answers come from
// the run. Its views hear of view-setting changes as the program's do.
class ModelShell final : public ReaderShell {
public:
    // The counter belongs to the model. An action compares it before and after a command to learn
    // whether the view really asked for a dialog, and answers only then.
    explicit ModelShell(int& shown) : m_shown(shown) {}

    void ShowGoToPage(Component&, Window*, int, int) override { ++m_shown; }
    void ShowFind(Component&, Window*) override { ++m_shown; }
    void ShowBookmarks(Component&, Window*, AnnotationStore&, int, Book&, PaginationCache&) override { ++m_shown; }
    void ShowContents(Component&, Window*, Book&, int, int) override { ++m_shown; }
    void ShowBookInfo(Component&, Window*, Book&) override { ++m_shown; }
    void ShowNotes(BookView&, Window*, int) override { ++m_shown; }
    void ShowLinkedText(Component&, Window*, const BookLink&, Book&) override { ++m_shown; }
    void ShowImage(Component&, Window*, const BookLink&) override { ++m_shown; }
    void LookUp(const String&) override { ++m_shown; }
    void ShowAboutBox() override {}
    void CloseAboutBox() override {}
    void ShowPreferences(const ReaderPreferences&) override {}
    void ShowViewSettings() override {}
    void CloseViewSettings() override {}
    void ShowPenColors() override {}
    void ClosePenColors() override {}
    void ShowAutoScrollSettings() override {}
    void CreateReferenceManager() override {}
    void DestroyReferenceManager() override {}
    void LookUpPrompt() override {}
    // The book is handed over with the call, so it is deleted here although no window opens.
    Window* OpenReferenceWindow(Book* book, const File&) override
    {
        delete book;
        return nullptr;
    }
    // The views are kept in a list so that a posted change of the view settings reaches them;
    // ApplyViewSettings depends on it.
    void RegisterReaderView(CommandTarget* view) override { m_views.Register(view); }
    void UnregisterReaderView(CommandTarget* view) override { m_views.Unregister(view); }
    void PostViewSettingsChanged() override { m_views.PostViewSettingsChanged(); }

private:
    int& m_shown;
    ReaderViewList m_views;
};

}  // namespace

// All five fields count, so a note whose pen or text was edited is a different note to Reconcile:
// one gone and one added.
bool BookViewModel::Note::operator==(const Note& other) const
{
    return start == other.start && end == other.end && pen == other.pen && quote == other.quote &&
           text == other.text;
}

File WriteModelBook(ModelBook kind, ModelScale scale)
{
    // A small book is a fifth of a book on the desk, or less.
    const bool small = scale == ModelScale::Small;
    // The desk length of 14000 characters becomes 2800 in a small book.
    auto length = [small](std::size_t desk) { return small ? desk / 5 : desk; };
    Bytes bytes;
    const char* name = "Model.zdb";
    switch (kind) {
    case ModelBook::Doc: {
        DocBookSource source;
        source.databaseName = "Model Doc";
        source.text = ProseText(length(14000), 21);
        bytes = WriteDocBook(source);
        name = small ? "ModelDocSmall.pdb" : "ModelDoc.pdb";
        break;
    }
    case ModelBook::MarkedUp: {
        EBookSource source;
        source.title = "A Marked Evening";
        // This book gathers what plain prose lacks: links forward and back, a footnote, a sidebar,
        // a picture of its own line and one within the text. Link needs such places to click on.
        std::string text = "\\c\\bArrival\\b\\c\n" + ProseText(length(3000), 22) + " See \\q=\"#storm\"the storm\\q, a\\Fn=\"fn1\"*\\Fn note and \\Sd=\"sb1\"a box\\Sd.\n\\m=\"wide\"\n";
        // Chapters and anchors are byte offsets into the text, so each is taken just before the
        // part it points at is appended. Text inserted earlier must come before these lines, or
        // the offsets point at the wrong words.
        const u32 second = u32(text.size());
        text += "\\c\\bThe Storm\\b\\c\n" + ProseText(length(4000), 23) + " \\m=\"icon\" \\iI\\i\nI\n";
        const u32 storm = u32(text.size());
        text += "STORM " + ProseText(length(3000), 24) + " Back to \\q=\"#top\"the start\\q.\n";
        const u32 third = u32(text.size());
        text += "\\c\\bMorning\\b\\c\n" + ProseText(length(3000), 25) + "\n";
        source.text = text;
        // The second title has spaces around it on purpose of the table only; its offset is where
        // the text's own heading starts.
        source.chapters = {{0, "Arrival"}, {second, "  The Storm  "}, {third, "Morning"}};
        source.anchors = {{storm, "storm"}, {0, "top"}};
        source.footnotes = {{"fn1", "The footnote's text."}};
        source.sidebars = {{"sb1", "The sidebar's text."}};
        source.images = {{"wide", 600, 200, PngOf(600, 200, 0x60)}, {"icon", 16, 16, PngOf(16, 16, 0x30)}};
        bytes = WriteEBook(source);
        name = small ? "ModelMarkedSmall.zdb" : "ModelMarked.zdb";
        break;
    }
    case ModelBook::OneParagraph: {
        EBookSource source;
        source.title = "One Breath";
        // No line feed is left in the text, so each page start after the first falls inside the
        // paragraph.
        source.text = OneLine(ProseText(length(16000), 26));
        bytes = WriteEBook(source);
        name = small ? "ModelParagraphSmall.zdb" : "ModelParagraph.zdb";
        break;
    }
    case ModelBook::OnePage: {
        EBookSource source;
        source.title = "A Note";
        source.text = "A short note, I think.\n";
        bytes = WriteEBook(source);
        name = small ? "ModelPageSmall.zdb" : "ModelPage.zdb";
        break;
    }
    }
    // The name differs by kind and by scale, so a small book and a desk book can lie in the folder
    // side by side.
    File file(File(String(u"C:\\Books")), String(name, kCodePageHandheld));
    SaveBookBytes(file, bytes);
    return file;
}

// Keeps the book's path and scale; the window and view are made later, by Run.
BookViewModel::BookViewModel(const File& book, ModelScale scale) : m_book(book), m_scale(scale)
{
    StartingFormat& start = Starting();
    // An empty theme name marks the format as not yet taken. Later models skip this, since the
    // defaults may then be what an earlier run left behind.
    if (start.theme.IsEmpty()) {
        start.fontSize = ThemeManager::GetDefaultFontSize();
        start.lineSpacing = ThemeManager::GetDefaultLineSpacing();
        start.margin = ThemeManager::GetDefaultMargin();
        if (::Theme* theme = ThemeManager::GetCurrentTheme()) {
            start.theme.Assign(theme->GetName());
            theme->Release();
        }
    }
    m_shell.reset(new ModelShell(m_dialogsShown));
}

// The view's pagination clock refers to this object, so the window must be closed before the model
// goes.
BookViewModel::~BookViewModel()
{
    Close();
}

// ---- Input ----

u8 BookViewModel::Next() { return m_at < m_size ? m_data[m_at++] : 0; }

// Draws a number from 0 to n - 1 with one byte, so the result never exceeds 255 even for a larger
// n. For n of zero or less it gives 0 and uses no byte. Once the input is used up the draws are 0,
// which lets the last action finish.
int BookViewModel::NextIn(int n) { return n > 0 ? Next() % n : 0; }

// The line also becomes m_last, which Fail puts in front of its message. An action should
// therefore log before it can fail.
void BookViewModel::Log(const std::string& line)
{
    m_last = Format("%lld: ", m_step) + line;
    m_trace += m_last + "\n";
}

// Keeps only the first failure, since later ones may follow from it. It returns false so that a
// check can end with it: "after 3: key Space: ..." names the step and the action.
bool BookViewModel::Fail(const std::string& what)
{
    if (m_failure.empty())
        m_failure = "after " + m_last + ": " + what;
    return false;
}

// ---- The world ----

void BookViewModel::Open()
{
    // The window and the view know each other: the view is built with the window and then handed
    // to it. Reopen comes through here again, so nothing may be reset here that has to outlive a
    // reopening.
    ModelWindow* window = new ModelWindow();
    m_window = window;
    m_view = new BookView(kViewId, new Book(m_book), &m_book, window, *m_shell);
    window->SetBookView(m_view);
    // Each reading counts as 10 ms, so how much a pagination slice lays out depends on the number
    // of readings and not on the speed of the machine. It is set before the reading state is
    // restored and the window shown.
    m_view->SetPaginationClock([this]() { return m_clock += 10; });
    window->RestoreReadingState();
    window->SetVisible(true);
    // Fixed for the time the book is open; the checks use it as the bound for places, bookmarks
    // and notes.
    m_length = m_view->GetBook().TextLength();
    Pump();
}

void BookViewModel::Close()
{
    // Closing twice is allowed: the destructor calls this even after Run has closed the window.
    if (!m_window)
        return;
    // The reading state is saved first, while the view is still there; Reopen compares the
    // restored place with the one it noted.
    m_view->SaveReadingState();
    m_window->HandleEvent(EventCloseWindow, nullptr);
    // The window is not deleted here. After the close event neither pointer may be used, so both
    // are cleared before the remaining events are delivered.
    m_window = nullptr;
    m_view = nullptr;
    Pump();
}

void BookViewModel::Pump() { HeadlessPumpEvents(1000); }

// Timers come due as the time advances; the events they lead to are delivered afterwards, so a
// caller finds the view settled.
void BookViewModel::Tick(u32 milliseconds)
{
    HeadlessAdvanceTime(milliseconds);
    Pump();
}

// Runs pagination slices directly, without letting time pass, until the page of the reading
// position is known or the limit is hit. No timer comes due meanwhile.
void BookViewModel::ReachPlace()
{
    for (int i = 0; i < kSliceLimit && !m_view->IsReadingPositionReachable(); ++i)
        m_view->PaginateStep();
    Pump();
}

// Theme and format defaults set through ThemeManager reach the view only with this call, so it
// follows each such change while the book is open.
void BookViewModel::ApplyThemeChanges()
{
    ThemeManager::ApplyThemeChanges(PostThemeChange::Yes);
    Pump();
}

void BookViewModel::ApplyViewSettings()
{
    m_shell->PostViewSettingsChanged();
    Pump();
}

// Sends the command straight to the view and delivers what it posted, so a caller can look at the
// result at once.
bool BookViewModel::Command(int id)
{
    CommandEvent command(id);
    const bool handled = m_view->HandleEvent(EventCommand, &command);
    Pump();
    return handled;
}

// Asks the view as a menu would before it opens. Actions must ask before they send the command,
// because the command itself may change the answer.
bool BookViewModel::Enabled(int id)
{
    CommandEvent command(id);
    m_view->HandleEvent(EventUpdateCommand, &command);
    return command.enabled != 0;
}

void BookViewModel::Key(int keyCode, UniChar character)
{
    KeyEvent key(0, character, keyCode, 0);
    m_view->HandleEvent(EventKey, &key);
    Pump();
}

// Takes a point in the view's own coordinates and sends it in screen coordinates. With the window
// at (100, 50) and the view at (4, 20) inside it, the point (10, 5) is sent as (114, 75). Events
// are not delivered here, so a press, its drags and its release follow each other directly and the
// caller pumps after the last.
void BookViewModel::Mouse(int phase, int button, int x, int y)
{
    Rect bounds;
    m_view->GetBounds(bounds);
    Point at;
    m_window->GetLocation(at);
    MouseEvent mouse(phase, button, Point(at.x + bounds.x + x, at.y + bounds.y + y), 0);
    m_view->HandleEvent(EventMouse, &mouse);
}

// Draws a point inside the page of one renderer, in view coordinates. A page without area uses no
// byte and returns false, and the action then does nothing.
bool BookViewModel::PointOnPage(int renderer, int& x, int& y)
{
    const PageRenderer& r = renderer == 2 ? m_view->Renderer2() : m_view->Renderer1();
    const Rect& page = r.GetPageRect();
    if (page.width <= 0 || page.height <= 0)
        return false;
    x = page.x + NextIn(page.width);
    y = page.y + NextIn(page.height);
    return true;
}

u32 BookViewModel::PageStart(int page) const
{
    // The left half before the first page of a spread is page -1. It counts as starting at 0, like
    // the first page.
    if (page == -1)
        return 0;
    if (page < 0)
        return kNone;
    return m_view->GetPagination().PageStart(u32(page));
}

// ---- The run ----

bool BookViewModel::Run(const u8* data, std::size_t size)
{
    // Everything the last run left in the model is cleared, so one model can run several inputs
    // one after another. Returns true if no check failed; otherwise the failure and the trace stay
    // readable.
    m_data = data;
    m_size = size;
    m_at = 0;
    m_step = 0;
    m_trace.clear();
    m_failure.clear();
    m_last = "opening";
    m_bookmarks.clear();
    m_notes.clear();
    m_findText.clear();
    m_changes.clear();
    m_tops.clear();
    // A small screen goes with the small books. It is set before the window is made, which finds
    // its size from the work area on.
    if (m_scale == ModelScale::Small) {
        HeadlessSystem().screen = Size(640, 480);
        HeadlessSystem().workArea = Rect(0, 0, 640, 452);
    }

    // All settings that actions change are put back before the view exists, so that it opens with
    // them and needs no notice of a change.
    Settings::SetBool(SettingKey("TwoPages"), false);
    Settings::SetInt(SettingKey("PageClickingMode"), 0);
    Settings::SetInt(SettingKey("SelectionAction"), 0);
    SetAutoScrollSettings(kAutoScrollDefaultDuration, kAutoScrollDefaultScrollBy);
    SetCurrentPen(0);
    const StartingFormat& start = Starting();
    ThemeManager::SetDefaultFontSize(start.fontSize);
    ThemeManager::SetDefaultLineSpacing(start.lineSpacing);
    ThemeManager::SetDefaultMargin(start.margin);
    if (!start.theme.IsEmpty())
        ThemeManager::SetCurrentTheme(start.theme);
    // No view is open yet, so no change is posted.
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    {
        // Bookmarks, notes and the place of an earlier run are removed with the sidecar. The
        // modelled lists start empty, and the first CheckAnnotations would fail on anything left
        // over.
        std::unique_ptr<File> sidecar(SidecarPathForBook(m_book));
        if (sidecar)
            sidecar->Delete();
    }

    Open();
    // The freshly opened view has to pass as well, before the first action; a failure here reads
    // "after opening".
    bool ok = CheckView() && CheckTopOfPage() && CheckAnnotations();
    while (ok && m_at < m_size) {
        ++m_step;
        // Place and scrolling are noted before the action, for CheckPlace to compare with
        // afterwards.
        const u32 place = m_view->CurrentOffset();
        const bool scrolled = m_view->IsAutoScrolling();
        // Only NoteFormatChange and UndoChanges set this again, which makes CheckPlace insist that
        // the place stays.
        m_formatAction = false;
        ok = Step();
        HeadlessResetDialogs();
        // A popup choice the action scripted but no menu took must not answer a menu of the next
        // action.
        HeadlessUi().popupChoices.clear();
        // CheckPlace comes first because it forgets the remembered page tops when the place has
        // moved. CheckTopOfPage would otherwise compare pages of two different places.
        if (ok)
            ok = CheckPlace(place, scrolled) && CheckView() && CheckTopOfPage() && CheckAnnotations();
    }
    // Each run that got this far ends with a reopening, so that what its actions changed also has
    // to survive the sidecar.
    if (ok) {
        ++m_step;
        Log("close and reopen at the end");
        ok = Reopen();
    }
    Close();
    return ok;
}

// Draws one action by weight and runs it; false means the action itself found a fault.
bool BookViewModel::Step()
{
    // Each action with its share of the draws; auto scroll and the keys come up
    // more often, since a scroll lasts only until the next key or click.
    using Action = bool (BookViewModel::*)();
    struct Weighted {
        Action action;
        int weight;
    };
    static const Weighted kActions[] = {
        {&BookViewModel::PageKey, 3},       {&BookViewModel::PageClick, 1},   {&BookViewModel::Slider, 1},
        {&BookViewModel::GoToPageDialog, 1}, {&BookViewModel::Chapter, 1},    {&BookViewModel::Link, 1},
        {&BookViewModel::Back, 1},          {&BookViewModel::Resize, 1},      {&BookViewModel::TextFormat, 1},
        {&BookViewModel::TwoPages, 1},      {&BookViewModel::FullScreen, 1},  {&BookViewModel::AutoScroll, 3},
        {&BookViewModel::Ticks, 3},         {&BookViewModel::Select, 1},      {&BookViewModel::NoteMenu, 1},
        {&BookViewModel::AddNote, 1},       {&BookViewModel::EditNote, 1},    {&BookViewModel::RemoveNote, 1},
        {&BookViewModel::ShowNote, 1},      {&BookViewModel::Bookmark, 1},    {&BookViewModel::BookmarkChooser, 1},
        {&BookViewModel::Find, 1},          {&BookViewModel::ChangeTheme, 1}, {&BookViewModel::Reopen, 1},
        // Last: the runs on the desk keep the table their regression rows were
        // recorded with, and undo nothing themselves.
        {&BookViewModel::UndoChanges, 2},
    };
    // The last entry is left out on the desk. The weights then add up to 30, and to 32 for a small
    // book, so the same byte can choose different actions at the two scales.
    const std::size_t count = sizeof kActions / sizeof kActions[0] - (m_scale == ModelScale::Desk ? 1 : 0);
    int total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += kActions[i].weight;
    // The draw is reduced by each weight until it falls within one. The byte 35 on the desk gives
    // 35 % 30 = 5; less 3, 1 and 1 for the first three entries leaves 0, which chooses
    // GoToPageDialog. Inserting or reordering entries changes what recorded inputs do.
    int draw = NextIn(total);
    for (std::size_t i = 0; i < count; ++i) {
        if (draw < kActions[i].weight)
            return (this->*kActions[i].action)();
        draw -= kActions[i].weight;
    }
    return true;
}

// ---- Actions ----

void BookViewModel::ToggleModelBookmark(int page)
{
    // A page's bookmark is whichever lies within its text, from its start up to but not including
    // the next page's start. With pages at 900 and 1800, a bookmark at 1000 set under another font
    // size belongs to the first of them, and toggling that page removes it.
    const u32 from = PageStart(page);
    const u32 to = PageStart(page + 1);
    auto on = std::find_if(m_bookmarks.begin(), m_bookmarks.end(), [&](u32 b) { return from <= b && b < to; });
    if (on != m_bookmarks.end())
        m_bookmarks.erase(on);
    else
        m_bookmarks.insert(std::upper_bound(m_bookmarks.begin(), m_bookmarks.end(), from), from);
}

// Foretells which page's bookmark a press and release will toggle, or -2 for none; -1 cannot mean
// none, as it is a page number in a spread. It reads the view's present state, so it must be
// called before the mouse events are sent.
int BookViewModel::BookmarkButtonToggled(int pressX, int pressY, int releaseX, int releaseY)
{
    // A click while the text scrolls stops the scroll, and without pages there is nothing to mark.
    if (m_view->IsAutoScrolling() || m_view->PageCount() <= 0)
        return -2;
    const ImageButton* buttons[] = {&m_view->LeftBookmarkButton(), &m_view->RightBookmarkButton()};
    for (int i = 0; i < 2; ++i) {
        const Rect& b = buttons[i]->GetBounds();
        auto inside = [&b](int px, int py) { return px >= b.x && py >= b.y && px < b.x + b.width && py < b.y + b.height; };
        // A disabled button lets the press through to the next one.
        if (!buttons[i]->IsEnabled() || !inside(pressX, pressY))
            continue;
        // The first button that takes the press keeps it to the release.
        const bool painted = i == 0 || m_view->IsTwoPageMode();
        if (painted && inside(releaseX, releaseY) && Enabled(i == 0 ? CmdToggleBookmark : CmdToggleBookmarkRight))
            return m_view->CurrentPage() + i;
        // The button took the press but the release fell outside, or its command is not available:
        // nothing toggles, and the other button is not tried.
        return -2;
    }
    return -2;
}

bool BookViewModel::PageKey()
{
    struct K {
        const char* name;
        int code;
        UniChar character;
    };
    static const K keys[] = {
        {"Page Down", KeyPageDown, 0}, {"Page Up", KeyPageUp, 0}, {"Home", KeyHome, 0},   {"End", KeyEnd, 0},
        {"Space", KeySpace, 0},        {"Up", KeyUp, 0},          {"Down", KeyDown, 0},   {"Left", KeyLeft, 0},
        {"Right", KeyRight, 0},        {"Enter", KeyEnter, 0},    {"Escape", KeyEscape, 0}, {"F11", KeyF1 + 10, 0},
        {"the letter q", 0, u'q'},
    };
    // One byte chooses among the keys; the letter q has no key code and is sent as a character
    // only.
    const K& key = keys[NextIn(int(sizeof keys / sizeof keys[0]))];
    Log(std::string("key ") + key.name);
    // Enter toggles the bookmark of the page on view, unless the text scrolls (then
    // it only stops the scroll).
    const bool toggles = key.code == KeyEnter && !m_view->IsAutoScrolling() && Enabled(CmdToggleBookmark) &&
                         m_view->PageCount() > 0;
    // The key may turn the page or stop the scroll, so both are read before it is sent.
    const int page = m_view->CurrentPage();
    const bool scrolled = m_view->IsAutoScrolling();
    const bool arrow = key.code == KeyUp || key.code == KeyDown || key.code == KeyLeft || key.code == KeyRight;
    Key(key.code, key.character);
    // The bookmark belongs to the page that was on view before the key.
    if (toggles)
        ToggleModelBookmark(page);
    // Arrow keys may leave the scroll running; each other key has to stop it.
    if (scrolled && !arrow && m_view->IsAutoScrolling())
        return Fail("a key other than an arrow left the text scrolling");
    return true;
}

// One draw in four turns the wheel, two click in place, and one presses and releases at different
// points.
bool BookViewModel::PageClick()
{
    const int mode = NextIn(3);
    int current = 0;
    Settings::GetInt(SettingKey("PageClickingMode"), current);
    // The view is told of the setting only when it really changes.
    if (current != mode) {
        Settings::SetInt(SettingKey("PageClickingMode"), mode);
        ApplyViewSettings();
    }
    Size size;
    m_view->GetSize(size);
    const int x = NextIn(std::max(1, size.width));
    const int y = NextIn(std::max(1, size.height));
    const int kind = NextIn(4);
    if (kind == 0) {
        // The parity of y gives the direction, which saves a draw of its own.
        Log(y % 2 ? "wheel down" : "wheel up");
        MouseEvent wheel(MouseEvent::kMove, MouseEvent::kNoButton, Point(x, y), 0);
        m_view->HandleEvent(y % 2 ? EventWheelDown : EventWheelUp, &wheel);
        Pump();
        return true;
    }
    // The release is mirrored across the view: in a view 538 wide, a press at 100 is released at
    // 437. The press and release may then fall in different halves, or on and off a button.
    const int releaseX = kind == 3 ? size.width - 1 - x : x;
    Log(Format("click in page-turn mode %lld at (%lld, %lld), released at x %lld", mode, x, y, releaseX));
    // A click on a bookmark button toggles the bookmark of its page.
    const int toggled = BookmarkButtonToggled(x, y, releaseX, y);
    const bool scrolled = m_view->IsAutoScrolling();
    Mouse(MouseEvent::kPress, MouseEvent::kLeftButton, x, y);
    Mouse(MouseEvent::kRelease, MouseEvent::kLeftButton, releaseX, y);
    Pump();
    if (toggled != -2)
        ToggleModelBookmark(toggled);
    if (scrolled && m_view->IsAutoScrolling())
        return Fail("a click left the text scrolling");
    return true;
}

// Drags the slider from one drawn point to another at half its height. The release repeats the
// drag's last point, so the drag alone decides the page.
bool BookViewModel::Slider()
{
    const Rect bounds = m_view->Slider().GetBounds();
    if (bounds.width <= 0 || bounds.height <= 0)
        return true;
    const int x = bounds.x + NextIn(bounds.width);
    const int y = bounds.y + bounds.height / 2;
    const int to = bounds.x + NextIn(bounds.width);
    Log(Format("slider from %lld to %lld", x, to));
    Mouse(MouseEvent::kPress, MouseEvent::kLeftButton, x, y);
    Mouse(MouseEvent::kDrag, MouseEvent::kLeftButton, to, y);
    Mouse(MouseEvent::kRelease, MouseEvent::kLeftButton, to, y);
    Pump();
    return true;
}

bool BookViewModel::GoToPageDialog()
{
    // Reaches two pages beyond either end on purpose of range: with 10 pages the draw is 0 to 13
    // and the page -2 to 11, where 0 to 9 exist. CheckView then sees that the view stayed within
    // the book.
    const int page = NextIn(m_view->PageCount() + 4) - 2;
    Log(Format("Go To Page %lld", page + 1));
    const int shown = m_dialogsShown;
    Command(CmdGoToPage);
    // The shell only counts the dialog, so its answer is sent by hand, and only if the dialog was
    // asked for.
    if (m_dialogsShown != shown) {
        PageIndexEvent answer(page);
        m_view->HandleEvent(EventGoToPage, &answer);
        Pump();
    }
    return true;
}

// Plays a choice in the contents dialog. For a book without chapters it sends the chosen offset
// directly.
bool BookViewModel::Chapter()
{
    Book& book = m_view->GetBook();
    const int count = book.ChapterCount();
    if (count == 0) {
        // A list entry from a damaged sidecar or book may point anywhere.
        const u32 offset = u32(Next()) * u32(Next()) * 4;
        // The two bytes reach up to 255 * 255 * 4 = 260100, which can lie well past the end; the
        // place must stay inside the book all the same.
        Log(Format("list entry at %lld", offset));
        TextOffsetEvent chosen(offset);
        m_view->HandleEvent(EventListItemChosen, &chosen);
        Pump();
        return true;
    }
    // The value equal to the count stands for cancelling; the smaller ones are chapter numbers.
    const int n = NextIn(count + 1);
    const int shown = m_dialogsShown;
    Command(CmdGoToChapter);
    if (m_dialogsShown == shown) {
        Log("contents (not available)");
        return true;
    }
    if (n == count) {
        Log("contents, cancelled");
        DialogResultEvent cancel(CmdCancel, nullptr);
        m_view->HandleEvent(EventContentsResult, &cancel);
    } else {
        u32 position = 0;
        String title;
        book.Chapter(u16(n), &position, title);
        Log(Format("contents, chapter %lld at %lld", n, position));
        TextOffsetEvent chosen(position);
        m_view->HandleEvent(EventListItemChosen, &chosen);
    }
    Pump();
    return true;
}

// Clicks a link on a page, paging on up to eight times to find one.
bool BookViewModel::Link()
{
    const int which = m_view->IsTwoPageMode() ? 1 + NextIn(2) : 1;
    const PageRenderer& renderer = which == 2 ? m_view->Renderer2() : m_view->Renderer1();
    // Drawn before the paging, so the number of bytes used does not depend on whether a link is
    // found.
    const int pick = Next();
    // The reader pages on until a link shows, as far as a few pages.
    int turns = 0;
    const PageHotRegions* regions = renderer.CurrentHotRegions();
    for (; turns < 8 && (!regions || regions->Count() == 0) && Enabled(CmdNextPage); ++turns) {
        Command(CmdNextPage);
        // A turn shows another buffer, so the regions have to be fetched again after each one.
        regions = renderer.CurrentHotRegions();
    }
    if (!regions || regions->Count() == 0) {
        Log(Format("link (none on the page after %lld page turns)", turns));
        return true;
    }
    HotRegion region;
    // Regions are measured from the page's corner, so the page's own position is added. With a
    // page at x 80, a region at 10 that is 40 wide is clicked at 80 + 10 + 20 = 110.
    regions->Get(u32(pick) % regions->Count(), region);
    const Rect& page = renderer.GetPageRect();
    const int x = page.x + region.x + region.width / 2;
    const int y = page.y + region.y + region.height / 2;
    Log(Format("link to %lld at (%lld, %lld) after %lld page turns", region.target, x, y, turns));
    // A bookmark button may lie over the link and take the click.
    const int toggled = BookmarkButtonToggled(x, y, x, y);
    Mouse(MouseEvent::kPress, MouseEvent::kLeftButton, x, y);
    Mouse(MouseEvent::kRelease, MouseEvent::kLeftButton, x, y);
    Pump();
    if (toggled != -2)
        ToggleModelBookmark(toggled);
    return true;
}

bool BookViewModel::Back()
{
    Log("Back");
    Command(CmdBack);
    return true;
}

bool BookViewModel::Resize()
{
    // Full screen has no size to drag, so no change is noted for UndoChanges either.
    if (m_window->IsFullScreen()) {
        Log("resize (full screen)");
        return true;
    }
    Rect work;
    SystemServices::WorkArea(work);
    Size minimum;
    m_view->GetMinimumSize(minimum);
    // Between the view's minimum and the work area, both included. If the minimum is larger than
    // the work area, the range shrinks to one value and the minimum is used.
    const int width = minimum.width + NextIn(std::max(1, work.width - minimum.width + 1));
    const int height = minimum.height + NextIn(std::max(1, work.height - minimum.height + 1));
    Log(Format("resize to %lld x %lld", width, height));
    // Noted before the size changes, as the former size is what gets recorded. The former value of
    // 0 is not used for this kind.
    NoteFormatChange(FormatKind::WindowSize, 0);
    m_window->SetSize(Size(width, height));
    Pump();
    return true;
}

bool BookViewModel::TextFormat()
{
    const int what = NextIn(3);
    // Drawn once for all three kinds. The byte 200 means font size 8, line spacing 145 or margins
    // of 80; the ranges are 8 to 27, 75 to 204 and 0 to 119.
    const int value = Next();
    switch (what) {
    case 0:
        Log(Format("font size %lld", 8 + value % 20));
        NoteFormatChange(FormatKind::FontSize, ThemeManager::GetDefaultFontSize());
        ThemeManager::SetDefaultFontSize(8 + value % 20);
        break;
    case 1:
        Log(Format("line spacing %lld", 75 + value % 130));
        NoteFormatChange(FormatKind::LineSpacing, ThemeManager::GetDefaultLineSpacing());
        ThemeManager::SetDefaultLineSpacing(75 + value % 130);
        break;
    default:
        Log(Format("margins %lld", value % 120));
        NoteFormatChange(FormatKind::Margin, ThemeManager::GetDefaultMargin());
        ThemeManager::SetDefaultMargin(value % 120);
        break;
    }
    ApplyThemeChanges();
    return true;
}

bool BookViewModel::TwoPages()
{
    bool two = false;
    // The setting is read, not the view's mode, because the setting is what gets flipped and what
    // the undo writes back.
    Settings::GetBool(SettingKey("TwoPages"), two);
    Log(two ? "one page" : "two pages");
    NoteFormatChange(FormatKind::TwoPages, two);
    Settings::SetBool(SettingKey("TwoPages"), !two);
    ApplyViewSettings();
    return true;
}

bool BookViewModel::FullScreen()
{
    Log("full screen");
    NoteFormatChange(FormatKind::FullScreen, m_window->IsFullScreen());
    Command(CmdFullScreen);
    return true;
}

// Four draws in six toggle the scroll, one changes its settings and one stops it the way a
// deactivated window does.
bool BookViewModel::AutoScroll()
{
    switch (NextIn(6)) {
    case 0:
    case 1:
    case 2:
    case 3:
        Log("Ctrl+L");
        Command(CmdToggleAutoScroll);
        break;
    case 4: {
        // From 1000 to 90250 ms in steps of 350.
        const int duration = 1000 + Next() * 350;
        const int by = NextIn(4);
        Log(Format("auto scroll settings %lld ms, step %lld", duration, by));
        SetAutoScrollSettings(duration, by);
        break;
    }
    default:
        // The window losing activation stops the scroll.
        Log("window deactivated");
        m_view->FireAction(CmdStopAutoScroll);
        Pump();
        break;
    }
    return true;
}

bool BookViewModel::Ticks()
{
    const int kind = NextIn(3);
    const int count = 1 + NextIn(8);
    if (kind == 0) {
        Log(Format("%lld pagination ticks", count));
        // The whole time passes in one jump and the events are delivered once after it, unlike the
        // auto-scroll ticks below, which are delivered one by one.
        Tick(u32(count * BookView::kSlicePeriod));
    } else if (kind == 1) {
        // Read once for all ticks; at least 1 ms, so that time moves even when the view gives a
        // period of 0.
        const int period = std::max(1, m_view->AutoScrollPeriod());
        Log(Format("%lld auto-scroll ticks", count));
        for (int i = 0; i < count; ++i)
            Tick(u32(period));
    } else {
        // From 1 to 1021 ms, so that timers can also be caught between two of their ticks.
        const int ms = 1 + Next() * 4;
        Log(Format("%lld ms", ms));
        Tick(u32(ms));
    }
    return true;
}

// Selects text between two drawn points under one of four selection actions. The note this may
// create is accepted by Reconcile with the pen set here.
bool BookViewModel::Select()
{
    const int action = NextIn(4);
    const int pen = NextIn(4);
    const bool hold = NextIn(4) == 0;
    int choice = 0;
    // A menu choice is drawn only for the action that shows the menu, so the other actions use one
    // byte less.
    if (action == kSelectionShowMenu) {
        static const int kChoices[] = {0, CmdHighlightSelection, CmdAddNoteToSelection, CmdLookUpSelection};
        choice = kChoices[NextIn(4)];
    }
    const int which = m_view->IsTwoPageMode() ? 1 + NextIn(2) : 1;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!PointOnPage(which, x1, y1) || !PointOnPage(which, x2, y2))
        return true;
    int current = 0;
    Settings::GetInt(SettingKey("SelectionAction"), current);
    if (current != action) {
        Settings::SetInt(SettingKey("SelectionAction"), action);
        ApplyViewSettings();
    }
    SetCurrentPen(pen);
    Log(Format("select with action %lld, pen %lld, menu choice %lld", action, pen, choice) +
        Format(hold ? " held at (%lld, %lld)" : " from (%lld, %lld)", x1, y1) + Format(" to (%lld, %lld)", x2, y2));
    // A press on a bookmark button drawn over the page clicks the button instead.
    const int toggled = BookmarkButtonToggled(x1, y1, x2, y2);
    // Scripted before the press, because the menu can open while the mouse events are still being
    // handled.
    if (choice != 0)
        HeadlessScriptPopupChoice(choice);
    Mouse(MouseEvent::kPress, MouseEvent::kLeftButton, x1, y1);
    // The selection starts in one of two ways: the button is held still for 500 ms, or the mouse
    // moves 5 pixels at once. The drag to the second point follows in both.
    if (hold)
        HeadlessAdvanceTime(500);
    else
        Mouse(MouseEvent::kDrag, MouseEvent::kLeftButton, x1 + 5, y1 + 5);
    Mouse(MouseEvent::kDrag, MouseEvent::kLeftButton, x2, y2);
    Mouse(MouseEvent::kRelease, MouseEvent::kLeftButton, x2, y2);
    Pump();
    if (toggled != -2) {
        ToggleModelBookmark(toggled);
        // The click went to the button, so no note may have appeared.
        return Reconcile(0, 0, kAnyPen);
    }
    const bool highlights = action == kSelectionHighlight || action == kSelectionHighlightAndNote ||
                            choice == CmdHighlightSelection || choice == CmdAddNoteToSelection;
    // One note is allowed but not demanded, since two points between the words may select nothing.
    // Looking the selection up, or closing the menu, must leave the notes as they were.
    return Reconcile(highlights ? 1 : 0, 0, pen);
}

bool BookViewModel::NoteMenu()
{
    const int which = m_view->IsTwoPageMode() ? 1 + NextIn(2) : 1;
    int x = 0, y = 0;
    if (!PointOnPage(which, x, y))
        return true;
    // Aim at a note's first word when the page shows one.
    const PageRenderer& renderer = which == 2 ? m_view->Renderer2() : m_view->Renderer1();
    const PageBuffer& shown = renderer.CurrentBuffer();
    const int pick = Next();
    // Without a note or laid-out words, or when the drawn note is not on this page, the random
    // point from above stays.
    if (!m_notes.empty() && shown.valid && shown.hasWords) {
        const Note& note = m_notes[std::size_t(pick) % m_notes.size()];
        // A word covers its first to its last offset, both included; the click goes to the middle
        // of the word in which the note begins.
        for (const LayoutLine& word : shown.layout.Words()) {
            if (word.first <= note.start && note.start <= word.last) {
                x = renderer.GetPageRect().x + (word.left + word.right) / 2;
                y = renderer.GetPageRect().y + (word.top + word.bottom) / 2;
                break;
            }
        }
    }
    static const int kChoices[] = {0, CmdEditNote, CmdRemoveNote, CmdRemoveNote};
    const int choice = kChoices[NextIn(4)];
    const int answer = NextIn(2) ? 1 : 2;  // OK or Cancel
    Log(Format("right click at (%lld, %lld), menu choice %lld, answer %lld", x, y, choice, answer));
    // Menu choice and alert answer have to be waiting before the click, which may use both before
    // the pump returns.
    HeadlessScriptPopupChoice(choice);
    HeadlessScriptAlertAnswer(answer);
    Mouse(MouseEvent::kPress, MouseEvent::kRightButton, x, y);
    Mouse(MouseEvent::kRelease, MouseEvent::kRightButton, x, y);
    Pump();
    // At most one note may go and none may appear. The model does not foretell whether the click
    // met a note, so a click without effect passes too.
    return Reconcile(0, 1, kAnyPen);
}

// Unlike a selection, this command has an exact result: if it is available, one note more, a point
// at the start of the page on view.
bool BookViewModel::AddNote()
{
    const int page = m_view->CurrentPage();
    const bool adds = Enabled(CmdAddNote);
    const int pen = NextIn(4);
    SetCurrentPen(pen);
    Log(Format("Add Note with pen %lld on page %lld", pen, page + 1));
    Command(CmdAddNote);
    if (!adds)
        return Reconcile(0, 0, kAnyPen);
    const u32 start = PageStart(page);
    // The former notes are kept because Reconcile replaces the model's with the stored ones.
    const std::vector<Note> before = m_notes;
    if (!Reconcile(1, 0, pen))
        return false;
    if (m_notes.size() != before.size() + 1)
        return Fail("Add Note added no note");
    for (std::size_t i = 0; i < m_notes.size(); ++i) {
        // The first position at which the lists differ holds the new note; behind it the former
        // notes only move up by one.
        if (i >= before.size() || !(m_notes[i] == before[i])) {
            if (m_notes[i].start != start || m_notes[i].end != start)
                return Fail(Format("the note added is %lld..%lld, not a point at the page's start %lld",
                                   m_notes[i].start, m_notes[i].end, start));
            break;
        }
    }
    return true;
}

// Does what the notes dialog does on its own: it writes to the store directly, tells the view of a
// changed pen and has the sidecar saved.
bool BookViewModel::EditNote()
{
    if (m_notes.empty())
        return true;
    const int i = NextIn(int(m_notes.size()));
    const int pen = NextIn(4);
    // Two draws in three give a text with a letter from a to z at its end; the third clears the
    // text.
    const std::u16string text = NextIn(3) ? u"Edited: " + std::u16string(1, char16_t(u'a' + NextIn(26))) : u"";
    Log(Format("the notes dialog gives note %lld pen %lld", i, pen) + " and the text \"" + Narrow(text) + "\"");
    AnnotationStore& store = m_view->GetAnnotations();
    u32 start = 0, end = 0;
    int former = 0;
    String quote, old;
    if (!store.GetNote(i, start, end, former, quote, old))
        return Fail("a note of the model is not in the store");
    const String newText(text.c_str());
    // The quote goes back unchanged, so that only pen and text differ.
    store.SetNote(i, pen, &quote, &newText);
    if (former != pen)
        m_view->HandleEvent(EventPenColorsChanged, nullptr);
    m_view->SaveSidecar();
    // The model gets the same edit, after which both lists have to be equal again.
    m_notes[std::size_t(i)].pen = pen;
    m_notes[std::size_t(i)].text = text;
    Pump();
    return Reconcile(0, 0, kAnyPen);
}

bool BookViewModel::RemoveNote()
{
    // One more than the last index can be drawn: removing a note that does not exist must change
    // nothing.
    const int i = NextIn(int(m_notes.size()) + 1);
    Log(Format("the notes dialog removes note %lld", i));
    NoteIndexEvent removed(i);
    m_view->HandleEvent(EventNoteRemoved, &removed);
    if (std::size_t(i) < m_notes.size())
        m_notes.erase(m_notes.begin() + i);
    Pump();
    return Reconcile(0, 0, kAnyPen);
}

// Here too the index may be one past the end. Showing a note can move the place but not change the
// notes, which the checks after the step confirm.
bool BookViewModel::ShowNote()
{
    const int i = NextIn(int(m_notes.size()) + 1);
    Log(Format("the notes dialog shows note %lld", i));
    NoteIndexEvent show(i);
    m_view->HandleEvent(EventShowNote, &show);
    Pump();
    return true;
}

bool BookViewModel::Bookmark()
{
    const bool right = NextIn(3) == 0;
    const int id = right ? CmdToggleBookmarkRight : CmdToggleBookmark;
    const int page = m_view->CurrentPage() + (right ? 1 : 0);
    // Asked before the command is sent, as the button may be disabled or the right page absent.
    const bool toggles = Enabled(id) && m_view->PageCount() > 0;
    Log(std::string("toggle the bookmark of the ") + (right ? "right" : "left") + Format(" page %lld", page + 1));
    Command(id);
    if (toggles)
        ToggleModelBookmark(page);
    return true;
}

bool BookViewModel::BookmarkChooser()
{
    const int what = NextIn(3);
    // Drawn before it is known whether the dialog opens, so each path uses the same bytes.
    const int pick = Next();
    const int shown = m_dialogsShown;
    Command(CmdBookmarks);
    if (m_dialogsShown == shown || m_bookmarks.empty()) {
        Log("bookmarks (not available)");
        return true;
    }
    // The index serves the model's list and the store alike. That holds because CheckAnnotations
    // found the two equal after the step before.
    const std::size_t i = std::size_t(pick) % m_bookmarks.size();
    if (what == 0) {
        Log(Format("bookmarks: go to %lld", m_bookmarks[i]));
        TextOffsetEvent chosen(m_bookmarks[i]);
        m_view->HandleEvent(EventListItemChosen, &chosen);
    } else if (what == 1) {
        Log(Format("bookmarks: remove %lld", m_bookmarks[i]));
        // The chooser removes from the store itself and then tells the view, so the order here is
        // store, model, event.
        m_view->GetAnnotations().RemoveBookmark(int(i));
        m_bookmarks.erase(m_bookmarks.begin() + long(i));
        m_view->HandleEvent(EventBookmarksChanged, nullptr);
    } else {
        Log("bookmarks: cancelled");
        DialogResultEvent cancel(CmdCancel, nullptr);
        m_view->HandleEvent(EventBookmarkChooserResult, &cancel);
    }
    Pump();
    return true;
}

bool BookViewModel::Find()
{
    // Two draws in three only repeat the last search, which may also happen before any search was
    // made.
    if (NextIn(3) != 0) {
        Log("Find Next");
        Command(CmdFindNext);
        return true;
    }
    // An empty book would make the remainder divide by zero, so it searches from 0.
    const u32 at = m_length > 0 ? (u32(Next()) << 8 | Next()) % m_length : 0;
    const int length = 1 + NextIn(8);
    String text;
    // Words are taken from the book itself, 1 to 8 characters, so that a search has something to
    // find.
    m_view->GetBook().PlainTextRange(at, at + u32(length), text);
    m_findText = Units(text);
    // Three switches in one draw: 5, for example, is 1 + 4, a search from the current page for
    // whole words that ignores case.
    m_findOptions = NextIn(8);
    Log("Find \"" + Narrow(m_findText) + Format("\" with options %lld", m_findOptions));
    const int shown = m_dialogsShown;
    Command(CmdFind);
    if (m_dialogsShown != shown) {
        FindRequest request;
        request.fromCurrentPage = (m_findOptions & 1) != 0;
        request.caseSensitive = (m_findOptions & 2) != 0;
        request.wholeWord = (m_findOptions & 4) != 0;
        FindResultEvent ok(CmdOk, nullptr, String(m_findText.c_str()), request);
        m_view->HandleEvent(EventFindResult, &ok);
        Pump();
    }
    return true;
}

bool BookViewModel::ChangeTheme()
{
    const int count = ThemeManager::GetThemeCount();
    ::Theme* theme = ThemeManager::GetThemeAt(NextIn(count));
    if (!theme)
        return true;
    Log("theme " + Narrow(Units(theme->GetName())));
    NoteFormatChange(FormatKind::Theme, 0);
    ThemeManager::SetCurrentTheme(theme->GetName());
    // The name is used twice above, so the reference is given back only after that.
    theme->Release();
    ApplyThemeChanges();
    return true;
}

bool BookViewModel::Reopen()
{
    // At the end of a run the line is already logged, with its own wording, and is kept.
    if (m_last.find("reopen") == std::string::npos)
        Log("close and reopen");
    // Closing stops the scroll first, which may turn the page.
    if (m_view->IsAutoScrolling())
        m_view->FireAction(CmdStopAutoScroll);
    Pump();
    // Read after the scroll has stopped and its events are delivered; before that the place could
    // still move.
    const int page = m_view->CurrentPage();
    const u32 offset = m_view->CurrentOffset();
    // If the page of the place was not yet known when closing, the page number then shown says
    // nothing, and only the offset is compared.
    const bool shown = m_view->IsReadingPositionReachable();
    Rect text;
    m_view->GetTextRect(text);
    // A reopened window is not in full screen: the changes made before are no
    // longer undone one by one.
    m_changes.clear();
    Close();
    Open();
    // Time passes here slice by slice, so it is the view's own timer that has to bring pagination
    // to the place, unlike in ReachPlace.
    for (int i = 0; i < kSliceLimit && !m_view->IsReadingPositionReachable(); ++i)
        Tick(BookView::kSlicePeriod);
    if (m_view->CurrentOffset() != offset)
        return Fail(Format("reopened at offset %lld, closed at %lld", m_view->CurrentOffset(), offset));
    Rect again;
    m_view->GetTextRect(again);
    // The page number only has to match when the text area has the same size; leaving full screen,
    // for instance, can divide the book differently.
    if (shown && again.width == text.width && again.height == text.height && m_view->CurrentPage() != page)
        return Fail(Format("reopened on page %lld, closed on page %lld", m_view->CurrentPage() + 1, page + 1));
    return Reconcile(0, 0, kAnyPen);
}

bool BookViewModel::UndoChanges()
{
    if (m_changes.empty()) {
        Log("undo (nothing to undo)");
        return true;
    }
    // At least one change is undone, at most all of them. With three noted and a draw of 1, the
    // last two are taken back and the first stays.
    const std::size_t keep = std::size_t(NextIn(int(m_changes.size())));
    Log(Format("undo the last %lld changes of the page format", long(m_changes.size() - keep)));
    // Undoing changes only the format, so CheckPlace must find the place where it was.
    m_formatAction = true;
    // Newest first, because each entry holds the state just before its own change.
    while (m_changes.size() > keep) {
        const FormatChange change = m_changes.back();
        m_changes.pop_back();
        switch (change.kind) {
        case FormatKind::WindowSize:
            // The size is put back below, where the other kinds need it too.
            break;
        case FormatKind::FontSize:
            ThemeManager::SetDefaultFontSize(change.former);
            ApplyThemeChanges();
            break;
        case FormatKind::LineSpacing:
            ThemeManager::SetDefaultLineSpacing(change.former);
            ApplyThemeChanges();
            break;
        case FormatKind::Margin:
            ThemeManager::SetDefaultMargin(change.former);
            ApplyThemeChanges();
            break;
        case FormatKind::TwoPages:
            Settings::SetBool(SettingKey("TwoPages"), change.former != 0);
            ApplyViewSettings();
            break;
        case FormatKind::FullScreen:
            // The command toggles, so it is sent only if the window is not already in the former
            // state.
            if (m_window->IsFullScreen() != (change.former != 0))
                Command(CmdFullScreen);
            break;
        case FormatKind::Theme:
            ThemeManager::SetCurrentTheme(String(change.formerTheme.c_str()));
            ApplyThemeChanges();
            break;
        }
        // The window as it was, as the reader would drag it back; a spread that
        // had to narrow need not give the page its exact size back by itself.
        Size now;
        m_window->GetSize(now);
        if (change.windowed && !m_window->IsFullScreen() &&
            (now.width != change.window.width || now.height != change.window.height)) {
            m_window->SetSize(change.window);
            Pump();
        }
    }
    // CheckTopOfPage passes over a place that pagination has not reached. Getting there first
    // makes it compare the restored format with the page top remembered for it.
    ReachPlace();
    return true;
}

// Must be called before the change it announces, since window size, full screen state and theme
// are read from the present state. The former value is given by the caller and its meaning depends
// on the kind.
void BookViewModel::NoteFormatChange(FormatKind kind, int former)
{
    m_formatAction = true;
    FormatChange change;
    change.kind = kind;
    change.former = former;
    change.windowed = !m_window->IsFullScreen();
    m_window->GetSize(change.window);
    if (::Theme* theme = ThemeManager::GetCurrentTheme()) {
        change.formerTheme = Units(theme->GetName());
        theme->Release();
    }
    m_changes.push_back(change);
}

// ---- Checks ----

bool BookViewModel::CheckPlace(u32 placeBefore, bool scrolledBefore)
{
    // A reading place may move by turning pages, by links or by scrolling, but not by a change of
    // format.
    const u32 place = m_view->CurrentOffset();
    const bool scrolled = scrolledBefore || m_view->IsAutoScrolling();
    if (place == placeBefore && !scrolled)
        return true;
    // A change of format while the text scrolls takes the page at the top as the
    // place, as a scroll stopped there would.
    if (m_formatAction && !scrolled)
        return Fail(Format("a change of the page format moved the place from %lld to %lld", placeBefore, place));
    // Once the place has moved, or may have moved by scrolling, former formats no longer promise
    // the same page top, and undoing back to them proves nothing.
    m_changes.clear();
    m_tops.clear();
    return true;
}

bool BookViewModel::CheckTopOfPage()
{
    BookView& v = *m_view;
    // While the text scrolls, or before the page of the place is laid out, there is no settled
    // page top to compare.
    if (v.IsAutoScrolling() || !v.IsReadingPositionReachable() || v.PageCount() == 0)
        return true;
    Rect text;
    v.GetTextRect(text);
    // The margins are not named in the key; they act through the width and height of the text
    // area. A change that affects where lines break must be part of it, or two formats would be
    // taken for one.
    const PageFormat format(v.IsTwoPageMode(), text.width, text.height, Units(ThemeManager::GetDefaultFontName()),
                            ThemeManager::GetDefaultFontSize(), ThemeManager::GetDefaultFontSmoothing(),
                            ThemeManager::GetDefaultLineSpacing());
    // On page -1 the left half is blank, so the first text is on the right page.
    const PageRenderer& first = v.CurrentPage() == -1 ? v.Renderer2() : v.Renderer1();
    const u32 top = first.CurrentBuffer().startOffset;
    // Stores the top if this format is new at this place; otherwise the stored one is kept and has
    // to be equal. The path by which a format was reached must not matter.
    const auto seen = m_tops.emplace(format, top);
    if (seen.second || seen.first->second == top)
        return true;
    return Fail(Format("with the place at %lld the page format shows the text from %lld at the top; it showed it "
                       "from %lld before",
                       v.CurrentOffset(), top, seen.first->second));
}

bool BookViewModel::CheckView()
{
    BookView& v = *m_view;
    const int page = v.CurrentPage();
    const int count = v.PageCount();
    const u32 offset = v.CurrentOffset();
    // Place 0 is allowed even in an empty book, where no offset is smaller than the length.
    if (offset != 0 && offset >= m_length)
        return Fail(Format("the reading position %lld lies outside the book of %lld characters", offset, m_length));
    // While no page is known yet, only -1 and 0 are possible.
    if (page < -1 || (count > 0 && page > count - 1) || (count == 0 && page > 0))
        return Fail(Format("page %lld is on view of %lld pages", page + 1, count));
    const bool two = v.IsTwoPageMode();
    // Pages count from 0 and the first stands alone on the right, so spreads are -1 and 0, 1 and
    // 2, 3 and 4: the left page is odd.
    if (two && count > 0 && page != -1 && page % 2 == 0)
        return Fail(Format("the spread begins on the even page %lld", page));
    // The buffer not on view holds the page after the one on view, or nothing that
    // counts: only a spread keeps the next spread's left page there.
    const PageBuffer& current = v.Renderer1().CurrentBuffer();
    const PageBuffer& spare = v.Renderer1().OtherBuffer();
    if ((v.IsAutoScrolling() || !two) && current.valid && spare.valid && spare.startOffset != current.nextOffset)
        return Fail(Format("the page after the one from %lld is ready from %lld, not from %lld", current.startOffset,
                           spare.startOffset, current.nextOffset));
    // During a scroll the renderers show parts of two pages, so the comparisons with the page
    // table below do not hold.
    if (v.IsAutoScrolling())
        return true;
    const u32 shownStart = v.Renderer1().CurrentBuffer().startOffset;
    // Until pagination reaches the place the page must stay blank; text from somewhere else would
    // mislead the reader.
    if (!v.IsReadingPositionReachable()) {
        if (shownStart != kNone)
            return Fail(Format("a page from %lld shows while the reading position %lld waits", shownStart, offset));
        return true;
    }
    if (count == 0)
        return true;
    const int first = std::max(page, 0);
    // The first page no longer on view. Spread 3 shows pages 3 and 4, so this is 5; for page -1 it
    // is 1, as only page 0 has text.
    const int after = two ? page + 2 : page + 1;
    // The last page has no next start to compare with; the length check above already bounds the
    // place there.
    if (offset < PageStart(first) || (after < count && offset >= PageStart(after)))
        return Fail(Format("the reading position %lld is not on page %lld (%lld..%lld)", offset, page + 1,
                           PageStart(first), after < count ? PageStart(after) : m_length));
    const u32 expected = page == -1 ? kNone : PageStart(page);
    if (shownStart != expected)
        return Fail(Format("page %lld should show from %lld, the left page shows from %lld", page + 1, expected,
                           shownStart));
    if (two) {
        // A spread at the end of the book may have no right page, and that side must then be
        // blank.
        const u32 right = page + 1 < count ? PageStart(page + 1) : kNone;
        if (v.Renderer2().CurrentBuffer().startOffset != right)
            return Fail(Format("the right page should show from %lld, it shows from %lld", right,
                               v.Renderer2().CurrentBuffer().startOffset));
    }
    return true;
}

// Reads the notes in the store's order. An entry the store will not give out is left out, and
// Reconcile then reports it as gone.
std::vector<BookViewModel::Note> BookViewModel::StoredNotes() const
{
    std::vector<Note> notes;
    const AnnotationStore& store = m_view->GetAnnotations();
    for (int i = 0; i < store.NoteCount(); ++i) {
        Note note;
        String quote, text;
        if (store.GetNote(i, note.start, note.end, note.pen, quote, text)) {
            note.quote = Units(quote);
            note.text = Units(text);
            notes.push_back(note);
        }
    }
    return notes;
}

std::vector<u32> BookViewModel::StoredBookmarks() const
{
    std::vector<u32> bookmarks;
    const AnnotationStore& store = m_view->GetAnnotations();
    for (int i = 0; i < store.BookmarkCount(); ++i)
        bookmarks.push_back(store.BookmarkOffset(i));
    return bookmarks;
}

bool BookViewModel::CheckAnnotations()
{
    const std::vector<u32> bookmarks = StoredBookmarks();
    for (u32 b : bookmarks) {
        if (b != 0 && b >= m_length)
            return Fail(Format("a bookmark at %lld lies outside the book of %lld characters", b, m_length));
    }
    // Bookmarks need no allowance as notes do: each action foretells its effect exactly, so lists
    // and order must be equal.
    if (bookmarks != m_bookmarks) {
        std::string listed;
        for (u32 b : bookmarks)
            listed += Format(" %lld", b);
        std::string modelled;
        for (u32 b : m_bookmarks)
            modelled += Format(" %lld", b);
        return Fail("the bookmarks are" + listed + ", the model's" + modelled);
    }
    const std::vector<Note> notes = StoredNotes();
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& note = notes[i];
        // The end is the last character covered, so it must itself lie inside the book; a point
        // note has both ends equal.
        if (note.start > note.end || (m_length > 0 && note.end >= m_length))
            return Fail(Format("note %lld covers %lld..%lld in a book of %lld characters", long(i), note.start,
                               note.end, m_length));
        // Notes with the same start may stand in either order.
        if (i > 0 && notes[i - 1].start > note.start)
            return Fail(Format("note %lld starts before the note ahead of it", long(i)));
    }
    // Each action that touches notes has already settled its own changes, so none may be left over
    // here.
    return Reconcile(0, 0, kAnyPen);
}

// Compares stored and modelled notes and accepts up to the given number of additions and removals.
// It is used where the model knows how many notes can change but not their exact range or quote.
bool BookViewModel::Reconcile(int added, int removed, int pen)
{
    const std::vector<Note> notes = StoredNotes();
    if (notes == m_notes)
        return true;
    // Match every stored note with one of the model's; what is left over was added
    // or removed by the action.
    std::vector<bool> matched(m_notes.size(), false);
    int extra = 0;
    for (const Note& note : notes) {
        bool found = false;
        for (std::size_t i = 0; i < m_notes.size() && !found; ++i) {
            // Each modelled note is matched once at most, so two equal notes in the store need two
            // in the model.
            if (!matched[i] && m_notes[i] == note)
                matched[i] = found = true;
        }
        if (!found) {
            if (pen != kAnyPen && note.pen != pen)
                return Fail(Format("a note with pen %lld appeared; the pen in use is %lld", note.pen, pen));
            ++extra;
        }
    }
    const int missing = int(std::count(matched.begin(), matched.end(), false));
    // With A and B in the model and B and C in the store, one appeared and one went. An action
    // that may only add fails on that, even though the count is the same.
    if (extra > added || missing > removed)
        return Fail(Format("%lld notes appeared and %lld went; the action may add %lld and remove %lld", extra,
                           missing, added, removed) +
                    Format(" (the store holds %lld, the model %lld)", long(notes.size()), long(m_notes.size())));
    // The stored notes become the model's, including the range and quote of a new note, and must
    // stay exactly so from here on.
    m_notes = notes;
    return true;
}
