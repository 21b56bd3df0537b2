#pragma once
// The whole content of a reference window: a word field with incremental search
// in the reference book's index and completion of the typed word, a list of seven
// index words around the match, up and down buttons, a history button that pops
// up the manager's look-up history, and a paged view of the selected entry's
// definition. It keeps the window's bounds and the last word in the book's
// sidecar and restores them when the window opens.

#include <memory>

#include "foundation/String.h"
#include "framework/EventHandler.h"
#include "framework/ui/Container.h"
#include "framework/ui/OwnerDrawnList.h"
#include "framework/ui/Panel.h"

class Book;
class Image;
class KeyEvent;
class KeyedRecordFile;
class PagedView;
class ReaderShell;
class ReferenceManager;
class TextField;
class Window;

// Seven consecutive index words; row r shows entry FirstRow() + r.
class ReferenceWordList : public OwnerDrawnList {
public:
    static constexpr int kRows = 7;

    // The book is borrowed and outlives the list.
    ReferenceWordList(int id, Book& book, Component* parent);
    ~ReferenceWordList() override;

    // Refills the rows around entry i (it stands in the fourth row when the
    // index is long enough).
    void ScrollTo(int i);
    // i clamped to the index; scrolls to it, selects its row and fires the
    // list's command.
    void SelectEntry(int i);
    int FirstRow() const { return m_firstRow; }
    // The index entry of the selected row, or -1.
    int SelectedEntry();
    // The word and definition position of row r; false for an empty row.
    bool RowEntry(int r, String& word, i32& position);

    int MeasureRowHeight(Graphics& graphics) override;
    void DrawRow(int index, const void* item, bool selected, const Rect& rect, Graphics& graphics) override;
    void ReleaseItem(void* item) override;

private:
    Book& m_book;
    int m_firstRow = 0;
};

// Pops up the look-up history; a pick fires the button's id with ChosenIndex set.
class ReferenceHistoryButton : public Panel, private EventHandler {
public:
    static constexpr int kFirstItemCommand = 213;
    static constexpr int kLastItemCommand = 313;

    // The manager, borrowed, holds the history it pops up.
    ReferenceHistoryButton(int id, Component* parent, ReferenceManager& manager);
    ~ReferenceHistoryButton() override;

    int ChosenIndex() const { return m_chosen; }
    int PressedState() const { return m_pressed; }
    void GetPreferredSize(Size& size) override;
    void Paint(Graphics& graphics) override;

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    // One reference, or null.
    Image* Picture(int resource);

    ReferenceManager& m_manager;
    int m_pressed = 0;
    int m_chosen = -1;
};

class ReferencePanel : public Panel, private EventHandler {
public:
    static constexpr int kPanelId = 204;
    static constexpr int kDefinitionId = 205;
    static constexpr int kLabelId = 206;
    static constexpr int kStripId = 207;
    static constexpr int kWordFieldId = 208;
    static constexpr int kWordListId = 209;
    static constexpr int kUpId = 210;
    static constexpr int kDownId = 211;
    static constexpr int kHistoryId = 212;
    static constexpr int kMinimumWindowWidth = 320;

    // Owns the book (deleted with the panel); the window is borrowed and is the
    // panel's parent; the shell and the manager are borrowed and outlive the
    // panel. Opens the book's sidecar from the window's file.
    ReferencePanel(int id, Book* book, Window* window, ReaderShell& shell, ReferenceManager& manager);
    ~ReferencePanel() override;

    // Bounds and last word from the sidecar; run once by the window.
    void RestoreState();
    // Bounds and the word field's text into the sidecar, when the window closes.
    void SaveState();

    void SearchIndex();
    void ShowDefinition();
    // Runs the word-setting sequence: the word into the field, searched, all of it
    // selected.
    void SetWord(const String& word);

    void RequestFocus() override;

    Book& GetBook() const { return *m_book; }
    PagedView& DefinitionView() const { return *m_definition; }
    TextField& WordField() const { return *m_wordField; }
    ReferenceWordList& WordList() const { return *m_wordList; }
    ReferenceHistoryButton& HistoryButton() const { return *m_historyButton; }
    const String& ShownWord() const { return m_shownWord; }
    // Borrowed; null without a sidecar path.
    KeyedRecordFile* Sidecar() const { return m_sidecar.get(); }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnCommand(int id);
    bool OnKey(const KeyEvent& key);
    void Up();
    void Down();
    void ChooseFromHistory();
    bool UpEnabled();
    bool DownEnabled();

    ReaderShell& m_shell;
    ReferenceManager& m_manager;
    std::unique_ptr<Book> m_book;
    std::unique_ptr<KeyedRecordFile> m_sidecar;
    Window* m_window = nullptr;
    PagedView* m_definition = nullptr;             // owned as a child
    TextField* m_wordField = nullptr;              // owned as a child
    ReferenceWordList* m_wordList = nullptr;       // owned as a child
    ReferenceHistoryButton* m_historyButton = nullptr;  // owned as a child
    String m_shownWord;
    bool m_suppressSearch = false;
    bool m_followList = true;
    bool m_completion = true;
    bool m_historyPending = false;
    int m_insertion = 0;  // the entry the last search stood on, matched or not
};
