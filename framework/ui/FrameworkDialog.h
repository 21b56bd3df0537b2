#pragma once
// The base of every modal dialog: a Window of the shared dialog description that
// belongs to an owner window, blocks it while shown, and reports how it ended by
// posting a DialogResultEvent whose type is the dialog's own command id. The
// dialog outlives its time on screen: the result event owns it and deletes it
// after delivery. While any dialog object exists the application's Exit command
// is disabled (OpenDialogCount, in the dialogs' registry).
//
// The close box counts as Cancel: it ends the dialog with CmdCancel unless the
// dialog's own Cancel handling ended it already. A dialog ends once; later calls
// of End do nothing.

#include "framework/ui/DialogRegistry.h"
#include "framework/ui/Window.h"

class CommandTarget;
class DialogResultEvent;

class FrameworkDialog : public Window, private RegisteredDialog {
public:
    // The description every dialog is made from ("LMR Framework Dialog").
    static const WindowDescription kDescription;

    // The owner (borrowed, may be null) is the top-level window the dialog belongs
    // to; the dialog lets go of it when it closes first.
    FrameworkDialog(int commandId, Window* owner);
    // Tells the application at once that the command states changed.
    ~FrameworkDialog() override;

    // Sizes the dialog to its preferred size and shows it over its owner.
    void Show();
    // Hides the dialog and posts the result to the result target, else the owner,
    // else the current application. Only the first call acts.
    void End(int result);
    bool HasEnded() const { return m_ended; }

    int CommandId() const { return m_commandId; }
    // Borrowed; null once the owner was destroyed.
    Window* Owner() const override { return m_owner; }
    CommandTarget* ResultTarget() const { return m_resultTarget; }
    // Borrowed; it must outlive the dialog's result event.
    void SetResultTarget(CommandTarget* target) { m_resultTarget = target; }

protected:
    // The result End posts, owning the dialog. A dialog whose answer is more than
    // the result value makes an event that carries it, so that whoever receives
    // the result needs nothing of the dialog.
    virtual DialogResultEvent* NewResultEvent(int result);

private:
    // The owner closes: the dialog hides and forgets it, and the cancel goes to
    // the application.
    void LetGoOfOwner() override;

    int m_commandId = 0;
    Window* m_owner = nullptr;
    CommandTarget* m_resultTarget = nullptr;
    bool m_ended = false;
};
