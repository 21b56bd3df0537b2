#pragma once
// A native list of texts with one selected row. A change of selection, by the
// user or by SetSelectedIndex, arrives at once as EventCommand with a
// ListCommandEvent (double click 0 and the new index); a double click first sends
// one with double click 1.

#include "foundation/String.h"
#include "framework/ui/Component.h"

class ListBox : public Component {
public:
    ListBox(int id, Component* parent);

    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    void SetRows(int rows) { m_rows = rows; }
    // Drawing waits for EndAdding after a batch of AddItem.
    void AddItem(const String& text);
    void EndAdding();
    // Empties the list; nothing is selected afterwards.
    void RemoveAll();
    // -1 when nothing is selected.
    int GetSelectedIndex();
    void SetSelectedIndex(int index);

private:
    int m_columns = 40;
    int m_rows = 12;
};
