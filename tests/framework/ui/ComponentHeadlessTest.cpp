/*
 * Tests cursor refreshes and timers of components, including what happens to timers when a
 * component is destroyed. Time moves forward when a test calls HeadlessAdvanceTime, so tick counts
 * are exact and nothing waits on a real clock. Ticks reach a component as events whose type is the
 * timer's id, and handlers count them there. One test swaps in a peer of its own to see which
 * timers the component itself stops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/SystemServices.h"
#include "framework/ui/Component.h"
#include "tests/framework/ui/UiTestSupport.h"

// What only the headless peers can show of components: cursor refreshes counted,
// and timers on the virtual clock.
namespace {

using ComponentTest = UiTest;

TEST_F(ComponentTest, CursorRefreshesOnlyWhenTheKindChanges)
{
    // The first call changes the kind to hand, the second repeats it and the third changes it to
    // inherit, which makes two refreshes.
    TestPanel panel(1, nullptr);
    panel.SetCursor(kCursorHand);
    panel.SetCursor(kCursorHand);
    panel.SetCursor(kCursorInherit);
    EXPECT_EQ(HeadlessPeerOf(panel)->CursorRefreshes(), 2);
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
    // The delay is 1000 and the period 200, yet ticks fall at 200, 400, 600 and 800, four by time
    // 800. Those at 1000 and 1200 fall while the panel is hidden and are not made up later; the
    // fifth comes at 1400.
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

// Records the ids passed to KillTimer and does nothing else with timers, so a timer the component
// forgets is missing from the list. The list belongs to the test and must outlive the peer,
// because the destructor of the component still writes to it.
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
        // Forgets the kill caused by StopTimer, so the list holds just what destruction adds.
        killed.clear();
    }
    // Neither the order of the kills nor a repeated kill matters, so both are evened out before
    // comparing. The default timer is expected although it was not started, and 85 is not, since
    // it was stopped earlier.
    std::sort(killed.begin(), killed.end());
    killed.erase(std::unique(killed.begin(), killed.end()), killed.end());
    EXPECT_EQ(killed, std::vector<int>({EventDefaultTimer, 62, 95}));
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
    // Both timers share id 94 and fall due together. The panel is deleted during its tick at 100,
    // and the other component must still get its ticks at 100, 200 and 300.
    panel->StartTimer(100, 100, 94);
    other->StartTimer(100, 100, 94);
    HeadlessAdvanceTime(300);
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(otherTicks, 3);
    delete other;
}

}  // namespace
