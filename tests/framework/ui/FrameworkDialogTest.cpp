/*
 * Follows a dialog from Show through End to the delivery of its result, and checks what the rest
 * of the program may do in between. End hides the dialog and queues a result event; UiPumpEvents
 * then delivers that event to the result target, the owner or the application, and the dialog
 * counts as open until then. The tests therefore look at the state both before and after pumping.
 * Catchers installed at the possible receivers record what arrives, and ExitEnabled and
 * OpenDialogCount show whether a dialog is still alive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/FrameworkDialog.h"
#include "framework/ui/WindowList.h"
#include "tests/framework/ui/UiTestCommon.h"

namespace {

using FrameworkDialogTest = AppTest;

const WindowDescription kReader = MakeDescription("Reader", kWindowMain, true);
// Serves as the dialog's command id and also as the event type its result arrives under, so a
// dialog and its catcher must be built with the same value.
constexpr EventType kFindDialog = 106;

// A dialog with OK and Cancel that end it with their command id as the result.
class TestDialog : public FrameworkDialog {
public:
    // With answersCancel false the dialog leaves Cancel unhandled, which lets a test close a
    // dialog that has no Cancel handler of its own.
    TestDialog(int commandId, Window* owner, bool answersCancel = true) : FrameworkDialog(commandId, owner)
    {
        // One handler serves both phases of a command: the update query enables it, the command
        // itself ends the dialog. Returning false passes on other commands, and payloads that are
        // no command at all.
        AddHandler(new FunctionHandler([this, answersCancel](EventType type, Event* payload) {
                       CommandEvent* command = AsCommandEvent(payload);
                       if (!command || (command->id != CmdOk && command->id != CmdCancel))
                           return false;
                       if (command->id == CmdCancel && !answersCancel)
                           return false;
                       if (type == EventUpdateCommand)
                           command->enabled = 1;
                       else if (type == EventCommand)
                           End(command->id);
                       return true;
                   }),
                   true);
    }
};

// The dialog pointer is for comparing only. A dialog is gone once its result was delivered, so it
// must not be dereferenced after pumping.
struct Result {
    int value;
    const CommandTarget* dialog;
};

// Takes the results of one dialog type at a target.
class ResultCatcher : public EventHandler {
public:
    explicit ResultCatcher(EventType type) : m_type(type) {}
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        if (type != m_type)
            return false;
        DialogResultEvent* result = static_cast<DialogResultEvent*>(payload);
        // A null payload is recorded as -1 with no dialog instead of being dereferenced, so the
        // event still counts as having arrived.
        results.push_back({result ? result->value : -1, result ? result->Dialog() : nullptr});
        return true;
    }

    std::vector<Result> results;

private:
    EventType m_type;
};

bool ExitEnabled(Application& app)
{
    // Asks through HandleEvent directly, not through the queue, so the answer reflects this moment
    // and leaves waiting results undelivered.
    CommandEvent command(CmdExit);
    app.HandleEvent(EventUpdateCommand, &command);
    return command.enabled != 0;
}

TEST_F(FrameworkDialogTest, ExitIsDisabledWhileADialogLives)
{
    ResultCatcher* catcher = new ResultCatcher(kFindDialog);
    app->AddHandler(catcher, true);
    EXPECT_TRUE(ExitEnabled(*app));
    TestDialog* dialog = new TestDialog(kFindDialog, nullptr);
    dialog->Show();
    EXPECT_FALSE(ExitEnabled(*app));
    dialog->FireAction(CmdOk);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_FALSE(ExitEnabled(*app)) << "the dialog lives until its result was delivered";
    UiPumpEvents();
    ASSERT_EQ(catcher->results.size(), 1u);
    EXPECT_EQ(catcher->results[0].value, CmdOk) << "without owner the application hears the result";
    EXPECT_EQ(OpenDialogCount(), 0);
    EXPECT_TRUE(ExitEnabled(*app));
}

TEST_F(FrameworkDialogTest, ResultGoesToTheTargetElseTheOwner)
{
    Window* owner = new Window(kReader);
    ResultCatcher* atOwner = new ResultCatcher(kFindDialog);
    owner->AddHandler(atOwner, true);
    // Declared before the dialogs and alive past UiPumpEvents, because toTarget's result is
    // delivered to it there.
    TestPanel target(0, nullptr);
    ResultCatcher* atTarget = new ResultCatcher(kFindDialog);
    target.AddHandler(atTarget, true);

    TestDialog* toOwner = new TestDialog(kFindDialog, owner);
    TestDialog* toTarget = new TestDialog(kFindDialog, owner);
    // Owner and type are the same for both dialogs; this call is the only difference in where
    // their results go.
    toTarget->SetResultTarget(&target);
    toOwner->End(CmdOk);
    toTarget->End(CmdCancel);
    UiPumpEvents();
    ASSERT_EQ(atOwner->results.size(), 1u);
    EXPECT_EQ(atOwner->results[0].dialog, toOwner) << "the payload tells two dialogs of one type apart";
    ASSERT_EQ(atTarget->results.size(), 1u);
    EXPECT_EQ(atTarget->results[0].dialog, toTarget);
    EXPECT_EQ(atTarget->results[0].value, CmdCancel);
    delete owner;
}

TEST_F(FrameworkDialogTest, CloseBoxEndsTheDialogAsCancelled)
{
    struct Case {
        const char* name;
        bool answersCancel;
    };
    const Case cases[] = {{"dialog with a Cancel handler", true}, {"dialog without one", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultCatcher* catcher = new ResultCatcher(kFindDialog);
        app->AddHandler(catcher, true);
        TestDialog* dialog = new TestDialog(kFindDialog, nullptr, c.answersCancel);
        dialog->Show();
        // Sends the close event itself. The second case shows that the result is CmdCancel even
        // when nothing in the dialog answers that command.
        dialog->HandleEvent(EventCloseWindow, nullptr);
        EXPECT_FALSE(dialog->IsVisible());
        UiPumpEvents();
        ASSERT_EQ(catcher->results.size(), 1u);
        EXPECT_EQ(catcher->results[0].value, CmdCancel);
        EXPECT_EQ(OpenDialogCount(), 0) << "a dialog only hidden would keep Exit disabled for good";
        EXPECT_TRUE(ExitEnabled(*app));
        // The application outlives the loop pass, so a catcher left behind could take the next
        // case's result and leave the new catcher empty.
        app->RemoveHandler(catcher);
    }
}

TEST_F(FrameworkDialogTest, TwoQueuedOkCommandsEndTheDialogOnce)
{
    ResultCatcher* catcher = new ResultCatcher(kFindDialog);
    app->AddHandler(catcher, true);
    TestDialog* dialog = new TestDialog(kFindDialog, nullptr);
    dialog->Show();
    // Both commands are queued before either is handled, so the second is still waiting when the
    // first ends the dialog. One result must come out, not two.
    dialog->PostAction(CmdOk, kPostNormal);
    dialog->PostAction(CmdOk, kPostNormal);
    UiPumpEvents();
    EXPECT_EQ(catcher->results.size(), 1u);
    EXPECT_EQ(OpenDialogCount(), 0);
}

TEST_F(FrameworkDialogTest, OwnerClosingBeforeTheResultArrives)
{
    Window* owner = new Window(kReader);
    new Window(kReader);  // the program goes on after the owner closes
    TestDialog* dialog = new TestDialog(kFindDialog, owner);
    dialog->Show();
    EXPECT_TRUE(UiIsBlocked(*owner));
    dialog->End(CmdOk);
    // The owner closes while its result still waits in the queue: the result goes
    // with it, and the dialog with the result.
    owner->HandleEvent(EventCloseWindow, nullptr);
    EXPECT_EQ(OpenDialogCount(), 0);
    // Zero events handled shows that the result left the queue together with the owner.
    EXPECT_EQ(UiPumpEvents(), 0);

    // The first window has closed, so the list now starts with the one created to keep the program
    // going.
    Window* second = app->Windows()->First();
    TestDialog* open = new TestDialog(kFindDialog, second);
    open->Show();
    delete second;
    EXPECT_EQ(open->Owner(), nullptr) << "a dialog forgets the owner that closed under it";
    EXPECT_FALSE(open->IsVisible());
    EXPECT_TRUE(open->HasEnded()) << "ended as cancelled, so it does not keep Exit disabled";
    open->End(CmdOk);  // its holder ending it too changes nothing
    UiPumpEvents();
    EXPECT_EQ(OpenDialogCount(), 0) << "with the owner gone the result went to the application";
}

TEST_F(FrameworkDialogTest, AResultStillQueuedWhenTheApplicationEndsTakesItsDialogAlong)
{
    TestDialog* dialog = new TestDialog(kFindDialog, nullptr);
    dialog->Show();
    dialog->End(CmdOk);
    // Guards the premise: an ended dialog whose result is still queued counts as open.
    ASSERT_EQ(OpenDialogCount(), 1);
    app.reset();
    EXPECT_EQ(OpenDialogCount(), 0);
    EXPECT_EQ(UiPendingEventCount(), 0);
}

TEST_F(FrameworkDialogTest, ShowingADialogWithoutOwnerBlocksEveryMainWindow)
{
    Window* first = new Window(kReader);
    Window* second = new Window(kReader);
    TestDialog* dialog = new TestDialog(kFindDialog, nullptr);
    dialog->Show();
    EXPECT_TRUE(UiIsBlocked(*first));
    EXPECT_TRUE(UiIsBlocked(*second));
    dialog->End(CmdOk);
    // Blocking stops as soon as End runs, before the result is pumped, whereas Exit stays disabled
    // until delivery.
    EXPECT_FALSE(UiIsBlocked(*first));
    EXPECT_FALSE(UiIsBlocked(*second));
    UiPumpEvents();
    delete first;
    delete second;
}

TEST_F(FrameworkDialogTest, MainWindowsStayBlockedWhileAnyDialogWithoutOwnerShows)
{
    Window* reader = new Window(kReader);
    TestDialog* find = new TestDialog(kFindDialog, nullptr);
    TestDialog* other = new TestDialog(kFindDialog + 1, nullptr);
    find->Show();
    other->Show();
    // Ending the dialog shown first must not unblock the windows, so blocking has to depend on the
    // dialogs still showing and not on the latest End.
    find->End(CmdOk);
    EXPECT_TRUE(UiIsBlocked(*reader)) << "the other dialog still blocks";
    other->End(CmdOk);
    EXPECT_FALSE(UiIsBlocked(*reader));
    UiPumpEvents();
    delete reader;
}

}  // namespace
