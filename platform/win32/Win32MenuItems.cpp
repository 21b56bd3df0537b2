#include "platform/win32/Win32MenuItems.h"

#include <string>
#include <vector>

#include "platform/win32/TextBridge.h"

namespace {

constexpr char16_t kMnemonicLetters[] = u"0123456789abcdefghjklmnopqrstuvwxyz";

const wchar_t* WideOf(const String& text)
{
    return reinterpret_cast<const wchar_t*>(text.Data());
}

}  // namespace

void Win32EscapeMenuLabel(const String& label, String& text)
{
    text.AssignWide(u"");
    const UniChar ampersand = u'&';
    for (u32 i = 0; i < label.Length(); ++i) {
        UniChar unit = label.At(i);
        text.AppendUnits(&unit, 1);
        if (unit == ampersand)
            text.AppendUnits(&ampersand, 1);
    }
}

bool Win32AppendMenuItem(HMENU menu, const String* text, UINT id, HMENU submenu)
{
    if (!menu)
        return false;
    const UINT position = UINT(::GetMenuItemCount(menu) < 0 ? 0 : ::GetMenuItemCount(menu));
    UINT mask = MIIM_ID | MIIM_FTYPE | (submenu ? MIIM_SUBMENU : 0) | (text ? MIIM_STRING : 0);
    if (IsUnicodePlatform()) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = mask;
        info.fType = text ? MFT_STRING : MFT_SEPARATOR;
        info.wID = id;
        info.hSubMenu = submenu;
        info.dwTypeData = text ? const_cast<wchar_t*>(WideOf(*text)) : nullptr;
        return ::InsertMenuItemW(menu, position, TRUE, &info) != FALSE;
    }
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    info.fType = text ? MFT_STRING : MFT_SEPARATOR;
    info.wID = id;
    info.hSubMenu = submenu;
    info.dwTypeData = text ? const_cast<char*>(text->NarrowText(0)) : nullptr;
    return ::InsertMenuItemA(menu, position, TRUE, &info) != FALSE;
}

bool Win32ReadMenuItem(HMENU menu, UINT position, Win32MenuItem& item)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STATE;
    if (!::GetMenuItemInfoW(menu, position, TRUE, &info))
        return false;
    item.id = info.wID;
    item.submenu = info.hSubMenu;
    item.state = info.fState;
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    return true;
}

bool Win32ReadMenuText(HMENU menu, UINT position, String& text)
{
    text.AssignWide(u"");
    if (IsUnicodePlatform()) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        if (!::GetMenuItemInfoW(menu, position, TRUE, &info))
            return false;
        std::vector<wchar_t> buffer(size_t(info.cch) + 1, L'\0');
        info.cch += 1;
        info.dwTypeData = buffer.data();
        if (!::GetMenuItemInfoW(menu, position, TRUE, &info))
            return false;
        text.AssignUnits(reinterpret_cast<const UniChar*>(buffer.data()), u32(std::wcslen(buffer.data())));
        return true;
    }
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    if (!::GetMenuItemInfoA(menu, position, TRUE, &info))
        return false;
    std::vector<char> buffer(size_t(info.cch) + 1, '\0');
    info.cch += 1;
    info.dwTypeData = buffer.data();
    if (!::GetMenuItemInfoA(menu, position, TRUE, &info))
        return false;
    buffer.back() = '\0';
    text.AssignNarrow(buffer.data(), 0);
    return true;
}

bool Win32WriteMenuText(HMENU menu, UINT position, const String& text)
{
    if (IsUnicodePlatform()) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<wchar_t*>(WideOf(text));
        return ::SetMenuItemInfoW(menu, position, TRUE, &info) != FALSE;
    }
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(text.NarrowText(0));
    return ::SetMenuItemInfoA(menu, position, TRUE, &info) != FALSE;
}

bool Win32WriteMenuState(HMENU menu, UINT position, UINT state)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = state;
    return ::SetMenuItemInfoW(menu, position, TRUE, &info) != FALSE;
}

void Win32AssignMnemonics(HMENU menu)
{
    std::u16string free(kMnemonicLetters);
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        Win32MenuItem item;
        if (!Win32ReadMenuItem(menu, UINT(i), item))
            continue;
        String text;
        if (!item.separator && Win32ReadMenuText(menu, UINT(i), text)) {
            for (u32 at = 0; at < text.Length(); ++at) {
                UniChar unit = text.At(at);
                if (unit == u'\t')
                    break;
                if (unit == u'&') {
                    // A doubled "&" is the character itself, never a mnemonic.
                    ++at;
                    continue;
                }
                UniChar lower = unit >= u'A' && unit <= u'Z' ? UniChar(unit - u'A' + u'a') : unit;
                std::u16string::size_type slot = free.find(lower);
                if (slot == std::u16string::npos)
                    continue;
                free.erase(slot, 1);
                String marked;
                marked.AssignUnits(text.Data(), at);
                marked.AppendWide(u"&");
                marked.AppendUnits(text.Data() + at, text.Length() - at);
                Win32WriteMenuText(menu, UINT(i), marked);
                break;
            }
        }
        if (item.submenu)
            Win32AssignMnemonics(item.submenu);
    }
}
