#pragma once
// The modal Find dialog: the text to find and three options, remembered in the
// settings when Find is pressed (and only then). The result goes to the book view
// that opened it as a FindResultEvent carrying the text and the options.

#include "foundation/String.h"
#include "framework/Geometry.h"
#include "framework/ui/FrameworkDialog.h"
#include "reader/ReaderEvents.h"
#include "reader/RouteDialogEvent.h"

class CheckBox;
class PushButton;
class TextField;
class TransparentPanel;

class FindDialog : public FrameworkDialog, public DialogCommandTarget {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventFindResult;
    static constexpr int kLabelId = 314;
    static constexpr int kPanelId = 315;
    static constexpr int kFieldId = 316;
    static constexpr int kStartAtCurrentPageId = 317;
    static constexpr int kCaseSensitiveId = 318;
    static constexpr int kWholeWordId = 319;
    static constexpr int kMaxLength = 80;
    static constexpr int kFieldColumns = 24;
    // The margins of the dialog's own layout, in layout units.
    static constexpr int kMarginUnits = 5;
    static constexpr int kSpacingUnits = 3;

    // The owner is borrowed and may be null.
    explicit FindDialog(Window* owner);

    const String& SearchString() const { return m_search; }
    bool StartAtCurrentPage() const { return m_startAtCurrentPage; }
    bool CaseSensitive() const { return m_caseSensitive; }
    bool WholeWord() const { return m_wholeWord; }

    void DoLayout() override;
    void GetPreferredSize(Size& size) override;

    bool OnCommand(CommandEvent& command) override;
    bool OnUpdateCommand(CommandEvent& command) override;

    TextField& Field() const { return *m_field; }

protected:
    DialogResultEvent* NewResultEvent(int result) override;

private:
    String m_search;
    bool m_startAtCurrentPage = false;
    bool m_caseSensitive = false;
    bool m_wholeWord = false;
    TransparentPanel* m_panel = nullptr;  // children, owned as such
    TextField* m_field = nullptr;
    CheckBox* m_checks[3] = {};
    PushButton* m_find = nullptr;
    PushButton* m_cancel = nullptr;
};

// Where the dialog puts its children, from their preferred sizes and the two
// margins in pixels: what the layout and the preferred size share.
struct FindDialogLayout {
    Rect panel;
    Rect checks[3];
    Rect find;
    Rect cancel;
    Size preferred;
};
FindDialogLayout ComputeFindDialogLayout(int dialogWidth, int a, int b, const Size& panel, const Size (&checks)[3],
                                         const Size& find, const Size& cancel);
