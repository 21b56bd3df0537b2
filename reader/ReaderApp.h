#pragma once
// The reader's application object: names the program, writes the reader's
// setting defaults, registers the clipboard kinds, moves stray sidecars into
// "Book Data", owns the process-wide reader services (the ThemeManager, the open
// queue, the window state keeper, the reference manager) and does the
// application-level commands: About, Open, Preferences, Two Pages, View
// Settings, the pens, Auto Scroll Settings, the help and store pages and the
// introduction book. The windows and dialogs it opens, and those of every window
// and view it makes, come from the shell it is given.

#include "foundation/String.h"
#include "framework/EventHandler.h"
#include "framework/ui/Application.h"

class CommandEvent;
class ReaderShell;
class WindowStateKeeper;

// The introduction book's file name in the user-data folder.
extern const char16_t kIntroductionBookName[];

class ReaderApp : public Application, private EventHandler {
public:
    // The shell is borrowed and must outlive the application.
    ReaderApp(void* platformArguments, ReaderShell& shell);
    ~ReaderApp() override;

    const String& GetName() override { return m_displayName; }
    u32 DocumentType() override;

    // Writes now what Exit writes, and closes nothing: the list of open books, in
    // the order Exit stores it, and each open book's reading state, bookmarks,
    // notes and page table. For an end that does not come through Exit (the
    // session ending, the program told to go), after which nothing more may be
    // written. Raises no alert; a book whose save fails keeps its state in memory.
    void SaveEverything();

    // Writes the built-in introduction book out (through a temporary file that is
    // checked before it replaces the old one, and never while a window shows the
    // book) and opens it; shows the Open dialog when it cannot be written.
    void OpenIntroductionBook();

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnUpdateCommand(CommandEvent& command);
    bool OnCommand(CommandEvent& command);
    // What the first page does not need, done once it is up (or when the Open
    // dialog is shown first): the stray sidecars moved, the reference manager
    // made, the recent files loaded, the clipboard kinds registered. Each of these that is needed sooner
    // is done at its first use. Runs once.
    void FinishStartup();
    void DeleteBookFile(Event* payload);
    void PreferencesResult(Event* payload);
    void ShowOpenDialog();
    void OpenStorePage(const char* path);
    // Answers whether the introduction book is in place, written now or already
    // there and in use.
    bool WriteIntroductionBook(const File& book);

    ReaderShell& m_shell;
    String m_displayName;
    // Owned by the handler chain, which outlives every call that reaches it.
    WindowStateKeeper* m_keeper = nullptr;
    bool m_startupFinished = false;
};
