#pragma once
// Scripted alert and file-dialog peers: tests queue the answers the "user" gives
// and read back what each dialog showed. An alert or dialog with no scripted
// answer left behaves as a failed platform call (an alert posts nothing; a file
// dialog counts as cancelled).

#include <string>
#include <vector>

#include "framework/AlertPeer.h"
#include "framework/FileDialogPeer.h"

struct HeadlessShownAlert {
    std::u16string caption;
    std::u16string message;
    int icon = 0;
    int buttons = 0;
    int commandId = 0;
};

struct HeadlessShownFileDialog {
    int mode = 0;
    std::u16string title;
    std::u16string fileName;
    std::vector<std::u16string> filterExtensions;
    int filterIndex = 0;
};

// Queues the answer (1 OK/Yes, 2 Cancel, 3 No; 0 a failed box) of the next alert.
void HeadlessScriptAlertAnswer(int answer);
// Queues the next file dialog's outcome: a chosen path and the filter the user
// picked, or a cancel.
void HeadlessScriptFileChosen(const std::u16string& path, int filterIndex);
void HeadlessScriptFileDialogCancel();
// What was shown, oldest first.
const std::vector<HeadlessShownAlert>& HeadlessShownAlerts();
const std::vector<HeadlessShownFileDialog>& HeadlessShownFileDialogs();
// Forgets the scripts and what was shown.
void HeadlessResetDialogs();

class HeadlessAlertPeer final : public AlertPeer {
public:
    explicit HeadlessAlertPeer(Alert* alert) : m_alert(alert) {}
    void Show() override;

private:
    Alert* m_alert;
};

class HeadlessFileDialogPeer final : public FileDialogPeer {
public:
    explicit HeadlessFileDialogPeer(FileDialog* dialog) : m_dialog(dialog) {}
    void Run() override;

private:
    FileDialog* m_dialog;
};
