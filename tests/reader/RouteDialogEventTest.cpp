#include <gtest/gtest.h>

#include <vector>

#include "framework/Event.h"
#include "reader/RouteDialogEvent.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderViews.h"
#include "reader/ViewPreferences.h"
#include "tests/framework/StandInApplication.h"

namespace {

class RecordingDialog : public DialogCommandTarget {
public:
    bool OnCommand(CommandEvent& command) override
    {
        commands.push_back(command.id);
        // Accepts id 1 and refuses the rest, so an answer passed back unchanged can be told from a
        // fixed one.
        return command.id == 1;
    }
    bool OnUpdateCommand(CommandEvent& command) override
    {
        updates.push_back(command.id);
        command.enabled = 1;
        return true;
    }
    std::vector<int> commands;
    std::vector<int> updates;
};

TEST(RouteDialogEventTest, CommandsAndQueriesReachTheDialogAndNothingElseDoes)
{
    RecordingDialog dialog;
    RouteDialogEvent route(dialog);
    StandInApplication continuation;
    CommandEvent ok(1);
    CommandEvent other(42);
    CommandEvent query(42);
    Event plain;
    EXPECT_TRUE(route.Handle(EventCommand, &ok, continuation));
    EXPECT_FALSE(route.Handle(EventCommand, &other, continuation)) << "the dialog's own answer";
    EXPECT_TRUE(route.Handle(EventUpdateCommand, &query, continuation));
    EXPECT_EQ(query.enabled, 1);
    // A null payload, a payload of another class and a command sent under a key event are all
    // refused; the lists checked below show that none of them reached the dialog.
    EXPECT_FALSE(route.Handle(EventCommand, nullptr, continuation));
    EXPECT_FALSE(route.Handle(EventCommand, &plain, continuation)) << "not a command payload";
    EXPECT_FALSE(route.Handle(EventKey, &ok, continuation));
    EXPECT_EQ(dialog.commands, (std::vector<int>{1, 42}));
    EXPECT_EQ(dialog.updates, (std::vector<int>{42}));
}

TEST(ReaderViewsTest, RegisteredViewsHearOfSettingChangesUntilTheyUnregister)
{
    TestDiscardEvents();
    StandInApplication first;
    StandInApplication second;
    ReaderViewList views;
    views.Register(&first);
    views.Register(&second);
    views.Unregister(&second);
    views.Unregister(&second);  // absent now: nothing happens
    views.Register(&second);
    EXPECT_EQ(views.Count(), 2);
    const ViewPreferences preferences;
    views.PostViewSettingsChanged(preferences);
    views.Unregister(&first);
    views.PostViewSettingsChanged(preferences);
    TestPumpEvents();
    // The first view was still registered at the first post, so it gets that event although it had
    // left before the pump; the second view gets both.
    ASSERT_EQ(first.received_.size(), 1u);
    EXPECT_EQ(first.received_[0].type, EventViewSettingsChanged);
    EXPECT_TRUE(first.received_[0].hasPayload) << "the preferences come with the change";
    EXPECT_EQ(second.received_.size(), 2u);
    views.Unregister(&second);
    EXPECT_EQ(views.Count(), 0);
}

}  // namespace
