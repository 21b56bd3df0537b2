// The built-in art of the page controls: each picture is grey (so it can be drawn
// tinted in the theme's colours) and of the size the view's layout counts on, and
// a spread with every control on it is kept as page-controls.png in the test
// scratch folder for a person to look at.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/ByteArray.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "reader/ReaderCommands.h"
#include "reader/views/BatteryGauge.h"
#include "reader/views/HeaderStrip.h"
#include "reader/views/ImageButton.h"
#include "reader/views/PageSlider.h"
#include "resources/ResourceIds.h"
#include "tests/reader/views/PageControlFixture.h"

namespace {

// Packs the surface into 24-bit rows, encodes them as PNG and writes the file in binary mode. A
// failed allocation, encoding, open, write or close gives false, so the caller's single check
// covers the whole chain.
bool WritePng(const HeadlessSurface& surface, const std::string& path)
{
    PixelBuffer buffer;
    buffer.width = surface.Width();
    buffer.height = surface.Height();
    buffer.depth = 24;
    // Rows are packed without padding: a surface 1000 wide takes 3000 bytes a row, and 560 rows
    // take 1,680,000 bytes.
    buffer.rowBytes = 3 * buffer.width;
    // The cast comes before the multiplication so that the product is worked out in std::size_t
    // and not in int.
    buffer.pixels = static_cast<u8*>(MemAlloc(std::size_t(buffer.rowBytes) * buffer.height));
    if (!buffer.pixels)
        return false;
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            const u32 p = surface.At(x, y);
            u8* out = buffer.pixels + std::size_t(y) * buffer.rowBytes + 3 * x;
            // The surface keeps a pixel as 0xRRGGBB and the buffer wants red first: 0xFAF3E1 is
            // stored as the bytes FA, F3, E1.
            out[0] = u8(p >> 16);
            out[1] = u8(p >> 8);
            out[2] = u8(p);
        }
    }
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // When the open fails the && stops before fwrite, so a null file is never written to and the
    // result is false.
    bool written = file && std::fwrite(png->Data(), 1, png->ByteLength(), file) == png->ByteLength();
    // fclose flushes what stdio still holds, so a full disk may show only here. It stands to the
    // left of && so that the file is closed even after a short write.
    if (file)
        written = std::fclose(file) == 0 && written;
    png->Release();
    return written;
}

using PageControlArtTest = PageControlTest;

// Pictures of one family have consecutive resource ids, so a case names the first id and a count,
// and the inner loop loads each one. A count of 6 covers firstId to firstId + 5.
TEST_F(PageControlArtTest, EveryPictureIsGreyAndOfItsSize)
{
    struct Case {
        const char* name;
        int firstId, count, width, height;
    };
    const Case cases[] = {
        {"size grip", kResourceSizeGrip, 1, 16, 16},
        {"slider arrows", kResourceSliderLeftArrow, 4, PageSlider::kArrowSide, PageSlider::kHeight},
        {"bookmark button", kResourceBookmarkButton, 6, 18, 34},
        {"note-count button", kResourceNoteCountButton, 6, 24, 24},
        {"back button", kResourceBackButton, 6, 24, 24},
        {"page divider", kResourcePageDivider, 1, 12, 32},
        {"battery gauge", kResourceBatteryOnBattery, 3, BatteryGauge::kWidth, BatteryGauge::kHeight},
    };
    for (const Case& c : cases) {
        for (int id = c.firstId; id < c.firstId + c.count; ++id) {
            SCOPED_TRACE(testing::Message() << c.name << " " << id);
            Image* image = Image::LoadResource(id);
            // The assertion leaves the test on a missing picture, since the lines below would go
            // through a null pointer.
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->Width(), c.width);
            EXPECT_EQ(image->Height(), c.height);
            EXPECT_FALSE(image->HasColor()) << "drawn tinted, so grey";
            image->Release();
        }
    }
    // The arrows of the icon buttons keep their own images.
    Image* arrow = Image::LoadResource(kResourceIconArrowUpImage);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->Width(), 24);
    arrow->Release();
}

// The level is shaded under the battery picture: the picture must leave the
// level's area clear, and every state of a button must differ from the others
// that can be on view at the same time.
TEST_F(PageControlArtTest, PicturesLeaveTheirStatesApart)
{
    Image* battery = Image::LoadResource(kResourceBatteryOnBattery);
    ASSERT_NE(battery, nullptr);
    // Black ink on a white surface makes the check simple: a pixel that is not 0xFFFFFF was
    // touched by the picture.
    auto painted = PaintOnto(18, 43, [&](Graphics& g) {
        g.SetColor(Color(0, 0, 0));
        g.DrawImage(battery, Point(0, 0), Tint::On);
    });
    battery->Release();
    int inked = 0;
    // Both loops are half open: the row kLevelBottom and the column kLevelLeft + kLevelWidth lie
    // just outside the level's area and may carry ink.
    for (int y = BatteryGauge::kLevelBottom - BatteryGauge::kLevelFull; y < BatteryGauge::kLevelBottom; ++y) {
        for (int x = BatteryGauge::kLevelLeft; x < BatteryGauge::kLevelLeft + BatteryGauge::kLevelWidth; ++x)
            inked += painted->At(x, y) != 0xFFFFFFu;
    }
    EXPECT_EQ(inked, 0);
    // This also proves that something was drawn. Without it a blank picture would pass the count
    // of zero above.
    EXPECT_EQ(painted->At(0, 20), 0x000000u) << "the battery's outline";

    for (int first : {int(kResourceBookmarkButton), int(kResourceNoteCountButton), int(kResourceBackButton)}) {
        SCOPED_TRACE(first);
        // Filled in the order of the resource ids, so the index is the offset from the first id,
        // and ImageButton's state constants are used as that index below.
        std::vector<std::vector<u32>> states;
        for (int i = 0; i < 6; ++i) {
            Image* image = Image::LoadResource(first + i);
            ASSERT_NE(image, nullptr);
            // The surface has exactly the picture's size, so the copy below takes in width x
            // height pixels and no margin.
            auto state = PaintOnto(image->Width(), image->Height(), [&](Graphics& g) {
                g.SetColor(Color(0, 0, 0));
                g.DrawImage(image, Point(0, 0), Tint::On);
            });
            // The pixels are copied because the painted surface goes away at the end of each turn,
            // while the comparison needs all six.
            states.emplace_back(state->surface.Pixels(),
                                state->surface.Pixels() + std::size_t(image->Width()) * image->Height());
            image->Release();
        }
        EXPECT_NE(states[ImageButton::kOff], states[ImageButton::kOffPressed]);
        EXPECT_NE(states[ImageButton::kOff], states[ImageButton::kDisabled]);
        // The on states are compared only for the bookmark and note-count buttons, the two kinds
        // that the spread below switches on.
        if (first != kResourceBackButton) {
            EXPECT_NE(states[ImageButton::kOff], states[ImageButton::kOn]);
            EXPECT_NE(states[ImageButton::kOn], states[ImageButton::kOnPressed]);
            EXPECT_NE(states[ImageButton::kDisabled], states[ImageButton::kDisabledOn]);
        }
    }
}

// A two-page spread of 1000 x 560 with margins of 60, its controls placed as the
// book view places them, in a warm theme.
TEST_F(PageControlArtTest, ASpreadWithEveryControl)
{
    // The right page starts at x = w = 500, and m = 60 is the margin on all sides of a page, so
    // the text area of the left page runs from x = 60 to 440.
    const int W = 1000, H = 560, m = 60, w = W / 2;
    const Color text(70, 45, 25), background(250, 243, 225), selection(200, 170, 120);
    // The same colour as background, packed for the surface's fill: 250, 243, 225 is FA, F3, E1.
    const u32 page = 0xFAF3E1;
    // The battery state is set before the gauge is made and painted, so that its readings find 64
    // percent on battery power.
    HeadlessSystem().hasBattery = true;
    HeadlessSystem().onExternalPower = false;
    HeadlessSystem().batteryPercent = 64;

    PageSlider slider(116, *view);
    slider.SetColors(text, background, selection);
    slider.SetPageCount(240);
    slider.SetCurrentPage(87);
    // 700 of 1000 leaves the book seven tenths paginated, so the picture shows both the paginated
    // part of the track and the rest.
    slider.SetProgressPosition(700);
    slider.SetProgressTotal(1000);
    // Centred in the bottom margin: y = 500 + (60 - 11) / 2 = 524, with the height 11 and the
    // width 380 of the text area.
    slider.SetBounds(m, H - m + (m - 11) / 2, w - 2 * m, 11);

    HeaderStrip left(122, *view), right(123, *view);
    const String chapter(u"Chapter Four: The Lighthouse Keeper's Daughter"), title(u"Tales of the Coast");
    const String pageLeft(u"87"), pageRight(u"88");
    left.SetColors(text, background, selection);
    right.SetColors(text, background, selection);
    left.SetLeft(&chapter, 0);
    left.SetRight(&pageLeft, CmdGoToPage);
    right.SetLeft(&title, 0);
    right.SetRight(&pageRight, CmdGoToPage);
    left.SetBounds(m, 0, w - 2 * m, m);
    right.SetBounds(w + m, 0, w - 2 * m, m);

    ImageButton bookmarkLeft(CmdToggleBookmark, kResourceBookmarkButton, *view, ButtonToggles::Yes);
    ImageButton bookmarkRight(CmdToggleBookmarkRight, kResourceBookmarkButton, *view, ButtonToggles::Yes);
    ImageButton notesLeft(CmdNotesOfPage, kResourceNoteCountButton, *view, ButtonToggles::No);
    ImageButton notesRight(CmdNotesOfRightPage, kResourceNoteCountButton, *view, ButtonToggles::No);
    ImageButton back(CmdBack, kResourceBackButton, *view, ButtonToggles::No);
    const Size b = bookmarkLeft.PreferredSize();
    const Size n = notesLeft.PreferredSize();
    const Size k = back.PreferredSize();
    // The bookmarks sit in the two inner margins, either side of the middle. For a button 18 wide
    // the right one starts at 500 + 21 = 521 and the left one at 440 + 21 = 461.
    bookmarkRight.SetBounds(w + (m - b.width) / 2, 0, b.width, b.height);
    bookmarkLeft.SetBounds(w - m + (m - b.width) / 2, 0, b.width, b.height);
    // One bookmark is on and the other off, likewise the note buttons, and the back button is
    // disabled, so one picture shows several states.
    bookmarkRight.SetOn(true);
    notesRight.SetBounds(2 * w - m + (m - n.width) / 2, (m - n.height) / 2, n.width, n.height);
    notesLeft.SetBounds((m - n.width) / 2, (m - n.height) / 2, n.width, n.height);
    notesLeft.SetOn(true);
    back.SetBounds((m - k.width) / 2, H - m + (m - k.height) / 2, k.width, k.height);
    back.SetEnabled(false);
    for (ImageButton* button : {&bookmarkLeft, &bookmarkRight, &notesLeft, &notesRight, &back})
        button->SetTintColor(text);

    BatteryGauge gauge(124, *view);
    gauge.SetColors(text, background, selection);
    gauge.SetBounds(2 * w - m + (m - 18) / 2, H - m + (m - 43) / 2, 18, 43);

    Image* divider = Image::LoadResource(kResourcePageDivider);
    Image* grip = Image::LoadResource(kResourceSizeGrip);
    ASSERT_NE(divider, nullptr);
    ASSERT_NE(grip, nullptr);
    std::unique_ptr<PaintedSurface> spread(new PaintedSurface(W, H, page));
    Graphics& g = spread->graphics;
    ASSERT_TRUE(g.Begin());
    g.SetColor(text);
    const String line(u"The tide came in over the rocks while the lamp turned above.");
    // Lines run from y = 80 in steps of 22 to 498, which makes 20 on each page.
    for (int y = m + 20; y < H - m; y += 22) {
        g.DrawText(line, Point(m, y));
        g.DrawText(line, Point(w + m, y));
    }
    g.SetColor(selection);
    // The picture is tinted with the colour set just before. Its rectangle spans the full height
    // and is centred on the middle: a width of 12 starts at x = 494.
    g.DrawImage(divider, Rect((W - divider->Width()) / 2, 0, divider->Width(), H), Tint::On);
    // The controls are painted after the text and the divider, so where they overlap the controls
    // lie on top.
    slider.Paint(g);
    left.Paint(g);
    bookmarkLeft.Paint(g);
    notesLeft.Paint(g);
    right.Paint(g);
    bookmarkRight.Paint(g);
    notesRight.Paint(g);
    back.Paint(g);
    gauge.Paint(g);
    g.SetColor(text);
    g.DrawImage(grip, Point(W - 16, H - 16), Tint::On);
    g.End();
    divider->Release();
    grip->Release();

    // getenv answers null for an unset variable, which std::string must not be given. Unset and
    // empty both fall back to the current folder.
    const char* scratch = std::getenv("ORRA_TEST_TMP");
    const std::string path = std::string(scratch && *scratch ? scratch : ".") + "/page-controls.png";
    EXPECT_TRUE(WritePng(spread->surface, path)) << path;
    // The gauge shows 64 percent: 23 rows of level in the selection colour.
    EXPECT_EQ(BatteryGauge::LevelHeight(64), 23);
    gauge.SetActive(false);
}

}  // namespace
