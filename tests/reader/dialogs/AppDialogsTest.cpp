// The dialogs the application opens from its menus (Preferences, Auto Scroll
// Settings, the about box), in the whole program over the headless peers, driven
// through their controls with the results read in the settings.

#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/Slider.h"
#include "reader/ReaderCommands.h"
#include "reader/dialogs/AboutBox.h"
#include "reader/dialogs/AutoScrollSettingsDialog.h"
#include "reader/dialogs/PreferencesDialog.h"
#include "reader/ReaderWiring.h"
#include "tests/reader/ReaderAppHarness.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "tests/reader/dialogs/DialogTestSupport.h"

namespace {

// Starts the whole program for a test, fires a menu command at the application and takes the
// dialog that then has the focus. Controls are worked by id through Click, while Enabled refreshes
// the dialog's command state before reading it. OK or Cancel ends a dialog and Pump lets it go, so
// a pointer to it is fetched anew after each reopening. Results are then read from the stored
// settings, or from the wiring and the recorded shell requests for the about box.
class AppDialogsTest : public ReaderAppHarness {
protected:
    bool Click(Container& dialog, int id)
    {
        // A missing control is reported with its id and gives false instead of a null dereference,
        // so an ASSERT_TRUE around the call stops the test there.
        Component* control = FindControl(dialog, id);
        EXPECT_NE(control, nullptr) << id;
        return control && HeadlessClick(*control);
    }
    bool Enabled(Container& dialog, int id)
    {
        Component* control = FindControl(dialog, id);
        // The enabled state is brought up to date only by this call, so it has to come before
        // IsEnabled. A control that is not found counts as disabled.
        dialog.UpdateCommandState();
        return control && control->IsEnabled();
    }
};

TEST_F(AppDialogsTest, PreferencesClickModesFollowTheCheckBoxAndThePictures)
{
    Start();
    program.App()->FireAction(CmdPreferences);
    auto* dialog = FocusedDialog<PreferencesDialog>();
    ASSERT_NE(dialog, nullptr);
    // First use: clicking off, the top-and-bottom picture last chosen.
    const struct {
        const char* name;
        int command;  // 0: the state as opened
        // The mode is 0 for no clicking, 1 for left and right, 2 for top and bottom.
        int mode;
        // True stands for top and bottom, false for left and right. It outlives clicking being
        // switched off, which is how the check box knows what to restore.
        bool last;
        bool picturesEnabled;
        bool clickingChecked;
    } steps[] = {
        {"opened", 0, 0, true, false, false},
        {"clicking on restores top and bottom", PreferencesDialog::kClickingId, 2, true, true, true},
        {"left and right picture", PreferencesDialog::kLeftRightId, 1, false, true, true},
        {"clicking off", PreferencesDialog::kClickingId, 0, false, false, false},
        {"clicking on restores left and right", PreferencesDialog::kClickingId, 1, false, true, true},
        {"top and bottom picture", PreferencesDialog::kTopBottomId, 2, true, true, true},
    };
    // The steps build on each other and cannot be reordered: the left and right picture sets the
    // last mode to false, switching off gives mode 0 but keeps that false, and switching on again
    // therefore gives 1 rather than 2.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The check box is clicked like a user's, so that its own mark changes too; the pictures
        // are chosen by sending their command to the dialog.
        if (step.command == PreferencesDialog::kClickingId) {
            ASSERT_TRUE(Click(*dialog, step.command));
        } else if (step.command) {
            ASSERT_TRUE(dialog->FireAction(step.command));
        }
        EXPECT_EQ(dialog->PageClickingMode(), step.mode);
        EXPECT_EQ(dialog->LastPageClickingMode(), step.last);
        EXPECT_EQ(Enabled(*dialog, PreferencesDialog::kTopBottomId), step.picturesEnabled);
        EXPECT_EQ(Enabled(*dialog, PreferencesDialog::kLeftRightId), step.picturesEnabled);
        dialog->UpdateCommandState();
        EXPECT_EQ(HeadlessControlPeerOf(*FindControl(*dialog, PreferencesDialog::kClickingId))->CheckState(),
                  step.clickingChecked ? 1 : 0);
    }
    // The action ids are consecutive, and the stored action is the distance from the first id.
    // Each click must also clear the other radio buttons, so all of them are read after every
    // click.
    for (int id = PreferencesDialog::kFirstActionId; id <= PreferencesDialog::kLastActionId; ++id) {
        ASSERT_TRUE(Click(*dialog, id));
        EXPECT_EQ(dialog->SelectionAction(), id - PreferencesDialog::kFirstActionId);
        dialog->UpdateCommandState();
        for (int other = PreferencesDialog::kFirstActionId; other <= PreferencesDialog::kLastActionId; ++other)
            EXPECT_EQ(HeadlessControlPeerOf(*FindControl(*dialog, other))->CheckState(), other == id ? 1 : 0);
    }
    ASSERT_TRUE(Click(*dialog, CmdOk));
    Pump();
    // Both start at -1, which no choice produces. The expected 2 comes from the last row of the
    // table, and 3 from the last radio button clicked above.
    int mode = -1, action = -1;
    EXPECT_TRUE(Settings::GetInt(String(u"PageClickingMode"), mode));
    EXPECT_TRUE(Settings::GetInt(String(u"SelectionAction"), action));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(action, 3);
    Exit();
}

TEST_F(AppDialogsTest, PreferencesShowLanguagesItDoesNotOfferAsTheSystemsAndCancelStoresNothing)
{
    // Stored before Start, so that the program comes up with a language the list does not contain.
    StoreString(u"LocalStringManager.PreferredLanguage", u"de");
    Start();
    // Stays -1 if the setting does not exist yet, so the comparison after Cancel also covers a
    // setting that must not be created.
    int before = -1;
    Settings::GetInt(String(u"PageClickingMode"), before);
    program.App()->FireAction(CmdPreferences);
    auto* dialog = FocusedDialog<PreferencesDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(PeerItems(dialog->Language()),
              (std::vector<std::u16string>{u"Use System Settings", u"English", u"Fran\u00e7ais"}));
    EXPECT_EQ(dialog->Language().GetSelectedIndex(), 0);
    // A second request brings this one forward instead of opening another.
    program.App()->FireAction(CmdPreferences);
    EXPECT_EQ(OpenDialogCount(), 1);

    // A real change is made before Cancel; without it an unchanged setting would prove nothing.
    ASSERT_TRUE(Click(*dialog, PreferencesDialog::kClickingId));
    ASSERT_TRUE(Click(*dialog, CmdCancel));
    Pump();
    int after = -1;
    Settings::GetInt(String(u"PageClickingMode"), after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(OpenDialogCount(), 0);

    program.App()->FireAction(CmdPreferences);
    dialog = FocusedDialog<PreferencesDialog>();
    ASSERT_NE(dialog, nullptr);
    // OK without touching the list still writes the shown choice: the first item replaces the
    // stored "de" with "**", the value for the system's language.
    ASSERT_TRUE(Click(*dialog, CmdOk));
    Pump();
    Exit();
    std::u16string language;
    EXPECT_TRUE(StoredString(u"LocalStringManager.PreferredLanguage", language));
    EXPECT_EQ(language, u"**");
}

TEST_F(AppDialogsTest, AutoScrollSliderMapsToPageDurations)
{
    Start();
    program.App()->FireAction(CmdAutoScrollSettings);
    auto* dialog = FocusedDialog<AutoScrollSettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    // First use: the defaults, 30 seconds a page and two pixels a step.
    EXPECT_EQ(dialog->Speed().GetValue(), 6000);
    EXPECT_EQ(HeadlessControlPeerOf(dialog->Speed())->Maximum(), 8900);
    EXPECT_EQ(dialog->ScrollBy().GetSelectedIndex(), 1);
    EXPECT_EQ(PeerItems(dialog->ScrollBy()),
              (std::vector<std::u16string>{u"Pixel (smoothest)", u"2 Pixels", u"Line", u"Page"}));
    ASSERT_TRUE(Click(*dialog, CmdCancel));
    Pump();

    // The duration is 90000 minus ten times the position, in milliseconds: 8900 gives 1000, 4450
    // gives 45500 and 1 gives 89990. The default position 6000 is thus the 30000 of 30 seconds.
    // The step is stored as the plain index in the list.
    const struct {
        int position;
        int scrollBy;
        int duration;
    } cases[] = {{8900, 3, 1000}, {0, 0, 90000}, {4450, 2, 45500}, {1, 1, 89990}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // Each case opens a new dialog, since OK ended the one before.
        program.App()->FireAction(CmdAutoScrollSettings);
        dialog = FocusedDialog<AutoScrollSettingsDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(HeadlessMoveSlider(dialog->Speed(), c.position));
        ASSERT_TRUE(HeadlessChoose(dialog->ScrollBy(), c.scrollBy));
        ASSERT_TRUE(Click(*dialog, CmdOk));
        Pump();
        int duration = 0, scrollBy = -1;
        EXPECT_TRUE(Settings::GetInt(String(u"AutoScroll.PageDuration"), duration));
        EXPECT_TRUE(Settings::GetInt(String(u"AutoScroll.ScrollBy"), scrollBy));
        EXPECT_EQ(duration, c.duration);
        EXPECT_EQ(scrollBy, c.scrollBy);
    }
    // A stored step outside the four selects the nearest item.
    Settings::SetInt(String(u"AutoScroll.ScrollBy"), 9);
    program.App()->FireAction(CmdAutoScrollSettings);
    dialog = FocusedDialog<AutoScrollSettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    // The stored 9 is brought down to 3, the last index, rather than leaving the list without a
    // selection.
    EXPECT_EQ(dialog->ScrollBy().GetSelectedIndex(), 3);
    ASSERT_TRUE(Click(*dialog, CmdCancel));
    Pump();
    Exit();
}

TEST_F(AppDialogsTest, AboutBoxIsSingleClosesOnEnterAndOpensOnlyALinkReleasedOnIt)
{
    Start();
    program.App()->FireAction(CmdAbout);
    AboutBox* box = program.Wiring()->GetAboutBox();
    ASSERT_NE(box, nullptr);
    String title;
    box->GetTitle(title);
    EXPECT_EQ(Text(title), u"About Orra Reader");
    Size size;
    box->GetSize(size);
    EXPECT_EQ(size.width, 410);
    EXPECT_EQ(size.height, 552);
    program.App()->FireAction(CmdAbout);
    // The same pointer after a second request shows that the open box was used again.
    EXPECT_EQ(program.Wiring()->GetAboutBox(), box);

    // Pressed on the link, dragged off and released: nothing opens.
    const Rect link = box->LinkRect(1);
    ASSERT_FALSE(link.IsEmpty());
    // Two pixels inside the link's corner, in the box's own coordinates. The mouse events take the
    // position with the box's origin added, as the next point has it.
    Point screen(link.x + 2, link.y + 2);
    Rect bounds;
    box->GetBounds(bounds);
    Point at(bounds.x + screen.x, bounds.y + screen.y);
    // Far enough below the link to be outside it, which PointerInside confirms after the drag.
    Point off(at.x, at.y + 200);
    MouseEvent press(MouseEvent::kPress, MouseEvent::kLeftButton, at, 0);
    EXPECT_TRUE(box->HandleEvent(EventMouse, &press));
    EXPECT_TRUE(box->PointerInside());
    MouseEvent drag(MouseEvent::kDrag, MouseEvent::kLeftButton, off, 0);
    box->HandleEvent(EventMouse, &drag);
    EXPECT_FALSE(box->PointerInside());
    MouseEvent release(MouseEvent::kRelease, MouseEvent::kLeftButton, off, 0);
    box->HandleEvent(EventMouse, &release);
    EXPECT_TRUE(HeadlessSystem().shellRequests.empty());
    // Released on it: the store's home page.
    box->HandleEvent(EventMouse, &press);
    MouseEvent onIt(MouseEvent::kRelease, MouseEvent::kLeftButton, at, 0);
    box->HandleEvent(EventMouse, &onIt);
    // Exactly one request in total, so the press alone and the release elsewhere added none.
    ASSERT_EQ(HeadlessSystem().shellRequests.size(), 1u);
    EXPECT_EQ(HeadlessSystem().shellRequests[0], u"https://www.orrareader.example");

    // The hidden word swaps the art, with other letters typed in between, and back.
    auto type = [&](const char16_t* text) {
        // Sends each character as a key event of its own with no key code, as typed text.
        for (const char16_t* c = text; *c; ++c) {
            KeyEvent key(0, *c, 0, 0);
            box->HandleEvent(EventKey, &key);
        }
    };
    // Capitals count like small letters, and the x in the middle does not undo the letters already
    // matched.
    type(u"QUAxRTo");
    EXPECT_TRUE(box->ShowsAlternateArt());
    // Five of the six letters change nothing. The progress is kept between key events, so the
    // single "o" that follows completes the word and switches back.
    type(u"quart");
    EXPECT_TRUE(box->ShowsAlternateArt());
    type(u"o");
    EXPECT_FALSE(box->ShowsAlternateArt());

    // Enter presses the hidden default button.
    KeyEvent enter(0, 13, KeyEnter, 0);
    EXPECT_TRUE(box->HandleEvent(EventKey, &enter));
    Pump();
    // Once the events are pumped, the wiring no longer holds the ended box.
    EXPECT_EQ(program.Wiring()->GetAboutBox(), nullptr);
    Exit();
}

}  // namespace
