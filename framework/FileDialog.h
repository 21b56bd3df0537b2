#pragma once
// The model of an Open or Save dialog: mode, title, initial file name, file-type
// filters and the chosen filter, owner and the target of the result. Run hands it
// to the platform, which sends the result before Run returns: EventOpenFile (open)
// or EventSaveFile (save) with an OpenBookEvent {the chosen file, 0, 1}, or
// EventQuitIfNoMainWindow with no payload when cancelled. Built with new, run and
// forgotten: the platform deletes it.

#include <vector>

#include "foundation/String.h"
#include "framework/EventTypes.h"

class CommandTarget;
class FileDialogPeer;

// A file type the dialog offers, copied in and out by value.
struct FileFilter {
    static constexpr u32 kExtensionUnits = 8;
    static constexpr u32 kDescriptionUnits = 64;

    // Both texts cut to fit, always zero-terminated.
    void Set(const String& extensionText, const String& descriptionText);

    UniChar extension[kExtensionUnits] = {};      // ".zdb"
    UniChar description[kDescriptionUnits] = {};  // the book kind's name
};

class FileDialog {
public:
    enum Mode : int {
        kModeOpen = 0,
        kModeSave = 1,
    };

    // The owner (may be null) is also the target of the result until SetTarget.
    FileDialog(int mode, CommandTarget* owner);
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;
    virtual ~FileDialog();

    // The FileDialog no longer exists when this returns. Without a peer it counts
    // as cancelled.
    void Run();

    // A null String is ignored.
    void SetFileName(const String* name);
    String& GetFileName(String& name) const;
    // Answers the new count.
    int AddFilter(const FileFilter& filter);
    // Nothing for a null out record or an index outside the filters.
    void GetFilter(FileFilter* filter, int index) const;
    int FilterCount() const { return int(m_filters.size()); }
    void SetFilterIndex(int index) { m_filterIndex = index; }
    int FilterIndex() const { return m_filterIndex; }

    int GetMode() const { return m_mode; }
    const String& Title() const { return m_title; }
    EventType CommandId() const { return m_commandId; }
    EventType CancelId() const { return m_cancelId; }
    CommandTarget* Owner() const { return m_owner; }
    // The target, or the current application when none is set.
    CommandTarget* Target() const;
    void SetTarget(CommandTarget* target) { m_target = target; }

    // Called by the peer: sends the result to the target at once.
    void ReportChosen(const String& path);
    void ReportCancelled();

private:
    FileDialogPeer* m_peer = nullptr;
    std::vector<FileFilter> m_filters;
    int m_filterIndex = 0;
    String m_fileName;
    CommandTarget* m_owner = nullptr;
    CommandTarget* m_target = nullptr;
    int m_mode = kModeOpen;
    String m_title;
    EventType m_commandId = EventOpenFile;
    EventType m_cancelId = EventQuitIfNoMainWindow;
};
