#pragma once
// Reading and writing native menu items for both menu peers: text through the
// UTF-16 calls on the NT family and the 8-bit ones (code page 0) on Windows 9x,
// structure sizes from sizeof, texts of any length. A label's "&" is doubled
// before it reaches a menu, so "Pride & Prejudice" shows its ampersand instead of
// underlining the space; the only single "&" in an item is its mnemonic.

#include "foundation/String.h"

#include <windows.h>

// What one item is, read by position.
struct Win32MenuItem {
    UINT id = 0;
    HMENU submenu = nullptr;
    UINT state = 0;
    bool separator = false;
};

// The label as a menu shows it literally: every "&" doubled.
void Win32EscapeMenuLabel(const String& label, String& text);

// Appends an item with the text (already escaped) and id, a submenu when one is
// given; a separator when the text is null. False when Windows refused.
bool Win32AppendMenuItem(HMENU menu, const String* text, UINT id, HMENU submenu);
bool Win32ReadMenuItem(HMENU menu, UINT position, Win32MenuItem& item);
// The item's whole text; false when it has none.
bool Win32ReadMenuText(HMENU menu, UINT position, String& text);
bool Win32WriteMenuText(HMENU menu, UINT position, const String& text);
bool Win32WriteMenuState(HMENU menu, UINT position, UINT state);

// Marks in the new text (escaped, not yet marked) the mnemonic letter that the
// item's shown text has, at its first place before the tab in any letter case;
// nothing when the shown text has none or the new text lacks the letter. So an item
// whose handler changes its label keeps its key.
void Win32CarryMnemonic(const String& shown, String& text);

// Gives every item of the menu a mnemonic: the first character before the tab that
// is a digit or a letter (accented ones and i included) not taken yet in this menu
// in any letter case, so an item's first letter wins wherever it is free; an item
// without a free character gets none. Submenus get the same with letters of their
// own.
void Win32AssignMnemonics(HMENU menu);
