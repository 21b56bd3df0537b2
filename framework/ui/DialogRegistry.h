#pragma once
// The modal dialogs alive now, for the two that must see every one of them: the
// application, whose Exit stays disabled while any is alive, and a closing
// window, which lets go of the dialogs it owns. A dialog joins when it is made
// and leaves when it is deleted. The registry knows a dialog only by this
// interface, so that neither the windows nor the application depend on the
// dialog class, which is itself a window.

class Window;

class RegisteredDialog {
public:
    // Borrowed; null once the owner was destroyed.
    virtual Window* Owner() const = 0;
    // The owner closes first: the dialog hides, forgets it, and ends as cancelled.
    virtual void LetGoOfOwner() = 0;

protected:
    ~RegisteredDialog() = default;
};

// Borrowed until unregistered, which the dialog does before it goes.
void RegisterDialog(RegisteredDialog& dialog);
void UnregisterDialog(RegisteredDialog& dialog);
// The number of dialogs alive.
int OpenDialogCount();
// Called by a closing window: the dialogs it owns let go of it, so that neither
// they nor their results reach it afterwards.
void ReleaseDialogsOf(Window* owner);
