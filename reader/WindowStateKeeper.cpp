#include "reader/WindowStateKeeper.h"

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
        WriteOpenWindows(nullptr);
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

void WindowStateKeeper::StoreOpenWindows(const Window* closing)
{
    int old = 0;
    String countKey(kKeyCount);
    String oldCountKey(kKeyOldCount);
    if (!Settings::GetInt(countKey, old))
        Settings::GetInt(oldCountKey, old);
    old = Capped(old);

    WindowList* windows = m_owner.Windows();
    std::unique_ptr<WindowListIterator> it(windows ? windows->Begin() : nullptr);
    Window* window = it ? windows->Next(*it) : nullptr;
    int stored = 0;
    for (int i = 0; window || i < old; ++i) {
        Settings::Remove(OldWindowKey(i));
        Settings::Remove(WindowKey(i));
        if (window) {
            std::unique_ptr<File> file(window != closing ? window->GetFile() : nullptr);
            if (file) {
                String path;
                file->GetPath(path);
                Settings::SetString(WindowKey(stored), &path);
                ++stored;
            }
            window = windows->Next(*it);
        }
    }
    Settings::Remove(oldCountKey);
    Settings::SetInt(countKey, stored);
}
