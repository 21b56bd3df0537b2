/*
 * Asks a command target for the state of one menu item, and spells out an item's shortcut. The
 * query sends a CommandEvent through the target's handlers and copies the answer out of that same
 * event. The shortcut text goes onto the end of the caller's string, so the label has to be there
 * first.
 */
#include "framework/ui/MenuItemState.h"

#include "foundation/ValueObject.h"
#include "framework/CommandTarget.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/ui/MenuDescriptor.h"

namespace {

constexpr int kStringCtrl = 168;
constexpr int kStringShift = 169;
constexpr int kStringAlt = 170;
constexpr int kStringDelete = 272;
constexpr int kStringLeftArrow = 273;

constexpr int kKeyReturn = 0x0D;
constexpr int kKeyLeft = 0x25;
constexpr int kKeyDelete = 0x2E;
constexpr int kKeySubtract = 0x6D;
constexpr int kKeyF1 = 0x70;
constexpr int kKeyF12 = 0x7B;

// An id without a string adds nothing, though the caller's "+" still follows.
void AppendLocal(String& text, int id)
{
    if (const String* local = LocalString(id))
        text.Append(*local);
}

}  // namespace

bool QueryMenuItemState(CommandTarget& target, int commandId, MenuItemState& state)
{
    // Reset before asking, so a state reused for several items keeps nothing from the previous
    // one.
    state.handled = state.enabled = state.checked = state.mixed = state.hasLabel = false;
    state.label.AssignWide(u"");
    CommandEvent command(commandId);
    state.handled = target.HandleEvent(EventUpdateCommand, &command);
    if (!state.handled)
        return false;
    state.enabled = command.enabled != 0;
    state.checked = command.checked != 0;
    state.mixed = command.mixed != 0;
    ValueObject* label = command.Label();
    // The cast below rests on this type check; a label of another type is ignored.
    if (label && label->TypeCode() == kTypeString) {
        state.label.Assign(*static_cast<String*>(label));
        state.hasLabel = true;
    }
    return true;
}

void AppendShortcutText(String& text, int key, int modifiers)
{
    if (key == 0)
        return;
    if (modifiers & kMenuCtrl) {
        AppendLocal(text, kStringCtrl);
        text.AppendWide(u"+");
    }
    if (modifiers & kMenuShift) {
        AppendLocal(text, kStringShift);
        text.AppendWide(u"+");
    }
    if (modifiers & kMenuAlt) {
        AppendLocal(text, kStringAlt);
        text.AppendWide(u"+");
    }
    if (key == kKeyReturn) {
        text.AppendWide(u"Enter");
    } else if (key == kKeyLeft) {
        AppendLocal(text, kStringLeftArrow);
    } else if (key == kKeyDelete) {
        AppendLocal(text, kStringDelete);
    } else if (key == kKeySubtract) {
        text.AppendWide(u"-");
    } else if (key >= kKeyF1 && key <= kKeyF12) {
        String name;
        // Key 0x74 gives 0x74 - 0x70 + 1 = 5, so "F5".
        name.FormatWide(u"F%d", key - kKeyF1 + 1);
        text.Append(name);
    } else {
        // Letter and digit key codes equal their characters: 0x53 appends "S".
        UniChar unit = UniChar(key & 0xFF);
        text.AppendUnits(&unit, 1);
    }
}
