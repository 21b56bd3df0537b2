/*
 * Drives a scroll pane of 319 x 300 on the headless peers through layout, mouse drags, bar
 * commands and painting, and compares the resulting rectangles as text. A test makes a pane, lays
 * it out, sends it input and reads back the content rectangle. That rectangle is the state the
 * paths share: a drag or a bar command moves it, and the bars' values mirror its distance from the
 * view. Layout has to come before the input, because the expected places of the view and the bars
 * follow from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/ScrollBar.h"
#include "framework/ui/ScrollPane.h"
#include "platform/headless/HeadlessControlPeer.h"
#include "platform/headless/HeadlessSurface.h"
#include "tests/framework/ui/UiTestSupport.h"

namespace {

class TestPane : public ScrollPane {
public:
    TestPane() : ScrollPane(118, nullptr) {}
    // Keeps both rectangles and counts the calls instead of drawing, so a test can check what a
    // paint passed and that it came once.
    void DrawContent(Graphics&, const Rect& view, const Rect& content) override
    {
        drawnView = view;
        drawnContent = content;
        ++draws;
    }
    // The cast is unchecked, so the id must be that of one of the pane's two bars.
    ScrollBar* Bar(int id) { return static_cast<ScrollBar*>(FindChild(id)); }

    Rect drawnView;
    Rect drawnContent;
    int draws = 0;
};

// Joins the four numbers so that one comparison covers the whole rectangle and a failure prints
// both in full.
std::string Text(const Rect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

class ScrollPaneTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The services start on freshly reset platform state; TearDown goes the reverse way and
        // ends them before that state is reset again.
        SystemServices::Create();
    }
    void TearDown() override
    {
        SystemServices::Destroy();
        UiTest::TearDown();
    }

    // Headless: border metric 1, Win32 platform kind (edge 1), bars 16 thick. A pane
    // 319 x 300 has the view (2, 2, 300, 281).
    static void Place(TestPane& pane)
    {
        pane.SetBounds(Rect(0, 0, 319, 300));
        pane.DoLayout();
    }

    static bool Mouse(TestPane& pane, int phase, int x, int y)
    {
        MouseEvent event(phase, MouseEvent::kLeftButton, Point(x, y), 0);
        return pane.HandleEvent(EventMouse, &event);
    }
};

TEST_F(ScrollPaneTest, LayoutPlacesTheBarsAndTheView)
{
    TestPane pane;
    Place(pane);
    Rect view, bar;
    pane.GetViewRect(view);
    // The bars take 16 from the right and the bottom, leaving 303 x 284. The view starts 2 in and
    // ends 1 short of that: 303 - 2 - 1 = 300 wide and 284 - 2 - 1 = 281 high.
    EXPECT_EQ("2,2,300,281", Text(view));
    pane.Bar(kPaneVerticalBarId)->GetBounds(bar);
    EXPECT_EQ("303,0,16,284", Text(bar));
    pane.Bar(kPaneHorizontalBarId)->GetBounds(bar);
    EXPECT_EQ("0,284,303,16", Text(bar));
    // The default content, 800 x 800 at (20, 20), already leaves no gap at the top
    // left: its left and top edges meet the view's.
    Rect content;
    pane.GetContentRect(content);
    EXPECT_EQ("2,2,800,800", Text(content));
}

TEST_F(ScrollPaneTest, DraggingKeepsTheContentOverTheView)
{
    struct Case {
        const char* name;
        Rect content;
        int dragX;
        int dragY;  // from a press at (100, 100)
        const char* after;
    };
    const Case cases[] = {
        {"a smaller content stays at the view's corner", Rect(50, 60, 100, 100), -80, 300, "2,2,100,100"},
        {"dragged left as far as the right edges meet", Rect(2, 2, 1000, 200), -5000, 0, "-698,2,1000,200"},
        {"dragged right as far as the left edges meet", Rect(-300, 2, 1000, 200), 5000, 0, "2,2,1000,200"},
        {"in between it follows the pointer", Rect(-300, 2, 1000, 200), 40, 0, "-260,2,1000,200"},
        {"both axes at once", Rect(2, 2, 1000, 1000), -50, -30, "-48,-28,1000,1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPane pane;
        Place(pane);
        pane.SetContentRect(c.content, false);
        ASSERT_TRUE(Mouse(pane, MouseEvent::kPress, 100, 100));
        EXPECT_TRUE(HeadlessPeerOf(pane)->HasCapture());
        // Stops halfway before the release at the full distance. Both count from the press: for a
        // drag of 40 the content goes from -300 to -280 and then to -260, while adding up the two
        // distances would end at -240.
        EXPECT_TRUE(Mouse(pane, MouseEvent::kDrag, 100 + c.dragX / 2, 100 + c.dragY / 2));
        EXPECT_TRUE(Mouse(pane, MouseEvent::kRelease, 100 + c.dragX, 100 + c.dragY));
        EXPECT_FALSE(HeadlessPeerOf(pane)->HasCapture());
        Rect content;
        pane.GetContentRect(content);
        EXPECT_EQ(c.after, Text(content));
        // The bars show where the view lies in the content.
        Rect view;
        pane.GetViewRect(view);
        // Dragged fully left, the content's right edge meets the view's at 2 + 300 - 1000 = -698,
        // so the bar stands at 2 + 698 = 700. With the corners together it stands at 0.
        EXPECT_EQ(view.x - content.x, HeadlessControlPeerOf(*pane.Bar(kPaneHorizontalBarId))->Value());
        EXPECT_EQ(view.y - content.y, HeadlessControlPeerOf(*pane.Bar(kPaneVerticalBarId))->Value());
        EXPECT_FALSE(Mouse(pane, MouseEvent::kDrag, 0, 0)) << "no longer dragging";
    }
}

TEST_F(ScrollPaneTest, PressesOutsideTheViewAreNotHandled)
{
    TestPane pane;
    Place(pane);
    // The vertical bar covers x from 303 to 318, and the view's first pixel is at 2, so both
    // presses miss the view.
    EXPECT_FALSE(Mouse(pane, MouseEvent::kPress, 310, 100)) << "on the vertical bar";
    EXPECT_FALSE(Mouse(pane, MouseEvent::kPress, 1, 1)) << "on the frame";
    EXPECT_FALSE(HeadlessPeerOf(pane)->HasCapture());
    EXPECT_FALSE(Mouse(pane, MouseEvent::kMove, 100, 100));
}

TEST_F(ScrollPaneTest, TheBarsScrollTheContent)
{
    TestPane pane;
    Place(pane);
    pane.SetContentRect(Rect(2, 2, 1000, 800), false);
    HeadlessControlPeer* horizontal = HeadlessControlPeerOf(*pane.Bar(kPaneHorizontalBarId));
    HeadlessControlPeer* vertical = HeadlessControlPeerOf(*pane.Bar(kPaneVerticalBarId));
    // A bar's maximum is the part of the content that the view cannot show: 1000 - 300 = 700
    // across and 800 - 281 = 519 down. A page is the view's own extent.
    EXPECT_EQ(700, horizontal->Maximum());
    EXPECT_EQ(300, horizontal->PageSize());
    EXPECT_EQ(519, vertical->Maximum());
    EXPECT_EQ(281, vertical->PageStep());
    // The thumb at 100 puts the content's top at 2 - 100 = -98. A page on the other bar is 300, so
    // the left edge goes to 2 - 300 = -298.
    ASSERT_TRUE(HeadlessScroll(*pane.Bar(kPaneVerticalBarId), ScrollCommandEvent::kThumb, 100));
    ASSERT_TRUE(HeadlessScroll(*pane.Bar(kPaneHorizontalBarId), ScrollCommandEvent::kPageDown));
    Rect content;
    pane.GetContentRect(content);
    EXPECT_EQ("-298,-98,1000,800", Text(content));
}

TEST_F(ScrollPaneTest, PaintClipsTheContentToTheView)
{
    TestPane pane;
    Place(pane);
    HeadlessSurface surface(319, 300, 0);
    Graphics graphics(&surface, 319, 300);
    ASSERT_TRUE(graphics.Begin());
    pane.Paint(graphics);
    graphics.End();
    EXPECT_EQ(1, pane.draws);
    EXPECT_EQ("2,2,300,281", Text(pane.drawnView));
    // Before the first layout a new content rectangle is kept as it is.
    TestPane fresh;
    // With no layout there is no view to hold the content against, so this small rectangle is not
    // pulled to 2,2 as in the drag test.
    fresh.SetContentRect(Rect(50, 60, 10, 10), true);
    Rect content;
    fresh.GetContentRect(content);
    EXPECT_EQ("50,60,10,10", Text(content));
}

}  // namespace
