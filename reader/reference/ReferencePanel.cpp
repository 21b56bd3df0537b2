/*
 * Builds and drives a reference-book window's content: a word field, a list of index words, a
 * definition view and arrow buttons. Children report by command id, and the panel handles those
 * ids in one place. Typed or looked-up text goes to SearchIndex, which scrolls and selects the
 * list and fires the list's command; ShowDefinition answers it by reading the selected row and
 * filling the view. Since that path sets the word field as well as reading it, m_suppressSearch
 * and m_followList keep one change from setting off another. Window bounds and the last word
 * travel through the book's sidecar, in RestoreState and SaveState.
 */
#include "reader/reference/ReferencePanel.h"

#include <algorithm>
#include <climits>
#include <new>

#include "book/formats/Book.h"
#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/Event.h"
#include "framework/FileDropTarget.h"
#include "framework/LocalString.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontPeer.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/GridLayout.h"
#include "framework/ui/IconButton.h"
#include "framework/ui/Label.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TransparentPanel.h"
#include "framework/ui/Window.h"
#include "reader/BookFileKinds.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderShell.h"
#include "reader/ReaderStrings.h"
#include "reader/model/Sidecar.h"
#include "reader/reference/ReferenceManager.h"
#include "reader/views/PagedView.h"
#include "reader/views/ReadingEvents.h"
#include "book/formats/BookLink.h"
#include "resources/ResourceIds.h"

namespace {

// The list is given only the size of this struct, so the word is a plain pointer counted by hand:
// ScrollTo creates it and ReleaseItem gives it up.
struct WordRow {
    // Stays -1 in the blank rows that fill the list past the end of the index.
    i32 position = -1;
    String* word = nullptr;  // one reference
};

// This key also marks whether a placement was saved at all: RestoreState tests it before reading
// the other three.
const char kKeyX[] = "WindowPos.x";
const char kKeyY[] = "WindowPos.y";
const char kKeyWidth[] = "WindowPos.width";
const char kKeyHeight[] = "WindowPos.height";
const char kKeyLastWord[] = "LastWord";

String Key(const char* name) { return String(name, kCodePageHandheld); }

// On failure the value is left as it was, so the caller's initial value stands. A record of any
// length but four bytes counts as a failure.
bool ReadInt(KeyedRecordFile& store, const char* key, int& value)
{
    u8 bytes[4];
    if (store.GetLength(Key(key)) != 4 || !store.GetBytes(Key(key), bytes, 4))
        return false;
    value = int(GetU32LE(bytes));
    return true;
}

void WriteInt(KeyedRecordFile& store, const char* key, int value)
{
    u8 bytes[4];
    // The cast keeps negative coordinates intact: -8 is stored as F8 FF FF FF and ReadInt turns it
    // back into -8.
    PutU32LE(bytes, u32(value));
    store.SetBytes(Key(key), bytes, 4);
}

CommandEvent* AsCommand(Event* payload) { return AsCommandEvent(payload); }

}  // namespace

// ---- ReferenceWordList ----

ReferenceWordList::ReferenceWordList(int id, Book& book, Component* parent)
    : OwnerDrawnList(id, sizeof(WordRow), ListScrollBar::No, parent), m_book(book)
{
    SetVisibleRows(kRows);
    // Typing belongs to the word field, so a click on a row must not take the keyboard from it.
    SetFocusable(false);
}

// Cleared here because ReleaseItem is this class's own: once the base destructor runs, a virtual
// call no longer reaches it and the words would leak.
ReferenceWordList::~ReferenceWordList() { Clear(false); }

// Rebuilds the visible rows around entry i. Only these rows are held in memory, and the selection
// is left to the caller, which must set it afterwards.
void ReferenceWordList::ScrollTo(int i)
{
    const int count = std::max(0, m_book.IndexCount());
    // Puts entry i in the fourth row where it can: 50 in a long index gives first row 47. Near the
    // end, count - kRows keeps the list full; near the start, or in an index shorter than the
    // list, the first row is 0.
    m_firstRow = std::max(0, std::min(i - 3, count - kRows));
    Clear(false);
    for (int r = 0; r < kRows; ++r) {
        WordRow row;
        String word;
        const int entry = m_firstRow + r;
        if (entry < count) {
            row.position = m_book.IndexWord(entry, word);
            row.word = new (std::nothrow) String(word);
        }
        // Blank rows are appended too, so the list has kRows rows whatever the index holds. The
        // row's reference to its word passes to the list.
        AppendItem(&row);
    }
    DrawTree();
    Invalidate();
}

// Selects an entry by its index number and fires the list's command, which makes the panel show
// its definition. An empty index fires nothing.
void ReferenceWordList::SelectEntry(int i)
{
    const int count = m_book.IndexCount();
    if (count <= 0)
        return;
    // Callers may step past either end: with 100 entries, a request for 100 selects 99.
    i = std::max(0, std::min(i, count - 1));
    ScrollTo(i);
    // Selection counts rows, not entries, and ScrollTo has just changed m_firstRow, so the
    // subtraction must come after it: entry 50 with first row 47 is row 3.
    Select(i - m_firstRow, false, false);
    FireAction(GetId());
}

int ReferenceWordList::SelectedEntry()
{
    const int row = GetSelection();
    // A blank row past the end of the index can be selected as a row but is no entry, so it
    // reports -1 like no selection.
    if (row < 0 || m_firstRow + row >= m_book.IndexCount())
        return -1;
    return m_firstRow + row;
}

// Gives the word and position of a visible row. False, with both outputs untouched, for a blank
// row or one whose word found no memory.
bool ReferenceWordList::RowEntry(int r, String& word, i32& position)
{
    const auto* row = static_cast<const WordRow*>(ItemAt(r));
    if (!row || !row->word)
        return false;
    word.Assign(*row->word);
    position = row->position;
    return true;
}

int ReferenceWordList::MeasureRowHeight(Graphics& graphics)
{
    Font* font = new (std::nothrow) Font(kStockFontUI);
    if (!font)
        return 0;
    graphics.SetFont(font);
    const int height = graphics.LineHeight();
    // Measuring also fixes the list's width, since both depend on the font: with an x 6 wide, 16 *
    // 6 + 6 gives 102.
    SetWidth(16 * graphics.TextWidth(String(u"x")) + 6);
    font->Release();
    return height;
}

void ReferenceWordList::DrawRow(int, const void* item, bool selected, const Rect& rect, Graphics& graphics)
{
    // The background is filled before the row is tested, so blank rows are painted over too.
    const Color* fill = SystemServices::SystemColor(selected ? kColorHighlight : kColorWindow);
    if (fill) {
        graphics.SetColor(*fill);
        graphics.FillRect(rect);
    }
    const auto* row = static_cast<const WordRow*>(item);
    if (!row || !row->word)
        return;
    Font* font = new (std::nothrow) Font(kStockFontUI);
    if (font) {
        graphics.SetFont(font);
        font->Release();
    }
    if (const Color* ink = SystemServices::SystemColor(selected ? kColorHighlightText : kColorWindowText))
        graphics.SetColor(*ink);
    // Text is placed by its baseline, hence the ascent added to the top of the row.
    graphics.DrawText(*row->word, Point(rect.x + 2, rect.y + graphics.Ascent()));
}

void ReferenceWordList::ReleaseItem(void* item)
{
    auto* row = static_cast<WordRow*>(item);
    if (row->word)
        row->word->Release();
    // Cleared so that a second release of the same row does nothing.
    row->word = nullptr;
}

// ---- ReferenceHistoryButton ----

ReferenceHistoryButton::ReferenceHistoryButton(int id, Component* parent, ReferenceManager& manager)
    : Panel(id, parent), m_manager(manager)
{
    SetFocusable(false);
    // The button is its own handler: mouse presses and the commands of its menu items both arrive
    // in Handle.
    AddHandler(static_cast<EventHandler*>(this), false);
}

ReferenceHistoryButton::~ReferenceHistoryButton() { ReleaseHandlers(); }

// The picture is loaded anew on each call and the caller releases it; null when it cannot be
// loaded.
Image* ReferenceHistoryButton::Picture(int resource) { return Image::LoadResource(resource); }

void ReferenceHistoryButton::GetPreferredSize(Size& size)
{
    // Stands when the picture cannot be loaded, so the button still takes up room in the layout.
    size = Size(16, 16);
    if (Image* image = Picture(kResourceHistoryButton)) {
        size = Size(image->Width(), image->Height());
        image->Release();
    }
}

void ReferenceHistoryButton::Paint(Graphics& graphics)
{
    // Disabled is tested first and wins over pressed.
    const int resource = !IsEnabled()  ? kResourceHistoryButtonDisabled
                         : m_pressed ? kResourceHistoryButtonPressed
                                     : kResourceHistoryButton;
    if (Image* image = Picture(resource)) {
        graphics.DrawImage(image, Point(0, 0), Tint::Off);
        image->Release();
    }
}

// Works in two stages: a press builds and shows the menu, then the chosen item's command comes
// back here and is passed on to the panel under the button's own id.
bool ReferenceHistoryButton::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type == EventMouse) {
        auto* mouse = static_cast<MouseEvent*>(payload);
        if (!mouse || mouse->phase != MouseEvent::kPress || !IsEnabled())
            return false;
        m_pressed = 1;
        DrawTree();
        Invalidate();
        // Paints the pressed picture at once, before the menu takes over.
        UpdateNow();
        PopupMenu menu;
        // An item's id is kFirstItemCommand plus its history index, so the count is held to the
        // ids in that range; a further item would fall outside the test below.
        const int count = std::min(m_manager.GetHistoryCount(), kLastItemCommand - kFirstItemCommand + 1);
        for (int i = 0; i < count; ++i) {
            if (String* word = m_manager.GetHistoryItem(i)) {
                menu.AddItem(nullptr, *word, kFirstItemCommand + i);
                word->Release();
            }
        }
        // Forgets the choice of an earlier menu, so that closing this one without choosing leaves
        // -1.
        m_chosen = -1;
        Size size;
        GetSize(size);
        ShowPopupMenu(menu, 0, size.height);
        m_pressed = 0;
        DrawTree();
        Invalidate();
        return true;
    }
    CommandEvent* command = AsCommand(payload);
    if (!command || command->id < kFirstItemCommand || command->id > kLastItemCommand)
        return false;
    if (type == EventUpdateCommand) {
        command->enabled = 1;
        return true;
    }
    if (type == EventCommand) {
        // Must be set before the action is fired: the panel answers it by reading ChosenIndex. The
        // third item's id gives index 2, the third newest word.
        m_chosen = command->id - kFirstItemCommand;
        FireAction(GetId());
        return true;
    }
    return false;
}

// ---- ReferencePanel ----

ReferencePanel::ReferencePanel(int id, Book* book, Window* window, ReaderShell& shell, ReferenceManager& manager)
    : Panel(id, window), m_shell(shell), m_manager(manager), m_book(book), m_window(window)
{
    if (window) {
        // Without a window or a book file m_sidecar stays null, and RestoreState and SaveState
        // then work without stored values.
        if (std::unique_ptr<File> file{window->GetFile()})
            m_sidecar.reset(OpenSidecarDatabase(*file));
    }
    const int zero = 0;
    const Insets none(0, 0, 0, 0);
    SetLayout(new BorderLayout(&zero, &zero, &none));

    m_definition = new PagedView(kDefinitionId, String(), m_book.get(), this, m_shell);
    // Keeps the keyboard with the word field, whose keys also page the definition.
    m_definition->SetFocusable(false);
    m_definition->SetUseBuiltInFont(true);
    m_definition->SetBottomLineOnly(true);
    m_definition->SetDropTarget(true);
    FileDropTarget* drops = new FileDropTarget(m_definition);
    AcceptBookFiles(*drops);
    m_definition->AddHandler(drops, true);
    Add(m_definition, BorderConstraint(kBorderCenter));

    const int two = 2;
    const int five = 5;
    const Insets fives(5, 5, 5, 5);
    auto* strip = new TransparentPanel(kStripId, this);
    auto* stripLayout = new GridLayout(1, 0, &two, &five, &fives);
    stripLayout->SetStretchColumn(1);
    strip->SetLayout(stripLayout);

    auto* wordColumn = new TransparentPanel(kStripId, strip);
    wordColumn->SetLayout(new GridLayout(0, 1, &two, &two, &none));
    auto* wordRow = new TransparentPanel(kStripId, wordColumn);
    wordRow->SetLayout(new FlowLayout());
    const String* label = LocalStringColon(StrWord);
    wordRow->Add(new Label(kLabelId, label ? *label : String(u"Word:"), wordRow), nullptr);
    m_historyButton = new ReferenceHistoryButton(kHistoryId, wordRow, m_manager);
    wordRow->Add(m_historyButton, nullptr);
    GridCellAlignment cell;
    cell.horizontal = kGridFill;
    cell.vertical = kGridCentre;
    wordColumn->Add(wordRow, &cell);
    m_wordField = new TextField(kWordFieldId, wordColumn);
    wordColumn->Add(m_wordField, &cell);
    strip->Add(wordColumn, &cell);

    // The list keeps a reference to the book, so the book must not be null here and must outlive
    // the list.
    m_wordList = new ReferenceWordList(kWordListId, *m_book, strip);
    strip->Add(m_wordList, nullptr);

    auto* arrows = new TransparentPanel(kStripId, strip);
    const int edge = SystemServices::PlatformKind() == 2 ? 4 : 0;
    const Insets arrowInsets(edge, 0, edge, 0);
    arrows->SetLayout(new BorderLayout(nullptr, nullptr, &arrowInsets));
    // The arrows fire the same two ids as the arrow keys and the wheel, so all of them end in Up
    // and Down.
    arrows->Add(new IconButton(kUpId, kIconArrowUp, arrows), BorderConstraint(kBorderNorth));
    arrows->Add(new IconButton(kDownId, kIconArrowDown, arrows), BorderConstraint(kBorderSouth));
    strip->Add(arrows, nullptr);
    Add(strip, BorderConstraint(kBorderSouth));

    m_wordList->ScrollTo(0);
    // Added last, since Handle uses the children without testing them for null.
    AddHandler(static_cast<EventHandler*>(this), false);
}

ReferencePanel::~ReferencePanel()
{
    // Nothing may reach this handler while the children and the book go; the
    // children (the definition view takes its pictures from the book) go before
    // the book, and the sidecar is written last.
    ReleaseHandlers();
    m_manager.ForgetPanel(this);
    // Removing a child shortens the list, so the first one is taken until none is left.
    while (ChildCount() > 0) {
        Component* child = ChildAt(0);
        Remove(child);
        delete child;
    }
    m_definition = nullptr;
    m_wordField = nullptr;
    m_wordList = nullptr;
    m_historyButton = nullptr;
    m_book.reset();
    m_sidecar.reset();
}

void ReferencePanel::RequestFocus()
{
    // The field is null once the destructor has deleted the children.
    if (m_wordField)
        m_wordField->RequestFocus();
}

// Shows a word that was not typed here: a look-up, a history choice or the word of the last
// session. It is searched as it stands, without completion.
void ReferencePanel::SetWord(const String& word)
{
    // Must be set before the search: ShowDefinition then puts the word shown until now into the
    // history before replacing it.
    m_historyPending = true;
    // Setting the text would start a search of its own; held back, the search runs once, below,
    // with completion off.
    m_suppressSearch = true;
    m_wordField->SetText(word);
    m_suppressSearch = false;
    m_completion = false;
    SearchIndex();
    // Selects the whole word, so that the next letter typed replaces it.
    m_wordField->SetSelection(0, -1);
    m_completion = true;
}

// Finds the field's text in the index, completes it when it only begins an entry, and moves the
// list there. The list's command is fired even without a match, so that an old definition is
// cleared.
void ReferencePanel::SearchIndex()
{
    if (m_suppressSearch)
        return;
    String typed;
    m_wordField->GetText(typed);
    int n = 0;
    // The result is -1 when no entry matches; n then tells where the word would sort, and the
    // entry there is the candidate for completion.
    i32 p = m_book->FindWord(typed, &n);
    if (m_completion && p == -1) {
        String found;
        const i32 q = m_book->IndexWord(n, found);
        if (String* completed = CompleteLookupWord(typed, found, m_book->IndexCollation())) {
            m_suppressSearch = true;
            m_wordField->SetText(*completed);
            // Selects only the added part: "dic" completed to "dictionary" is selected from 3 on,
            // so the next letter typed replaces "tionary".
            m_wordField->SetSelection(int(typed.Length()), -1);
            m_suppressSearch = false;
            completed->Release();
            // A completed word counts as found, so its entry is selected below.
            p = q;
        }
    }
    // Switching completion off holds for one search only.
    m_completion = true;
    // The list moves because of the field here, so ShowDefinition must not write the entry back
    // over what is being typed.
    m_followList = false;
    const int count = m_book->IndexCount();
    // A word sorting after the last entry can give n equal to count: 100 of 100 becomes 99. An
    // empty index gives 0.
    n = std::max(0, std::min(n, count - 1));
    // Kept for Up and Down, which have no selected entry to start from after a miss.
    m_insertion = n;
    m_wordList->ScrollTo(n);
    if (p == -1 || count <= 0)
        m_wordList->Select(-1, false, false);
    else
        m_wordList->Select(n - m_wordList->FirstRow(), false, false);
    m_wordList->FireAction(kWordListId);
    m_followList = true;
}

void ReferencePanel::ShowDefinition()
{
    // Only SetWord asks for this, so the entries passed while typing a word do not fill the
    // history.
    if (m_historyPending) {
        m_manager.AddToHistory(m_shownWord);
        m_historyPending = false;
    }
    String text;
    String word;
    i32 position = -1;
    const int row = m_wordList->GetSelection();
    // Without a usable row the shown word becomes empty, which AddToHistory later ignores as too
    // short.
    if (row < 0 || !m_wordList->RowEntry(row, word, position)) {
        m_shownWord.Assign(String());
    } else {
        m_shownWord.Assign(word);
        // A negative position would turn into a huge offset in the cast.
        if (position >= 0)
            m_book->DefinitionText(u32(position), text);
        // True when the user moved through the list by a click, an arrow or the wheel: the field
        // then takes the entry's word, selected whole and ready to be typed over.
        if (m_followList) {
            m_suppressSearch = true;
            m_wordField->SetText(m_shownWord);
            m_wordField->SetSelection(0, -1);
            m_suppressSearch = false;
            m_wordField->RequestFocus();
        }
    }
    m_definition->SetText(text);
    // Laid out before the refresh below, since the arrows are enabled by asking the view whether
    // it has further pages.
    m_definition->DoLayout();
    m_definition->DrawTree();
    m_definition->Invalidate();
    HandleEvent(EventRefreshCommands, nullptr);
}

// Pages back through the definition first and changes entry only from its first page: from page 2
// of entry 50, one call shows page 1 and the next shows entry 49.
void ReferencePanel::Up()
{
    if (m_definition->CanGoPrevious()) {
        m_definition->PreviousPage();
        return;
    }
    const int entry = m_wordList->SelectedEntry();
    if (entry > 0) {
        m_wordList->SelectEntry(entry - 1);
    } else if (entry < 0 && m_book->IndexCount() > 0) {
        // After a word that matched nothing: the entry that sorts just before it.
        m_wordList->SelectEntry(std::max(0, m_insertion - 1));
    }
}

void ReferencePanel::Down()
{
    if (m_definition->CanGoNext()) {
        m_definition->NextPage();
        return;
    }
    const int entry = m_wordList->SelectedEntry();
    if (entry >= 0) {
        // May ask for one past the last entry; SelectEntry brings it back to the last.
        m_wordList->SelectEntry(entry + 1);
    } else if (m_book->IndexCount() > 0) {
        // After a word that matched nothing: the entry that sorts just after it,
        // also near the start of the index, where it is not in the fourth row.
        m_wordList->SelectEntry(m_insertion);
    }
}

bool ReferencePanel::UpEnabled()
{
    // No selection gives -1 and so enables the arrow too: Up can then go to the entry before the
    // missed word.
    return m_definition->CanGoPrevious() || m_wordList->SelectedEntry() != 0;
}

bool ReferencePanel::DownEnabled()
{
    // In an empty index both sides are -1, so Down is disabled.
    return m_definition->CanGoNext() || m_wordList->SelectedEntry() != m_book->IndexCount() - 1;
}

void ReferencePanel::ChooseFromHistory()
{
    const int chosen = m_historyButton->ChosenIndex();
    // Taken before the history changes, because the next call shifts it. With sun, moon, star and
    // index 2 chosen, adding "sky" would make index 2 "moon". The reference held keeps "star"
    // alive.
    String* word = chosen >= 0 ? m_manager.GetHistoryItem(chosen) : nullptr;
    if (!word)
        return;
    m_manager.AddToHistory(m_shownWord);
    SetWord(*word);
    // Added after the word shown before, so the chosen word ends up in front: star, sky, sun,
    // moon.
    m_manager.AddToHistory(*word);
    word->Release();
}

// The ids are those of the child controls, whose actions arrive as commands. False lets an unknown
// command travel on.
bool ReferencePanel::OnCommand(int id)
{
    switch (id) {
    case CmdBookInfo:
        m_shell.ShowBookInfo(*this, m_window, *m_book);
        return true;
    case kWordFieldId:
        SearchIndex();
        return true;
    case kWordListId:
        ShowDefinition();
        return true;
    case kUpId:
        Up();
        return true;
    case kDownId:
        Down();
        return true;
    case kHistoryId:
        ChooseFromHistory();
        return true;
    default:
        return false;
    }
}

// Sees keys ahead of the word field: true consumes the key, false lets the field have it as well.
bool ReferencePanel::OnKey(const KeyEvent& key)
{
    if (key.action != 0 && key.action != 1)
        return false;
    switch (key.keyCode) {
    case KeyPageUp:
    case KeyUp:
        FireAction(kUpId);
        return true;
    case KeyPageDown:
    case KeyDown:
        FireAction(kDownId);
        return true;
    case KeyLeft:
    case KeyRight:
        // Moving the caret means the text is being edited, so the next search must not add to it;
        // the key itself still goes to the field.
        m_completion = false;
        return false;
    default:
        break;
    }
    String text;
    m_wordField->GetText(text);
    int start = 0;
    int end = 0;
    m_wordField->GetSelection(&start, &end);
    if (key.keyCode == KeyDelete || key.keyCode == KeyBackspace) {
        // The search of the edit that follows turns completion on again; a key that
        // deletes nothing (Backspace held past an empty field) is followed by none,
        // and must not keep the next letter from completing.
        const bool deletes = start != end || (key.keyCode == KeyBackspace ? start > 0 : start < int(text.Length()));
        // Otherwise a deletion would be undone at once: "dict" cut to "dic" would be completed
        // again.
        if (deletes)
            m_completion = false;
    }
    // With the whole text selected, the next letter replaces the word, so the shown word is saved
    // now. Repeated keys add no duplicates, since AddToHistory moves a word it already holds.
    if (text.Length() > 0 && start == 0 && end == int(text.Length())) {
        m_manager.AddToHistory(m_shownWord);
    }
    return false;
}

bool ReferencePanel::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventWheelUp:
        return FireAction(kUpId);
    case EventWheelDown:
        return FireAction(kDownId);
    case EventKey:
        return payload && OnKey(*static_cast<KeyEvent*>(payload));
    case EventCommand: {
        CommandEvent* command = AsCommand(payload);
        return command && OnCommand(command->id);
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommand(payload);
        if (!command)
            return false;
        switch (command->id) {
        // These ids have no condition of their own and are enabled whatever the panel shows.
        case CmdBookInfo:
        case kDefinitionId:
        case kLabelId:
        case kStripId:
        case kWordFieldId:
        case kWordListId:
            command->enabled = 1;
            return true;
        case kUpId:
            command->enabled = UpEnabled() ? 1 : 0;
            return true;
        case kDownId:
            command->enabled = DownEnabled() ? 1 : 0;
            return true;
        case kHistoryId:
            command->enabled = m_manager.GetHistoryCount() > 0 ? 1 : 0;
            return true;
        default:
            return false;
        }
    }
    case EventLinkActivated: {
        auto* activated = static_cast<LinkActivatedEvent*>(payload);
        // Only picture links are followed here; any other link is taken and ignored.
        if (activated && activated->link && activated->link->kind == BookLink::kImage)
            m_shell.ShowImage(*this, m_window, *activated->link);
        return true;
    }
    case EventLookUpWord: {
        auto* lookUp = static_cast<LookUpWordEvent*>(payload);
        if (!lookUp)
            return true;
        std::unique_ptr<File> mine(m_window ? m_window->GetFile() : nullptr);
        std::unique_ptr<File> preferred(m_manager.GetDefaultReference());
        // Every open reference window gets the word, but only the one showing the default book
        // comes to the front.
        if (mine && preferred && mine->IsSame(*preferred))
            m_window->BringToFront();
        SetWord(lookUp->word);
        return true;
    }
    case EventCloseReferenceWindows:
        if (m_window)
            m_window->HandleEvent(EventCloseWindow, nullptr);
        return true;
    case EventReferenceHistoryChanged:
        // Nothing to update: the history menu is built from the manager at each press.
        return true;
    default:
        return false;
    }
}

// Places the window and shows the last word again, from the sidecar where it has them, else at the
// preferred size with no word.
void ReferencePanel::RestoreState()
{
    if (!m_window)
        return;
    int x = 0, y = 0, width = 0, height = 0;
    if (m_sidecar && m_sidecar->GetLength(Key(kKeyX)) >= 0) {
        // A value that cannot be read stays 0; a size of 0 is then raised to the minimum below.
        ReadInt(*m_sidecar, kKeyX, x);
        ReadInt(*m_sidecar, kKeyY, y);
        ReadInt(*m_sidecar, kKeyWidth, width);
        ReadInt(*m_sidecar, kKeyHeight, height);
        // Book data: a size beyond the work area, or below the window's minimum,
        // would give a back buffer of any size the file asks for.
        Rect work;
        SystemServices::WorkArea(work);
        Size minimum;
        m_window->GetMinimumSize(minimum);
        const int maxWidth = std::max(work.width, minimum.width);
        const int maxHeight = std::max(work.height, minimum.height);
        // With a work area 1920 wide and a minimum of 300, a stored 5000 becomes 1920 and a stored
        // 0 becomes 300. When neither limit is known, the stored width passes.
        width = std::max(minimum.width, std::min(width, maxWidth > 0 ? maxWidth : width));
        height = std::max(minimum.height, std::min(height, maxHeight > 0 ? maxHeight : height));
        m_window->SetBounds(Rect(x, y, width, height));
    } else {
        Size preferred;
        m_window->GetPreferredSize(preferred);
        m_window->SetSize(preferred);
        m_window->PlaceOnScreen(kPlaceUpperThird);
    }
    // The stored x and y were not limited above; this brings back a window placed where no screen
    // is now.
    m_window->KeepOnScreen();
    String* last = nullptr;
    if (m_sidecar && m_sidecar->GetString(Key(kKeyLastWord), last) && last) {
        SetWord(*last);
        last->Release();
    }
    m_definition->ThemeChanged();
    HandleEvent(EventRefreshCommands, nullptr);
}

void ReferencePanel::SaveState()
{
    // Comes before the test for a sidecar, so the shown word reaches the history even when nothing
    // else can be stored.
    m_manager.AddToHistory(m_shownWord);
    m_definition->SuppressPageReady(true);
    if (!m_sidecar || !m_window)
        return;
    Rect bounds;
    m_window->GetBounds(bounds);
    // These calls change the records only; the destructor writes the file when it lets the sidecar
    // go, so SaveState has to run before that.
    WriteInt(*m_sidecar, kKeyX, bounds.x);
    WriteInt(*m_sidecar, kKeyY, bounds.y);
    WriteInt(*m_sidecar, kKeyWidth, bounds.width);
    WriteInt(*m_sidecar, kKeyHeight, bounds.height);
    String text;
    m_wordField->GetText(text);
    // The field's text rather than m_shownWord, which is empty after a miss: a word without an
    // entry comes back too.
    m_sidecar->SetString(Key(kKeyLastWord), text);
}
