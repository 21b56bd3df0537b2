#pragma once
// The rows of the program's menu tables and what the menu models hand to their
// peers for one item.

#include "foundation/Types.h"

class String;

// Modifier bits of a menu shortcut.
enum MenuModifier : u8 {
    kMenuShift = 0x01,
    kMenuCtrl = 0x02,
    kMenuAlt = 0x10,
};

// One 8-byte row of a menu table.
struct MenuDescriptor {
    u32 stringId;   // 0-based UI string id of the label
    u16 reserved;   // ignored by the menus
    u8 key;         // Windows virtual-key code of the shortcut, 0 for none
    u8 modifiers;   // MenuModifier bits
};

// One item as the peers see it. A separator is passed as no item at all.
struct MenuItemSpec {
    const String* label = nullptr;  // borrowed for the call
    int key = 0;
    int modifiers = 0;
};

// An opaque value naming a menu inside a bar; the bar itself is kMenuBarRoot.
using MenuHandle = void*;
constexpr MenuHandle kMenuBarRoot = nullptr;

// The label of the row in the current language; empty without string tables.
String& MenuDescText(const MenuDescriptor& descriptor, String& text);
