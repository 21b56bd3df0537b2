#pragma once
// A modal list of text rows, each carrying a pair of integers, with OK and Cancel
// (and Remove for the bookmark chooser). Every change of the selection is sent to
// the result target as EventListItemChosen with the row's first integer, so the
// book view moves while the dialog is still open; a double click accepts. The
// bookmark chooser and the contents are its two fillings.

#include <utility>
#include <vector>

#include "framework/ui/FrameworkDialog.h"
#include "reader/RouteDialogEvent.h"

class ListBox;
class ListCommandEvent;
class String;

class ListDialog : public FrameworkDialog, public DialogCommandTarget {
public:
    static constexpr int kListId = 198;
    static constexpr int kButtonRowId = 199;
    static constexpr int kTitleLabelId = 200;
    static constexpr int kRemoveId = 201;
    // The dialog id that has the Remove button.
    static constexpr int kBookmarkChooserId = 101;
    static constexpr int kVisibleRows = 20;

    // The owner is borrowed and may be null.
    ListDialog(int id, const String& title, int userData, Window* owner);

    virtual void Clear();
    // Line feeds and carriage returns of the text become spaces; the last row of a
    // batch ends the list's batch of additions.
    virtual void AddRow(const String& text, int first, int second, bool last);
    // False when nothing is selected or the selection has no row data.
    virtual bool GetSelectedData(int& first, int& second);
    // -1 for none.
    virtual int GetSelectedIndex();
    virtual void SetSelectedIndex(int index);
    virtual int GetUserData() const { return m_userData; }
    // An initial selection is not reported to the result target.
    void SetVisible(bool show) override;

    bool OnCommand(CommandEvent& command) override;
    bool OnUpdateCommand(CommandEvent& command) override;

    ListBox& List() const { return *m_list; }

protected:
    void OnListChange(const ListCommandEvent& event);

private:
    ListBox* m_list = nullptr;  // owned as a child
    std::vector<std::pair<int, int>> m_rows;
    int m_userData = 0;
    // -2: nothing reported. Kept at -2 after each report, so a return to an earlier
    // row is reported again.
    int m_lastReported = -2;
};
