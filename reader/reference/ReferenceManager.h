#pragma once
// The process's one look-up service for reference books (dictionaries). A reader
// view hands it selected text; it turns the text into a look-up word and shows
// it in every open reference window, or, with none open, opens the default
// reference book and looks the word up there once its window is shown. It keeps
// the default book (the reference book shown last) and a history of ten words
// in the settings store, and owns the two text rules of the reference panel:
// how a look-up word is normalised and how a typed word is completed.
//
// It sits in the application's handler chain and draws nothing itself. There is
// one, owned by the program's wiring, which hands it to the reference windows.

#include "book/formats/ReferenceCollation.h"
#include "foundation/ObjectList.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/EventHandler.h"

class CommandTarget;
class File;
class Window;

// EventLookUpWord's payload: the normalised word, a copy of its own.
class LookUpWordEvent : public Event {
public:
    explicit LookUpWordEvent(const String& lookUp) { word.Assign(lookUp); }

    String word;
};

// EventReferenceWindowActivated's and EventReferenceWindowClosing's payload: a
// window event that also names the window's panel (borrowed). The manager only
// sends its panels events, so it knows each as the target it sends them to.
class ReferenceWindowEvent : public WindowEvent {
public:
    ReferenceWindowEvent(Window* target, CommandTarget* windowPanel) : WindowEvent(target), panel(windowPanel) {}

    CommandTarget* panel = nullptr;
};

enum class DropSpaceAndHyphen { No, Yes };

// The look-up word of a text: leading blanks (space, CR, LF) skipped, the
// punctuation of quotes, brackets and sentences left out, line ends made spaces
// and, with DropSpaceAndHyphen::Yes, spaces and hyphens left out too; trailing
// spaces are cut, but never the first unit. The output is replaced.
void NormaliseLookupWord(const String& source, String& output, DropSpaceAndHyphen drop);
// What the word field shows when the typed text is completed to the found index
// word: the typed text unchanged followed by the rest of the found word as it is
// spelled there (its punctuation kept). The found word begins with the typed text
// when their letters match as the book's collation folds them (case and accents
// aside), so that completion agrees with the search. A new String owned by the
// caller, or null when the found word does not begin with the typed text.
String* CompleteLookupWord(const String& typed, const String& found, Collation collation);

class ReferenceManager : public EventHandler {
public:
    static constexpr u32 kHistoryLength = 10;

    ReferenceManager();
    ReferenceManager(const ReferenceManager&) = delete;
    ReferenceManager& operator=(const ReferenceManager&) = delete;
    // Writes the history into the settings store.
    ~ReferenceManager() override;

    void Load();

    // Looks the text up in the open reference windows, or keeps it pending and
    // opens the default reference book, or asks for a book with an alert.
    void LookUp(const String& text);
    // Opens the default reference book, or asks for one; nothing is kept pending.
    void LookUpPrompt();
    void CloseAllWindows();

    // Words shorter than two units are not kept; a word already there, in any
    // letter case, moves to the front with the new spelling.
    void AddToHistory(const String& word);
    int GetHistoryCount() const { return int(m_history.Count()); }
    // A new reference owned by the caller; null when out of range.
    String* GetHistoryItem(int i) const;
    // A new copy owned by the caller; null when there is none.
    File* GetDefaultReference() const;
    // Borrowed; null when none is pending.
    const String* PendingWord() const { return m_pending; }
    // The panels shown now, the most recently shown first.
    int OpenPanelCount() const;
    CommandTarget* OpenPanel(int i) const;
    // Unlinks a panel that goes without its window's closing event (a window
    // deleted while still open), so no look-up reaches it afterwards.
    void ForgetPanel(CommandTarget* panel);

    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    struct PanelNode {
        CommandTarget* panel = nullptr;
        PanelNode* next = nullptr;
    };

    void OpenDefaultOrAsk();
    void SetDefaultReference(const File& file);
    void ClearPending();
    void PushPanel(CommandTarget* panel);
    void UnlinkPanel(CommandTarget* panel);

    PanelNode* m_panels = nullptr;
    File* m_default = nullptr;    // owned
    String* m_pending = nullptr;  // one reference
    ObjectList m_history;
};
