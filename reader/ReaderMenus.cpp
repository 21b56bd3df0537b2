/*
 * Turns one static table of rows into a window's menu bar. Small constexpr helpers build the rows,
 * and FillMenuBar walks them once from top to bottom, remembering the current menu, the current
 * submenu and whether that submenu is open, so a row's position alone decides where it lands.
 * BuildMenuBar makes the bar, fills it and then installs it. ReaderMenuTable gives out the same
 * rows without needing a window.
 */
#include "reader/ReaderMenus.h"

#include <new>

#include "framework/ui/MenuBar.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderStrings.h"

namespace {

using Row = ReaderMenuRow;

constexpr u8 kCtrl = kMenuCtrl;
// Modifiers are bit flags, so a combination is the OR of its parts.
constexpr u8 kCtrlShift = kMenuCtrl | kMenuShift;
constexpr u8 kAlt = kMenuAlt;

// Windows virtual-key codes of the shortcuts that are not letters or digits.
constexpr u8 kVkLeft = 0x25;
constexpr u8 kVkDelete = 0x2E;
constexpr u8 kVkF2 = 0x71;
constexpr u8 kVkF3 = 0x72;
constexpr u8 kVkF11 = 0x7A;

constexpr Row Menu(int stringId, int commandId)
{
    return Row{Row::kMenu, MenuDescriptor{u32(stringId), 0, 0, 0}, commandId};
}

// The two shortcuts are independent: Full Screen carries 0xC46 (0xC00 plus 'F') beside plain F11,
// while Close gives only 0x457 (0x400 plus 'W') and leaves key and modifiers at 0.
constexpr Row Item(int stringId, int commandId, u16 second = 0, u8 key = 0, u8 modifiers = 0)
{
    return Row{Row::kItem, MenuDescriptor{u32(stringId), second, key, modifiers}, commandId};
}

constexpr Row Submenu(int stringId, int commandId)
{
    return Row{Row::kSubmenu, MenuDescriptor{u32(stringId), 0, 0, 0}, commandId};
}

// These three rows act by their kind alone; FillMenuBar reads neither their descriptor nor their
// command id.
constexpr Row kSeparatorRow{Row::kSeparator, MenuDescriptor{0, 0, 0, 0}, 0};
constexpr Row kEndSubmenuRow{Row::kEndSubmenu, MenuDescriptor{0, 0, 0, 0}, 0};
constexpr Row kPlatformMenusRow{Row::kPlatformMenus, MenuDescriptor{0, 0, 0, 0}, 0};

// The second shortcut word (a character with 0x400, or 0x400 and 0x800 for
// Ctrl+Shift) belongs to another platform's menus; it is kept as the rows have it.
const Row kRows[] = {
    Menu(StrMenuFile, CmdMenuFile),
    Item(StrOpen, CmdOpen, 0x44F, 'O', kCtrl),
    Item(StrOpenRecent, CmdMenuOpenRecent),
    Item(StrClose, CmdClose, 0x457),
    kSeparatorRow,
    Item(StrExportNotes, CmdExportNotes),
    kSeparatorRow,
    Item(StrExit, CmdExit, 0x451),

    Menu(StrMenuEdit, CmdMenuEdit),
    Item(StrUndo, CmdUndo, 0x45A, 'Z', kCtrl),
    kSeparatorRow,
    Item(StrCut, CmdCut, 0x458, 'X', kCtrl),
    Item(StrCopy, CmdCopy, 0x443, 'C', kCtrl),
    Item(StrPaste, CmdPaste, 0x456, 'V', kCtrl),
    Item(StrDelete, CmdDelete, 0, kVkDelete, 0),
    kSeparatorRow,
    Item(StrSelectAll, CmdSelectAll, 0x441, 'A', kCtrl),
    kSeparatorRow,
    Item(StrPreferences, CmdPreferences, 0x43B, 'G', kCtrl),

    Menu(StrMenuView, CmdMenuView),
    Item(StrBookInfo, CmdBookInfo, 0x449, 'I', kCtrl),
    Item(StrFullScreen, CmdFullScreen, 0xC46, kVkF11, 0),
    kSeparatorRow,
    Item(StrTwoPages, CmdTwoPages, 0x42F, kVkF2, 0),
    Submenu(StrHighlighterPens, CmdMenuHighlighterPens),
    Item(StrPenColors, CmdPenColors, 0xC50, 'P', kCtrlShift),
    kSeparatorRow,
    Item(StrPen1, CmdPen1, 0xC31, '1', kCtrlShift),
    Item(StrPen2, CmdPen2, 0xC32, '2', kCtrlShift),
    Item(StrPen3, CmdPen3, 0xC33, '3', kCtrlShift),
    Item(StrPen4, CmdPen4, 0xC34, '4', kCtrlShift),
    kEndSubmenuRow,
    Item(StrViewSettings, CmdViewSettings, 0x453, 'S', kCtrl),

    Menu(StrMenuNavigate, CmdMenuNavigate),
    Item(StrFind, CmdFind, 0x446, 'F', kCtrl),
    Item(StrFindNext, CmdFindNext, 0x447, kVkF3, 0),
    kSeparatorRow,
    Item(StrBookmarks, CmdBookmarks, 0x44D, 'M', kCtrl),
    Item(StrAddBookmark, CmdToggleBookmark, 0x442, 'B', kCtrl),
    kSeparatorRow,
    Item(StrNotes, CmdNotes, 0x454, 'T', kCtrl),
    Item(StrAddNote, CmdAddNote, 0x44E, 'N', kCtrl),
    kSeparatorRow,
    Item(StrGoToPage, CmdGoToPage, 0x44A, 'J', kCtrl),
    Item(StrGoToChapter, CmdGoToChapter, 0x444, 'D', kCtrl),
    Item(StrGoToFirstPage, CmdFirstPage, 0x431, '1', kCtrl),
    Item(StrGoToLastPage, CmdLastPage, 0x445, 'E', kCtrl),
    kSeparatorRow,
    Item(StrStartAutoScroll, CmdToggleAutoScroll, 0x44C, 'L', kCtrl),
    Item(StrAutoScrollSettings, CmdAutoScrollSettings),
    kSeparatorRow,
    Item(StrBack, CmdBack, 0x45B, kVkLeft, kAlt),

    kPlatformMenusRow,

    // The menu layer puts "About Orra Reader" and a separator first.
    Menu(StrMenuHelp, CmdMenuHelp),
    Item(StrUsingOrraReader, CmdIntroduction),
    Item(StrOrraReaderHelp, CmdHelp),
    Item(StrGetBooks, CmdGetBooks),
};

}  // namespace

const ReaderMenuRow* ReaderMenuTable(int* count)
{
    // The count takes in separators and end markers, not just items. A caller that needs only the
    // rows may pass null.
    if (count)
        *count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

void FillMenuBar(MenuBar& bar, int)
{
    // Until a kMenu row comes, the parent is the bar itself, so the table has to begin with one.
    MenuHandle menu = kMenuBarRoot;
    MenuHandle submenu = kMenuBarRoot;
    bool inSubmenu = false;
    for (const Row& row : kRows) {
        // Chosen before the switch, from what earlier rows left behind: Pen Colors follows the
        // Highlighter Pens row and goes into that submenu, while View Settings follows kEndSubmenu
        // and goes into View again.
        MenuHandle parent = inSubmenu ? submenu : menu;
        switch (row.kind) {
        case Row::kMenu:
            menu = bar.AddSubmenu(kMenuBarRoot, row.descriptor, row.commandId);
            // A new menu also ends a submenu that lacks its kEndSubmenu row.
            inSubmenu = false;
            break;
        case Row::kItem:
            // Open Recent is made a submenu by the bar, which rebuilds it from the
            // recent files each time it opens.
            bar.AddItem(parent, row.descriptor, row.commandId);
            break;
        case Row::kSubmenu:
            // Attached to the menu, not to parent, because only one level is tracked: a submenu
            // row inside an open submenu would become its sibling, and the next kEndSubmenu would
            // end both.
            submenu = bar.AddSubmenu(menu, row.descriptor, row.commandId);
            inSubmenu = true;
            break;
        case Row::kEndSubmenu:
            inSubmenu = false;
            break;
        case Row::kSeparator:
            bar.AddSeparator(parent);
            break;
        case Row::kPlatformMenus:
            // The current menu stays as it was, so an item placed directly after this row would
            // still join Navigate; a kMenu row must follow.
            bar.AddPlatformMenus();
            break;
        }
    }
}

MenuBar* BuildMenuBar(Window* window, int variant)
{
    // The nothrow form yields null on failure, which the check below relies on.
    MenuBar* bar = new (std::nothrow) MenuBar(window);
    if (!bar)
        return nullptr;
    FillMenuBar(*bar, variant);
    bar->Install();
    return bar;
}
