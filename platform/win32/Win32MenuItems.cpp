/*
 * Wraps the Windows menu item calls and handles the "&" marks inside item texts. Items are
 * addressed by position, and text passes through the UTF-16 or the 8-bit call depending on the
 * platform. A label is escaped first, then appended, and marked with a mnemonic once its menu is
 * complete. A later label change goes through Win32CarryMnemonic before it is written back. The
 * marking functions tell a doubled "&" from a mark, so they rely on escaped text.
 */
#include "platform/win32/Win32MenuItems.h"

#include <string>
#include <vector>

#include "foundation/CodePage.h"
#include "platform/win32/TextBridge.h"

namespace {

// Borrows the string's own buffer, as both character types are 16-bit units on Windows. The
// pointer serves while the string lives unchanged, and the menu calls read it up to its
// terminating zero.
const wchar_t* WideOf(const String& text)
{
    return reinterpret_cast<const wchar_t*>(text.Data());
}

}  // namespace

// The two arguments must be different strings, because the result is cleared before the label is
// read. "Q&A" becomes "Q&&A".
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
    // The item count is the position just past the last item; a failed count of -1 becomes 0.
    const UINT position = UINT(::GetMenuItemCount(menu) < 0 ? 0 : ::GetMenuItemCount(menu));
    UINT mask = MIIM_ID | MIIM_FTYPE | (submenu ? MIIM_SUBMENU : 0) | (text ? MIIM_STRING : 0);
    if (IsUnicodePlatform()) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = mask;
        info.fType = text ? MFT_STRING : MFT_SEPARATOR;
        info.wID = id;
        info.hSubMenu = submenu;
        // The const_cast is harmless to the text: Windows copies it into the menu during the call
        // and does not write to it.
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

// Leaves the item untouched when the query fails.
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
        // The first call, without a buffer, reports the length without the terminator; the second
        // expects a size that includes it. "File" reports 4 and needs a buffer of 5.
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
        // With this mask alone, the item's id, state and submenu stay as they are.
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
    // Replaces the whole state, so a flag left out is cleared: writing MFS_GRAYED alone also
    // removes a check.
    info.fState = state;
    return ::SetMenuItemInfoW(menu, position, TRUE, &info) != FALSE;
}

namespace {

// A menu matches the key typed against its letters in either case, accented ones
// too, so two items may not share a letter in any case.
UniChar Lower(UniChar unit)
{
    return ToLowerChar(unit);
}

// Digits and the letters that have a case: what a keyboard types. Punctuation,
// blanks and symbols (the euro sign) are never access keys.
bool IsMnemonicCandidate(UniChar unit)
{
    return (unit >= u'0' && unit <= u'9') || ToUpperChar(unit) != ToLowerChar(unit);
}

// The place of the first character before the tab that is not part of a doubled
// "&" and passes the test, or -1.
template <typename Test>
int FirstMarkable(const String& text, Test test)
{
    for (u32 at = 0; at < text.Length(); ++at) {
        UniChar unit = text.At(at);
        if (unit == u'\t')
            break;
        // Steps over the "&" and the unit after it. In "A&&B" a search for b goes from 0 to 1,
        // then to 3, and returns 3. The letter behind a single "&" is skipped the same way.
        if (unit == u'&') {
            ++at;
            continue;
        }
        if (test(Lower(unit)))
            return int(at);
    }
    return -1;
}

void MarkAt(String& text, u32 at)
{
    // Built in a second string because both halves are still read from the buffer of the first.
    String marked;
    marked.AssignUnits(text.Data(), at);
    marked.AppendWide(u"&");
    marked.AppendUnits(text.Data() + at, text.Length() - at);
    text.Assign(marked);
}

}  // namespace

void Win32CarryMnemonic(const String& shown, String& text)
{
    UniChar letter = 0;
    // Comparing at + 1 keeps the look at the next unit in range, also for an empty text or a final
    // "&". In "R&&D &Tools" the pair is passed over and the letter is t, so a new text "Cut"
    // becomes "Cu&t".
    for (u32 at = 0; at + 1 < shown.Length(); ++at) {
        if (shown.At(at) != u'&')
            continue;
        if (shown.At(at + 1) != u'&') {
            letter = Lower(shown.At(at + 1));
            break;
        }
        ++at;
    }
    if (!letter)
        return;
    int place = FirstMarkable(text, [letter](UniChar unit) { return unit == letter; });
    if (place >= 0)
        MarkAt(text, u32(place));
}

// Expects texts without marks: a second run would skip a marked letter and mark another. "File",
// "Find" and "Format" become "&File", "F&ind" and "F&ormat".
void Win32AssignMnemonics(HMENU menu)
{
    std::u16string taken;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        Win32MenuItem item;
        if (!Win32ReadMenuItem(menu, UINT(i), item))
            continue;
        String text;
        if (!item.separator && Win32ReadMenuText(menu, UINT(i), text)) {
            int place = FirstMarkable(text, [&taken](UniChar unit) {
                return IsMnemonicCandidate(unit) && taken.find(unit) == std::u16string::npos;
            });
            if (place >= 0) {
                // Stored in lower case, the form in which FirstMarkable hands units to the test.
                taken.push_back(Lower(text.At(u32(place))));
                MarkAt(text, u32(place));
                Win32WriteMenuText(menu, UINT(i), text);
            }
        }
        // Outside the text branch, so a submenu is handled even when its own item found no free
        // letter.
        if (item.submenu)
            Win32AssignMnemonics(item.submenu);
    }
}
