#include "framework/ui/FrameworkDialog.h"

#include <algorithm>
#include <vector>

#include "framework/CurrentApplication.h"
#include "framework/Event.h"
#include "framework/ui/FrameworkCommands.h"

namespace {

std::vector<FrameworkDialog*>& LiveDialogs()
{
    static std::vector<FrameworkDialog*> dialogs;
    return dialogs;
}

// Ends the dialog on a close request. A dialog that was only hidden would stay
// alive and counted for the rest of the run, keeping Exit disabled.
class DialogCloseHandler : public EventHandler {
public:
    explicit DialogCloseHandler(FrameworkDialog& dialog) : m_dialog(dialog) {}

    bool Handle(EventType type, Event*, CommandTarget&) override
    {
        if (type != EventCloseWindow)
            return false;
        m_dialog.SetVisible(false);
        if (!m_dialog.HasEnded())
            m_dialog.FireAction(CmdCancel);
        // A dialog whose Cancel did not end it is ended as cancelled all the same;
        // End does nothing when Cancel did.
        m_dialog.End(CmdCancel);
        return true;
    }

private:
    FrameworkDialog& m_dialog;
};

}  // namespace

const WindowDescription FrameworkDialog::kDescription = {
    "LMR Framework Dialog", kWindowDialog, 0, 0, 0, 0, 0, 0, 0,
};

int OpenDialogCount()
{
    return int(LiveDialogs().size());
}

FrameworkDialog::FrameworkDialog(int commandId, Window* owner)
    : Window(kDescription, 0, CreateWindowPeer(kDescription, this, owner)), m_commandId(commandId), m_owner(owner)
{
    LiveDialogs().push_back(this);
    AddHandler(new DialogCloseHandler(*this), true);
}

FrameworkDialog::~FrameworkDialog()
{
    std::vector<FrameworkDialog*>& dialogs = LiveDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
    if (CommandTarget* application = CurrentApplication())
        application->HandleEvent(EventRefreshCommands, nullptr);
}

void FrameworkDialog::Show()
{
    Size size;
    GetPreferredSize(size);
    SetSize(size);
    SetVisible(true);
}

void FrameworkDialog::End(int result)
{
    // A second End (two OK commands queued before the first ran) would post a
    // second result event owning the same dialog, and so delete it twice.
    if (m_ended)
        return;
    m_ended = true;
    CommandTarget* target = m_resultTarget ? m_resultTarget : m_owner;
    if (!target)
        target = CurrentApplication();
    SetVisible(false);
    if (!target)
        return;
    Event* payload = NewResultEvent(result);
    target->PostEvent(EventType(m_commandId), payload, kPostNormal);
}

DialogResultEvent* FrameworkDialog::NewResultEvent(int result)
{
    return new DialogResultEvent(result, this);
}

void FrameworkDialog::ForgetOwner(Window* owner)
{
    if (!owner)
        return;
    // Hiding may run platform code; walk a copy so nothing here depends on it.
    std::vector<FrameworkDialog*> dialogs = LiveDialogs();
    for (FrameworkDialog* dialog : dialogs) {
        if (dialog == owner || dialog->m_owner != owner)
            continue;
        dialog->SetVisible(false);
        dialog->m_owner = nullptr;
        // The result target may be a component of the closing window, so the
        // cancel goes to the application. Left open, the hidden dialog would stay
        // counted for the rest of the run and keep Exit disabled.
        dialog->m_resultTarget = nullptr;
        dialog->End(CmdCancel);
    }
}
