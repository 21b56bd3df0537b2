#pragma once
// The Windows FileDialogPeer: a FileDialog shown as the explorer-style common Open
// or Save dialog, with a hook that titles and labels it from the UI strings, hides
// the read-only box and centres it on the work area. On the NT family the dialog
// is the wide one, so a chosen path comes back exactly as the system names it;
// Windows 9x gets the 8-bit dialog with texts in the handheld Latin set, as every
// other 8-bit call of the program. The dialog never moves the program's current
// folder, and the Save dialog asks before it lets the user replace a file.

#include <string>

#include "foundation/String.h"
#include "framework/FileDialogPeer.h"
#include "framework/Geometry.h"

#include <windows.h>

struct tagOFNW;

class FileDialog;

class Win32FileDialogPeer final : public FileDialogPeer {
public:
    // The 8-bit dialog's buffer: Windows 9x has no longer paths. The wide one holds
    // any path the system has (kLongestPathUnits).
    static constexpr u32 kPathUnits = MAX_PATH;
    static constexpr u32 kFilterTextUnits = 45;
    static constexpr int kFileNameLabel = 1090;
    static constexpr int kFileTypeLabel = 1089;
    static constexpr int kReadOnlyBox = 1040;
    static constexpr int kFileNameString = 67;
    static constexpr int kFileTypeString = 68;

    explicit Win32FileDialogPeer(FileDialog* dialog) : m_dialog(dialog) {}
    void Run() override;

    // The dialog's filter list: for each filter "description (*ext)", a zero, "*ext",
    // a zero; "All Files (*.*)" with "*.*" first in an Open dialog of more than four
    // filters, last in one of fewer, and in a Save dialog only when there are no
    // filters; a second zero ends the list. Texts are cut at kFilterTextUnits.
    static std::u16string FilterList(const FileDialog& dialog);
    // The flags of the dialog of that mode.
    static DWORD Flags(int mode);
    // Where the dialog's top-left corner goes to centre it on the work area.
    static Point CentredOrigin(const Rect& workArea, int width, int height);
    // Where it goes over its owner's window frame: centred on it, then moved back
    // inside the work area as far as it fits, so an owner near an edge or off the
    // screen never takes the dialog out of sight. Without an owner, centred on the
    // work area.
    static Point OriginOver(const Rect& workArea, const Rect* ownerFrame, int width, int height);
    // The hook's answer to a notification code.
    static BOOL IncludeNotification(UINT code);

    // Replaces the common dialog for tests: it gets the filled record (wide on the
    // NT family) and answers as GetOpenFileName would. Null restores the real one.
    using DialogFunction = BOOL (*)(tagOFNW* record, bool save);
    static void SetDialogForTesting(DialogFunction function);

private:
    bool RunWide(bool save, String& chosen, int& filterIndex);
    bool RunNarrow(bool save, String& chosen, int& filterIndex);

    FileDialog* m_dialog;
};
