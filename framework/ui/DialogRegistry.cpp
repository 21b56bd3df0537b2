/*
 * Holds borrowed pointers to the registered dialogs in one list, which is created on first use and
 * shared by all the functions here.
 */
#include "framework/ui/DialogRegistry.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<RegisteredDialog*>& LiveDialogs()
{
    static std::vector<RegisteredDialog*> dialogs;
    return dialogs;
}

}  // namespace

void RegisterDialog(RegisteredDialog& dialog)
{
    LiveDialogs().push_back(&dialog);
}

void UnregisterDialog(RegisteredDialog& dialog)
{
    std::vector<RegisteredDialog*>& dialogs = LiveDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), &dialog), dialogs.end());
}

int OpenDialogCount()
{
    return int(LiveDialogs().size());
}

void ReleaseDialogsOf(Window* owner)
{
    // A dialog whose owner is gone answers null, so a null owner would otherwise match it.
    if (!owner)
        return;
    // Hiding may run platform code, and ending may delete; walk a copy, and only
    // the dialogs still registered.
    const std::vector<RegisteredDialog*> dialogs = LiveDialogs();
    for (RegisteredDialog* dialog : dialogs) {
        // The lookup must come before Owner(): if letting go of one dialog deletes another, the
        // copy still holds the dead pointer, and the failed find keeps it from being called.
        const std::vector<RegisteredDialog*>& live = LiveDialogs();
        if (std::find(live.begin(), live.end(), dialog) == live.end() || dialog->Owner() != owner)
            continue;
        dialog->LetGoOfOwner();
    }
}
