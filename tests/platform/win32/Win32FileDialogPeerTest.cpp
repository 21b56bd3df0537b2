/*
 * Tests a Win32 file dialog at three depths: the helpers that compute filter lists, flags and
 * window positions; whole runs with the system dialog replaced by a scripted function; and the
 * real dialogs on screen, driven by a timer. A run starts from a FileDialog model bound to a
 * recording command target; the peer made from it runs modally, sends its result to that target
 * and deletes the model and itself. Plain function callbacks cannot carry test state, so
 * file-level variables hold the script and the observations, and must be set before the modal call
 * starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/File.h"
#include "framework/CommandTarget.h"
#include "framework/Event.h"
#include "framework/FileDialog.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32FileDialogPeer.h"

#include <commdlg.h>
#undef ChooseColor

namespace {

// Gives the model the first `filters` entries of the table, so the count must lie between 0 and 6.
// Each filter has the description "Books", which leaves the extension as the only difference
// between them. The caller owns the result: a test either deletes it or hands it to a peer whose
// Run deletes it.
FileDialog* MakeDialog(int mode, int filters, CommandTarget* owner)
{
    FileDialog* dialog = new FileDialog(mode, owner);
    const char16_t* extensions[] = {u".zdb", u".zrc", u".zth", u".kz", u".txt", u".zok"};
    for (int i = 0; i < filters; ++i) {
        FileFilter filter;
        filter.Set(String(extensions[i]), String(u"Books"));
        dialog->AddFilter(filter);
    }
    return dialog;
}

TEST(Win32FileDialogPeer, FilterListPlacesAllFilesByModeAndCount)
{
    // The length is given because the pointer constructor would stop at the first embedded zero.
    // It counts both zeros: 13 units for "Books (*.zdb)", one zero, 5 for "*.zdb" and one more
    // zero make 20.
    const std::u16string zdb = std::u16string(u"Books (*.zdb)\0*.zdb\0", 20);
    const std::u16string zrc = std::u16string(u"Books (*.zrc)\0*.zrc\0", 20);
    const std::u16string all = std::u16string(u"All Files (*.*)\0*.*\0", 20);
    struct Case {
        const char* name;
        int mode;
        int filters;
        std::u16string prefix;  // the list begins so
        bool endsWithAll;
    } cases[] = {
        {"open with two filters lists All Files last", FileDialog::kModeOpen, 2, zdb + zrc, true},
        {"open with five filters lists All Files first", FileDialog::kModeOpen, 5, all + zdb, false},
        {"save with one filter has no All Files", FileDialog::kModeSave, 1, zdb, false},
        {"save with no filter has only All Files", FileDialog::kModeSave, 0, all, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialog* dialog = MakeDialog(c.mode, c.filters, nullptr);
        const std::u16string list = Win32FileDialogPeer::FilterList(*dialog);
        delete dialog;
        EXPECT_EQ(list.compare(0, c.prefix.size(), c.prefix), 0);
        // A second zero ends the list.
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list[list.size() - 1], 0);
        EXPECT_EQ(list[list.size() - 2], 0);
        // The last unit is the list's closing zero, so the comparison starts one unit before where
        // a plain suffix would. With no filters the list has 21 units, and 21 - 1 - 20 = 0
        // compares from its start.
        const bool endsWithAll = list.size() > all.size() &&
                                 list.compare(list.size() - 1 - all.size(), all.size(), all) == 0;
        EXPECT_EQ(endsWithAll, c.endsWithAll);
        size_t count = 0;
        // Stepping `at` past the start of each match lets the next search find a later one, so a
        // duplicated entry would be counted.
        for (size_t at = 0; (at = list.find(u"All Files", at)) != std::u16string::npos; ++at)
            ++count;
        // The condition groups as (filters > 4 || endsWithAll) ? 1 : 0. The five-filter case needs
        // its own term because its single entry stands first, not last.
        EXPECT_EQ(count, c.filters > 4 || c.endsWithAll ? 1u : 0u);
    }
}

TEST(Win32FileDialogPeer, SaveAsksBeforeReplacingAndNeitherMovesTheCurrentFolder)
{
    const DWORD open = Win32FileDialogPeer::Flags(FileDialog::kModeOpen);
    const DWORD save = Win32FileDialogPeer::Flags(FileDialog::kModeSave);
    // Comparing with the mask itself, not with zero, demands that every bit of it is set.
    EXPECT_EQ(open & 0xC80020u, 0xC80020u);
    EXPECT_NE(open & OFN_NOCHANGEDIR, 0u);
    EXPECT_NE(save & OFN_NOCHANGEDIR, 0u);
    EXPECT_NE(save & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_EQ(open & OFN_OVERWRITEPROMPT, 0u);
}

TEST(Win32FileDialogPeer, HookCentresAndIncludesEveryItem)
{
    // Rect takes left, top, width and height, so the vertical centre is 30 + 738 / 2 = 399. The
    // odd width 501 halves to 250 in integer arithmetic, which puts the left edge at 512 - 250 =
    // 262.
    const Point origin = Win32FileDialogPeer::CentredOrigin(Rect(0, 30, 1024, 738), 501, 300);
    EXPECT_EQ(origin.x, 512 - 250);
    EXPECT_EQ(origin.y, 30 + 369 - 150);
    EXPECT_TRUE(Win32FileDialogPeer::IncludeNotification(CDN_INCLUDEITEM));
    // Without an owner the dialog falls back to the centre of the work area.
    EXPECT_EQ(Win32FileDialogPeer::OriginOver(Rect(0, 30, 1024, 738), nullptr, 501, 300).x, origin.x);
    EXPECT_FALSE(Win32FileDialogPeer::IncludeNotification(CDN_SELCHANGE));
}

// Keeps the results the dialog sends.
class ResultTarget : public CommandTarget {
public:
    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    // Any payload is read as an OpenBookEvent whatever the type says, so this target suits only
    // senders that pass that event or null. `path` keeps its earlier value when there is no file.
    // The payload is not deleted here, while PostEvent does delete its own.
    bool HandleEvent(EventType type, Event* payload) override
    {
        types.push_back(type);
        auto* opened = static_cast<OpenBookEvent*>(payload);
        if (opened && opened->GetFile())
            opened->GetFile()->GetPath(path);
        return true;
    }
    void PostEvent(EventType, Event* payload, int) override { delete payload; }
    std::vector<EventType> types;
    String path;
};

// What the dialog record held on entry, copied because the answer is then written over the same
// name buffer and filter index.
struct Asked {
    DWORD flags = 0;
    DWORD filterIndex = 0;
    std::u16string initialName;
    bool save = false;
};
Asked s_asked;
// The path the scripted dialog answers with; null plays the user pressing Cancel. It is borrowed,
// so the string behind it must outlive the run.
const char16_t* s_answerPath = nullptr;
DWORD s_answerFilter = 0;

// Stands in for the system's open and save calls. It notes the request first, then writes the
// scripted answer into the caller's record as the system would, returning FALSE for a cancel or
// for a path that does not fit.
BOOL ScriptedDialog(tagOFNW* record, bool save)
{
    s_asked = {record->Flags, record->nFilterIndex,
               std::u16string(reinterpret_cast<const char16_t*>(record->lpstrFile)), save};
    if (!s_answerPath)
        return FALSE;
    std::u16string path(s_answerPath);
    // The buffer must also hold the closing zero, so a path of 260 units needs nMaxFile of at
    // least 261.
    if (path.size() >= record->nMaxFile)
        return FALSE;
    // Runs up to and including size(), which copies the terminating zero along with the path.
    for (size_t i = 0; i <= path.size(); ++i)
        record->lpstrFile[i] = WCHAR(path.c_str()[i]);
    record->nFilterIndex = s_answerFilter;
    return TRUE;
}

TEST(Win32FileDialogPeer, ChosenPathAndFilterReachTheTarget)
{
    // The replacement stays in force for later peers in the same process, so the test ends by
    // setting it back to null.
    Win32FileDialogPeer::SetDialogForTesting(ScriptedDialog);
    // A name no 8-bit code page holds whole comes back as the system gave it.
    const char16_t* chosen = u"C:\\Books\\\u65E5\u672C.zdb";
    {
        // The target is declared before the dialog that points to it and lives until the end of
        // the block, so it is still there when Run reports.
        ResultTarget target;
        FileDialog* dialog = MakeDialog(FileDialog::kModeOpen, 2, &target);
        const String initial(u"Novel.zdb");
        dialog->SetFileName(&initial);
        dialog->SetFilterIndex(0);
        s_answerPath = chosen;
        s_answerFilter = 2;
        CreateFileDialogPeer(dialog)->Run();  // deletes the dialog and the peer
        EXPECT_FALSE(s_asked.save);
        // The model counts filters from 0 and the Win32 record from 1, so index 0 arrives as 1.
        EXPECT_EQ(s_asked.filterIndex, 1u);
        EXPECT_EQ(s_asked.initialName, u"Novel.zdb");
        ASSERT_EQ(target.types.size(), 1u);
        EXPECT_EQ(target.types[0], EventType(EventOpenFile));
        // Built from data and length so that the comparison covers the whole string.
        EXPECT_EQ(std::u16string(target.path.Data(), target.path.Length()), std::u16string(chosen));
    }
    {
        ResultTarget target;
        FileDialog* dialog = MakeDialog(FileDialog::kModeSave, 1, &target);
        // With no scripted path the dialog returns FALSE, and a cancelled run still sends exactly
        // one event, of a different type.
        s_answerPath = nullptr;
        CreateFileDialogPeer(dialog)->Run();
        EXPECT_TRUE(s_asked.save);
        EXPECT_NE(s_asked.flags & OFN_OVERWRITEPROMPT, 0u);
        ASSERT_EQ(target.types.size(), 1u);
        EXPECT_EQ(target.types[0], EventType(EventQuitIfNoMainWindow));
    }
    Win32FileDialogPeer::SetDialogForTesting(nullptr);
}

// The NT family's paths go past the old limit of 260 units (up to 32767): a book
// in a deep folder is chosen and comes back whole, and so does a long name handed
// to the dialog first. (Windows 9x has no such paths.)
TEST(Win32FileDialogPeer, PathsBeyondTheOldLimitGoInAndComeBackWhole)
{
    // The long-path route depends on the platform answer, so it is forced to Unicode here and the
    // earlier value is put back at the end.
    const bool wasUnicode = IsUnicodePlatform();
    SetUnicodePlatformForTesting(true);
    Win32FileDialogPeer::SetDialogForTesting(ScriptedDialog);
    // 259 units plus a closing zero just fill the old 260-unit buffer; 260 is the first length
    // that does not fit.
    for (size_t length : {size_t(259), size_t(260), size_t(1000), size_t(32000)}) {
        SCOPED_TRACE(length);
        // C:\Books\aaa...\aaa...\bb...\Novel.zdb, folders of 199 units and a last
        // one of what is left.
        const std::u16string name = u"\\Novel.zdb";
        std::u16string path = u"C:\\Books";
        // Each pass adds 200 units and the loop stops with 2 to 201 left, so the last folder has 1
        // to 200 letters and the unsigned subtraction cannot wrap. For 1000: 982 units remain
        // after the root and name, four passes leave 182, and a separator with 181 letters fills
        // them.
        while (length - path.size() - name.size() > 201)
            path += u"\\" + std::u16string(199, u'a');
        path += u"\\" + std::u16string(length - path.size() - name.size() - 1, u'b') + name;
        ASSERT_EQ(path.size(), length);
        for (int mode : {FileDialog::kModeOpen, FileDialog::kModeSave}) {
            ResultTarget target;
            FileDialog* dialog = MakeDialog(mode, 1, &target);
            const String initial(path.c_str());
            dialog->SetFileName(&initial);
            // Borrows the buffer of `path`, which must not change until Run returns.
            s_answerPath = path.c_str();
            s_answerFilter = 1;
            CreateFileDialogPeer(dialog)->Run();
            // Checks the way in. The way out is checked by the path below, since a record with too
            // small a buffer makes the script return FALSE.
            EXPECT_EQ(s_asked.initialName, path);
            ASSERT_EQ(target.types.size(), 1u);
            EXPECT_EQ(std::u16string(target.path.Data(), target.path.Length()), path);
        }
    }
    // The string this pointed to ended with its loop pass, so the pointer is dropped.
    s_answerPath = nullptr;
    Win32FileDialogPeer::SetDialogForTesting(nullptr);
    SetUnicodePlatformForTesting(wasUnicode);
}

}  // namespace

#include "foundation/Color.h"
#include "framework/LocalString.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "tests/foundation/TestFolder.h"
#include "tests/TestEnvironment.h"

#include <dlgs.h>

namespace {

// The real common dialog, driven from a timer as a person would: the timer finds
// the dialog by its title, reads its labels and file types, then types a name and
// presses OK, or presses Cancel.
struct DialogDriver {
    std::u16string title;          // the dialog to find
    std::u16string typedName;      // typed into the name box before OK; empty: Cancel
    int chooseType = -1;           // the file type picked first, when not -1
    bool found = false;
    // Counts only ticks on which no visible dialog of that title was found.
    int ticks = 0;
    std::u16string nameLabel;
    std::u16string typeLabel;
    std::vector<std::u16string> types;
    // Starts as true so that the check for a hidden box can pass only after the driver has looked.
    bool readOnlyShown = true;
    // In screen coordinates, as is the work area it is compared with.
    RECT frame{};
};
DialogDriver s_dialogDriver;
// Set only while Run is on the stack, because Run deletes the dialog. It lets the target read the
// model at the moment the result is sent.
const FileDialog* s_runningDialog = nullptr;

// Returns at most 511 units. The zeroed buffer makes a missing control or a failed read come back
// as an empty string.
std::u16string TextOf(HWND window)
{
    WCHAR text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return reinterpret_cast<const char16_t*>(text);
}

// Run blocks the test's thread, so this works from inside it: the timer has no window, and the
// modal dialog's own message loop dispatches its ticks here. Until the dialog is visible each tick
// just returns; the tick that finds it stops the timer, so the dialog is read and answered once.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    DialogDriver& d = s_dialogDriver;
    // "#32770" is the window class of standard Windows dialogs; the title tells this one from
    // others.
    HWND dialog = ::FindWindowW(L"#32770", reinterpret_cast<LPCWSTR>(d.title.c_str()));
    if (!dialog || !::IsWindowVisible(dialog)) {
        // No dialog after about five seconds of ticks: stop waiting.
        if (++d.ticks > 250)
            ::KillTimer(nullptr, timer);
        return;
    }
    ::KillTimer(nullptr, timer);
    d.found = true;
    d.nameLabel = TextOf(::GetDlgItem(dialog, stc3));
    d.typeLabel = TextOf(::GetDlgItem(dialog, stc2));
    HWND readOnly = ::GetDlgItem(dialog, chx1);
    // A box that is absent counts as not shown, just like one that is hidden.
    d.readOnlyShown = readOnly && ::IsWindowVisible(readOnly);
    ::GetWindowRect(dialog, &d.frame);
    HWND types = ::GetDlgItem(dialog, cmb1);
    const LRESULT count = ::SendMessageW(types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        WCHAR item[256] = {};
        // CB_GETLBTEXT takes no buffer size, so the length is asked first. A text of 256 units or
        // more is recorded as an empty string, which keeps the list positions right.
        if (::SendMessageW(types, CB_GETLBTEXTLEN, i, 0) < 256)
            ::SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        d.types.push_back(reinterpret_cast<const char16_t*>(item));
    }
    // The closing command is posted, not sent, so this callback returns before the dialog acts on
    // it and goes away.
    if (d.typedName.empty()) {
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // CB_SETCURSEL raises no notification by itself, so without the two messages the dialog would
    // not learn of the new type.
    if (d.chooseType >= 0) {
        // As a click in the list does: the selection, then its notifications.
        ::SendMessageW(types, CB_SETCURSEL, d.chooseType, 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
    }
    // The name box is a combo box in the explorer-style dialog, an edit box in
    // older templates.
    HWND name = ::GetDlgItem(dialog, cmb13);
    if (!name)
        name = ::GetDlgItem(dialog, edt1);
    ::SetWindowTextW(name, reinterpret_cast<LPCWSTR>(d.typedName.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
}

// Keeps each result with the filter index the dialog had when it was sent.
class DialogResults : public CommandTarget {
public:
    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    bool HandleEvent(EventType type, Event* payload) override
    {
        types.push_back(type);
        auto* opened = static_cast<OpenBookEvent*>(payload);
        if (opened && opened->GetFile())
            opened->GetFile()->GetPath(path);
        // Read now because the model no longer exists once Run has returned. With no running
        // dialog the index stays at -1.
        if (s_runningDialog)
            filterIndex = s_runningDialog->FilterIndex();
        return true;
    }
    void PostEvent(EventType, Event* payload, int) override { delete payload; }
    std::vector<EventType> types;
    String path;
    int filterIndex = -1;
};

std::u16string Units(const String& text)
{
    return std::u16string(text.Data(), text.Length());
}

class Win32FileDialogOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::GetSystemMetrics(SM_CXSCREEN) <= 0)
            ORRA_SKIP_FOR_ENVIRONMENT("no display");
        const String application(u"Orra File Dialog Test");
        ASSERT_TRUE(Settings::Open(&application));
        SystemServices::Create();
        // French, so that the labels the hook sets differ from the system's own.
        const String french(u"fr");
        // Stored before the string manager is created, so the preference is in place whenever the
        // manager reads it.
        Settings::SetString(String(u"LocalStringManager.PreferredLanguage"), &french);
        CreateLocalStringManager();
        m_ready = true;
    }
    void TearDown() override
    {
        // Google Test calls TearDown even when SetUp skipped or failed, so nothing is taken down
        // unless everything was set up. The order is the reverse of SetUp.
        if (!m_ready)
            return;
        DestroyLocalStringManager();
        SystemServices::Destroy();
        Settings::Close();
    }
    bool m_ready = false;
};

TEST_F(Win32FileDialogOnScreen, TitledLabelledAndAnsweredAsTheUserChose)
{
    TestFolder folder("dialog");
    ASSERT_TRUE(folder.IsReady());
    File existing = folder.FileNamed("Novel.zdb");
    // The open cases type this file's full path, so it has to exist. Notes.txt is deliberately
    // left uncreated: saving over an existing file would raise a replace prompt that the driver
    // does not answer.
    ASSERT_EQ(existing.Create(0, 0), 0);
    const String existingPath = folder.PathOf("Novel.zdb");
    const String newPath = folder.PathOf("Notes.txt");
    const std::u16string zdb = u"Books (*.zdb)";
    const std::u16string zrc = u"Books (*.zrc)";
    const std::u16string all = u"All Files (*.*)";
    struct Case {
        const char* name;
        int mode;
        int filters;
        std::u16string title;
        std::u16string typed;  // empty: Cancel
        // Counts from 0, as the model does, so picking type 1 is expected back as filter index 1.
        int chooseType;
        std::vector<std::u16string> types;
        EventType result;
        int filterIndex;  // the model's after the choice
    } cases[] = {
        {"Open a book through its full path", FileDialog::kModeOpen, 2, u"Ouvrir", Units(existingPath), -1,
         {zdb, zrc, all}, EventOpenFile, 0},
        {"Open with the second type picked", FileDialog::kModeOpen, 2, u"Ouvrir", Units(existingPath), 1,
         {zdb, zrc, all}, EventOpenFile, 1},
        {"Open cancelled", FileDialog::kModeOpen, 2, u"Ouvrir", u"", -1, {zdb, zrc, all}, EventQuitIfNoMainWindow,
         -1},
        {"Save under a new name", FileDialog::kModeSave, 1, u"Enregistrer sous", Units(newPath), -1, {zdb},
         EventSaveFile, 0},
        {"Save cancelled", FileDialog::kModeSave, 0, u"Enregistrer sous", u"", -1, {all}, EventQuitIfNoMainWindow, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the tick count, the labels and the list of types, which would otherwise carry
        // over from the case before.
        s_dialogDriver = DialogDriver();
        s_dialogDriver.title = c.title;
        s_dialogDriver.typedName = c.typed;
        s_dialogDriver.chooseType = c.chooseType;
        DialogResults results;
        FileDialog* dialog = MakeDialog(c.mode, c.filters, &results);
        // Must start before Run, which does not return until the dialog closes. At 20 ms a tick,
        // 250 ticks make the driver's five seconds. The timer is killed again after Run in case
        // the driver never reached its own kill.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, DriveDialog);
        ASSERT_NE(timer, 0u);
        s_runningDialog = dialog;
        CreateFileDialogPeer(dialog)->Run();  // deletes the dialog and the peer
        s_runningDialog = nullptr;
        ::KillTimer(nullptr, timer);
        ASSERT_TRUE(s_dialogDriver.found) << "no dialog with the model's title";
        EXPECT_EQ(s_dialogDriver.nameLabel, u"Nom du fichier:");
        EXPECT_EQ(s_dialogDriver.typeLabel, u"Fichiers de type:");
        EXPECT_FALSE(s_dialogDriver.readOnlyShown);
        EXPECT_EQ(s_dialogDriver.types, c.types);
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const RECT& f = s_dialogDriver.frame;
        // Halving odd sizes in integers can move a centre by one pixel, hence the tolerance.
        EXPECT_NEAR((f.left + f.right) / 2, (work.left + work.right) / 2, 1);
        EXPECT_NEAR((f.top + f.bottom) / 2, (work.top + work.bottom) / 2, 1);
        ASSERT_EQ(results.types.size(), 1u);
        EXPECT_EQ(results.types[0], c.result);
        // A cancelled run brings no path, so the -1 in those rows is a filler that is not
        // compared.
        if (c.result != EventQuitIfNoMainWindow) {
            EXPECT_EQ(Units(results.path), c.typed);
            EXPECT_EQ(results.filterIndex, c.filterIndex);
        }
    }
}

// The colour chooser, found by the title it was given and then cancelled.
bool s_chooserFound = false;
int s_chooserTicks = 0;
// Borrowed from the test's string literals, which live as long as the program.
const wchar_t* s_chooserTitle = L"";

// Works like DriveDialog, from inside the chooser's modal loop, but only ever cancels. On a
// timeout it closes whichever standard dialog it finds and leaves s_chooserFound false, which is
// what makes the test fail.
void CALLBACK CancelChooser(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = ::FindWindowW(L"#32770", s_chooserTitle);
    if (!dialog || !::IsWindowVisible(dialog)) {
        // None of that title after about five seconds: whatever chooser is up is
        // cancelled, so that the test fails rather than waits for a person.
        if (++s_chooserTicks > 250) {
            ::KillTimer(nullptr, timer);
            if (HWND other = ::FindWindowW(L"#32770", nullptr))
                ::PostMessageW(other, WM_COMMAND, IDCANCEL, 0);
        }
        return;
    }
    ::KillTimer(nullptr, timer);
    s_chooserFound = true;
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(Win32FileDialogOnScreen, TheColourChooserCarriesTheTitleItWasGiven)
{
    // Two different titles show that the caption follows the argument and is not one fixed text.
    for (const wchar_t* title : {L"Texte:", L"Choisir une couleur"}) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(title)));
        s_chooserFound = false;
        s_chooserTicks = 0;
        s_chooserTitle = title;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, CancelChooser);
        ASSERT_NE(timer, 0u);
        const Color initial(10, 20, 30);
        // Starts different from `initial`, so a red of 10 afterwards proves that the cancelled
        // call wrote the initial colour into it.
        Color chosen(0, 0, 0);
        EXPECT_FALSE(SystemServices::ChooseColor(String(reinterpret_cast<const char16_t*>(title)), initial, chosen,
                                                 nullptr));
        ::KillTimer(nullptr, timer);
        EXPECT_TRUE(s_chooserFound) << "no colour chooser of that title";
        EXPECT_EQ(chosen.red, 10) << "a cancelled choice keeps the colour";
    }
}

}  // namespace

// A dialog with an owner comes up centred on the owner's frame, kept inside the
// work area however far the owner is pushed out of it.
TEST(Win32FileDialogPeer, OwnedDialogIsCentredOnItsOwnerInsideTheWorkArea)
{
    const Rect work(0, 30, 1024, 738);
    // The expected origin is the owner's centre less half of 501 by 300, then held within x 0 to
    // 523 and y 30 to 468. At the left edge -400 + 300 - 250 = -350 becomes 0; past the right edge
    // 900 + 300 - 250 = 950 becomes 1024 - 501 = 523. Over the small owner the result is 0 and 75,
    // already inside, so a dialog may overhang its owner.
    const struct {
        const char* name;
        Rect owner;
        int x, y;
    } cases[] = {
        {"owner in the middle", Rect(100, 100, 600, 400), 100 + 300 - 250, 100 + 200 - 150},
        {"owner at the left edge", Rect(-400, 100, 600, 400), 0, 150},
        {"owner past the right edge", Rect(900, 100, 600, 400), 1024 - 501, 150},
        {"owner above the top", Rect(100, -500, 600, 400), 150, 30},
        {"owner below the bottom", Rect(100, 700, 600, 400), 150, 30 + 738 - 300},
        {"owner smaller than the dialog", Rect(200, 200, 100, 50), 200 + 50 - 250, 200 + 25 - 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Point origin = Win32FileDialogPeer::OriginOver(work, &c.owner, 501, 300);
        EXPECT_EQ(origin.x, c.x);
        EXPECT_EQ(origin.y, c.y);
    }
}
