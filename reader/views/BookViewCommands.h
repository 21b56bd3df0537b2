#pragma once
// The book view's reading commands as one table: for each command its id, the UI
// string of its label, when it is enabled (and checked, or for a toggle which of
// its two labels it shows) and what it runs. The view answers EventUpdateCommand
// and EventCommand from this table alone, so a command is added in one row.

class BookView;

struct BookViewCommand {
    using Rule = bool (*)(BookView& view);
    using Run = void (*)(BookView& view);

    int id = 0;
    // The label of the command's menu item (0 when only a button, a key or a header
    // fires it); for a toggle, its label while `toggled` does not hold.
    int label = 0;
    Rule enabled = nullptr;  // null: always enabled
    // Null for a command that is only asked about: the page slider asks whether it
    // may move, and its moves reach the view otherwise.
    Run run = nullptr;
    Rule checked = nullptr;  // null: the checked state is left as it is
    // A toggle's label while `toggled` holds; 0 for a label that never changes.
    int toggledLabel = 0;
    Rule toggled = nullptr;
};

// The rows, each id once, and their number.
const BookViewCommand* BookViewCommands(int& count);
// The row of the id; null for a command the book view does not answer.
const BookViewCommand* FindBookViewCommand(int id);
