/*
 * Builds one popup menu per kind from constant tables and remembers which is pending, with the
 * selection or note it concerns. A view calls one of the Prepare methods and then Show, which
 * picks the menu by m_kind. The range or note index stays set after Show, so the command that
 * follows can still read it.
 */
#include "reader/ContextMenuSet.h"

#include <new>

#include "framework/ui/Component.h"
#include "framework/ui/PopupMenu.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderStrings.h"

namespace {

struct ContextItem {
    int stringId;
    int commandId;  // 0 for a separator
};

// Ends in a separator because BuildContextMenu adds the common items after it.
constexpr ContextItem kSelectionItems[] = {
    {StrLookUp, CmdLookUpSelection},
    {StrHighlight, CmdHighlightSelection},
    {StrAddNote, CmdAddNoteToSelection},
    {0, 0},
};

constexpr ContextItem kNoteItems[] = {
    {StrEditNote, CmdEditNote},
    {StrRemoveNote, CmdRemoveNote},
    {0, 0},
};

constexpr ContextItem kCommonItems[] = {
    {StrPenColors, CmdPenColors},
    {StrPreferences, CmdPreferences},
    {StrViewSettings, CmdViewSettings},
};

template <size_t N>
void AddItems(PopupMenu& menu, const ContextItem (&items)[N])
{
    for (const ContextItem& item : items) {
        if (!item.commandId) {
            menu.AddSeparator(nullptr);
            continue;
        }
        MenuDescriptor row{static_cast<u32>(item.stringId), 0, 0, 0};
        menu.AddItemFromTable(nullptr, row, item.commandId);
    }
}

}  // namespace

PopupMenu* BuildContextMenu(int kind)
{
    PopupMenu* menu = new (std::nothrow) PopupMenu();
    if (!menu)
        return nullptr;
    if (kind == kContextMenuSelection)
        AddItems(*menu, kSelectionItems);
    else if (kind == kContextMenuNote)
        AddItems(*menu, kNoteItems);
    AddItems(*menu, kCommonItems);
    return menu;
}

ContextMenuSet::ContextMenuSet()
{
    // The index is both the slot and the kind, so the ContextMenuKind values must stay 0 to 2. A
    // menu that could not be allocated leaves its slot null, and Show then does nothing.
    for (int kind = 0; kind < 3; ++kind)
        m_menus[kind].reset(BuildContextMenu(kind));
}

ContextMenuSet::~ContextMenuSet() = default;

void ContextMenuSet::PrepareForSelection(int start, int end)
{
    m_kind = kContextMenuSelection;
    m_selectionStart = start;
    m_selectionEnd = end;
    // Each Prepare method resets the other's fields to -1, so a stale note or range is not read
    // with the new menu.
    m_noteIndex = -1;
}

void ContextMenuSet::PrepareForNote(int noteIndex)
{
    m_kind = noteIndex != -1 ? kContextMenuNote : kContextMenuPlain;
    m_noteIndex = noteIndex;
    m_selectionStart = -1;
    m_selectionEnd = -1;
}

void ContextMenuSet::Show(Component& view, Point screenPoint)
{
    PopupMenu* menu = Menu(m_kind);
    if (!menu)
        return;
    Point local = screenPoint;
    view.ScreenToLocal(local);
    view.ShowPopupMenu(*menu, local.x, local.y);
}

PopupMenu* ContextMenuSet::Menu(int kind) const
{
    if (kind < 0 || kind > 2)
        return nullptr;
    return m_menus[kind].get();
}
