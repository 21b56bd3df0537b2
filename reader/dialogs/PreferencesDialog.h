#pragma once
// The Preferences dialog: whether a click on the page turns pages and which way
// (right and left halves, or bottom and top halves), what a finished selection
// does, and the language of the user interface. It stores nothing itself: its
// result, a PreferencesResultEvent, carries the values to the application.

#include "framework/ui/FrameworkDialog.h"
#include "reader/ReaderEvents.h"
#include "reader/RouteDialogEvent.h"

class DropDownList;

class PreferencesDialog : public FrameworkDialog, public DialogCommandTarget {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventPreferencesResult;
    static constexpr int kPanelId = 340;
    static constexpr int kLabelId = 341;
    static constexpr int kClickingId = 342;
    static constexpr int kTopBottomId = 343;
    static constexpr int kLeftRightId = 344;
    static constexpr int kFirstActionId = 345;
    static constexpr int kLastActionId = 348;
    static constexpr int kLanguageId = 349;

    // Page clicking modes.
    static constexpr int kClickingOff = 0;
    static constexpr int kClickingLeftRight = 1;
    static constexpr int kClickingTopBottom = 2;

    // The owner is borrowed and may be null.
    PreferencesDialog(int pageClickingMode, bool lastPageClickingMode, int selectionAction, Window* owner);

    int PageClickingMode() const { return m_mode; }
    bool LastPageClickingMode() const { return m_lastMode; }
    int SelectionAction() const { return m_action; }
    // 0 follows the system, 1 English, 2 French; with nothing chosen the current
    // language.
    int LanguageIndex();

    bool OnCommand(CommandEvent& command) override;
    bool OnUpdateCommand(CommandEvent& command) override;

    DropDownList& Language() const { return *m_language; }

protected:
    DialogResultEvent* NewResultEvent(int result) override;

private:
    int m_mode = kClickingOff;
    bool m_lastMode = false;
    int m_action = 0;
    DropDownList* m_language = nullptr;  // a child, owned as such
};
