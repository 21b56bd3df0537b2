#pragma once
// The menu bar of every reader and reference window, built from one static table
// of menu rows: label (a UI string), shortcut and command of each item, in menu
// order. The framework's menu layer turns each row into an item with its label,
// its keyboard shortcut (which works without opening the menu) and the shortcut
// text; the item states come from the window's handler chain each time a menu
// opens.

#include "framework/ui/MenuDescriptor.h"

class MenuBar;
class Window;

enum ReaderMenuVariant : int {
    kMenuVariantReader = 0,
    kMenuVariantReference = 1,
};

// One row of the reader's menu table.
struct ReaderMenuRow {
    enum Kind : u8 {
        kMenu,        // a menu of the bar; the rows up to the next kMenu or kPlatformMenus are in it
        kItem,
        kSubmenu,     // the rows up to kEndSubmenu are in it
        kEndSubmenu,
        kSeparator,
        kPlatformMenus,  // where the platform may add its own menus
    };
    Kind kind;
    MenuDescriptor descriptor;
    int commandId;
};

// The table, in menu order, and its length.
const ReaderMenuRow* ReaderMenuTable(int* count);

// Adds the menus of the table to the bar. Both variants give the same menus.
void FillMenuBar(MenuBar& bar, int variant);

// A new bar owned by the caller (give it to the window with Window::SetMenuBar),
// filled and installed; null when out of memory.
MenuBar* BuildMenuBar(Window* window, int variant);
