#pragma once
// The platform's Open and Save dialogs behind FileDialog.

class FileDialog;

class FileDialogPeer {
public:
    virtual ~FileDialogPeer() = default;
    // Shows the dialog modally, reports the outcome through FileDialog::ReportChosen
    // or FileDialog::ReportCancelled (nothing for an unknown mode), then deletes the
    // FileDialog, and with it this peer.
    virtual void Run() = 0;
};

// A new peer for the dialog (owned by the dialog), or null.
FileDialogPeer* CreateFileDialogPeer(FileDialog* dialog);
