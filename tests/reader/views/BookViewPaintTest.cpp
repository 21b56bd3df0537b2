/*
 * Paints one book view in three successive states (a single page, a spread, and a spread whose
 * place has no page yet) and judges each by counting the pixels that differ from a rectangle's
 * corner. The same view runs through all three, so each state builds on the settings and the place
 * left by the one before. Every painting is also written out as a PNG, and a failed write fails
 * the test.
 */
#include "reader/views/BookView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/Settings.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "platform/headless/HeadlessGraphicsPeer.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/views/HeaderStrip.h"
#include "reader/views/PageSlider.h"
#include "themes/ThemeManager.h"
#include "tests/reader/views/BookViewFixture.h"

namespace {

// Kept in the scratch folder for a look: the view as the reader sees it.
bool WritePng(Graphics& graphics, const std::string& name)
{
    // An unset or empty variable falls back to the working directory.
    const char* scratch = std::getenv("ORRA_TEST_TMP");
    const std::string path = std::string(scratch && *scratch ? scratch : ".") + "/" + name;
    // The cast is unchecked: it holds only for graphics whose peer is the headless one.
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
            // The pixel's top byte is dropped: 0x00112233 is stored as 11, 22, 33.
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
    // Closing flushes what is still buffered, so its failure counts too. It stands before the &&
    // so that the file is closed even after a short write.
    if (file)
        written = std::fclose(file) == 0 && written;
    png->Release();
    return written;
}

// Pixels in the rectangle that differ from its top-left pixel.
int Marked(Graphics& graphics, const Rect& r)
{
    // The corner has to be bare ground: a mark there would make the ground itself count as marked.
    // A flat rectangle gives 0.
    const u32 ground = PixelAt(graphics, r.x, r.y);
    int marked = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x)
            marked += PixelAt(graphics, x, y) != ground;
    }
    return marked;
}

}  // namespace

// One page and a spread, painted: text on the pages, the header texts above them,
// the slider below, the lit bookmark button; while pagination waits, blank pages
// under the waiting text.
TEST_F(BookViewTest, PaintsThePagesAndTheirControls)
{
    // A theme without texture, so what is drawn stands out from a flat ground.
    ThemeManager::SetCurrentTheme(String(u"Plain"));
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    v.GoToPage(4, BookView::ShowNow::Yes);
    CommandEvent toggle(CmdToggleBookmark);
    v.HandleEvent(EventCommand, &toggle);
    v.AddHighlight(v.CurrentOffset() + 30, v.CurrentOffset() + 90, 1, false);
    Rect text;
    v.GetTextRect(text);

    auto one = PaintView(v);
    EXPECT_TRUE(WritePng(*one, "bookview-one-page.png"));
    EXPECT_GT(Marked(*one, text), 2000) << "text on the page";
    EXPECT_GT(Marked(*one, v.LeftHeader().GetBounds()), 50) << "the header texts";
    EXPECT_GT(Marked(*one, v.Slider().GetBounds()), 50) << "the slider";

    // Stored before the event is sent, since the event carries no value of its own.
    Settings::SetBool(String(u"TwoPages"), true);
    v.HandleEvent(EventViewSettingsChanged, nullptr);
    v.GoToPage(5, BookView::ShowNow::Yes);
    Size viewSize;
    v.GetSize(viewSize);
    EXPECT_EQ(viewSize.width, 2 * (text.width + 160)) << "each page keeps its size";
    auto spread = PaintView(v);
    EXPECT_TRUE(WritePng(*spread, "bookview-spread.png"));
    // Same size and height as the left page's text, moved to where the right header begins.
    Rect right = text;
    right.x = v.RightHeader().GetBounds().x;
    EXPECT_GT(Marked(*spread, right), 2000) << "text on the right page";
    EXPECT_GT(Marked(*spread, v.RightHeader().GetBounds()), 50);

    // No PaginateAll follows the font change, as it would lay out the page for offset 40000 and
    // end the wait that is painted here.
    ThemeManager::SetDefaultFontSize(ThemeManager::GetDefaultFontSize() + 2);
    v.HandleEvent(EventThemeChanged, nullptr);
    v.GoToOffset(40000, BookView::ShowNow::Yes);
    ASSERT_FALSE(v.IsReadingPositionReachable());
    auto waiting = PaintView(v);
    EXPECT_TRUE(WritePng(*waiting, "bookview-waiting.png"));
    // Exactly 0, so a single stray pixel fails; this relies on the flat ground of the plain theme.
    EXPECT_EQ(Marked(*waiting, text), 0) << "a blank page";
    EXPECT_GT(Marked(*waiting, v.LeftHeader().GetBounds()), 50) << "the waiting text";
}
