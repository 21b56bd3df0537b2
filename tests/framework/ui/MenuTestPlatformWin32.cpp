/*
 * Reads real Win32 menus back and plays the user on them. The bar is read through the menu API,
 * and its commands go to the window as WM_COMMAND messages. An open popup menu holds the thread in
 * a modal loop, so its choices are queued beforehand: a hook notes that a popup is opening, then a
 * thread timer records the items and clicks one or closes the menu. Queue, records, hook and timer
 * are shared by the whole file, so set-up and tear-down have to enclose each test.
 */
#include "tests/framework/ui/MenuTestPlatform.h"

#include <deque>

#include <windows.h>

#include "framework/ui/MenuDescriptor.h"
#include "framework/ui/Window.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32WindowPeer.h"

namespace {

// The text as the user reads it: a single "&" marks the mnemonic, "&&" is "&".
std::u16string Unmarked(const wchar_t* text)
{
    // "S&ave && Exit" becomes "Save & Exit". A lone "&" at the very end is dropped too, as at[1]
    // is then the terminating zero.
    std::u16string shown;
    for (const wchar_t* at = text; *at; ++at) {
        if (*at == L'&') {
            if (at[1] != L'&')
                continue;
            ++at;
        }
        shown += char16_t(*at);
    }
    return shown;
}

struct RawItem {
    std::u16string text;
    UINT id = 0;
    UINT state = 0;
    bool separator = false;
    HMENU submenu = nullptr;
};

std::vector<RawItem> ItemsOf(HMENU menu)
{
    std::vector<RawItem> items;
    // A null menu counts as empty, and the -1 of a failed count keeps the loop from running.
    const int count = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t text[1024] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 1023;
        RawItem item;
        if (::GetMenuItemInfoW(menu, UINT(i), TRUE, &info)) {
            item.text = Unmarked(text);
            item.id = info.wID;
            item.state = info.fState;
            item.separator = (info.fType & MFT_SEPARATOR) != 0;
            item.submenu = info.hSubMenu;
        }
        // An item that could not be read is added empty, not skipped, so that an index here stays
        // the item's position in the menu. ServeChoice passes that index on to Windows.
        items.push_back(item);
    }
    return items;
}

std::vector<ShownMenuItem> Shown(HMENU menu)
{
    std::vector<ShownMenuItem> shown;
    for (const RawItem& raw : ItemsOf(menu)) {
        ShownMenuItem item;
        item.text = raw.text;
        item.commandId = int(raw.id);
        item.separator = raw.separator;
        item.submenu = raw.submenu != nullptr;
        item.enabled = (raw.state & MFS_GRAYED) == 0;
        item.checked = (raw.state & MFS_CHECKED) != 0;
        if (raw.submenu)
            item.items = Shown(raw.submenu);
        shown.push_back(item);
    }
    return shown;
}

// Scripted popup choices, served by a thread timer that Windows keeps ticking in
// the modal loop of an open menu.
std::deque<int> s_choices;
std::vector<std::vector<ShownPopupItem>> s_shown;
UINT_PTR s_timer = 0;
HHOOK s_hook = nullptr;
bool s_ready = false;  // a popup menu opened and has not had its choice yet

// Every popup menu that opens is announced to its owner with WM_INITMENUPOPUP.
LRESULT CALLBACK WatchMenus(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message && message->message == WM_INITMENUPOPUP)
        s_ready = true;
    return ::CallNextHookEx(s_hook, code, wParam, lParam);
}

// Absolute mouse input runs from 0 to 65535 across the screen, whatever its size. On a screen 1024
// pixels wide, a middle at x = 512 becomes 512 * 65535 / 1023 = 32799. The three inputs move
// there, press and release, in that order.
void Click(const RECT& rect)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = LONG(((rect.left + rect.right) / 2) * 65535 / (width - 1));
        input.mi.dy = LONG(((rect.top + rect.bottom) / 2) * 65535 / (height - 1));
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ::SendInput(3, inputs, sizeof(INPUT));
}

void CALLBACK ServeChoice(HWND, UINT, UINT_PTR, DWORD)
{
    // "#32768" is the window class of every Windows menu. A tick that finds no visible menu, no
    // newly opened one or no queued choice does nothing and leaves the work to a later tick.
    HWND popup = ::FindWindowW(L"#32768", nullptr);
    if (!popup || !::IsWindowVisible(popup) || !s_ready || s_choices.empty())
        return;
    // Cleared before the choice is served, so that later ticks over the same menu do not use up
    // the choice meant for the next one.
    s_ready = false;
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
    const int choice = s_choices.front();
    s_choices.pop_front();
    std::vector<ShownPopupItem> shown;
    int position = -1;
    bool enabled = false;
    const std::vector<RawItem> items = ItemsOf(menu);
    for (size_t i = 0; i < items.size(); ++i) {
        const RawItem& raw = items[i];
        ShownPopupItem item{raw.separator ? u"" : raw.text, int(raw.id), raw.separator, (raw.state & MFS_GRAYED) == 0};
        shown.push_back(item);
        if (!raw.separator && int(raw.id) == choice && position < 0) {
            position = int(i);
            enabled = item.enabled;
        }
    }
    s_shown.push_back(shown);
    RECT rect{};
    // With a null window the rectangle of a popup's item comes in screen coordinates, as Click
    // needs them.
    if (position >= 0 && enabled && ::GetMenuItemRect(nullptr, menu, UINT(position), &rect)) {
        Click(rect);
    }
    else
        ::EndMenu();  // as a click beside the menu would
}

}  // namespace

void MenuPlatformSetUp()
{
    s_choices.clear();
    s_shown.clear();
    s_ready = false;
}

// Resetting both handles lets the next ScriptPopupChoice install hook and timer anew. The recorded
// popups stay until the next set-up.
void MenuPlatformTearDown()
{
    if (s_timer)
        ::KillTimer(nullptr, s_timer);
    s_timer = 0;
    if (s_hook)
        ::UnhookWindowsHookEx(s_hook);
    s_hook = nullptr;
    s_choices.clear();
}

std::vector<ShownMenuItem> ShownMenus(Window& window)
{
    HWND handle = Win32NativeWindow(window);
    return handle ? Shown(::GetMenu(handle)) : std::vector<ShownMenuItem>();
}

bool ChooseMenuItem(Window& window, int commandId)
{
    HWND handle = Win32NativeWindow(window);
    if (!handle || !::GetMenu(handle))
        return false;
    // Windows asks for the states as the user opens the bar.
    ::SendMessageW(handle, WM_INITMENU, WPARAM(::GetMenu(handle)), 0);
    // Read only after WM_INITMENU, so that greying reflects the handlers' present answers.
    const std::vector<ShownMenuItem> menus = ShownMenus(window);
    const ShownMenuItem* item = FindShown(menus, commandId);
    if (!item || !item->enabled || item->submenu)
        return false;
    ::SendMessageW(handle, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
    return true;
}

bool PressMenuShortcut(Window& window, int key, int modifiers)
{
    HWND handle = Win32NativeWindow(window);
    // Key and modifiers are packed into one number to look up the accelerator; command 0 means no
    // entry. Whether the item is greyed is not asked, so its shortcut still sends the command.
    const int combination = key | (modifiers & kMenuCtrl ? Win32ApplicationPeer::kCtrlKey : 0) |
                            (modifiers & kMenuShift ? Win32ApplicationPeer::kShiftKey : 0) |
                            (modifiers & kMenuAlt ? Win32ApplicationPeer::kAltKey : 0);
    const int command = handle ? Win32ApplicationPeer::AcceleratorCommand(handle, combination) : 0;
    if (!command)
        return false;
    // What the message loop does with a key down that has an entry in the table.
    ::SendMessageW(handle, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return true;
}

void ScriptPopupChoice(int commandId)
{
    s_choices.push_back(commandId);
    // Hook and timer are made for the first choice and serve the later ones as well. The hook
    // watches this thread only.
    if (!s_hook)
        s_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &WatchMenus, nullptr, ::GetCurrentThreadId());
    if (!s_timer)
        s_timer = ::SetTimer(nullptr, 0, 30, &ServeChoice);
}

std::vector<std::vector<ShownPopupItem>> ShownPopups()
{
    return s_shown;
}
