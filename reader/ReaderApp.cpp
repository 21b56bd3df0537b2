/*
 * Runs the reader as an application object: the constructor sets defaults and registers the event
 * handlers, and Handle then routes commands and events to the methods below. Dialogs and tool
 * windows are left to the shell, and books go to the open queue as EventOpenFile. Work that can
 * wait is held back until the first page is shown or the Open dialog comes up. Settings are the
 * shared state between commands: a command stores its value first and announces the change
 * afterwards, so whoever reacts reads the new one.
 */
#include "reader/ReaderApp.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/Trace.h"
#include "framework/Clipboard.h"
#include "framework/CommandLine.h"
#include "framework/DataFolders.h"
#include "framework/Event.h"
#include "framework/FileDialog.h"
#include "framework/LocalString.h"
#include "framework/MruList.h"
#include "framework/Resources.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "framework/TransferPeer.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowList.h"
#include "reader/BookFileKinds.h"
#include "reader/OpenBookQueue.h"
#include "reader/annotations/PenState.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderPreferences.h"
#include "reader/ReaderSettingKeys.h"
#include "reader/ReaderShell.h"
#include "reader/ReaderWindow.h"
#include "reader/StoreAddress.h"
#include "reader/WindowStateKeeper.h"
#include "reader/model/Sidecar.h"
#include "reader/views/BookView.h"
#include "resources/ResourceIds.h"
#include "themes/ThemeManager.h"

const char16_t kIntroductionBookName[] = u"Orra Reader Introduction.zdb";

namespace {

constexpr u32 kCreatorCode = FourCC('V', 'e', 'k', 'k');
// Read from another source file's table at start-up. This works in either initialisation order
// because the table holds only constant expressions and is therefore filled before any dynamic
// initialisation.
const u32 kDocumentType = kBookFileKinds[0].fileType;

// Answers whether the file holds exactly these bytes. A file that cannot be opened or read counts
// as different.
bool SameBytes(File& file, const ByteArray& bytes)
{
    if (file.Open(kFileRead) != 0)
        return false;
    ByteArray read(1);
    // The lengths are compared before memcmp, which would otherwise read past the end of a shorter
    // file.
    bool same = file.ReadRest(read) == 0 && read.ByteLength() == bytes.ByteLength() &&
                std::memcmp(read.Data(), bytes.Data(), bytes.ByteLength()) == 0;
    // Closed whatever the result, since the caller goes on to rename or delete the file, which
    // Windows can refuse while a handle is open.
    file.Close();
    return same;
}

bool BookIsShown(const File& book)
{
    Application* application = Application::Current();
    WindowList* windows = application ? application->Windows() : nullptr;
    if (!windows)
        return false;
    std::unique_ptr<WindowListIterator> it(windows->Begin());
    if (!it)
        return false;
    while (Window* window = windows->Next(*it)) {
        // GetFile hands over a File that the caller must free, and it can be null for a window
        // without one.
        std::unique_ptr<File> shown(window->GetFile());
        if (shown && IsSameBookPath(*shown, book))
            return true;
    }
    return false;
}

}  // namespace

ReaderApp::ReaderApp(void* platformArguments, ReaderShell& shell)
    : Application(platformArguments, String(u"Orra Reader"), String(u"2.4.2"), kCreatorCode,
                  CloseOrder::LastWindow),
      m_shell(shell)
{
    TraceMark("services");
    m_displayName.AssignWide(u"Orra Reader");
    CreateThemeManager();
    TraceMark("theme manager");

    // These defaults go in only where no value is stored, so a choice kept from an earlier run
    // survives.
    Settings::SetIntIfAbsent(String(kPageClickingModeKey), 0);
    Settings::SetBoolIfAbsent(String(kLastPageClickingModeKey), true);
    Settings::SetIntIfAbsent(String(kSelectionActionKey), 0);
    Settings::SetBoolIfAbsent(String(kTwoPagesKey), false);

    // The application is one of its own handlers, so the destructor has to take it off the list
    // again.
    AddHandler(this, false);
    AddHandler(new (std::nothrow) OpenBookQueue(*this, m_shell), true);
    // Kept in a member as well as registered, because SaveEverything calls it directly. It is null
    // if the allocation failed, hence the check there.
    m_keeper = new (std::nothrow) WindowStateKeeper(*this);
    AddHandler(m_keeper, true);
    m_shell.CreateReferenceManager();

    HandleEvent(EventRefreshCommands, nullptr);
    TraceMark("application");
}

ReaderApp::~ReaderApp()
{
    // Windows still open at this point (the loop did not close them) hold views
    // registered with the ThemeManager and the pens: they go while those stand.
    if (WindowList* windows = Windows()) {
        while (Window* window = windows->First()) {
            // The count shows whether the delete took the window off the list. If it did not
            // shrink, First could return the same dead window again, so the loop stops.
            int count = windows->Count();
            delete window;
            if (windows->Count() >= count)
                break;
        }
    }
    m_shell.DestroyReferenceManager();
    m_shell.CloseAboutBox();
    m_shell.CloseViewSettings();
    m_shell.ClosePenColors();
    // Saved after the Pen Colors window is closed, so a change made up to then is included.
    SavePenSettings();
    DestroyThemeManager();
    RemoveHandler(this);
}

u32 ReaderApp::DocumentType()
{
    return kDocumentType;
}

// Writes the list of open windows, then the sidecar of each reader window that has a book view.
// Other windows fail the cast and are skipped, and sidecar failures are not reported to the user.
// Nothing is closed.
void ReaderApp::SaveEverything()
{
    if (m_keeper)
        m_keeper->WriteOpenWindows(nullptr);
    WindowList* windows = Windows();
    std::unique_ptr<WindowListIterator> it(windows ? windows->Begin() : nullptr);
    while (Window* window = it ? windows->Next(*it) : nullptr) {
        ReaderWindow* reader = dynamic_cast<ReaderWindow*>(window);
        if (BookView* view = reader ? reader->GetBookView() : nullptr)
            view->SaveSidecar(BookView::TellFailure::No);
    }
}

// Does the postponed start-up work once, whichever comes first: the first page shown or the Open
// dialog.
void ReaderApp::FinishStartup()
{
    if (m_startupFinished)
        return;
    // Set before the work begins, so an event that leads back here meanwhile does not start it a
    // second time.
    m_startupFinished = true;
    TraceMark("first page shown");
    MoveStraySidecars();
    m_shell.MakeReferenceManagerNow();
    MruList::Load();
    if (Clipboard* clipboard = Clipboard::Instance()) {
        clipboard->RegisterFormat(kTransferFileList, String(u"File"));
        clipboard->RegisterFormat(kTransferText, String(u"Text"));
    }
    TraceMark("startup work done");
}

// Returning true ends the handling of an event. Returning false lets it go on to the framework and
// the other handlers, which quitting and start-up rely on.
bool ReaderApp::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnCommand(*command);
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnUpdateCommand(*command);
    }
    case EventQuitRequest:
        // The list of open books is saved while every window still exists; the
        // framework's quit handling then closes them.
        HandleEvent(EventSaveSession, nullptr);
        return false;
    case EventStartup:
        HandleEvent(EventRestoreSession, nullptr);
        return false;
    case EventCommandLine: {
        CommandLineEvent* event = static_cast<CommandLineEvent*>(payload);
        if (event && event->GetCommandLine())
            event->GetCommandLine()->Run();
        return true;
    }
    case EventDeleteBookFile:
        DeleteBookFile(payload);
        return true;
    case EventFirstPageShown:
        FinishStartup();
        return true;
    case EventPreferencesResult:
        PreferencesResult(payload);
        return true;
    default:
        return false;
    }
}

// Fills in the enabled and checked state of the commands that OnCommand carries out and of the
// menus that hold them. A command not listed, such as one on a view's selection, answers false and
// is left to others.
bool ReaderApp::OnUpdateCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdMenuFile:
    case CmdMenuEdit:
    case CmdMenuHelp:
    case CmdAbout:
    case CmdOpenFileDialog:
    case CmdPreferences:
    case CmdMenuView:
    case CmdOpen:
    case CmdLookUpWord:
    case CmdViewSettings:
    case CmdMenuHighlighterPens:
    case CmdPenColors:
    case CmdAutoScrollSettings:
    case CmdHelp:
    case CmdGetBooks:
    case CmdIntroduction:
        command.enabled = 1;
        return true;
    case CmdTwoPages: {
        bool twoPages = false;
        Settings::GetBool(String(kTwoPagesKey), twoPages);
        command.enabled = 1;
        command.checked = twoPages ? 1 : 0;
        return true;
    }
    case CmdPen1:
    case CmdPen2:
    case CmdPen3:
    case CmdPen4:
        command.enabled = 1;
        // The pen index is the distance from CmdPen1, so CmdPen3 means pen 2. The four command ids
        // must stay consecutive, here and in OnCommand.
        command.checked = command.id - CmdPen1 == GetCurrentPen() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

bool ReaderApp::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdAbout:
        m_shell.ShowAboutBox();
        return true;
    case CmdOpenFileDialog:
        ShowOpenDialog();
        return true;
    case CmdPreferences: {
        // The dialog works on a copy of the current values. Nothing is stored until its answer
        // arrives as EventPreferencesResult.
        ReaderPreferences start;
        Settings::GetInt(String(kPageClickingModeKey), start.pageClickingMode);
        Settings::GetBool(String(kLastPageClickingModeKey), start.lastPageClickingMode);
        Settings::GetInt(String(kSelectionActionKey), start.selectionAction);
        start.languageIndex = GetLanguageIndex();
        m_shell.ShowPreferences(start);
        return true;
    }
    case CmdOpen:
        FireAction(CmdOpenFileDialog);
        return true;
    case CmdLookUpWord:
        m_shell.LookUpPrompt();
        return true;
    case CmdTwoPages: {
        bool twoPages = false;
        Settings::GetBool(String(kTwoPagesKey), twoPages);
        // Stored before the two notifications below, because the refresh makes OnUpdateCommand
        // read the setting again for its check mark.
        Settings::SetBool(String(kTwoPagesKey), !twoPages);
        m_shell.PostViewSettingsChanged();
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    }
    case CmdViewSettings:
        m_shell.ShowViewSettings();
        return true;
    case CmdPenColors:
        m_shell.ShowPenColors();
        return true;
    case CmdPen1:
    case CmdPen2:
    case CmdPen3:
    case CmdPen4:
        SetCurrentPen(command.id - CmdPen1);
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    case CmdAutoScrollSettings:
        m_shell.ShowAutoScrollSettings();
        return true;
    case CmdHelp:
        OpenStorePage("/help/reader/win");
        return true;
    case CmdGetBooks:
        OpenStorePage("");
        return true;
    case CmdIntroduction:
        OpenIntroductionBook();
        return true;
    default:
        return false;
    }
}

void ReaderApp::ShowOpenDialog()
{
    // No page may come before the dialog: what waited for one is done now.
    FinishStartup();
    // Owned by the application, whose dialogs come up over the window the user
    // works in: the reader window that asked.
    FileDialog* dialog = new (std::nothrow) FileDialog(FileDialog::kModeOpen, this);
    if (!dialog)
        return;
    AddBookFileFilters(*dialog);
    // The answer comes back to the application: EventOpenFile for the open queue,
    // or EventQuitIfNoMainWindow when cancelled.
    dialog->Run();
}

// The path is appended as it stands with nothing put in between, so it must bring its own leading
// slash.
void ReaderApp::OpenStorePage(const char* path)
{
    String address(kStoreAddress, kCodePageDefault);
    address.AppendNarrow(path, kCodePageDefault);
    SystemServices::OpenWithShell(address);
}

// Deletes a book together with its sidecar. The File belongs to the event and is only borrowed
// here.
void ReaderApp::DeleteBookFile(Event* payload)
{
    OpenBookEvent* event = static_cast<OpenBookEvent*>(payload);
    File* book = event ? event->GetFile() : nullptr;
    if (!book)
        return;
    // Only regular files go: a folder given here (or one named like the book's
    // sidecar) would take everything inside it along.
    std::unique_ptr<File> sidecar(SidecarPathForBook(*book));
    if (book->Exists() && !book->IsFolder())
        book->Delete();
    // Checked apart from the book, so a sidecar left behind by a book already gone is removed too.
    if (sidecar && sidecar->Exists() && !sidecar->IsFolder())
        sidecar->Delete();
}

void ReaderApp::PreferencesResult(Event* payload)
{
    const PreferencesResultEvent* result = static_cast<PreferencesResultEvent*>(payload);
    // Any answer but OK leaves the settings untouched.
    if (!result || result->value != CmdOk)
        return;
    const ReaderPreferences& chosen = result->chosen;
    Settings::SetInt(String(kPageClickingModeKey), chosen.pageClickingMode);
    Settings::SetBool(String(kLastPageClickingModeKey), chosen.lastPageClickingMode);
    Settings::SetInt(String(kSelectionActionKey), chosen.selectionAction);
    SetPreferredLanguage(chosen.languageIndex);
    m_shell.PostViewSettingsChanged();
}

// Puts the built-in introduction book at the given path and answers whether a usable one is there.
// The bytes go to a temporary file in the user data folder and replace the target only once
// verified, so an existing book stays whole until then. Without the resource or the folder, a book
// already in place is good enough.
bool ReaderApp::WriteIntroductionBook(const File& book)
{
    // A window reading the book has it open: rewriting it under the window would
    // change the text under the reader's position, so the book in place is used.
    if (BookIsShown(book) && book.Exists())
        return true;
    std::unique_ptr<ByteArray> bytes(LoadResourceBytes(kResourceIntroductionBook));
    if (!bytes || bytes->ByteLength() == 0)
        return book.Exists();
    std::unique_ptr<File> folder(UserDataFolder());
    if (!folder)
        return book.Exists();
    String temporaryName(kIntroductionBookName);
    temporaryName.AppendWide(u".tmp");
    File temporary(*folder, temporaryName);
    bool written = false;
    if (temporary.Create(kCreatorCode, kDocumentType) == 0 && temporary.Open(kFileReadWrite) == 0) {
        // A temporary file left from an interrupted run may be longer than the new contents, so it
        // is emptied first; otherwise its old tail would remain after the write.
        written = temporary.Truncate(0) == 0 && temporary.Write(bytes->Data(), bytes->ByteLength()) == 0;
        temporary.Close();
    }
    // What is renamed into place is checked byte for byte first, so a full disk
    // never leaves a half book to be opened.
    written = written && SameBytes(temporary, *bytes);
    // A copy, because the book is const here while SameBytes takes a File it can open.
    File target(book);
    if (written && temporary.RenameOver(target) == 0)
        return true;
    temporary.Delete();
    // A refused rename, for instance while another program holds the target, still succeeds if the
    // book in place already has the same contents.
    return book.Exists() && SameBytes(target, *bytes);
}

void ReaderApp::OpenIntroductionBook()
{
    std::unique_ptr<File> folder(UserDataFolder());
    File* book = folder ? new (std::nothrow) File(*folder, String(kIntroductionBookName)) : nullptr;
    // When no introduction can be provided, the user gets the Open dialog instead.
    if (!book || !WriteIntroductionBook(*book)) {
        delete book;
        FireAction(CmdOpenFileDialog);
        return;
    }
    TraceMark("introduction written");
    // The event takes over the File, so it is deleted by hand only on the failure path above. As
    // item 0 of 1 it completes its own batch, and the queue opens it without waiting for more. The
    // event may live on the stack because the queue copies the File while handling it.
    OpenBookEvent open(book, 0, 1);
    HandleEvent(EventOpenFile, &open);
}
