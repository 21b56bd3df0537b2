#pragma once
// What both platform layers do for a menu item before it shows: ask the command
// handlers for its state, and write its keyboard shortcut as text.

#include "foundation/String.h"

class CommandTarget;

struct MenuItemState {
    bool handled = false;  // a handler answered; an unanswered item is greyed
    bool enabled = false;
    bool checked = false;
    bool mixed = false;
    bool hasLabel = false;  // a handler supplied the label below
    String label;
};

// Sends EventUpdateCommand for the command id to the target and reads back the
// answer; the state is left disabled and unchecked when nobody answers. The target
// may be any command target (a window's focused control, the window itself, the
// component a popup menu belongs to).
bool QueryMenuItemState(CommandTarget& target, int commandId, MenuItemState& state);

// Appends "Ctrl+", "Shift+" and "Alt+" (from the UI strings) for the modifiers and
// then the key's name: "Enter", the arrow and Delete names of the UI strings, "-",
// the function keys, or the key's own character. Nothing for key 0.
void AppendShortcutText(String& text, int key, int modifiers);
