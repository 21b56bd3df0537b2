/*
 * Runs FileDialog against scripted answers in place of a user and checks which event reaches its
 * target. A test first scripts a choice or a cancel, then calls Run, and the event has been
 * handled by the time Run returns. It goes to the owner, to a target set later, or to the
 * application when there is neither. Scripts and the list of shown dialogs are shared state, so
 * the fixture clears them around each test. A dialog that is run is made with new and not used
 * after Run.
 */
#include "framework/FileDialog.h"

#include <gtest/gtest.h>

#include "framework/LocalString.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "StandInApplication.h"

namespace {

// The strings passed to Set are temporaries, so the returned record has to hold its own copy of
// both texts.
FileFilter Filter(const char16_t* extension, const char16_t* description)
{
    FileFilter filter;
    filter.Set(String(extension), String(description));
    return filter;
}

class FileDialogTest : public ::testing::Test {
protected:
    // Cleared on both sides: a script left unused would answer the next dialog, and the shown
    // dialogs counted below would include older ones.
    void SetUp() override { HeadlessResetDialogs(); }
    void TearDown() override { HeadlessResetDialogs(); }
};

TEST_F(FileDialogTest, ConfirmedOpenSendsOneOpenRequestToTheOwner)
{
    StandInApplication app(u"App");
    StandInApplication owner(u"Window");
    // The 1 selects the second filter. It is unrelated to the index 0 and count 1 expected in the
    // event, which number the chosen files.
    HeadlessScriptFileChosen(u"C:\\Books\\Novel.zdb", 1);
    FileDialog* dialog = new FileDialog(FileDialog::kModeOpen, &owner);
    dialog->AddFilter(Filter(u".zdb", u"Books"));
    // The answer is the number of filters after adding, here the second.
    EXPECT_EQ(dialog->AddFilter(Filter(u".zrc", u"Reference Books")), 2);
    dialog->Run();

    // Sent, not posted: handled before Run returned.
    ASSERT_EQ(owner.received_.size(), 1u);
    EXPECT_EQ(owner.received_[0].type, EventOpenFile);
    EXPECT_EQ(owner.received_[0].path, u"C:\\Books\\Novel.zdb");
    EXPECT_EQ(owner.received_[0].index, 0);
    EXPECT_EQ(owner.received_[0].count, 1);
    // Only the owner is told; the application must not get a second copy.
    EXPECT_TRUE(app.received_.empty());
    ASSERT_EQ(HeadlessShownFileDialogs().size(), 1u);
    EXPECT_EQ(HeadlessShownFileDialogs()[0].filterExtensions, (std::vector<std::u16string>{u".zdb", u".zrc"}));
}

TEST_F(FileDialogTest, CancelledDialogSendsTheCancelIdWithoutPayload)
{
    StandInApplication app;
    HeadlessScriptFileDialogCancel();
    (new FileDialog(FileDialog::kModeSave, nullptr))->Run();  // no owner: the application
    ASSERT_EQ(app.received_.size(), 1u);
    // A cancel is an event of its own type. It carries no payload, so a handler of this type
    // cannot expect a path.
    EXPECT_EQ(app.received_[0].type, EventQuitIfNoMainWindow);
    EXPECT_FALSE(app.received_[0].hasPayload);
}

TEST_F(FileDialogTest, UnknownModeReportsNothing)
{
    StandInApplication app;
    // A file is scripted although mode 7 is neither open nor save, so the silence must come from
    // the mode and not from a missing answer.
    HeadlessScriptFileChosen(u"C:\\x.zdb", 0);
    (new FileDialog(7, nullptr))->Run();
    EXPECT_TRUE(app.received_.empty());
}

TEST_F(FileDialogTest, FiltersAndNames)
{
    FileDialog dialog(FileDialog::kModeOpen, nullptr);
    dialog.AddFilter(Filter(u".zdb", u"Books"));
    // Filled beforehand, so that a record left alone can be told from one that was cleared or
    // overwritten.
    FileFilter out = Filter(u".keep", u"untouched");
    dialog.GetFilter(&out, 1);  // index equal to the count
    EXPECT_EQ(std::u16string(out.extension), u".keep");
    dialog.GetFilter(&out, -1);
    EXPECT_EQ(std::u16string(out.extension), u".keep");
    // Nothing to compare: a null record only has to be survived.
    dialog.GetFilter(nullptr, 0);
    dialog.GetFilter(&out, 0);
    EXPECT_EQ(std::u16string(out.extension), u".zdb");

    // Texts longer than the record are cut and stay terminated.
    FileFilter cut = Filter(u".toolongext", u"d");
    // Seven characters of the eleven remain, and the terminator follows them.
    EXPECT_EQ(std::u16string(cut.extension), u".toolon");

    String name(u"Notes.txt"), got;
    dialog.SetFileName(&name);
    // A null name is ignored and does not clear the one set before, as the next check shows.
    dialog.SetFileName(nullptr);
    EXPECT_EQ(dialog.GetFileName(got).Compare(name, true), 0);
    EXPECT_EQ(dialog.CommandId(), EventOpenFile);
    EXPECT_EQ(dialog.CancelId(), EventQuitIfNoMainWindow);
}

TEST_F(FileDialogTest, ChosenFilterIsWrittenBack)
{
    StandInApplication app;
    HeadlessScriptFileChosen(u"C:\\Books\\Dict.zrc", 1);
    // Reads the filter index from inside the event, while the dialog is certainly still alive. The
    // -1 it starts with would remain if no event came. PostEvent takes over its payload, so it has
    // to delete it.
    struct Watch : CommandTarget {
        void AddHandler(EventHandler*, bool) override {}
        void RemoveHandler(EventHandler*) override {}
        bool HandleEvent(EventType, Event*) override
        {
            seenIndex = dialog->FilterIndex();
            return true;
        }
        void PostEvent(EventType, Event* payload, int) override { delete payload; }
        FileDialog* dialog = nullptr;
        int seenIndex = -1;
    } watch;
    // No filter is added, yet the scripted index 1 is expected back unchanged.
    FileDialog* dialog = new FileDialog(FileDialog::kModeOpen, nullptr);
    dialog->SetTarget(&watch);
    // Must be set before Run, since HandleEvent reads the index through this pointer.
    watch.dialog = dialog;
    dialog->Run();
    EXPECT_EQ(watch.seenIndex, 1);
}

TEST_F(FileDialogTest, TitlesComeFromTheUiStrings)
{
    // The order matters: settings are opened first, then the services, and the strings are loaded
    // inside the loop. The end of the test takes them down in reverse, so nothing of it remains
    // for other tests.
    HeadlessSettingsClearAll();
    String appName(u"Test App");
    ASSERT_TRUE(Settings::Open(&appName));
    SystemServices::Create();
    struct Case {
        const char16_t* language;
        int mode;
        const char16_t* title;
        EventType commandId;
    };
    const Case cases[] = {
        {u"en", FileDialog::kModeSave, u"Save As", EventSaveFile},
        {u"en", FileDialog::kModeOpen, u"Open", EventOpenFile},
        {u"fr", FileDialog::kModeSave, u"Enregistrer sous", EventSaveFile},
    };
    for (const Case& c : cases) {
        String code(c.language);
        // The language is stored before the string manager is created, and the manager is
        // destroyed after each case, so that the next one starts with its own language.
        Settings::SetString(String(u"LocalStringManager.PreferredLanguage"), &code);
        CreateLocalStringManager();
        FileDialog dialog(c.mode, nullptr);
        EXPECT_EQ(std::u16string(dialog.Title().Data(), dialog.Title().Length()), c.title);
        EXPECT_EQ(dialog.CommandId(), c.commandId);
        DestroyLocalStringManager();
    }
    SystemServices::Destroy();
    Settings::Close();
    HeadlessSettingsClearAll();
}

}  // namespace
