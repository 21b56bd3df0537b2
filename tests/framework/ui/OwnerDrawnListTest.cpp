/*
 * Runs an owner-drawn list through mouse, key, wheel, scroll bar and paint events without a
 * window. TestList supplies the row height and logs which rows it is asked to draw or release,
 * while ListCommands logs the selections the list fires. A test normally fills the list, calls
 * Place to give it bounds and a layout, sends events and then compares the logs, the selection and
 * the scroll offset. Time comes from the headless system's tick count, which the Mouse helper sets
 * before each press, so double clicks are reproducible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/OwnerDrawnList.h"
#include "framework/ui/ScrollBar.h"
#include "platform/headless/HeadlessControlPeer.h"
#include "platform/headless/HeadlessSurface.h"
#include "tests/framework/ui/UiTestSupport.h"

namespace {

constexpr int kListId = 323;
constexpr int kRow = 16;
// The headless border metric is 1 pixel: rows start at y = 1 + index x 16.
constexpr int kBorder = 1;

// Elements are ints; rows are measured as the test says and drawn into a log.
class TestList : public OwnerDrawnList {
public:
    // The element size passed to the base must match the type that ReleaseItem casts to and Fill
    // appends.
    TestList(int rowHeight, ListScrollBar bar) : OwnerDrawnList(kListId, sizeof(int), bar, nullptr), m_rowHeight(rowHeight)
    {
    }
    // Has to happen here and not in the base destructor: by then the object is no longer a
    // TestList, and the virtual ReleaseItem would not reach this class or its log.
    ~TestList() override { Clear(false); }

    // Gives back the configured height, which may be zero or negative, and counts the calls so
    // that a test can prove the answer is kept.
    int MeasureRowHeight(Graphics&) override
    {
        ++measured;
        return m_rowHeight;
    }
    // Writes entries such as "15 selected at 113+16", position and height last. It paints no
    // pixels, so the paint tests see just what the list itself draws. The item can be null, namely
    // when an empty list asks for its text with index -1.
    void DrawRow(int index, const void* item, bool selected, const Rect& rect, Graphics&) override
    {
        std::string row = std::to_string(index);
        if (!item)
            row += " null";
        if (selected)
            row += " selected";
        row += " at " + std::to_string(rect.y) + "+" + std::to_string(rect.height);
        drawn.push_back(row);
    }
    // The elements are plain ints with nothing to free, so recording the value is enough.
    void ReleaseItem(void* item) override { released.push_back(*static_cast<int*>(item)); }

    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            AppendItem(&i);
    }

    int measured = 0;
    std::vector<std::string> drawn;
    std::vector<int> released;

private:
    int m_rowHeight;
};

// Enables the list's command and writes down what it fires: "index" or "index double".
class ListCommands : public EventHandler {
public:
    // The cast below is unchecked: apart from state queries, only list commands may arrive under
    // this id. Update queries are answered without being logged, so the log contains nothing but
    // fired selections.
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != kListId)
            return false;
        if (type == EventUpdateCommand) {
            command->enabled = 1;
            return true;
        }
        ListCommandEvent* list = static_cast<ListCommandEvent*>(command);
        fired.push_back(std::to_string(list->index) + (list->doubleClick ? " double" : ""));
        return true;
    }

    std::vector<std::string> fired;
};

class OwnerDrawnListTest : public UiTest {
protected:
    void SetUp() override
    {
        // The base environment is set up first and torn down last, so the system services exist
        // only while it is in place.
        UiTest::SetUp();
        SystemServices::Create();
    }
    void TearDown() override
    {
        SystemServices::Destroy();
        UiTest::TearDown();
    }

    // A list 240 x 130 at the screen's origin (it has no window), so screen points
    // are the list's own; its area is 128 pixels high.
    static void Place(TestList& list, ListCommands* commands)
    {
        // Leaves 128 pixels inside the borders, exactly eight rows of 16, which the offsets and
        // row counts in the tests rely on.
        list.SetBounds(Rect(0, 0, 240, 2 * kBorder + 128));
        list.DoLayout();
        // Tests that only look at the list pass null. Those that pass a handler must remove it
        // again themselves.
        if (commands)
            list.AddHandler(commands, false);
    }

    static bool Mouse(TestList& list, u32 tick, int x, int y)
    {
        // Set before the event is sent, because the list judges a double click by the clock at the
        // time of the press.
        HeadlessSystem().tickCount = tick;
        MouseEvent press(MouseEvent::kPress, MouseEvent::kLeftButton, Point(x, y), 0);
        return list.HandleEvent(EventMouse, &press);
    }

    static bool Key(TestList& list, int keyCode)
    {
        KeyEvent key(0, 0, keyCode, 0);
        return list.HandleEvent(EventKey, &key);
    }
};

// A second press is a double click if it is at most 2 pixels away and less than 500 ticks later. A
// press that misses these limits on the row already selected fires nothing, since the selection
// does not change.
TEST_F(OwnerDrawnListTest, ClicksSelectAndSecondClicksNearAndSoonAreDoubleClicks)
{
    struct Click {
        u32 tick;
        int x;
        int y;
        const char* fired;  // "" for nothing
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
    };
    // Row 3 covers y 49 to 64; the five rows end at y 81. Double-click time 500.
    const Case cases[] = {
        {"second click 2 pixels away, in time", {{1000, 10, 55, "3"}, {1400, 12, 57, "3 double"}}},
        {"second click 3 pixels away", {{1000, 10, 55, "3"}, {1100, 13, 55, ""}}},
        {"second click after the time", {{1000, 10, 55, "3"}, {1500, 10, 55, ""}}},
        {"clicking another row selects it", {{1000, 10, 55, "3"}, {1100, 10, 20, "1"}}},
        {"below the last row deselects, again fires nothing",
         {{1000, 10, 55, "3"}, {1100, 10, 100, "-1"}, {2000, 10, 100, ""}}},
        {"below the last row twice, near and soon", {{1000, 10, 55, "3"}, {1100, 10, 100, "-1"}, {1200, 11, 101, "-1 double"}}},
        // A tick count about to wrap: last + 500 would overflow.
        {"just before the tick count wraps", {{0xFFFFFF00u, 10, 55, "3"}, {0xFFFFFF10u, 10, 55, "3 double"}}},
        {"across the wrap", {{0xFFFFFF00u, 10, 55, "3"}, {0x00000010u, 10, 55, "3 double"}}},
        {"across the wrap, too late", {{0xFFFFFF00u, 10, 55, "3"}, {0x00000200u, 10, 55, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, so that no earlier click is remembered.
        TestList list(kRow, ListScrollBar::No);
        list.Fill(5);
        ListCommands commands;
        Place(list, &commands);
        for (const Click& click : c.clicks) {
            const size_t before = commands.fired.size();
            // A press inside the area counts as handled even when it fires nothing.
            EXPECT_TRUE(Mouse(list, click.tick, click.x, click.y));
            // Looks at the log only if it has grown; otherwise the command of the previous click
            // would be taken for this one.
            const std::string fired = commands.fired.size() > before ? commands.fired.back() : "";
            EXPECT_EQ(click.fired, fired) << "click at tick " << click.tick;
            // A double click fires one command and is not accompanied by a plain selection.
            EXPECT_LE(commands.fired.size(), before + 1);
        }
        list.RemoveHandler(&commands);
    }
}

// Unhandled events return false and leave the log untouched, here for the border, the scroll bar's
// strip and a button release.
TEST_F(OwnerDrawnListTest, ClicksOutsideTheAreaAndOtherPhasesAreNotHandled)
{
    TestList list(kRow, ListScrollBar::Yes);
    list.Fill(20);
    ListCommands commands;
    Place(list, &commands);
    // Read after Place, because the layout decides where the bar is.
    Rect bar;
    list.GetScrollBar()->GetBounds(bar);
    EXPECT_FALSE(Mouse(list, 0, 0, 10)) << "on the border";
    EXPECT_FALSE(Mouse(list, 0, bar.x + 1, 10)) << "on the scroll bar";
    MouseEvent release(MouseEvent::kRelease, MouseEvent::kLeftButton, Point(10, 10), 0);
    EXPECT_FALSE(list.HandleEvent(EventMouse, &release));
    EXPECT_TRUE(commands.fired.empty());
    list.RemoveHandler(&commands);

    // Nothing selected and no click yet: a first click that hits no row is no double
    // click, however close to the origin and to the start of the clock.
    TestList empty(kRow, ListScrollBar::No);
    Place(empty, &commands);
    EXPECT_TRUE(Mouse(empty, 0, 2, 2));
    EXPECT_TRUE(commands.fired.empty());
    // The second press at the same point is a double click even though it hits no row, and it is
    // reported with index -1. A handler that opens the chosen row has to expect that index.
    EXPECT_TRUE(Mouse(empty, 10, 2, 2));
    EXPECT_EQ((std::vector<std::string>{"-1 double"}), commands.fired);
    empty.RemoveHandler(&commands);
}

// Keys and wheel share the same rules: one row at a time, stopping at both ends without wrapping
// round. Only from no selection does going up start at the last row and going down at the first.
TEST_F(OwnerDrawnListTest, UpAndDownByKeyAndWheel)
{
    struct Step {
        EventType type;  // EventKey, EventWheelUp or EventWheelDown
        int key;
        int selection;
        const char* fired;
    };
    struct Case {
        const char* name;
        int items;
        int start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"up with nothing selected selects the last", 5, -1, {{EventKey, KeyUp, 4, "4"}}},
        {"down with nothing selected selects the first", 5, -1, {{EventWheelDown, 0, 0, "0"}}},
        {"down on the last keeps it, fires nothing", 5, 4, {{EventKey, KeyDown, 4, ""}}},
        {"up on the first keeps it", 5, 0, {{EventWheelUp, 0, 0, ""}}},
        {"down then up", 5, 2, {{EventKey, KeyDown, 3, "3"}, {EventWheelUp, 0, 2, "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList list(kRow, ListScrollBar::Yes);
        list.Fill(c.items);
        ListCommands commands;
        Place(list, &commands);
        // The starting selection is made before the log is measured, so it cannot be mistaken for
        // the result of a step.
        list.Select(c.start, false, false);
        for (const Step& step : c.steps) {
            const size_t before = commands.fired.size();
            // A wheel event has its direction in the type and carries no payload, hence the null
            // pointer.
            const bool handled = step.type == EventKey ? Key(list, step.key) : list.HandleEvent(step.type, nullptr);
            // Even a step that is stopped at an end counts as handled. The list without rows below
            // differs: it returns false.
            EXPECT_TRUE(handled);
            EXPECT_EQ(step.selection, list.GetSelection());
            EXPECT_EQ(step.fired, commands.fired.size() > before ? commands.fired.back() : "");
        }
        list.RemoveHandler(&commands);
    }
    TestList empty(kRow, ListScrollBar::Yes);
    Place(empty, nullptr);
    EXPECT_FALSE(Key(empty, KeyDown));
    EXPECT_FALSE(empty.HandleEvent(EventWheelUp, nullptr));
    EXPECT_FALSE(Key(empty, KeyLeft));
}

// The list is placed while empty and filled afterwards, so the bar's range has to follow each
// appended row. The bar becomes needed with the ninth row, 144 pixels against 128, and the
// remaining eleven must not ask for another refresh.
TEST_F(OwnerDrawnListTest, ScrollBarFollowsTheRowsAndMovesTheList)
{
    TestList list(kRow, ListScrollBar::Yes);
    EventRecorder refreshes;
    list.AddHandler(&refreshes, false);
    Place(list, nullptr);
    EXPECT_EQ(0, refreshes.Count(EventRefreshCommands));
    list.Fill(20);
    HeadlessControlPeer* bar = HeadlessControlPeerOf(*list.GetScrollBar());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsVerticalBar());
    // 20 rows of 16 in 128 visible pixels.
    EXPECT_EQ(192, bar->Maximum());
    EXPECT_EQ(128, bar->PageSize());
    EXPECT_EQ(112, bar->PageStep());
    EXPECT_EQ(16, bar->LineStep());
    // The bar became needed once: its enabled state is asked again.
    EXPECT_TRUE(list.ScrollBarNeeded());
    EXPECT_EQ(1, refreshes.Count(EventRefreshCommands));
    list.GetScrollBar()->UpdateCommandState();
    EXPECT_TRUE(list.GetScrollBar()->IsEnabled());

    // Moves the bar as a user would; the list must pick up the new value as its own offset, from 0
    // to 112.
    ASSERT_TRUE(HeadlessScroll(*list.GetScrollBar(), ScrollCommandEvent::kPageDown));
    EXPECT_EQ(112, list.ScrollOffset());
    ASSERT_TRUE(HeadlessScroll(*list.GetScrollBar(), ScrollCommandEvent::kThumb, 500));
    EXPECT_EQ(192, list.ScrollOffset()) << "the bar keeps its value in range";

    // Emptying the list gives back every one of the 20 elements, drops the selection and makes the
    // bar unnecessary, which is the second change that asks for a refresh.
    list.Clear(true);
    EXPECT_FALSE(list.ScrollBarNeeded());
    EXPECT_EQ(2, refreshes.Count(EventRefreshCommands));
    EXPECT_EQ(20u, list.released.size());
    EXPECT_EQ(-1, list.GetSelection());
    list.GetScrollBar()->UpdateCommandState();
    EXPECT_FALSE(list.GetScrollBar()->IsEnabled());
    list.RemoveHandler(&refreshes);
}

TEST_F(OwnerDrawnListTest, SelectScrollsTheRowIntoView)
{
    struct Case {
        const char* name;
        // A negative value skips this first selection and leaves the offset at 0.
        int startOffsetRow;  // selected first with scrolling, to set an offset
        int index;
        bool centre;
        int offset;
    };
    // 20 rows, 128 visible: the largest offset is 192.
    const Case cases[] = {
        {"below the view: its bottom meets the area's", -1, 15, false, 128},
        {"above the view: its top meets the area's", 15, 2, false, 32},
        {"already inside: unchanged", -1, 3, false, 0},
        {"centred", -1, 12, true, 12 * kRow - (128 - kRow) / 2},
        {"centred near the end is clamped", -1, 19, true, 192},
        {"centred near the start is clamped", 15, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList list(kRow, ListScrollBar::Yes);
        list.Fill(20);
        Place(list, nullptr);
        if (c.startOffsetRow >= 0)
            list.Select(c.startOffsetRow, true, false);
        list.Select(c.index, true, c.centre);
        EXPECT_EQ(c.offset, list.ScrollOffset());
        // The offset lives in the list and in the bar, and the two must agree after a selection as
        // they do after scrolling.
        EXPECT_EQ(c.offset, HeadlessControlPeerOf(*list.GetScrollBar())->Value());
    }
}

TEST_F(OwnerDrawnListTest, PaintDrawsTheVisibleRowsAndFillsBelowThem)
{
    TestList list(kRow, ListScrollBar::No);
    list.Fill(20);
    Place(list, nullptr);
    list.Select(15, true, false);  // offset 128: rows 8 to 16 show
    HeadlessSurface surface(240, 130, 0);
    Graphics graphics(&surface, 240, 130);
    ASSERT_TRUE(graphics.Begin());
    list.Paint(graphics);
    graphics.End();
    // Eight rows fill the area, but a ninth is drawn: with offset 128, row 15 is at 1 + 7 x 16 =
    // 113 and row 16 at 129, just past the area. DrawRow must therefore cope with a rectangle that
    // is not visible in full.
    ASSERT_EQ(9u, list.drawn.size());
    EXPECT_EQ("8 at 1+16", list.drawn.front());
    EXPECT_EQ("15 selected at 113+16", list.drawn[7]);
    EXPECT_EQ("16 at 129+16", list.drawn.back());

    // With two rows the drawing stops at y 33, so the pixels checked below belong to the part the
    // list fills itself.
    TestList few(kRow, ListScrollBar::No);
    few.Fill(2);
    Place(few, nullptr);
    HeadlessSurface second(240, 130, 0);
    Graphics g2(&second, 240, 130);
    ASSERT_TRUE(g2.Begin());
    few.Paint(g2);
    g2.End();
    EXPECT_EQ((std::vector<std::string>{"0 at 1+16", "1 at 17+16"}), few.drawn);
    // The test draws no pixels for rows: below them lies the window colour.
    EXPECT_EQ(0xFFFFFFu, second.At(100, 40));
    // The last pixel inside the border, so the fill has to reach right into the corner.
    EXPECT_EQ(0xFFFFFFu, second.At(238, 128));
}

// With no elements DrawRow is called once, with index -1, a null item and the whole area of 128
// pixels as its rectangle. A subclass has to test for the null item before it reads anything from
// it.
TEST_F(OwnerDrawnListTest, AnEmptyListLetsTheSubclassDrawItsText)
{
    TestList list(kRow, ListScrollBar::No);
    Place(list, nullptr);
    HeadlessSurface surface(240, 130, 0);
    Graphics graphics(&surface, 240, 130);
    ASSERT_TRUE(graphics.Begin());
    list.Paint(graphics);
    graphics.End();
    EXPECT_EQ((std::vector<std::string>{"-1 null at 1+128"}), list.drawn);
    EXPECT_EQ(0xFFFFFFu, surface.At(5, 5));
    EXPECT_EQ(0xFFFFFFu, surface.At(238, 128));
    EXPECT_NE(0xFFFFFFu, surface.At(0, 0)) << "the frame";
}

// Dividing by the row height is what finds the row under the mouse or the first one to paint, so
// zero has to be caught beforehand. Ten rows then take no space, and the preferred height is just
// the two borders.
TEST_F(OwnerDrawnListTest, ARowHeightBelowOneShowsNoRowsAndNeverDivides)
{
    for (int height : {0, -5}) {
        SCOPED_TRACE(height);
        TestList list(height, ListScrollBar::Yes);
        list.Fill(10);
        ListCommands commands;
        Place(list, &commands);
        Size pref;
        list.GetPreferredSize(pref);
        EXPECT_EQ(2 * kBorder, pref.height);
        HeadlessSurface surface(240, 130, 0);
        Graphics graphics(&surface, 240, 130);
        ASSERT_TRUE(graphics.Begin());
        list.Paint(graphics);
        graphics.End();
        EXPECT_TRUE(list.drawn.empty());
        EXPECT_TRUE(Mouse(list, 100, 10, 10));
        EXPECT_EQ((std::vector<std::string>{}), commands.fired) << "no row is hit: -1 is already selected";
        // Moving by key needs no row geometry, so it still goes from no selection to row 0, while
        // the offset stays at 0.
        EXPECT_TRUE(Key(list, KeyDown));
        EXPECT_EQ(0, list.GetSelection());
        EXPECT_EQ(0, list.ScrollOffset());
        // Sizing, painting, a click and a key have all needed the height by now. Treating a value
        // below one as "not measured yet" would call the subclass again each time.
        EXPECT_EQ(1, list.measured) << "measured once, even when it answers nothing usable";
        list.RemoveHandler(&commands);
    }
}

}  // namespace
