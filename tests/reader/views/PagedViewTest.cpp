// The paged view of short texts and the theme preview, on the headless peers:
// paging by keys, commands and the slider, the enabled states at both ends, a
// resize and a new text going back to page 0, pagination that stops at its time
// bound, and the preview's first page of the sample in a black frame (kept as
// theme-preview.png).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "book/layout/PaginationCache.h"
#include "foundation/Memory.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "platform/headless/HeadlessGraphicsPeer.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/views/PageRenderer.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/PageSlider.h"
#include "reader/views/PagedView.h"
#include "reader/views/ThemePreviewView.h"
#include "tests/reader/RecordingShell.h"
#include "tests/reader/views/ViewTestSupport.h"

namespace {

// Adds the local string manager to the view fixture. It is made after the base is set up and
// destroyed before the base is torn down, so it lives within the base's lifetime.
class PagedViewTest : public ReaderViewTest {
protected:
    void SetUp() override
    {
        ReaderViewTest::SetUp();
        CreateLocalStringManager();
    }
    void TearDown() override
    {
        DestroyLocalStringManager();
        ReaderViewTest::TearDown();
    }

    // Returns a view that is formatted, sized and laid out, so a test can ask for its pages at
    // once.
    std::unique_ptr<PagedView> MakeView(const std::u16string& text, int width = 300, int height = 300)
    {
        std::unique_ptr<PagedView> view(new PagedView(202, String(text.c_str()), nullptr, nullptr, shell));
        ApplyFormat(*view, u"Geneva", 12, false, false, 100);
        view->SetBounds(Rect(0, 0, width, height));
        view->DoLayout();
        return view;
    }

    // The views get this shell at construction. As a member it outlives them, since each test
    // holds its views in local variables.
    RecordingShell shell;
};

// Asks the way a menu or button would: an update event goes through the view, and the answer is
// read from the event's enabled field, not from the return value of HandleEvent.
bool Enabled(Component& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventUpdateCommand, &command);
    return command.enabled != 0;
}

TEST_F(PagedViewTest, PagesThroughALongTextByKeysCommandsAndSlider)
{
    auto view = MakeView(Prose(4000, 7));
    const int pages = view->PageCount();
    // The steps below go to page 2 and need a last page beyond it, so a text that came out shorter
    // would make them meaningless.
    ASSERT_GE(pages, 4);
    EXPECT_TRUE(view->Pagination().IsComplete());
    EXPECT_EQ(view->Slider().GetCurrentPage(), 0);
    EXPECT_FALSE(Enabled(*view, CmdPreviousPage));
    EXPECT_TRUE(Enabled(*view, CmdNextPage));

    EXPECT_TRUE(SendKey(*view, KeyPageDown));
    EXPECT_TRUE(SendKey(*view, KeyDown));
    EXPECT_EQ(view->CurrentPage(), 2);
    EXPECT_EQ(view->Slider().GetCurrentPage(), 2);
    // The page number alone could change without the text. The offset of the renderer's buffer
    // shows that page 2 is what is really laid out.
    EXPECT_EQ(view->Renderer1().CurrentBuffer().startOffset, view->Pagination().PageStart(2));
    EXPECT_TRUE(SendKey(*view, KeyUp));
    EXPECT_EQ(view->CurrentPage(), 1);

    // The slider's drag arrives as EventGoToPage; out-of-range pages are clamped.
    PageIndexEvent go(pages + 5);
    // With 4 pages this asks for page 9 and gets page 3, the last.
    EXPECT_TRUE(view->HandleEvent(EventGoToPage, &go));
    EXPECT_EQ(view->CurrentPage(), pages - 1);
    EXPECT_FALSE(Enabled(*view, CmdNextPage));
    EXPECT_TRUE(Enabled(*view, CmdPreviousPage));
    view->NextPage();
    EXPECT_EQ(view->CurrentPage(), pages - 1);

    EXPECT_TRUE(SendKey(*view, KeyHome));
    EXPECT_EQ(view->CurrentPage(), 0);
    view->PreviousPage();
    EXPECT_EQ(view->CurrentPage(), 0);
    EXPECT_TRUE(view->FireAction(CmdLastPage));
    EXPECT_EQ(view->CurrentPage(), pages - 1);
    // Coming from the last page, so that landing on page 0 is a real move and not the page it was
    // on already.
    view->ShowPage(-3);
    EXPECT_EQ(view->CurrentPage(), 0);
}

TEST_F(PagedViewTest, OnePageDisablesPreviousAndNext)
{
    auto view = MakeView(u"A short footnote.");
    EXPECT_EQ(view->PageCount(), 1);
    EXPECT_FALSE(Enabled(*view, CmdNextPage));
    EXPECT_FALSE(Enabled(*view, CmdPreviousPage));
    // First and last stay enabled even with a single page. Only the relative moves are disabled.
    EXPECT_TRUE(Enabled(*view, CmdFirstPage));
    EXPECT_TRUE(Enabled(*view, CmdLastPage));
    // The key is still taken although there is nowhere to go, and the page stays 0.
    EXPECT_TRUE(SendKey(*view, KeyPageDown));
    EXPECT_EQ(view->CurrentPage(), 0);

    // An empty text still has its one blank page.
    view->SetText(String());
    EXPECT_EQ(view->PageCount(), 1);
    EXPECT_FALSE(Enabled(*view, CmdNextPage));
}

TEST_F(PagedViewTest, ResizeAndNewTextGoBackToPageZero)
{
    auto view = MakeView(Prose(4000, 3));
    view->ShowPage(3);
    // Being on page 3 first is what gives the return to page 0 below its meaning.
    ASSERT_EQ(view->CurrentPage(), 3);
    view->SetBounds(Rect(0, 0, 360, 280));
    view->DoLayout();
    EXPECT_EQ(view->CurrentPage(), 0);
    EXPECT_EQ(view->Slider().GetCurrentPage(), 0);
    EXPECT_EQ(view->Renderer1().CurrentBuffer().startOffset, 0u);

    // Counted after the resize, so both texts are measured at the same 360 x 280 and the growth
    // comes from the longer text alone.
    const int before = view->PageCount();
    view->ShowPage(2);
    view->SetText(String(Prose(12000, 5).c_str()));
    EXPECT_EQ(view->CurrentPage(), 0);
    EXPECT_GT(view->PageCount(), before);
    EXPECT_TRUE(view->Pagination().IsComplete());
    EXPECT_EQ(int(view->Pagination().TotalPages()), view->PageCount());
    // The slider, laid out in the bottom margin, knows the new count.
    const Rect& slider = view->Slider().GetBounds();
    // The slider is centred in the bottom margin, whose top edge is at 280 - kMargin, and spans
    // the width between the side margins.
    EXPECT_EQ(slider.y, 280 - PagedView::kMargin + (PagedView::kMargin - PageSlider::kHeight) / 2);
    EXPECT_EQ(slider.width, 360 - 2 * PagedView::kMargin);
}

TEST_F(PagedViewTest, PaginationStopsAtItsTimeBound)
{
    // A text far longer than a definition, on a clock where every reading costs a
    // quarter second: the view keeps the pages it got and is usable at once.
    std::unique_ptr<PagedView> view(new PagedView(202, String(u"x"), nullptr, nullptr, shell));
    u32 now = 0;
    int readings = 0;
    // Time passes only when the clock is read: the first reading is 250, the next 500. The test
    // therefore needs no real waiting and gives the same result on a fast or slow machine. The
    // clock is set before the format, the bounds and the text, so that pagination started by any
    // of them runs on it.
    view->SetPaginationClock([&] {
        ++readings;
        return now += 250;
    });
    ApplyFormat(*view, u"Geneva", 12, false, false, 100);
    view->SetBounds(Rect(0, 0, 300, 300));
    view->SetText(String(Prose(60000, 9).c_str()));
    EXPECT_FALSE(view->Pagination().IsComplete());
    EXPECT_GE(view->PageCount(), 1);
    // Allows for three paginations, one each for the format, the bounds and the text, plus 4
    // readings to spare. A budget of 1000, for example, would give 4 x 3 + 4 = 16.
    EXPECT_LE(readings, int(PagedView::kPaginationBudget / 250) * 3 + 4);
    EXPECT_EQ(view->CurrentPage(), 0);
}

bool WritePng(Graphics& graphics, const std::string& path)
{
    // The cast is unchecked, so the graphics must be drawing through a headless peer, as those in
    // these tests do.
    auto* surface = static_cast<HeadlessGraphicsPeer*>(graphics.Peer())->Surface();
    PixelBuffer buffer;
    buffer.width = surface->Width();
    buffer.height = surface->Height();
    buffer.depth = 24;
    buffer.rowBytes = 3 * buffer.width;
    // The buffer frees its pixels.
    buffer.pixels = static_cast<u8*>(MemAlloc(std::size_t(buffer.rowBytes) * buffer.height));
    if (!buffer.pixels)
        return false;
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            const u32 p = surface->At(x, y);
            u8* out = buffer.pixels + std::size_t(y) * buffer.rowBytes + 3 * x;
            // The pixel is 0xRRGGBB, so shifting by 16, 8 and 0 and cutting to a byte gives red,
            // green and blue in that order.
            out[0] = u8(p >> 16);
            out[1] = u8(p >> 8);
            out[2] = u8(p);
        }
    }
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png->Data(), 1, png->ByteLength(), file) == png->ByteLength();
    // Closing is part of the result because buffered bytes may fail to reach the disk only then.
    // The file is closed even when the write came up short.
    if (file)
        written = std::fclose(file) == 0 && written;
    png->Release();
    return written;
}

TEST_F(PagedViewTest, ThemePreviewShowsTheSampleFramedAndFollowsTheFormat)
{
    ThemePreviewView preview(300, nullptr);
    ApplyFormat(preview, u"Geneva", 12, true, true, 100);
    preview.SetBounds(Rect(0, 0, 420, 300));
    preview.DoLayout();
    EXPECT_EQ(preview.Renderer1().CurrentBuffer().startOffset, 0u);
    // Kept until the end of the test, where it is the picture that the larger text is compared
    // with.
    auto small = PaintView(preview);
    // The frame: black at every edge.
    for (const Point& p : {Point(0, 0), Point(419, 0), Point(0, 299), Point(419, 299), Point(210, 0), Point(0, 150)})
        EXPECT_EQ(PixelAt(*small, p.x, p.y), 0x000000u) << p.x << "," << p.y;
    // White just inside shows that the black is a narrow frame and not a filled area.
    EXPECT_EQ(PixelAt(*small, 10, 10), 0xFFFFFFu);
    const char* scratch = std::getenv("ORRA_TEST_TMP");
    EXPECT_TRUE(WritePng(*small, std::string(scratch && *scratch ? scratch : ".") + "/theme-preview.png"));

    // Only the format changes, with no DoLayout after it, so the preview has to lay itself out
    // again to pass.
    ApplyFormat(preview, u"Geneva", 18, true, true, 100);
    auto large = PaintView(preview);
    // The surface has 420 x 300 = 126,000 pixels. More than 1000 must differ, so a few stray
    // pixels are not taken for a new text size.
    EXPECT_GT(DifferingPixels(*small, Rect(0, 0, 420, 300), *large), 1000);
}

}  // namespace
