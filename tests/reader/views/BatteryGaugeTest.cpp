/*
 * Drives a gauge attached to the fixture's view with a simulated clock and simulated power
 * readings, and checks its level arithmetic, its refresh timer and the pixels it paints. The gauge
 * is built after the view and detached before the view goes. The timer sits on the view's peer, so
 * it can be queried even once the gauge is destroyed.
 */
#include "reader/views/BatteryGauge.h"

#include "platform/headless/HeadlessSystemPeer.h"
#include "reader/ReaderEvents.h"
#include "tests/reader/views/PageControlFixture.h"

namespace {

class BatteryGaugeTest : public PageControlTest {
protected:
    void SetUp() override
    {
        PageControlTest::SetUp();
        gauge.reset(new BatteryGauge(124, *view));
        gauge->SetBounds(300, 200, 18, 43);
        view->AddHandler(gauge.get(), false);
    }
    void TearDown() override
    {
        // The timer test destroys the gauge itself, so the pointer can be null here.
        if (gauge)
            view->RemoveHandler(gauge.get());
        gauge.reset();
        PageControlTest::TearDown();
    }
    bool TimerRuns() { return HeadlessHasTimer(view->Peer(), EventBatteryTimer); }

    std::unique_ptr<BatteryGauge> gauge;
};

TEST_F(BatteryGaugeTest, LevelHeight)
{
    struct Case {
        int percent, height;
    };
    // The results fit percent * 37 / 100 rounded down: 3 gives 1.11, so 1 row, and 2 gives 0.74,
    // so none. A negative percent counts as empty, 255 as full.
    const Case cases[] = {{50, 18}, {100, 37}, {255, 37}, {0, 0}, {2, 0}, {3, 1}, {-5, 0}, {99, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(BatteryGauge::LevelHeight(c.percent), c.height);
    }
    EXPECT_EQ(gauge->PreferredSize().width, 18);
    EXPECT_EQ(gauge->PreferredSize().height, 43);
}

// The view sets the gauge active each time it lays itself out; the tick must come
// every 30 seconds all the same.
TEST_F(BatteryGaugeTest, RefreshingTheActiveStateDoesNotPushTheTickBack)
{
    EXPECT_FALSE(TimerRuns());
    gauge->SetActive(true);
    EXPECT_TRUE(TimerRuns());
    // If a repeated call restarted the 30 seconds, the tick expected one second after this loop
    // would not come.
    for (int i = 0; i < 29; ++i) {
        HeadlessAdvanceTime(1000);
        gauge->SetActive(true);
    }
    EXPECT_EQ(Log(), std::vector<std::string>());
    // Cleared so that the rectangle read below comes from the tick.
    HeadlessPeerOf(*view)->ClearInvalidations();
    HeadlessAdvanceTime(1000);
    EXPECT_EQ(Log(), std::vector<std::string>({"tick 95"})) << "the tick also reaches the view";
    ASSERT_FALSE(HeadlessPeerOf(*view)->Invalidations().empty());
    const Rect redrawn = HeadlessPeerOf(*view)->Invalidations().back();
    EXPECT_EQ(redrawn.x, 300);
    EXPECT_EQ(redrawn.height, 43);

    gauge->SetActive(false);
    EXPECT_FALSE(TimerRuns());
    HeadlessAdvanceTime(60000);
    EXPECT_EQ(Log(), std::vector<std::string>());
    gauge->SetActive(true);
    EXPECT_TRUE(TimerRuns());
    gauge.reset();
    EXPECT_FALSE(TimerRuns()) << "the destructor stops it";
}

TEST_F(BatteryGaugeTest, APaintShowsTheLevelOnlyOnBattery)
{
    gauge->SetColors(Color(0, 0, 0), Color(255, 255, 255), Color(200, 0, 0));
    struct Case {
        const char* name;
        bool charging, onMains;
        int percent;
        int level;  // rows shaded from the bottom
    };
    const Case cases[] = {
        {"half full", false, false, 50, 18},
        {"unknown", false, false, 255, 37},
        {"charging", true, true, 50, 0},
        {"on mains", false, true, 50, 0},
    };
    // SetActive has not been called yet: a new gauge paints its level although its timer is not
    // running.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem().hasBattery = true;
        HeadlessSystem().charging = c.charging;
        HeadlessSystem().onExternalPower = c.onMains;
        HeadlessSystem().batteryPercent = c.percent;
        auto painted = PaintOnto(400, 300, [&](Graphics& g) { gauge->Paint(g); });
        // Count the rows shaded red in the middle column; the art's ink is grey.
        int red = 0;
        for (int y = 200; y <= 240; ++y) {
            const u32 p = painted->At(300 + 9, y);
            // The top byte of a pixel is zero, so the shift leaves red alone. Grey has equal
            // channels and misses the margin of 40, while (200, 0, 0) passes it.
            red += (p >> 16) > ((p >> 8) & 0xFF) + 40;
        }
        EXPECT_EQ(red, c.level);
    }
    gauge->SetActive(false);
    auto inactive = PaintOnto(400, 300, [&](Graphics& g) { gauge->Paint(g); });
    for (int y = 200; y < 243; ++y)
        EXPECT_EQ(inactive->At(309, y), 0xFFFFFFu);
}

}  // namespace
