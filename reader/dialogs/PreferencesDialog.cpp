/*
 * Lays out the preferences for page clicking, text selection and language, and gathers the user's
 * choices until the dialog ends. Clicks change only the members m_mode, m_lastMode and m_action,
 * and a refresh then makes OnUpdateCommand derive each control's state from them. The language is
 * the exception: it stays in the drop-down list and is read when the result is built. Nothing is
 * saved here; NewResultEvent packs the choices into an event, and acting on them is left to its
 * receiver.
 */
#include "reader/dialogs/PreferencesDialog.h"

#include "foundation/String.h"
#include "framework/CurrentApplication.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/ButtonRowLayout.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/GridLayout.h"
#include "framework/ui/Label.h"
#include "framework/ui/Panel.h"
#include "framework/ui/PictureButton.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderPreferences.h"
#include "reader/ReaderStrings.h"
#include "resources/ResourceIds.h"

namespace {

// A position in the language list is also the language index handed out in the result: 0 for the
// system settings, 1 for English, 2 for French. Reordering the items would change what an index
// already stored means.
constexpr int kLanguageItems = 3;
constexpr int kNoteColumns = 30;
constexpr int kIndentUnits = 5;

// Returns a copy in either case, so callers need not care whether the localized string was found
// or null came back.
String Text(const String* text, const char16_t* fallback) { return text ? String(*text) : String(fallback); }

// The indent of the selection choices under their label: an empty panel of a
// fixed preferred size.
class IndentPanel : public Panel {
public:
    explicit IndentPanel(Component* parent) : Panel(0, parent) {}
    // Preferred, minimum and maximum are all the same size, so a layout that respects them neither
    // stretches nor squeezes the indent.
    void GetPreferredSize(Size& size) override { size = Size(UnitsToPixels(kIndentUnits), 2); }
    void GetMinimumSize(Size& size) override { GetPreferredSize(size); }
    void GetMaximumSize(Size& size) override { GetPreferredSize(size); }
};

// The parent given here does not place the panel: the caller still has to Add it to the parent's
// layout once it is filled.
TransparentPanel* BorderPanel(Component* parent)
{
    auto* panel = new TransparentPanel(PreferencesDialog::kPanelId, parent);
    panel->SetLayout(new BorderLayout());
    return panel;
}

}  // namespace

// The clicking mode comes in two parts. m_mode is what applies now and may be off; m_lastMode
// remembers the direction, true for top and bottom, false for left and right, so that it survives
// being switched off.
PreferencesDialog::PreferencesDialog(int pageClickingMode, bool lastPageClickingMode, int selectionAction,
                                     Window* owner)
    : FrameworkDialog(kCommandId, owner), m_mode(pageClickingMode), m_lastMode(lastPageClickingMode),
      m_action(selectionAction)
{
    const int gap = 5;
    const Insets insets(5, 5, 5, 5);
    auto* grid = new GridLayout(0, 1, &gap, &gap, &insets);
    grid->SetStretchRow(0);
    grid->SetStretchColumn(0);
    SetLayout(grid);

    auto* sections = new TransparentPanel(kPanelId, this);
    sections->SetLayout(new GridLayout(0, 1, &gap, &gap, nullptr));

    auto* clicking = BorderPanel(sections);
    auto* turns =
        new CheckBox(kClickingId, Text(LocalString(StrClickingTurnsPages), u"Clicking on page turns pages"), clicking);
    clicking->Add(turns, BorderConstraint(kBorderNorth));
    auto* pictures = new TransparentPanel(kPanelId, clicking);
    auto* flow = new FlowLayout();
    flow->SetAlignment(kFlowCentre);
    pictures->SetLayout(flow);
    pictures->Add(new PictureButton(kTopBottomId, kResourceClickTopBottomButton, pictures), nullptr);
    pictures->Add(new PictureButton(kLeftRightId, kResourceClickLeftRightButton, pictures), nullptr);
    clicking->Add(pictures, BorderConstraint(kBorderCenter));
    sections->Add(clicking, nullptr);

    auto* selection = BorderPanel(sections);
    selection->Add(new Label(kLabelId, Text(LocalStringColon(StrWhenSelecting), u"When selecting text:"), selection),
                   BorderConstraint(kBorderNorth));
    // The empty panel takes the west side, which pushes the radio buttons in the centre to the
    // right of their label.
    selection->Add(new IndentPanel(selection), BorderConstraint(kBorderWest));
    auto* radios = new TransparentPanel(kPanelId, selection);
    radios->SetLayout(new GridLayout(0, 1));
    const char16_t* fallbacks[] = {u"Ask what to do", u"Look up selection", u"Highlight selection",
                                   u"Add note to selection"};
    // Ids, localized strings and fallbacks run in step: the id kFirstActionId + 2 takes the third
    // string, "Highlight selection", and is stored as action 2. A new action therefore needs an
    // entry at the same position in all three.
    for (int id = kFirstActionId; id <= kLastActionId; ++id)
        radios->Add(new RadioButton(id,
                                    Text(LocalString(StrFirstSelectionAction + id - kFirstActionId),
                                         fallbacks[id - kFirstActionId]),
                                    radios),
                    nullptr);
    selection->Add(radios, BorderConstraint(kBorderCenter));
    sections->Add(selection, nullptr);

    auto* language = BorderPanel(sections);
    auto* chooser = new TransparentPanel(kPanelId, language);
    chooser->SetLayout(new FlowLayout());
    chooser->Add(new Label(kLabelId, Text(LocalStringColon(StrLanguage), u"Language:"), chooser), nullptr);
    m_language = new DropDownList(kLanguageId, chooser);
    const char16_t* languages[kLanguageItems] = {u"Use System Settings", u"English", u"Fran\u00e7ais"};
    // As with the actions, the localized names are found by counting on from the first, so those
    // strings must stay consecutive and in the order of the fallbacks.
    for (int i = 0; i < kLanguageItems; ++i)
        m_language->AddItem(Text(LocalString(StrUseSystemSettings + i), languages[i]));
    chooser->Add(m_language, nullptr);
    language->Add(chooser, BorderConstraint(kBorderNorth));
    auto* note = new Label(
        kLabelId,
        Text(LocalString(StrLanguageNote), u"Language settings will take effect the next time the application is run."),
        language);
    // The sentence is long, so it gets a fixed number of columns and may wrap, instead of asking
    // for the width of a single line.
    note->SetColumns(kNoteColumns);
    note->SetSingleLine(false);
    language->Add(note, BorderConstraint(kBorderCenter));
    sections->Add(language, nullptr);

    GridCellAlignment centred;
    centred.horizontal = centred.vertical = kGridCentre;
    Add(sections, &centred);

    auto* buttons = new TransparentPanel(kPanelId, this);
    buttons->SetLayout(new ButtonRowLayout());
    auto* ok = new PushButton(CmdOk, Text(LocalString(StrOk), u"OK"), buttons);
    ok->SetDefault();
    buttons->Add(ok, ButtonRowConstraint(kButtonRowSlot0));
    auto* cancel = new PushButton(CmdCancel, Text(LocalString(StrCancel), u"Cancel"), buttons);
    cancel->SetCancel();
    buttons->Add(cancel, ButtonRowConstraint(kButtonRowSlot1));
    Add(buttons, nullptr);

    const String* name = CurrentApplicationName();
    SetTitle(Text(LocalStringFormat(StrPreferencesTitle, name), u"Preferences"));
    turns->RequestFocus();
    AddHandler(new RouteDialogEvent(*this), true);
    // A stored index other than 1 or 2 is shown as the system settings. With 7 stored, item 0 is
    // selected, and unless the user picks another, the result carries 0.
    const int current = GetLanguageIndex();
    m_language->SetSelectedIndex(current == 1 || current == 2 ? current : 0);
    // Sent once everything is built, so that the check marks and the enabled state of the pictures
    // match the values passed in.
    HandleEvent(EventRefreshCommands, nullptr);
}

// If the list has no valid selection, the language in force is returned, so the result does not
// carry an index outside the list on that account.
int PreferencesDialog::LanguageIndex()
{
    const int index = m_language->GetSelectedIndex();
    if (index >= 0 && index < kLanguageItems)
        return index;
    return GetLanguageIndex();
}

// The choices are attached whatever the result is, so a receiver has to look at the result before
// applying them.
DialogResultEvent* PreferencesDialog::NewResultEvent(int result)
{
    ReaderPreferences chosen;
    chosen.pageClickingMode = m_mode;
    chosen.lastPageClickingMode = m_lastMode;
    chosen.selectionAction = m_action;
    chosen.languageIndex = LanguageIndex();
    return new PreferencesResultEvent(result, this, chosen);
}

bool PreferencesDialog::OnCommand(CommandEvent& command)
{
    const int id = command.id;
    switch (id) {
    case CmdOk:
    case CmdCancel:
        End(id);
        return true;
    // These ids are accepted without a refresh, as none of them changes a member. A language
    // choice needs no more, since LanguageIndex asks the list later.
    case kPanelId:
    case kLabelId:
    case kLanguageId:
        return true;
    case kClickingId:
        // Switching off leaves m_lastMode untouched, and switching on restores from it: from top
        // and bottom, one click gives off and the next gives top and bottom again.
        if (m_mode != kClickingOff)
            m_mode = kClickingOff;
        else
            m_mode = m_lastMode ? kClickingTopBottom : kClickingLeftRight;
        break;
    case kTopBottomId:
        // A picture sets the mode and the remembered direction together; if only the mode were
        // set, the check mark would stay on the other picture.
        m_mode = kClickingTopBottom;
        m_lastMode = true;
        break;
    case kLeftRightId:
        m_mode = kClickingLeftRight;
        m_lastMode = false;
        break;
    default:
        // An id outside the range of selection actions is not this dialog's, and false reports it
        // as not handled.
        if (id < kFirstActionId || id > kLastActionId)
            return false;
        m_action = id - kFirstActionId;
        break;
    }
    HandleEvent(EventRefreshCommands, nullptr);
    return true;
}

bool PreferencesDialog::OnUpdateCommand(CommandEvent& command)
{
    const int id = command.id;
    switch (id) {
    case CmdOk:
    case CmdCancel:
    case kPanelId:
    case kLabelId:
    case kLanguageId:
        command.enabled = 1;
        return true;
    case kClickingId:
        command.enabled = 1;
        command.checked = m_mode != kClickingOff ? 1 : 0;
        return true;
    case kTopBottomId:
        // Enabling follows the mode but the check mark follows the remembered direction, so with
        // clicking off the disabled pictures still show which direction will come back.
        command.enabled = m_mode != kClickingOff ? 1 : 0;
        command.checked = m_lastMode ? 1 : 0;
        return true;
    case kLeftRightId:
        command.enabled = m_mode != kClickingOff ? 1 : 0;
        command.checked = m_lastMode ? 0 : 1;
        return true;
    default:
        if (id < kFirstActionId || id > kLastActionId)
            return false;
        command.enabled = 1;
        // Compares the same offset that OnCommand stores, so one radio button at most is checked,
        // and none if the action passed in lies outside the range.
        command.checked = m_action == id - kFirstActionId ? 1 : 0;
        return true;
    }
}
