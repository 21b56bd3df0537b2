/*
 * Shows the common Open or Save dialog for a FileDialog and tells that model what came of it. Run
 * chooses the wide or the 8-bit route; each fills a record from the model, waits in the system
 * call and hands back the path and filter index only on success. While the dialog is up, HookProc
 * reaches the model through the record's custom data to title and label the window, then places
 * it. Run ends by deleting the model, so the peer must not be used after it.
 */
#include "platform/win32/Win32FileDialogPeer.h"

#include <vector>

#include <commdlg.h>
// The system peer's operation of that name is not the common dialog's macro.
#undef ChooseColor

#include "foundation/CodePage.h"
#include "framework/FileDialog.h"
#include "framework/LocalString.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32SystemPeer.h"
#include "platform/win32/Win32System.h"

namespace {

// Null means the system's own dialog. While it is set, Run takes the wide route on every platform,
// because the function is handed a wide record.
Win32FileDialogPeer::DialogFunction s_dialog = nullptr;

constexpr char16_t kAllFiles[] = u"All Files (*.*)";
constexpr char16_t kAllPattern[] = u"*.*";

// Stops at the first zero or after limit units, whichever comes first, so a text that fills its
// array with no closing zero is not read past the limit. No zero is added; the caller puts in its
// own separators.
void AppendCut(std::u16string& list, const UniChar* text, u32 limit)
{
    for (u32 i = 0; i < limit && text[i] != 0; ++i) {
        list.push_back(text[i]);
    }
}

// A description of "Text" with the extension ".txt" gives "Text (*.txt)", a zero, "*.txt" and a
// zero. Only a star goes before the extension, so the dot has to come with it.
void AppendEntry(std::u16string& list, const UniChar* description, const UniChar* extension)
{
    AppendCut(list, description, Win32FileDialogPeer::kFilterTextUnits);
    list += u" (*";
    AppendCut(list, extension, Win32FileDialogPeer::kFilterTextUnits);
    list += u")";
    list.push_back(0);
    list += u"*";
    AppendCut(list, extension, Win32FileDialogPeer::kFilterTextUnits);
    list.push_back(0);
}

void AppendAllFiles(std::u16string& list)
{
    list += kAllFiles;
    list.push_back(0);
    list += kAllPattern;
    list.push_back(0);
}

// Sets a label of the common dialog (the hook's parent) in the width of the dialog.
void SetControlText(HWND dialog, int control, const String* text)
{
    if (!text) {
        return;
    }
    String copy(*text);
    UniSendMessageString(dialog, CDM_SETCONTROLTEXT, WPARAM(control), copy);
}

UINT_PTR CALLBACK HookProc(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    // An explorer-style dialog gives the hook a child window of its own; the title, the labels and
    // the position belong to its parent.
    HWND dialog = ::GetParent(hook);
    switch (message) {
    case WM_INITDIALOG: {
        // The record's custom data is the same on both widths.
        auto* record = reinterpret_cast<OPENFILENAMEW*>(lParam);
        auto* model = record ? reinterpret_cast<FileDialog*>(record->lCustData) : nullptr;
        if (model) {
            UniSetWindowText(dialog, model->Title());
        }
        SetControlText(dialog, Win32FileDialogPeer::kFileNameLabel,
                       LocalStringColon(Win32FileDialogPeer::kFileNameString));
        SetControlText(dialog, Win32FileDialogPeer::kFileTypeLabel,
                       LocalStringColon(Win32FileDialogPeer::kFileTypeString));
        UniSendMessage(dialog, CDM_HIDECONTROL, Win32FileDialogPeer::kReadOnlyBox, 0);
        return 1;
    }
    case WM_SHOWWINDOW: {
        RECT frame{};
        if (!::GetWindowRect(dialog, &frame)) {
            return 1;
        }
        Win32SystemPeer system;
        Rect work;
        system.WorkArea(work);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        // Over the window that asked for it, as the user expects of a dialog that
        // window opened.
        HWND owner = ::GetWindow(dialog, GW_OWNER);
        RECT ownerRect{};
        Rect ownerFrame;
        // A hidden owner, or one whose frame cannot be read, counts as none, and the dialog is
        // centred on the work area instead.
        const bool owned = owner && ::IsWindowVisible(owner) && ::GetWindowRect(owner, &ownerRect);
        if (owned)
            ownerFrame.Set(ownerRect.left, ownerRect.top, ownerRect.right - ownerRect.left,
                           ownerRect.bottom - ownerRect.top);
        const Point origin = Win32FileDialogPeer::OriginOver(work, owned ? &ownerFrame : nullptr, width, height);
        ::MoveWindow(dialog, origin.x, origin.y, width, height, TRUE);
        return 1;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        BOOL answer = header ? Win32FileDialogPeer::IncludeNotification(header->code) : FALSE;
        // A dialog procedure hands a notification's answer back through the
        // window, not its return value.
        ::SetWindowLongPtrW(hook, DWLP_MSGRESULT, answer);
        return answer;
    }
    default:
        return 0;
    }
}

BOOL ShowCommonDialog(OPENFILENAMEW* record, bool save)
{
    if (s_dialog) {
        return s_dialog(record, save);
    }
    return save ? ::GetSaveFileNameW(record) : ::GetOpenFileNameW(record);
}

}  // namespace

FileDialogPeer* CreateFileDialogPeer(FileDialog* dialog)
{
    return new Win32FileDialogPeer(dialog);
}

void Win32FileDialogPeer::SetDialogForTesting(DialogFunction function)
{
    s_dialog = function;
}

std::u16string Win32FileDialogPeer::FilterList(const FileDialog& dialog)
{
    std::u16string list;
    const int count = dialog.FilterCount();
    const bool open = dialog.GetMode() == FileDialog::kModeOpen;
    // Four filters in an Open dialog still put All Files last, five put it first. The filter index
    // exchanged with the dialog counts entries of this list, so with five filters index 0 is All
    // Files and the model's first filter is index 1.
    if (open && count > 4) {
        AppendAllFiles(list);
    }
    for (int i = 0; i < count; ++i) {
        FileFilter filter;
        dialog.GetFilter(&filter, i);
        AppendEntry(list, filter.description, filter.extension);
    }
    if ((open && count <= 4) || (!open && count == 0)) {
        AppendAllFiles(list);
    }
    // The entry before it already ended in a zero, so this one makes the pair that closes the
    // list. The zeros inside mean that the list's length must be taken from size().
    list.push_back(0);
    return list;
}

DWORD Win32FileDialogPeer::Flags(int mode)
{
    DWORD flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_ENABLEINCLUDENOTIFY | OFN_NOCHANGEDIR;
    if (mode == FileDialog::kModeSave) {
        flags |= OFN_OVERWRITEPROMPT;
    }
    return flags;
}

Point Win32FileDialogPeer::CentredOrigin(const Rect& workArea, int width, int height)
{
    // A 400 by 300 dialog on a work area of 1024 by 768 at 0, 0 goes to 512 - 200 = 312 and 384 -
    // 150 = 234.
    return Point(workArea.x + workArea.width / 2 - width / 2, workArea.y + workArea.height / 2 - height / 2);
}

Point Win32FileDialogPeer::OriginOver(const Rect& workArea, const Rect* ownerFrame, int width, int height)
{
    // An owner at x 900, 200 wide, centres a 400 wide dialog at 800; on a work area 1024 wide its
    // right side would be at 1200, so it moves back to 624. The left and top are checked last, so
    // that a dialog larger than the work area keeps its top-left corner in view.
    Point origin = CentredOrigin(ownerFrame ? *ownerFrame : workArea, width, height);
    if (origin.x + width > workArea.x + workArea.width)
        origin.x = workArea.x + workArea.width - width;
    if (origin.y + height > workArea.y + workArea.height)
        origin.y = workArea.y + workArea.height - height;
    if (origin.x < workArea.x)
        origin.x = workArea.x;
    if (origin.y < workArea.y)
        origin.y = workArea.y;
    return origin;
}

BOOL Win32FileDialogPeer::IncludeNotification(UINT code)
{
    return code == CDN_INCLUDEITEM ? TRUE : FALSE;
}

// Returns false both when the user cancels and when the dialog fails, and then leaves chosen and
// filterIndex as they were.
bool Win32FileDialogPeer::RunWide(bool save, String& chosen, int& filterIndex)
{
    const std::u16string filters = FilterList(*m_dialog);
    // A book deep in folders has a path past the old limit of 260 units; a buffer
    // too small for the chosen path fails the whole dialog.
    std::vector<WCHAR> path(kLongestPathUnits, 0);
    String name;
    m_dialog->GetFileName(name);
    const u32 units = name.Length() < kLongestPathUnits ? name.Length() : kLongestPathUnits - 1;
    for (u32 i = 0; i < units; ++i) {
        path[i] = WCHAR(name.At(i));
    }

    OPENFILENAMEW record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = OwnerWindowOf(m_dialog->Owner());
    record.lpstrFilter = reinterpret_cast<LPCWSTR>(filters.c_str());
    // The record counts filters from one, the model from zero: index 0 goes out as 1 and is taken
    // back to 0 after the dialog closes.
    record.nFilterIndex = DWORD(m_dialog->FilterIndex() + 1);
    record.lpstrFile = path.data();
    record.nMaxFile = DWORD(path.size());
    record.Flags = Flags(m_dialog->GetMode());
    record.lpfnHook = HookProc;
    record.lCustData = reinterpret_cast<LPARAM>(m_dialog);
    if (!ShowCommonDialog(&record, save)) {
        return false;
    }
    path.back() = 0;
    chosen.AssignWide(reinterpret_cast<const UniChar*>(path.data()));
    filterIndex = int(record.nFilterIndex) - 1;
    return true;
}

bool Win32FileDialogPeer::RunNarrow(bool save, String& chosen, int& filterIndex)
{
    const std::u16string filters = FilterList(*m_dialog);
    // Each unit becomes its byte in the handheld Latin set, zeros included.
    std::string narrowFilters;
    narrowFilters.reserve(filters.size());
    for (char16_t unit : filters) {
        if (unit == 0) {
            narrowFilters.push_back('\0');
        } else {
            String one;
            one.AssignUnits(&unit, 1);
            narrowFilters.push_back(one.NarrowText(kCodePageDefault)[0]);
        }
    }
    char path[kPathUnits] = {};
    String name;
    m_dialog->GetFileName(name);
    name.NarrowInto(path, kPathUnits, kCodePageDefault);

    OPENFILENAMEA record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = OwnerWindowOf(m_dialog->Owner());
    record.lpstrFilter = narrowFilters.c_str();
    record.nFilterIndex = DWORD(m_dialog->FilterIndex() + 1);
    record.lpstrFile = path;
    record.nMaxFile = kPathUnits;
    record.Flags = Flags(m_dialog->GetMode());
    record.lpfnHook = HookProc;
    record.lCustData = reinterpret_cast<LPARAM>(m_dialog);
    if (!(save ? ::GetSaveFileNameA(&record) : ::GetOpenFileNameA(&record))) {
        return false;
    }
    path[kPathUnits - 1] = 0;
    chosen.AssignNarrow(path, kCodePageDefault);
    filterIndex = int(record.nFilterIndex) - 1;
    return true;
}

void Win32FileDialogPeer::Run()
{
    FileDialog* dialog = m_dialog;
    const int mode = dialog->GetMode();
    // In any other mode no dialog is shown and nothing is reported; the model is still deleted
    // below.
    if (mode == FileDialog::kModeOpen || mode == FileDialog::kModeSave) {
        const bool save = mode == FileDialog::kModeSave;
        String chosen;
        int filterIndex = dialog->FilterIndex();
        bool ok = IsUnicodePlatform() || s_dialog ? RunWide(save, chosen, filterIndex)
                                                  : RunNarrow(save, chosen, filterIndex);
        // A dialog that succeeds with an empty path counts as cancelled. The filter index goes to
        // the model before the report, so whoever handles the choice finds the new index there.
        if (ok && !chosen.IsEmpty()) {
            dialog->SetFilterIndex(filterIndex);
            dialog->ReportChosen(chosen);
        } else {
            dialog->ReportCancelled();
        }
    }
    // Deletes this peer too.
    delete dialog;
}
