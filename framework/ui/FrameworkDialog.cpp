#include "framework/ui/FrameworkDialog.h"

#include "framework/CurrentApplication.h"
#include "framework/Event.h"
#include "framework/ui/FrameworkCommands.h"

namespace {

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

FrameworkDialog::FrameworkDialog(int commandId, Window* owner)
    : Window(kDescription, 0, CreateWindowPeer(kDescription, this, owner)), m_commandId(commandId), m_owner(owner)
{
    RegisterDialog(*this);
    AddHandler(new DialogCloseHandler(*this), true);
}

FrameworkDialog::~FrameworkDialog()
{
    UnregisterDialog(*this);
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

void FrameworkDialog::LetGoOfOwner()
{
    SetVisible(false);
    m_owner = nullptr;
    // The result target may be a component of the closing window, so the cancel
    // goes to the application. Left open, the hidden dialog would stay counted
    // for the rest of the run and keep Exit disabled.
    m_resultTarget = nullptr;
    End(CmdCancel);
}
