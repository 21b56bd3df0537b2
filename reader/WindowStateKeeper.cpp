#include "reader/WindowStateKeeper.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/Settings.h"
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowList.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"

namespace {

const char16_t kKeyCount[] = u"ReaderState.OpenWindowCount";
const char16_t kKeyOldCount[] = u"MRU.OpenWindowCount";

String Key(const char16_t* prefix, int index)
{
    String key;
    key.FormatWide(u"%ls%d", prefix, index);
    return key;
}

String WindowKey(int index)
{
    return Key(u"ReaderState.OpenWindow", index);
}

String OldWindowKey(int index)
{
    return Key(u"MRU.OpenWindow", index);
}

int Capped(int count)
{
    if (count < 0)
        return 0;
    return count < WindowStateKeeper::kMaxStoredWindows ? count : WindowStateKeeper::kMaxStoredWindows;
}

}  // namespace

bool WindowStateKeeper::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventReaderWindowActivated:
    case EventReferenceWindowActivated:
        m_restoring = false;
        ToFront(payload);
        WriteOpenWindows(nullptr);
        return false;
    case EventMainWindowToFront:
        // Only the order changed; the list on disk follows it at the next show or
        // close, and at the save of the end.
        ToFront(payload);
        return false;
    case EventReaderWindowClosing:
    case EventReferenceWindowClosing: {
        // The closing window is still in the list: the last one takes the list of
        // open books with it.
        WindowList* windows = m_owner.Windows();
        if (windows && windows->Count() == 1) {
            m_owner.HandleEvent(EventSaveSession, nullptr);
        } else {
            const WindowEvent* closing = static_cast<const WindowEvent*>(payload);
            WriteOpenWindows(closing ? closing->window : nullptr);
        }
        return true;
    }
    case EventQuitIfNoMainWindow:
        // Every book of the last exit failed to open: the program goes on with the
        // introduction book rather than end with no window.
        if (!m_restoring)
            return false;
        m_restoring = false;
        m_owner.FireAction(CmdIntroduction);
        return true;
    case EventRestoreSession:
        RestoreOpenWindows();
        return true;
    case EventSaveSession:
        SaveOpenWindows();
        return true;
    case EventCloseCancelled:
        // A quit called off after its save: the program runs on, so the list
        // follows the windows again until the save of the real end.
        m_saved = false;
        WriteOpenWindows(nullptr);
        return false;
    default:
        return false;
    }
}

void WindowStateKeeper::ToFront(const Event* payload)
{
    const WindowEvent* event = dynamic_cast<const WindowEvent*>(payload);
    if (!event || !event->window)
        return;
    const Window* window = event->window;
    m_front.erase(std::remove(m_front.begin(), m_front.end(), window), m_front.end());
    m_front.insert(m_front.begin(), window);
}

int WindowStateKeeper::RestoreOpenWindows()
{
    int count = 0;
    String countKey(kKeyCount);
    String oldCountKey(kKeyOldCount);
    if (Settings::Exists(countKey)) {
        Settings::GetInt(countKey, count);
        Settings::Remove(countKey);
    } else {
        Settings::GetInt(oldCountKey, count);
        Settings::Remove(oldCountKey);
    }
    count = Capped(count);

    // The stored indices are 0 to count - 1, read from the highest down; every key
    // read is deleted, so a start that fails to open them does not try again.
    std::vector<std::unique_ptr<String>> paths;
    for (int k = count - 1; k >= 0; --k) {
        std::unique_ptr<String> path(new (std::nothrow) String());
        if (!path)
            continue;
        String key = WindowKey(k);
        if (Settings::Exists(key)) {
            Settings::GetString(key, *path);
            Settings::Remove(key);
        } else {
            String oldKey = OldWindowKey(k);
            Settings::GetString(oldKey, *path);
            Settings::Remove(oldKey);
        }
        if (!path->IsEmpty())
            paths.push_back(std::move(path));
    }

    // The batch is the paths actually found, so an empty entry never leaves the
    // queue waiting for a last file that does not come.
    int sent = static_cast<int>(paths.size());
    m_restoring = sent > 0;
    for (int i = 0; i < sent; ++i) {
        OpenBookEvent open(new (std::nothrow) File(*paths[i]), i, sent);
        m_owner.HandleEvent(EventOpenFile, &open);
    }
    if (sent == 0)
        m_owner.FireAction(CmdIntroduction);
    return sent;
}

void WindowStateKeeper::SaveOpenWindows()
{
    if (m_saved)
        return;
    StoreOpenWindows(nullptr);
    m_saved = true;
}

void WindowStateKeeper::WriteOpenWindows(const Window* closing)
{
    if (!m_saved)
        StoreOpenWindows(closing);
}

std::vector<Window*> WindowStateKeeper::FrontToBack()
{
    std::vector<Window*> order;
    WindowList* windows = m_owner.Windows();
    std::unique_ptr<WindowListIterator> it(windows ? windows->Begin() : nullptr);
    while (Window* window = it ? windows->Next(*it) : nullptr)
        order.push_back(window);
    // The windows that came to the front lead, the latest first; the others keep
    // the order they opened in, behind them.
    auto rank = [this](const Window* window) {
        auto at = std::find(m_front.begin(), m_front.end(), window);
        return at == m_front.end() ? m_front.size() : size_t(at - m_front.begin());
    };
    std::stable_sort(order.begin(), order.end(),
                     [&rank](const Window* a, const Window* b) { return rank(a) < rank(b); });
    // Closed windows leave the list: a new window made at the same address must
    // not inherit a place in the order.
    m_front.erase(std::remove_if(m_front.begin(), m_front.end(),
                                 [&order](const Window* window) {
                                     return std::find(order.begin(), order.end(), window) == order.end();
                                 }),
                  m_front.end());
    return order;
}

void WindowStateKeeper::StoreOpenWindows(const Window* closing)
{
    int old = 0;
    String countKey(kKeyCount);
    String oldCountKey(kKeyOldCount);
    if (!Settings::GetInt(countKey, old))
        Settings::GetInt(oldCountKey, old);
    old = Capped(old);

    std::vector<Window*> order = FrontToBack();
    int stored = 0;
    for (size_t i = 0; i < order.size() || i < size_t(old); ++i) {
        Settings::Remove(OldWindowKey(int(i)));
        Settings::Remove(WindowKey(int(i)));
        if (i < order.size()) {
            std::unique_ptr<File> file(order[i] != closing ? order[i]->GetFile() : nullptr);
            if (file) {
                String path;
                file->GetPath(path);
                Settings::SetString(WindowKey(stored), &path);
                ++stored;
            }
        }
    }
    Settings::Remove(oldCountKey);
    Settings::SetInt(countKey, stored);
}
