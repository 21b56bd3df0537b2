/*
 * Plays the user for alerts and file dialogs from two first-in, first-out script queues held in
 * one shared state. A test queues answers, the framework creates a peer through the factory
 * functions, and Show or Run logs what was displayed, takes the front script entry and reports it
 * to the alert or dialog. Both end by deleting that object, so it must not be used afterwards. The
 * logs and leftover scripts persist until the reset.
 */
#include "platform/headless/HeadlessDialogPeers.h"

#include <deque>

#include "foundation/String.h"
#include "framework/Alert.h"
#include "framework/FileDialog.h"

namespace {

// The default value means a cancel, which is what both a scripted cancel and an empty queue
// produce.
struct FileOutcome {
    bool chosen = false;
    std::u16string path;
    int filterIndex = 0;
};

struct Dialogs {
    std::deque<int> alertAnswers;
    std::deque<FileOutcome> fileOutcomes;
    std::vector<HeadlessShownAlert> alerts;
    std::vector<HeadlessShownFileDialog> fileDialogs;
};

Dialogs& State()
{
    static Dialogs dialogs;
    return dialogs;
}

std::u16string Units(const String& text)
{
    return std::u16string(text.Data(), text.Length());
}

}  // namespace

void HeadlessScriptAlertAnswer(int answer)
{
    State().alertAnswers.push_back(answer);
}

void HeadlessScriptFileChosen(const std::u16string& path, int filterIndex)
{
    State().fileOutcomes.push_back({true, path, filterIndex});
}

void HeadlessScriptFileDialogCancel()
{
    State().fileOutcomes.push_back({});
}

// The reference is to the live log: later alerts appear in it and a reset empties it, so copy
// entries that must outlast either.
const std::vector<HeadlessShownAlert>& HeadlessShownAlerts()
{
    return State().alerts;
}

const std::vector<HeadlessShownFileDialog>& HeadlessShownFileDialogs()
{
    return State().fileDialogs;
}

void HeadlessResetDialogs()
{
    State() = Dialogs();
}

AlertPeer* CreateAlertPeer(Alert* alert)
{
    return new HeadlessAlertPeer(alert);
}

FileDialogPeer* CreateFileDialogPeer(FileDialog* dialog)
{
    return new HeadlessFileDialogPeer(dialog);
}

void HeadlessAlertPeer::Show()
{
    Dialogs& state = State();
    HeadlessShownAlert shown;
    String caption, message;
    shown.caption = Units(m_alert->ComposeCaption(caption));
    shown.message = Units(m_alert->ComposeMessage(message));
    shown.icon = m_alert->IconKind();
    shown.buttons = m_alert->ButtonSet();
    shown.commandId = m_alert->CommandId();
    state.alerts.push_back(shown);

    int answer = 0;
    if (!state.alertAnswers.empty()) {
        answer = state.alertAnswers.front();
        state.alertAnswers.pop_front();
    }
    // No is only a button of the Yes/No/Cancel set.
    if (answer == Alert::kAnswerNo && m_alert->ButtonSet() != Alert::kButtonsYesNoCancel)
        answer = Alert::kAnswerCancel;
    // Values outside OK to No, such as 0, post nothing, though the alert is still logged and
    // deleted.
    if (answer >= Alert::kAnswerOk && answer <= Alert::kAnswerNo)
        m_alert->PostAnswer(answer);
    delete m_alert;
}

void HeadlessFileDialogPeer::Run()
{
    Dialogs& state = State();
    FileDialog* dialog = m_dialog;
    int mode = dialog->GetMode();
    // A dialog in another mode is deleted without being logged, reporting a result or using up a
    // scripted outcome.
    if (mode == FileDialog::kModeOpen || mode == FileDialog::kModeSave) {
        HeadlessShownFileDialog shown;
        shown.mode = mode;
        shown.title = Units(dialog->Title());
        String name;
        shown.fileName = Units(dialog->GetFileName(name));
        for (int i = 0; i < dialog->FilterCount(); ++i) {
            FileFilter filter;
            dialog->GetFilter(&filter, i);
            shown.filterExtensions.emplace_back(filter.extension);
        }
        shown.filterIndex = dialog->FilterIndex();
        state.fileDialogs.push_back(shown);

        FileOutcome outcome;
        if (!state.fileOutcomes.empty()) {
            outcome = state.fileOutcomes.front();
            state.fileOutcomes.pop_front();
        }
        // A chosen outcome with an empty path counts as a cancel and leaves the filter index
        // alone. Otherwise the filter is set first, so it is already in place when the choice is
        // reported.
        if (outcome.chosen && !outcome.path.empty()) {
            dialog->SetFilterIndex(outcome.filterIndex);
            String path;
            path.AssignUnits(outcome.path.data(), u32(outcome.path.size()));
            dialog->ReportChosen(path);
        } else {
            dialog->ReportCancelled();
        }
    }
    delete dialog;
}
