/*
 * Checks that an Alert turns the user's choice into an event for an application, and that the box
 * shows the right caption and message. A test scripts the answers first, shows the alerts, then
 * pumps the headless queue and looks at what a StandInApplication received. The event carries the
 * number given to the alert as its type and the choice as its commandId. Scripted answers, shown
 * boxes and queued events are global.
 */
#include "framework/Alert.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "StandInApplication.h"

namespace {

// Clears the global dialog and event state on both sides of a test. The applications are locals of
// the test body and are gone by TearDown, so leftover events are discarded there, not delivered.
class AlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessResetDialogs();
        HeadlessDiscardEvents();
    }
    void TearDown() override
    {
        HeadlessDiscardEvents();
        HeadlessResetDialogs();
    }
};

TEST_F(AlertTest, AnswerArrivesLaterAsTheAlertsEvent)
{
    struct Case {
        const char* name;
        int buttons;
        int userAnswer;
        int posted;  // -1: nothing posted
    };
    // OK and Yes share kAnswerOk and post 1, Cancel posts 2 and No posts 3. An answer of 0 plays
    // the box that failed, which posts nothing.
    const Case cases[] = {
        {"OK/Cancel answered Cancel", Alert::kButtonsOkCancel, Alert::kAnswerCancel, 2},
        {"Yes/No/Cancel answered No", Alert::kButtonsYesNoCancel, Alert::kAnswerNo, 3},
        {"Yes/No/Cancel answered Yes", Alert::kButtonsYesNoCancel, Alert::kAnswerOk, 1},
        {"OK alone answered OK", Alert::kButtonsOk, Alert::kAnswerOk, 1},
        {"the box failed", Alert::kButtonsOkCancel, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so received_ starts empty; with no owner given, the alert's
        // event goes to this current application.
        StandInApplication app;
        HeadlessScriptAlertAnswer(c.userAnswer);
        String text(u"Remove Note?");
        (new Alert(103, nullptr, &text, nullptr, Alert::kIconWarning, c.buttons, nullptr))->Show();
        EXPECT_TRUE(app.received_.empty());  // the caller does not wait for the answer
        HeadlessPumpEvents();
        if (c.posted < 0) {
            EXPECT_TRUE(app.received_.empty());
            continue;
        }
        ASSERT_EQ(app.received_.size(), 1u);
        EXPECT_EQ(app.received_[0].type, 103);
        EXPECT_EQ(app.received_[0].commandId, c.posted);
    }
}

TEST_F(AlertTest, AnswersComeInTheOrderTheUserGaveThem)
{
    StandInApplication app;
    // Answers are used up in the order scripted: the first alert gets Cancel, the second OK. Both
    // events wait in the queue until the one pump below.
    HeadlessScriptAlertAnswer(Alert::kAnswerCancel);
    HeadlessScriptAlertAnswer(Alert::kAnswerOk);
    (new Alert(83, nullptr, nullptr, nullptr, Alert::kIconError, Alert::kButtonsOkCancel, nullptr))->Show();
    (new Alert(112, nullptr, nullptr, nullptr, Alert::kIconWarning, Alert::kButtonsOkCancel, nullptr))->Show();
    HeadlessPumpEvents();
    ASSERT_EQ(app.received_.size(), 2u);
    EXPECT_EQ(app.received_[0].type, 83);
    EXPECT_EQ(app.received_[0].commandId, 2);
    EXPECT_EQ(app.received_[1].type, 112);
    EXPECT_EQ(app.received_[1].commandId, 1);
}

TEST_F(AlertTest, AnswerGoesToTheChosenTarget)
{
    StandInApplication app(u"App");
    StandInApplication view(u"View");  // now the current application; app stays the owner
    // With app as both owner and current application, the event can reach view only through
    // SetTarget.
    SetCurrentApplication(&app, nullptr);
    HeadlessScriptAlertAnswer(Alert::kAnswerOk);
    Alert* alert = new Alert(116, nullptr, nullptr, nullptr, Alert::kIconWarning, Alert::kButtonsOkCancel, &app);
    alert->SetTarget(&view);
    EXPECT_EQ(alert->Owner(), &app);
    alert->Show();
    HeadlessPumpEvents();
    EXPECT_TRUE(app.received_.empty());
    ASSERT_EQ(view.received_.size(), 1u);
    EXPECT_EQ(view.received_[0].type, 116);
}

TEST_F(AlertTest, MessageAndCaptionAsShown)
{
    struct Case {
        const char* name;
        const char16_t* title;
        const char16_t* text;
        const char16_t* detail;
        std::u16string caption;
        std::u16string message;
    };
    // A text is followed by two line feeds even when no detail comes after it, so "x" is shown as
    // "x\n\n"; a detail without text stands alone.
    const Case cases[] = {
        {"text and detail", u"Remove Note", u"Remove Note?", u"Are you sure?", u"Remove Note", u"Remove Note?\n\nAre you sure?"},
        {"text alone", u"T", u"Only text", nullptr, u"T", u"Only text\n\n"},
        {"detail alone", u"T", nullptr, u"Only detail", u"T", u"Only detail"},
        {"no title: the application's name", nullptr, u"x", nullptr, u"Orra Reader", u"x\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the record of shown boxes, so index 0 below is this case's alert.
        HeadlessResetDialogs();
        StandInApplication app;
        String title(c.title ? c.title : u""), text(c.text ? c.text : u""), detail(c.detail ? c.detail : u"");
        (new Alert(50, c.title ? &title : nullptr, c.text ? &text : nullptr, c.detail ? &detail : nullptr,
                   Alert::kIconInformation, Alert::kButtonsOk, nullptr))
            ->Show();
        ASSERT_EQ(HeadlessShownAlerts().size(), 1u);
        EXPECT_EQ(HeadlessShownAlerts()[0].caption, c.caption);
        EXPECT_EQ(HeadlessShownAlerts()[0].message, c.message);
        // Drops the event this alert posted before its application goes out of scope.
        HeadlessDiscardEvents();
    }
}

TEST_F(AlertTest, NoTargetAtAllPostsNothing)
{
    // Guards the premise: an application left current by another test would receive the event and
    // hide what is tested.
    ASSERT_EQ(CurrentApplication(), nullptr);
    HeadlessScriptAlertAnswer(Alert::kAnswerOk);
    (new Alert(83, nullptr, nullptr, nullptr, Alert::kIconError, Alert::kButtonsOk, nullptr))->Show();
    EXPECT_EQ(HeadlessPendingEventCount(), 0);
}

}  // namespace
