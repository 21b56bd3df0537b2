#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/Color.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/Component.h"
#include "tests/framework/ui/UiTestSupport.h"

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

TEST_F(ComponentTest, CursorRefreshesOnlyWhenTheKindChanges)
{
    TestPanel panel(1, nullptr);
    panel.SetCursor(kCursorHand);
    panel.SetCursor(kCursorHand);
    panel.SetCursor(kCursorInherit);
    EXPECT_EQ(HeadlessPeerOf(panel)->CursorRefreshes(), 2);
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
    EXPECT_FALSE(child->HandleEvent(EventKey, nullptr));
    EXPECT_EQ(above->Count(EventKey), 1) << "other events go on to the parent";
}

TEST_F(ComponentTest, ReleasedHandlersAnswerNothing)
{
    TestPanel panel(1, nullptr);
    panel.AddHandler(new FunctionHandler([](EventType, Event*) { return true; }), true);
    ASSERT_TRUE(panel.HandleEvent(EventKey, nullptr));
    panel.ReleaseHandlers();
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
    panel.SetBackgroundColor(panel.GetBackgroundColor());
    ASSERT_NE(panel.GetBackgroundColor(), nullptr);
    EXPECT_EQ(panel.GetBackgroundColor()->red, 200);
    EXPECT_EQ(panel.GetBackgroundColor()->blue, 20);
    panel.SetBackgroundColor(nullptr);
    EXPECT_FALSE(panel.HasBackground());
}

TEST_F(ComponentTest, TimersTickEveryPeriodFromTheStartOnlyWhileVisible)
{
    TestPanel panel(1, nullptr);
    int ticks = 0;
    panel.AddHandler(new FunctionHandler([&](EventType type, Event*) {
                         ticks += type == 85;
                         return type == 85;
                     }),
                     true);
    panel.StartTimer(1000, 200, 85);
    HeadlessAdvanceTime(199);
    EXPECT_EQ(ticks, 0);
    HeadlessAdvanceTime(1);
    EXPECT_EQ(ticks, 1) << "the first delay does not postpone the first tick";
    HeadlessAdvanceTime(600);
    EXPECT_EQ(ticks, 4);
    panel.SetVisible(false);
    HeadlessAdvanceTime(400);
    EXPECT_EQ(ticks, 4) << "a hidden element's ticks are lost";
    panel.SetVisible(true);
    HeadlessAdvanceTime(200);
    EXPECT_EQ(ticks, 5);
    panel.StopTimer(85);
    HeadlessAdvanceTime(1000);
    EXPECT_EQ(ticks, 5);
}

TEST_F(ComponentTest, DestroyingAComponentStopsEveryTimerItStarted)
{
    int ticks = 0;
    {
        TestPanel panel(1, nullptr);
        panel.AddHandler(new FunctionHandler([&](EventType, Event*) {
                             ++ticks;
                             return true;
                         }),
                         true);
        panel.StartTimer(100, 100, 62);
        panel.StartTimer(100, 500, 86);
        panel.StartDefaultTimer(100, 100);
        EXPECT_EQ(HeadlessTimerCount(), 3);
    }
    EXPECT_EQ(HeadlessTimerCount(), 0);
    HeadlessAdvanceTime(1000);
    EXPECT_EQ(ticks, 0);
}

// A peer that writes down the timers it is told to stop and stops none itself, so
// the component alone answers for stopping them.
class KillRecordingPeer : public HeadlessElement<PlatformPeer> {
public:
    explicit KillRecordingPeer(std::vector<int>& killed)
        : HeadlessElement(nullptr, nullptr, 0, kPeerPanel), m_killed(killed)
    {
    }
    bool IsShown() override { return true; }
    void Draw(bool) override {}
    Image* Snapshot() override { return nullptr; }
    void SetTimer(int, int, int) override {}
    void KillTimer(int timerId) override { m_killed.push_back(timerId); }

protected:
    Point ScreenOrigin() override { return Point(); }

private:
    std::vector<int>& m_killed;
};

TEST_F(ComponentTest, DestructionStopsEveryTimerThroughThePeer)
{
    std::vector<int> killed;
    {
        Component component(1, new KillRecordingPeer(killed), nullptr);
        component.StartTimer(100, 100, 62);
        component.StartTimer(100, 100, 85);
        component.StartTimer(100, 100, 95);
        component.StopTimer(85);
        killed.clear();
    }
    std::sort(killed.begin(), killed.end());
    killed.erase(std::unique(killed.begin(), killed.end()), killed.end());
    EXPECT_EQ(killed, std::vector<int>({EventDefaultTimer, 62, 95}));
}

TEST_F(ComponentTest, WithoutAPeerEventsStillRouteAndTheRestIsNeutral)
{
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
    Rect bounds(1, 2, 3, 4);
    component.GetBounds(bounds);
    EXPECT_TRUE(bounds.IsEmpty());
    EXPECT_EQ(component.CreateGraphics(-1, -1), nullptr);
    EXPECT_EQ(component.Snapshot(), nullptr);
    component.StartTimer(100, 100, 62);
    component.PostEvent(EventKey, new KeyEvent(0, u'a', 0, 0), kPostNormal);
    EXPECT_EQ(HeadlessPendingEventCount(), 0) << "the payload is deleted, not queued";
}

TEST_F(ComponentTest, TimerHandlerMayDeleteItsComponent)
{
    TestPanel* panel = new TestPanel(1, nullptr);
    TestPanel* other = new TestPanel(2, nullptr);
    int otherTicks = 0;
    // The handler dies with the panel: it copies what it needs before deleting.
    panel->AddHandler(new FunctionHandler([slot = &panel](EventType, Event*) {
                          TestPanel** where = slot;
                          delete *where;
                          *where = nullptr;
                          return true;
                      }),
                      true);
    other->AddHandler(new FunctionHandler([&](EventType, Event*) {
                          ++otherTicks;
                          return true;
                      }),
                      true);
    panel->StartTimer(100, 100, 94);
    other->StartTimer(100, 100, 94);
    HeadlessAdvanceTime(300);
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(otherTicks, 3);
    delete other;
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
    EXPECT_EQ(HeadlessPendingEventCount(), 2);
    delete panel;
    EXPECT_EQ(HeadlessPendingEventCount(), 0);
    EXPECT_EQ(HeadlessPumpEvents(), 0);
    EXPECT_EQ(delivered, 0);
}

}  // namespace
