#pragma once
// The three context menus of a reading view, built once with the view and reused:
// the selection menu (look up, highlight, add a note), the note menu (edit or
// remove the note clicked) and the plain menu; each ends with Pen Colors,
// Preferences and View Settings. The view prepares the kind it needs, then shows
// it; the chosen item comes back to the view as EventCommand, and the view's
// commands read the pending selection or note from here.

#include <memory>

#include "framework/graphics/Geometry.h"

class Component;
class PopupMenu;

enum ContextMenuKind : int {
    kContextMenuSelection = 0,
    kContextMenuPlain = 1,
    kContextMenuNote = 2,
};

// A new menu of the kind, owned by the caller (an unknown kind gives the plain
// menu); null when out of memory.
PopupMenu* BuildContextMenu(int kind);

class ContextMenuSet {
public:
    ContextMenuSet();
    ContextMenuSet(const ContextMenuSet&) = delete;
    ContextMenuSet& operator=(const ContextMenuSet&) = delete;
    ~ContextMenuSet();

    // The selection menu for the range [start, end); forgets any note.
    void PrepareForSelection(int start, int end);
    // The note menu for that note, or the plain menu for -1; forgets any selection.
    void PrepareForNote(int noteIndex);
    // Shows the pending menu at the screen point, converted into the view's own
    // coordinates; its states are asked of the view first.
    void Show(Component& view, Point screenPoint);

    int Kind() const { return m_kind; }
    int SelectionStart() const { return m_selectionStart; }
    int SelectionEnd() const { return m_selectionEnd; }
    int NoteIndex() const { return m_noteIndex; }
    // Borrowed; null when it could not be made.
    PopupMenu* Menu(int kind) const;

private:
    std::unique_ptr<PopupMenu> m_menus[3];
    int m_kind = kContextMenuPlain;
    int m_selectionStart = -1;
    int m_selectionEnd = -1;
    int m_noteIndex = -1;
};
