/*
 * Builds the process-wide services a reader window needs, writes a three-chapter book to a
 * temporary folder, and opens and closes windows over it. The constructor brings the services up
 * in dependency order and the destructor takes them down in exact reverse. Sessions share one
 * temporary root and one application pointer, so they may follow one another but not overlap.
 */
#include "tools/viewsession/BookViewSession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "book/formats/Book.h"
#include "book/layout/PaginationCache.h"
#include "foundation/String.h"
#include "framework/CommandTarget.h"
#include "framework/CurrentApplication.h"
#include "framework/LocalString.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "framework/graphics/FontCache.h"
#include "framework/ui/Window.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessUiState.h"
#include "platform/headless/PosixFilePeer.h"
#include "reader/annotations/PenState.h"
#include "reader/model/Sidecar.h"
#include "reader/views/BookView.h"
#include "reader/views/BookWindow.h"
#include "themes/ThemeManager.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"
#include "tools/viewsession/QuietShell.h"

namespace {

const char16_t kAppName[] = u"Orra Reader";
constexpr int kViewId = 121;

std::string s_root;

void RemoveRoot()
{
    // Runs at process exit, so the error code overload is used to keep a failed removal from
    // throwing.
    if (!s_root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(s_root, ignored);
    }
}

class StandInApplication : public CommandTarget {
public:
    StandInApplication() { SetCurrentApplication(this, &m_name); }
    ~StandInApplication() override
    {
        HeadlessForgetTarget(this);
        ClearCurrentApplication(this);
    }
    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    bool HandleEvent(EventType, Event*) override { return true; }
    // The third argument is dropped, and the event is queued with this object as its target.
    void PostEvent(EventType type, Event* payload, int) override { HeadlessPostEvent(this, type, payload); }

private:
    String m_name{kAppName};
};

StandInApplication* s_application = nullptr;

class SessionWindow : public BookWindow {
public:
    // Description is static because it runs before the base class is constructed.
    SessionWindow() : BookWindow(Description()) {}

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

}  // namespace

BookViewSession::BookViewSession(std::size_t bookLength)
    : m_shell(new QuietShell()), m_book(String(u"C:\\Books\\Fuzz.zdb"))
{
    // Only the first session makes the folder and registers its removal; later ones reuse it.
    if (s_root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orra-bookview-XXXXXX";
        // mkdtemp overwrites the X's in place, so it needs a writable buffer.
        if (!mkdtemp(&pattern[0]))
            std::abort();
        s_root = pattern;
        // Mirrors the drive and folder of the book's path, C:\Books.
        std::filesystem::create_directories(s_root + "/C/Books");
        std::atexit(RemoveRoot);
    }
    SetHeadlessFileRoot(s_root.c_str());
    s_application = new StandInApplication();
    SystemServices::Create();
    const String name(kAppName);
    Settings::Open(&name);
    FontCache::Create();
    CreateLocalStringManager();
    CreateThemeManager();
    LoadPenSettings();

    EBookSource source;
    source.title = "Fuzz";
    source.text = ProseText(bookLength, 3);
    // A length of 9000 starts the chapters at 0, 3000 and 6000; below 3 they all start at 0.
    source.chapters = {{0, "One"}, {u32(bookLength / 3), "Two"}, {u32(bookLength / 3 * 2), "Three"}};
    SaveBookBytes(m_book, WriteEBook(source));
    m_sidecar.reset(SidecarPathForBook(m_book));
    if (!m_sidecar)
        std::abort();
}

BookViewSession::~BookViewSession()
{
    // The window must go first, while the services it uses still exist.
    Close();
    HeadlessDiscardEvents();
    SavePenSettings();
    DestroyThemeManager();
    DestroyLocalStringManager();
    FontCache::Destroy();
    Settings::Close();
    SystemServices::Destroy();
    delete s_application;
    s_application = nullptr;
}

BookView* BookViewSession::Open(Paginate paginate)
{
    Close();
    SessionWindow* window = new SessionWindow();
    m_window = window;
    m_view = new BookView(kViewId, new Book(m_book), &m_book, window, *m_shell);
    window->SetBookView(m_view);
    // The default clock belongs to the session and isn't reset between views: it reads 10, then
    // 20, and carries on in the next view.
    if (m_userClock)
        m_view->SetPaginationClock(m_userClock);
    else
        m_view->SetPaginationClock([this]() { return m_clock += 10; });
    window->RestoreReadingState();
    window->SetVisible(true);
    // Stops after 100000 slices even if pagination is incomplete; with Paginate::No it never runs.
    for (int i = 0; paginate == Paginate::ToEnd && i < 100000 && !m_view->GetPagination().IsComplete(); ++i)
        HeadlessAdvanceTime(BookView::kSlicePeriod);
    return m_view;
}

void BookViewSession::Close()
{
    if (!m_window)
        return;
    // Saving needs the live view, so it comes before the close event.
    m_view->SaveReadingState();
    m_window->HandleEvent(EventCloseWindow, nullptr);
    m_window = nullptr;
    m_view = nullptr;
    HeadlessPumpEvents(1000);
}
