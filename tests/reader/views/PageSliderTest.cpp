/*
 * Drives a real slider by mouse and headless clock and checks what it reports to its view. The
 * slider sits in the view's handler chain, so a mouse event reaches it first, and the page
 * requests and commands it sends end in the log. The log answers a page request by setting the
 * slider's page at once, as a book view would. Geometry and colours are checked without the mouse.
 */
#include "reader/views/PageSlider.h"

#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "tests/reader/views/PageControlFixture.h"

namespace {

// The slider lies at (20, 400), 240 wide: left arrow 20 to 30, track 37 to 242
// (206 wide), right arrow 249 to 259.
constexpr int kX = 20;
constexpr int kY = 400;
constexpr int kW = 240;
// 20 + 17 = 37, and the width is 240 - 2 x 17 = 206. The expected pixels in the tests below are
// worked out from these two.
constexpr int kTrackX = 37;
constexpr int kTrackW = 206;

class PageSliderTest : public PageControlTest {
protected:
    void SetUp() override
    {
        PageControlTest::SetUp();
        slider.reset(new PageSlider(116, *view));
        slider->SetBounds(kX, kY, kW, PageSlider::kHeight);
        // False leaves the ownership with the test's unique_ptr, unlike the log, which the chain
        // owns.
        view->AddHandler(slider.get(), false);
        // The view goes to the page at once, which tells the slider again.
        log->onGoToPage = [this](int page) { slider->SetCurrentPage(page); };
    }
    void TearDown() override
    {
        // The chain holds a bare pointer, so the slider must leave it before it is destroyed.
        view->RemoveHandler(slider.get());
        slider.reset();
        PageControlTest::TearDown();
    }

    std::unique_ptr<PageSlider> slider;
};

TEST_F(PageSliderTest, GeometryFollowsTheBounds)
{
    EXPECT_EQ(slider->PreferredSize().width, 200);
    EXPECT_EQ(slider->PreferredSize().height, 11);
    const Rect track = slider->TrackRect();
    EXPECT_EQ(track.x, kTrackX);
    EXPECT_EQ(track.width, kTrackW);
    EXPECT_EQ(slider->LeftArrowRect().x, kX);
    EXPECT_EQ(slider->RightArrowRect().x, kX + kW - 11);
    EXPECT_EQ(slider->RightArrowRect().width, 11);
}

// The paginated width is the track times position / total, and the thumb lies at that width times
// current / (pages - 1), both cut to whole pixels. Three quarters of 206 is 154.5, so 154, and
// page 1 of 3 is half of that, 77. A total of 0 counts as fully paginated.
TEST_F(PageSliderTest, ThumbAndPaginatedWidth)
{
    struct Case {
        const char* name;
        int pages, current, position, total;
        int paginated, thumb;
    };
    const Case cases[] = {
        {"no pages: nothing shaded", 0, 0, 0, 0, kTrackW, 0},
        {"one page: the whole width", 1, 0, 0, 0, kTrackW, kTrackW},
        {"middle page", 11, 5, 0, 0, kTrackW, 103},
        {"last page", 11, 10, 0, 0, kTrackW, kTrackW},
        {"a page past the count stays on the track", 11, 30, 0, 0, kTrackW, kTrackW},
        {"half paginated", 5, 4, 50, 100, 103, 103},
        {"half paginated, first page", 5, 0, 50, 100, 103, 0},
        // 206 x 30 000 000 does not fit 32 bits.
        {"a 40 MB book three quarters paginated", 3, 1, 30000000, 40000000, 154, 77},
        {"a position past the total stays on the track", 3, 2, 900, 100, kTrackW, kTrackW},
        {"a negative position", 3, 2, -50, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One slider serves all the cases, so each sets all four values and none is left over from
        // the case before.
        slider->SetPageCount(c.pages);
        slider->SetCurrentPage(c.current);
        slider->SetProgressPosition(c.position);
        slider->SetProgressTotal(c.total);
        EXPECT_EQ(slider->PaginatedWidth(), c.paginated);
        EXPECT_EQ(slider->ThumbPosition(), c.thumb);
    }
}

TEST_F(PageSliderTest, DraggingTheTrackPicksTheNearestPage)
{
    slider->SetPageCount(11);
    // Page 2 is where the drag starts from, and so the page it returns to when the pointer strays
    // too far above or below.
    slider->SetCurrentPage(2);
    // A half step is 206 / 10 / 2 = 10 pixels.
    struct Step {
        const char* name;
        int phase, x, y;
        std::vector<std::string> log;
    };
    // The steps form one drag and depend on their order. With steps of 20.6 pixels, offset 113
    // gives (113 + 10) x 10 / 206 = 5.97, still page 5, and offset 115 gives 6.07, page 6. A page
    // already shown is not asked for again.
    const Step steps[] = {
        {"press in the middle", MouseEvent::kPress, kTrackX + 103, kY + 5, {"go to 5"}},
        {"same page", MouseEvent::kDrag, kTrackX + 105, kY + 5, {}},
        {"just short of half a step", MouseEvent::kDrag, kTrackX + 123 - 10, kY, {}},
        {"half a step on", MouseEvent::kDrag, kTrackX + 124 - 10 + 1, kY, {"go to 6"}},
        {"track start", MouseEvent::kDrag, kTrackX, kY + 10, {"go to 0"}},
        {"far right", MouseEvent::kDrag, kTrackX + 900, kY, {"go to 10"}},
        {"far left", MouseEvent::kDrag, -500, kY, {"go to 0"}},
        {"21 above: still dragging", MouseEvent::kDrag, kTrackX + 206, kY - 21, {"go to 10"}},
        {"22 above: back to the start page", MouseEvent::kDrag, kTrackX + 206, kY - 22, {"go to 2"}},
        {"32 below: dragging again", MouseEvent::kDrag, kTrackX, kY + 32, {"go to 0"}},
        {"33 below: back to the start page", MouseEvent::kDrag, kTrackX, kY + 33, {"go to 2"}},
        {"release", MouseEvent::kRelease, kTrackX, kY + 40, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(Mouse(s.phase, s.x, s.y));
        EXPECT_EQ(Log(), s.log);
    }
    EXPECT_FALSE(slider->IsTracking());
    EXPECT_FALSE(HasCapture());
    EXPECT_EQ(slider->GetCurrentPage(), 2);
}

TEST_F(PageSliderTest, DraggingCoversOnlyThePagesPaginationKnows)
{
    slider->SetPageCount(6);
    slider->SetCurrentPage(0);
    slider->SetProgressPosition(500);
    slider->SetProgressTotal(1000);
    EXPECT_TRUE(Press(kTrackX + 200, kY));
    EXPECT_EQ(Log(), std::vector<std::string>({"go to 5"}));
    // Six pages over 103 pixels are 20.6 apart, and 52 / 20.6 = 2.52, so the nearest is page 3.
    EXPECT_TRUE(Drag(kTrackX + 52, kY));  // the middle of the paginated half
    EXPECT_TRUE(Release(kTrackX + 52, kY));
    EXPECT_EQ(Log(), std::vector<std::string>({"go to 3"}));
}

TEST_F(PageSliderTest, AHeldArrowStepsAtOnceThenEvery100Milliseconds)
{
    slider->SetPageCount(50);
    const Rect right = slider->RightArrowRect();
    EXPECT_TRUE(Press(right.x + 5, kY + 5));
    EXPECT_TRUE(HasCapture());
    EXPECT_EQ(Log(), std::vector<std::string>({"command 164"}));
    // 99 and then 1 millisecond pin the interval from both sides: nothing before 100, one command
    // at 100.
    HeadlessAdvanceTime(99);
    EXPECT_EQ(Log(), std::vector<std::string>());
    HeadlessAdvanceTime(1);
    EXPECT_EQ(Log(), std::vector<std::string>({"command 164"}));
    HeadlessAdvanceTime(200);
    EXPECT_EQ(Log().size(), 2u);

    // Off the arrow the repeat pauses; back on it, it goes on.
    EXPECT_TRUE(Drag(right.x - 20, kY + 5));
    HeadlessAdvanceTime(300);
    EXPECT_EQ(Log(), std::vector<std::string>());
    EXPECT_TRUE(Drag(right.x, kY));
    HeadlessAdvanceTime(100);
    EXPECT_EQ(Log(), std::vector<std::string>({"command 164"}));

    EXPECT_TRUE(Release(right.x, kY));
    EXPECT_FALSE(HasCapture());
    // The timer must be gone as well as silent, or it would go on ticking in the view after the
    // release.
    EXPECT_FALSE(HeadlessHasTimer(view->Peer(), EventSliderHoverTimer));
    HeadlessAdvanceTime(500);
    EXPECT_EQ(Log(), std::vector<std::string>());

    // Row kY + 10 is the last of the 11 rows. A quick click gives exactly one command.
    EXPECT_TRUE(Press(kX, kY + 10));
    EXPECT_TRUE(Release(kX, kY + 10));
    EXPECT_EQ(Log(), std::vector<std::string>({"command 165"}));
}

TEST_F(PageSliderTest, PressesOutsideTheArrowsAndTrackAreNotTaken)
{
    // The points lie in the gap between arrow and track (x = 33 and 36), one row below and above
    // the track, and one pixel left of the arrow.
    for (Point p : {Point(kX + 13, kY + 5), Point(kTrackX - 1, kY), Point(kTrackX + 100, kY + 11),
                    Point(kTrackX + 100, kY - 1), Point(kX - 1, kY)}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_FALSE(Press(p.x, p.y));
        EXPECT_FALSE(Release(p.x, p.y));
        EXPECT_FALSE(HasCapture());
    }
    EXPECT_EQ(Log(), std::vector<std::string>());
}

TEST_F(PageSliderTest, ColoursBetweenTextAndBackground)
{
    // faded = T + (B - T) x 3 / 4 and dim = T + (B - T) / 4, per byte, truncated
    // towards zero: checked on the painted track of a half-paginated book.
    slider->SetColors(Color(0, 100, 200), Color(255, 0, 201), Color(0, 0, 255));
    slider->SetPageCount(3);
    slider->SetCurrentPage(0);
    slider->SetProgressPosition(1);
    slider->SetProgressTotal(2);
    auto painted = PaintOnto(300, 420, [&](Graphics& g) { slider->Paint(g); });
    EXPECT_EQ(painted->At(kTrackX + 10, kY), 0x0064C8u) << "paginated outline in the text colour";
    // By byte: 0 + 255 x 3 / 4 = 191 (BF), 100 - 75 = 25 (19), and 200 + 3 / 4 = 200 (C8). Offset
    // 150 lies past the paginated 103 pixels.
    EXPECT_EQ(painted->At(kTrackX + 150, kY), 0xBF19C8u) << "the rest in the faded colour";
    EXPECT_EQ(painted->At(kTrackX + kTrackW - 1, kY + 5), 0xBF19C8u) << "its right edge";
    // White is the surface's own fill, so the unpaginated inside of the track is left unpainted.
    EXPECT_EQ(painted->At(kTrackX + 150, kY + 5), 0xFFFFFFu) << "inside the track";
}

}  // namespace
