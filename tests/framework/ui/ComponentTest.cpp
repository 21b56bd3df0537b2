/*
 * Tests the behaviour components share whatever peer they run on: cursor, focus, drawing surface,
 * command states, event routing, background colour and posted events. An event goes to a
 * component's own handlers and, when unanswered, on to its parent, apart from a few types that end
 * at the component. Command states use the same path, as a control's question may be answered by a
 * handler on its parent. The last tests cover the two ends of a component's life, one that has no
 * peer and one deleted while events are still queued for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/Color.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/Component.h"
#include "tests/framework/ui/UiTestCommon.h"

namespace {

using ComponentTest = UiTest;

TEST_F(ComponentTest, CursorInheritsUnlessAWaitCursorAboveWins)
{
    struct Case {
        const char* name;
        int parentKind;  // -1: the component has no parent
        int ownKind;
        int shown;
    };
    // A wait cursor on the parent beats the component's own choice. Otherwise the own kind counts,
    // and inherit takes the parent's kind. Where nothing is left to inherit from, the arrow is
    // shown, as in the last case with inherit on both levels.
    const Case cases[] = {
        {"inherit under wait", kCursorWait, kCursorInherit, kCursorWait},
        {"own hand under wait", kCursorWait, kCursorHand, kCursorWait},
        {"own hand under arrow", kCursorArrow, kCursorHand, kCursorHand},
        {"inherit under I-beam", kCursorText, kCursorInherit, kCursorText},
        {"own wait under I-beam", kCursorText, kCursorWait, kCursorWait},
        {"top-level inherit", -1, kCursorInherit, kCursorArrow},
        {"top-level own sizing", -1, kCursorSizeWestEast, kCursorSizeWestEast},
        {"inherit under inherit at the top", kCursorInherit, kCursorInherit, kCursorArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPanel top(1, nullptr);
        std::unique_ptr<TestPanel> lone;
        Component* component;
        // A component without a parent is held by lone, which deletes it at the end of the case.
        // The other branch sets the parent's cursor before the child exists, so the child has to
        // look it up when asked.
        if (c.parentKind < 0) {
            lone.reset(new TestPanel(2, nullptr));
            component = lone.get();
        } else {
            top.SetCursor(c.parentKind);
            component = new TestPanel(2, &top);
            top.Add(component, nullptr);
        }
        component->SetCursor(c.ownKind);
        EXPECT_EQ(component->GetCursor(), c.shown);
    }
}

TEST_F(ComponentTest, FocusIsOnlyTakenByFocusableComponents)
{
    TestPanel panel(1, nullptr);
    panel.SetFocusable(false);
    panel.RequestFocus();
    EXPECT_FALSE(panel.HasFocus());
    panel.SetFocusable(true);
    panel.RequestFocus();
    EXPECT_TRUE(panel.HasFocus());
}

TEST_F(ComponentTest, GraphicsOfMinusOneTakesTheCurrentSize)
{
    TestPanel panel(1, nullptr);
    panel.SetSize(Size(200, 100));
    std::unique_ptr<Graphics> whole(panel.CreateGraphics(-1, -1));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Width(), 200);
    EXPECT_EQ(whole->Height(), 100);
    // A value of -1 is replaced for each dimension on its own: 50 and -1 on a panel of 200 x 100
    // give 50 x 100.
    std::unique_ptr<Graphics> wide(panel.CreateGraphics(50, -1));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Width(), 50);
    EXPECT_EQ(wide->Height(), 100);
}

TEST_F(ComponentTest, UnansweredCommandStateDisablesAndAnAnswerEnablesAgain)
{
    TestPanel window(0, nullptr);
    TestControl* button = new TestControl(42, &window);
    window.Add(button, nullptr);
    ASSERT_TRUE(button->IsEnabled());

    window.UpdateCommandState();
    EXPECT_FALSE(button->IsEnabled()) << "an id nobody answers ends disabled";

    // The pointer is kept because RemoveHandler below needs it to take this very handler out
    // before the one with the opposite answer goes in.
    CommandAnswer* answer = new CommandAnswer(42, true);
    window.AddHandler(answer, true);
    window.UpdateCommandState();
    EXPECT_TRUE(button->IsEnabled()) << "the answer travels up from the button to its parent";

    window.RemoveHandler(answer);
    window.AddHandler(new CommandAnswer(42, false), true);
    window.UpdateCommandState();
    EXPECT_FALSE(button->IsEnabled()) << "answered but disabled";
}

TEST_F(ComponentTest, DefaultEventsStopAtTheComponent)
{
    // These types count as handled even though the child has no handler of its own, so the
    // recorder on the parent must not see them.
    const EventType stopped[] = {EventDefaultTimer, EventLayout, EventDragEnter,
                                 EventDragLeave,    EventDragOver, EventDrop};
    TestPanel parent(1, nullptr);
    EventRecorder* above = new EventRecorder;
    parent.AddHandler(above, true);
    Component* child = new TestControl(2, &parent);
    parent.Add(child, nullptr);
    for (EventType type : stopped) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(child->HandleEvent(type, nullptr));
    }
    EXPECT_TRUE(above->types.empty());
    // The result is false because nobody answered the key, although the parent's recorder did see
    // it on the way up.
    EXPECT_FALSE(child->HandleEvent(EventKey, nullptr));
    EXPECT_EQ(above->Count(EventKey), 1) << "other events go on to the parent";
}

TEST_F(ComponentTest, ReleasedHandlersAnswerNothing)
{
    TestPanel panel(1, nullptr);
    panel.AddHandler(new FunctionHandler([](EventType, Event*) { return true; }), true);
    ASSERT_TRUE(panel.HandleEvent(EventKey, nullptr));
    panel.ReleaseHandlers();
    // Layout and default timer events are answered by a live component even without a handler, as
    // the test above shows. After the release they too must come back false.
    for (EventType type : {EventKey, EventLayout, EventDefaultTimer, EventCommand}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(panel.HandleEvent(type, nullptr));
    }
    panel.AddHandler(new FunctionHandler([](EventType, Event*) { return true; }), true);
    EXPECT_FALSE(panel.HandleEvent(EventKey, nullptr)) << "a handler added afterwards is not kept";
}

TEST_F(ComponentTest, BackgroundColourSetFromItsOwnColourSurvives)
{
    TestPanel panel(1, nullptr);
    EXPECT_FALSE(panel.HasBackground());
    Color red(200, 10, 20);
    panel.SetBackgroundColor(&red);
    // The argument points at the panel's own colour. A setter that dropped the old colour before
    // reading the new one would lose it here.
    panel.SetBackgroundColor(panel.GetBackgroundColor());
    ASSERT_NE(panel.GetBackgroundColor(), nullptr);
    EXPECT_EQ(panel.GetBackgroundColor()->red, 200);
    EXPECT_EQ(panel.GetBackgroundColor()->blue, 20);
    panel.SetBackgroundColor(nullptr);
    EXPECT_FALSE(panel.HasBackground());
}

// A peer that writes down the timers it is told to stop and stops none itself, so
// the component alone answers for stopping them.

TEST_F(ComponentTest, WithoutAPeerEventsStillRouteAndTheRestIsNeutral)
{
    // The second argument is the peer. With null there is nothing to ask for size, state or
    // drawing, so the component has to give neutral answers by itself.
    Component component(7, nullptr, nullptr);
    int keys = 0;
    component.AddHandler(new FunctionHandler([&](EventType type, Event*) {
                             keys += type == EventKey;
                             return true;
                         }),
                         true);
    EXPECT_TRUE(component.HandleEvent(EventKey, nullptr));
    EXPECT_EQ(keys, 1);
    EXPECT_FALSE(component.IsVisible());
    EXPECT_FALSE(component.IsEnabled());
    // Starts out as a filled rectangle, so an empty result shows that GetBounds wrote to it and
    // did not just leave it alone.
    Rect bounds(1, 2, 3, 4);
    component.GetBounds(bounds);
    EXPECT_TRUE(bounds.IsEmpty());
    EXPECT_EQ(component.CreateGraphics(-1, -1), nullptr);
    EXPECT_EQ(component.Snapshot(), nullptr);
    // There is no peer to run the timer, and the call must simply return.
    component.StartTimer(100, 100, 62);
    component.PostEvent(EventKey, new KeyEvent(0, u'a', 0, 0), kPostNormal);
    EXPECT_EQ(UiPendingEventCount(), 0) << "the payload is deleted, not queued";
}

TEST_F(ComponentTest, PostedEventsOfADestroyedComponentAreDropped)
{
    int delivered = 0;
    TestPanel* panel = new TestPanel(1, nullptr);
    panel->AddHandler(new FunctionHandler([&](EventType, Event*) {
                          ++delivered;
                          return true;
                      }),
                      true);
    panel->PostAction(5, kPostNormal);
    panel->PostEvent(EventKey, new KeyEvent(0, u'a', 0, 0), kPostNormal);
    EXPECT_EQ(UiPendingEventCount(), 2);
    // Deleting the panel has to take both its action and its key event out of the queue. Otherwise
    // the pump would deliver them to a component that no longer exists.
    delete panel;
    EXPECT_EQ(UiPendingEventCount(), 0);
    EXPECT_EQ(UiPumpEvents(), 0);
    EXPECT_EQ(delivered, 0);
}

}  // namespace
