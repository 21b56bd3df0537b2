// Auto scroll on the virtual clock: the settings and their limits, the timer
// period, the speed keys, the ticks composing two pages, steps larger than a page,
// the stop at the end of the book and the stop on a press, which deletes the ticker
// while the chain that holds it may be walking (run under ASan).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/formats/BookLayoutText.h"
#include "book/layout/PageLayout.h"
#include "framework/Settings.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontCache.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessUiState.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/views/AutoScrollSettings.h"
#include "reader/views/PageRenderer.h"
#include "tests/reader/views/ViewTestSupport.h"

namespace {

const char16_t kFace[] = u"Geneva";

class AutoScrollTest : public ReaderViewTest {
protected:
    // A view that answers the stop as a book view does.
    std::unique_ptr<TestPageView> ScrollView(std::size_t proseLength, int width, int height, int size)
    {
        std::unique_ptr<TestPageView> view(new TestPageView(TextBook(Prose(proseLength, 12)), width, height));
        ApplyFormat(*view, kFace, size, true, false, 100);
        view->SetPageRange(0, kStyleInitial, PageRedraw::No);
        PaintView(*view);
        DeliverPosted();
        TestPageView* raw = view.get();
        view->recorder.onCommand = [raw](int id) {
            if (id == CmdStopAutoScroll)
                raw->StopAutoScroll();
        };
        return view;
    }
};

// The page starts of the book on pages of this size, as pagination finds them.
std::vector<u32> PageStarts(Book& book, int width, int height, int size)
{
    BookLayoutText text(book);
    PageLayout layout;
    layout.SetBook(&text);
    layout.SetFontFaces(String(kFace), size, String(kFace), size * 3 / 2, FontAntialiasFor(true));
    Graphics surface(nullptr, width, height);
    std::vector<u32> starts;
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    while (position != kNoTextPosition && starts.size() < 10000) {
        starts.push_back(position);
        EXPECT_EQ(layout.LayoutPage(surface, position, nullptr, style, true), 0);
    }
    return starts;
}

TEST_F(AutoScrollTest, DurationIsKeptWithinItsLimits)
{
    struct Case {
        int given;
        int stored;
    };
    const Case cases[] = {{500, 1000}, {1000, 1000}, {30000, 30000}, {90000, 90000}, {100000, 90000}, {-5, 1000}};
    TestPageView view(TextBook(u"Text."), 600, 700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        view.SetPageDuration(c.given);
        EXPECT_EQ(view.GetPageDuration(), c.stored);
        SetAutoScrollSettings(c.given, 3);
        int duration = 0, minimum = 0, maximum = 0, scrollBy = 0;
        GetAutoScrollSettings(duration, minimum, maximum, scrollBy);
        EXPECT_EQ(duration, c.stored);
        EXPECT_EQ(std::make_pair(minimum, maximum), std::make_pair(1000, 90000));
        EXPECT_EQ(scrollBy, 3);
    }
    // A value written into the store by hand is held to the limits when read.
    Settings::SetInt(String(kAutoScrollPageDurationKey), 5);
    EXPECT_EQ(view.GetPageDuration(), 1000);
}

TEST_F(AutoScrollTest, DefaultsAreWrittenByEveryViewAndTheStepSetsThePeriod)
{
    TestPageView view(TextBook(Prose(3000, 1)), 600, 760);  // a page 600 pixels high
    int value = 0;
    EXPECT_TRUE(Settings::GetInt(String(kAutoScrollPageDurationKey), value));
    EXPECT_EQ(value, 30000);
    EXPECT_TRUE(Settings::GetInt(String(kAutoScrollScrollByKey), value));
    EXPECT_EQ(value, 1);
    ApplyFormat(view, kFace, 12, true, false, 100);
    struct Case {
        int scrollBy, duration, pageHeight;
        int step, period;
    };
    const int line = view.LineHeight();
    const Case cases[] = {
        {kScrollByTwoPixels, 30000, 600, 2, 100},
        {kScrollByPixel, 30000, 600, 1, 50},
        {kScrollByLine, 30000, 600, line, line * 30000 / 600},
        {kScrollByPage, 30000, 600, 600, 30000},
        {7, 30000, 600, 1, 50},
        // One pixel a tick on a tall page asks for a period under a millisecond.
        {kScrollByPixel, 1000, 1200, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrollBy);
        view.SetBounds(Rect(0, 0, 600, c.pageHeight + 160));
        view.DoLayout();
        SetAutoScrollSettings(c.duration, c.scrollBy);
        EXPECT_EQ(view.AutoScrollStep(), c.step);
        EXPECT_EQ(view.AutoScrollPeriod(), c.period);
    }
}

TEST_F(AutoScrollTest, ArrowsChangeTheSpeedAndOtherKeysStop)
{
    std::unique_ptr<TestPageView> view = ScrollView(20000, 600, 760, 12);
    view->StartAutoScroll();
    ASSERT_TRUE(view->IsAutoScrolling());
    std::vector<int> durations;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SendKey(*view, KeyDown));
        durations.push_back(view->GetPageDuration());
    }
    EXPECT_EQ(durations, (std::vector<int>{27000, 24300, 21870, 19683}));
    EXPECT_TRUE(SendKey(*view, KeyUp));
    EXPECT_EQ(view->GetPageDuration(), 19683 + 1968);
    EXPECT_TRUE(HeadlessHasTimer(view->Peer(), EventAutoScrollTick));
    EXPECT_TRUE(view->recorder.commands.empty()) << "speed keys turn no page";

    // Stopped from the key handler while the ticker is in the same chain walk.
    EXPECT_TRUE(SendKey(*view, KeyPageDown));
    EXPECT_EQ(view->recorder.commands, std::vector<int>{CmdStopAutoScroll});
    EXPECT_FALSE(view->IsAutoScrolling());
    EXPECT_FALSE(HeadlessHasTimer(view->Peer(), EventAutoScrollTick));
    EXPECT_TRUE(SendKey(*view, KeyPageDown));
    EXPECT_EQ(view->recorder.commands, (std::vector<int>{CmdStopAutoScroll, CmdNextPage}));
}

TEST_F(AutoScrollTest, TicksComposeThePageOnViewWithTheNextOne)
{
    std::unique_ptr<TestPageView> view = ScrollView(20000, 600, 760, 12);
    SetAutoScrollSettings(30000, kScrollByTwoPixels);
    const Rect page = view->Renderer1().GetPageRect();
    std::unique_ptr<Graphics> first = PaintView(*view);
    view->StartAutoScroll();
    // The next page was laid out before it scrolls in.
    ASSERT_TRUE(view->Renderer1().OtherBuffer().valid);
    view->Renderer1().SetScrollOffset(0);
    view->StartAutoScroll();  // a second start changes nothing
    const std::vector<u32> starts = PageStarts(view->GetBook(), page.width, page.height, 12);
    ASSERT_GT(starts.size(), 4u);

    HeadlessAdvanceTime(100 * 30);  // 30 ticks of 2 pixels
    EXPECT_EQ(view->Renderer1().ScrollOffset(), 60);
    std::unique_ptr<Graphics> scrolled = PaintView(*view);
    // Rows 60 and below of the first page are now at the top of the page rect.
    int differing = 0;
    for (int y = 0; y < page.height - 60; ++y) {
        for (int x = 0; x < page.width; ++x)
            differing += PixelAt(*scrolled, page.x + x, page.y + y) != PixelAt(*first, page.x + x, page.y + y + 60);
    }
    EXPECT_EQ(differing, 0);

    // A whole page further on, the second page is the one on view.
    HeadlessAdvanceTime(100 * (page.height / 2));
    PaintView(*view);
    EXPECT_EQ(view->Renderer1().CurrentBuffer().startOffset, starts[1]);
    EXPECT_EQ(view->Renderer1().ScrollOffset(), 60);
    EXPECT_TRUE(view->Renderer1().OtherBuffer().valid);
    EXPECT_EQ(view->Renderer1().OtherBuffer().startOffset, starts[2]);
    EXPECT_EQ(view->recorder.nextPageNeeded, 1) << "auto scroll lays out at once, asking nothing";

    // Stopping answers the page whose upper part was scrolled off.
    EXPECT_EQ(view->StopAutoScroll(), starts[1]);
    EXPECT_FALSE(view->IsAutoScrolling());
}

TEST_F(AutoScrollTest, StepsLargerThanThePageAdvancePageByPage)
{
    // One line of a 60-point font is higher than a page of 50 pixels.
    std::unique_ptr<TestPageView> view = ScrollView(6000, 400, 210, 60);
    SetAutoScrollSettings(30000, kScrollByLine);
    const Rect page = view->Renderer1().GetPageRect();
    ASSERT_EQ(page.height, 50);
    const int step = view->AutoScrollStep();
    ASSERT_GT(step, page.height);
    const std::vector<u32> starts = PageStarts(view->GetBook(), page.width, page.height, 60);
    view->StartAutoScroll();
    for (int tick = 1; tick <= 3; ++tick) {
        SCOPED_TRACE(tick);
        HeadlessAdvanceTime(static_cast<u32>(view->AutoScrollPeriod()));
        PaintView(*view);
        const int scrolled = tick * step;
        ASSERT_LT(static_cast<std::size_t>(scrolled / page.height), starts.size());
        EXPECT_EQ(view->Renderer1().CurrentBuffer().startOffset, starts[scrolled / page.height]);
        EXPECT_EQ(view->Renderer1().ScrollOffset(), scrolled % page.height);
    }
}

TEST_F(AutoScrollTest, TheLastPageStopsTheScrollOnceAndAfterThePaint)
{
    std::unique_ptr<TestPageView> view = ScrollView(1500, 600, 460, 12);
    const Rect page = view->Renderer1().GetPageRect();
    const std::vector<u32> starts = PageStarts(view->GetBook(), page.width, page.height, 12);
    ASSERT_GE(starts.size(), 2u);
    SetAutoScrollSettings(3000, kScrollByPage);
    view->StartAutoScroll();
    for (int tick = 0; tick < 4; ++tick) {
        HeadlessAdvanceTime(3000);
        PaintView(*view);
        // Asked for from inside the paint, the stop waits until the paint is over.
        EXPECT_TRUE(view->recorder.commands.empty());
    }
    EXPECT_EQ(view->Renderer1().CurrentBuffer().startOffset, starts.back());
    EXPECT_EQ(HeadlessPendingEventCount(), 1) << "one stop, however many ticks";
    DeliverPosted();
    EXPECT_EQ(view->recorder.commands, std::vector<int>{CmdStopAutoScroll});
    EXPECT_FALSE(view->IsAutoScrolling());
}

TEST_F(AutoScrollTest, APressStopsTheScrollAndTurnsNoPage)
{
    struct Case {
        const char* name;
        int button;
        Point at;
    };
    const Case cases[] = {
        {"left button in the right half", MouseEvent::kLeftButton, {450, 300}},
        {"left button in a margin", MouseEvent::kLeftButton, {5, 5}},
        {"right button on the page", MouseEvent::kRightButton, {200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TestPageView> view = ScrollView(20000, 600, 760, 12);
        view->SetClickModes(kPageTurnLeftRight, kSelectionShowMenu, kSelectionShowMenu);
        view->StartAutoScroll();
        HeadlessAdvanceTime(1000);
        EXPECT_TRUE(SendMouse(*view, MouseEvent::kMove, MouseEvent::kNoButton, c.at.x, c.at.y));
        EXPECT_TRUE(SendMouse(*view, MouseEvent::kPress, c.button, c.at.x, c.at.y));
        EXPECT_TRUE(view->IsAutoScrolling()) << "the stop is posted, not run inside the ticker";
        DeliverPosted();
        EXPECT_FALSE(view->IsAutoScrolling());
        EXPECT_FALSE(HeadlessHasTimer(view->Peer(), EventAutoScrollTick));
        // The ticker is gone; the release that ends the click reaches handlers that
        // saw no press.
        SendMouse(*view, MouseEvent::kRelease, c.button, c.at.x, c.at.y);
        EXPECT_EQ(view->recorder.commands, std::vector<int>{CmdStopAutoScroll});
        EXPECT_TRUE(view->recorder.selections.empty());
        EXPECT_TRUE(view->recorder.notesClicked.empty());
        // Ticks after the stop reach nobody.
        HeadlessAdvanceTime(1000);
        EXPECT_EQ(view->Renderer1().ScrollOffset(), 20);
    }
}

}  // namespace
