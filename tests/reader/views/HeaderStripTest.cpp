/*
 * Checks how a strip with a left, a centre and a right text lays them out, shortens or drops them,
 * and turns a click on one into a command. Each test sets bounds and texts, paints onto an
 * off-screen surface, and then reads PartRect to learn where the texts went. Expected positions
 * are computed from widths measured on the painted Graphics, not from fixed pixel numbers. The
 * mouse tests aim at those rectangles and go through the view the strip is registered with. A
 * clicked command is posted, so the event queue has to be pumped before it shows in the log.
 */
#include "reader/views/HeaderStrip.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/FontCache.h"
#include "reader/ReaderCommands.h"
#include "tests/reader/views/PageControlFixture.h"

namespace {

class HeaderStripTest : public PageControlTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the strip is built on its view. The view
        // is handed a plain pointer while the unique_ptr here keeps ownership, so TearDown undoes
        // the steps in reverse: unregister, delete the strip, then let the base go.
        PageControlTest::SetUp();
        strip.reset(new HeaderStrip(122, *view));
        strip->SetColors(Color(0, 0, 0), Color(255, 255, 255), Color(0, 0, 200));
        view->AddHandler(strip.get(), false);
    }
    void TearDown() override
    {
        view->RemoveHandler(strip.get());
        strip.reset();
        PageControlTest::TearDown();
    }
    std::unique_ptr<PaintedSurface> Paint()
    {
        return PaintOnto(400, 100, [&](Graphics& g) { strip->Paint(g); });
    }

    std::unique_ptr<HeaderStrip> strip;
};

// Uses a strip that starts at x 10, not 0, so that a position computed without the strip's own
// origin shows up as an error.
TEST_F(HeaderStripTest, TextsThatFitSitAtTheEdgesAndTheCentre)
{
    const String left(u"Chapter One");
    const String centre(u"A Book");
    const String right(u"Page 3 of 9");
    strip->SetBounds(10, 0, 300, 80);
    strip->SetLeft(&left, 0);
    strip->SetCentre(&centre, 0);
    strip->SetRight(&right, CmdGoToPage);
    auto painted = Paint();
    Graphics& g = painted->graphics;
    const int a = g.Ascent() + g.Descent();
    // A third of the height the text leaves free goes above it. With a text height of 20 in the 80
    // pixel strip, t is 20 and the rule is looked for at y 42.
    const int t = (80 - a) / 3;
    const int pad = g.CharWidth(u'x') / 2;
    // Half an x must come to at least one pixel, or the edge checks below could not tell a padded
    // text from an unpadded one.
    ASSERT_GT(pad, 0);
    const Rect& l = strip->PartRect(HeaderStrip::kLeft);
    const Rect& c = strip->PartRect(HeaderStrip::kCentre);
    const Rect& r = strip->PartRect(HeaderStrip::kRight);
    EXPECT_EQ(l.x, 10 + pad);
    EXPECT_EQ(l.y, t);
    EXPECT_EQ(l.width, g.TextWidth(left));
    EXPECT_EQ(l.height, a);
    // With a right text 70 wide and a pad of 3 this is 10 + 300 - 70 - 3 = 237. The centre text
    // takes no pad: one 60 wide starts at 10 + (300 - 60) / 2 = 130.
    EXPECT_EQ(r.x, 10 + 300 - g.TextWidth(right) - pad);
    EXPECT_EQ(c.x, 10 + (300 - g.TextWidth(centre)) / 2);
    // The rule under the texts, across the strip.
    EXPECT_EQ(painted->At(10, t + a + 2), 0x000000u);
    // The strip covers x 10 to 309, so 309 is the last column the rule may colour, and 310 and 9
    // are the first ones outside it.
    EXPECT_EQ(painted->At(309, t + a + 2), 0x000000u);
    EXPECT_EQ(painted->At(310, t + a + 2), 0xFFFFFFu);
    EXPECT_EQ(painted->At(9, t + a + 2), 0xFFFFFFu);
}

TEST_F(HeaderStripTest, ALeftTextThatDoesNotFitIsShortenedOrDropped)
{
    const String right(u"Page 12");
    struct Case {
        const char* name;
        const char16_t* left;
        int width;
        bool dropped;
    };
    // A positive width is used as it stands. 0 and -1 are markers that the loop replaces with a
    // measured width, giving the left text room for exactly eight or seven characters.
    const Case cases[] = {
        {"long chapter name", u"The Very Long Name of the Thirteenth Chapter", 200, false},
        {"room for eight characters", u"The Very Long Name of the Thirteenth Chapter", 0, false},
        {"room for seven: left out", u"The Very Long Name of the Thirteenth Chapter", -1, true},
        {"no room at all", u"The Very Long Name of the Thirteenth Chapter", 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const String left(c.left);
        strip->SetLeft(&left, 0);
        strip->SetRight(&right, CmdGoToPage);
        // Measure first, to place the boundary cases on eight and seven characters.
        auto probe = Paint();
        // The probe is painted with the bounds of the previous round, which does no harm: only
        // character and text widths are taken from it, and these do not depend on the strip's
        // size.
        Graphics& g = probe->graphics;
        const int pad = g.CharWidth(u'x') / 2;
        const int rightWidth = g.TextWidth(right);
        int width = c.width;
        if (width <= 0) {
            String prefix;
            left.Substring(prefix, 0, c.width == 0 ? 8 : 7);
            // The inverse of the room formula below. If each character were 6 pixels wide and the
            // pad 3, eight characters would give 48 + 42 + 6 = 96, which leaves a room of 48.
            // Seven would give 90 and a room of 42, one character under the limit, so the left
            // text is dropped.
            width = g.TextWidth(prefix) + rightWidth + 2 * pad;
        }
        strip->SetBounds(0, 0, width, 60);
        auto painted = Paint();
        Graphics& pg = painted->graphics;
        const Rect& l = strip->PartRect(HeaderStrip::kLeft);
        if (c.dropped) {
            EXPECT_EQ(l.width, 0);
            continue;
        }
        const int room = std::max(width - 2 * pad - rightWidth, 1);
        const int fit = pg.FitChars(left, room);
        String expected;
        // The three dots take the place of three characters that would have fitted, so a fit of 8
        // shows the first five characters and "...". Eight is the smallest fit that is still
        // shortened and not dropped.
        left.Substring(expected, 0, u32(fit - 3));
        expected.AppendWide(u"...");
        EXPECT_GE(fit, 8);
        EXPECT_EQ(l.width, pg.TextWidth(expected));
        EXPECT_LE(l.x + l.width, strip->PartRect(HeaderStrip::kRight).x);
    }
}

// At large font sizes the texts stay inside the strip: whatever of left and right
// does not fit is shortened with "..." (the left one first) or left out, so is a
// centre text too wide, and a font taller than the strip is cut at its edges.
TEST_F(HeaderStripTest, TextsOfLargeFontsStayInsideTheStrip)
{
    // The cache must exist before the Get calls in the loop, and it is destroyed at the end of
    // this test once the strip has let go of its font.
    FontCache::Create();
    const String pageNumber(u"Page 4");
    const String title(u"The Remarkable History of a Long Evening at Sea");
    const String waiting(u"Waiting for Page...");
    struct Case {
        const char* name;
        int fontSize;
        Rect bounds;
        const String* left;
        const String* centre;
        const String* right;
        bool rightShortened;  // shows the start of the right text and "..."
    } cases[] = {
        {"a title wider than the strip", 36, Rect(50, 20, 378, 80), &pageNumber, nullptr, &title, true},
        {"a font taller than the strip", 96, Rect(50, 20, 378, 80), &pageNumber, nullptr, &pageNumber, false},
        {"a waiting text wider than the strip", 36, Rect(50, 20, 150, 80), nullptr, &waiting, nullptr, false},
        {"a page number too wide to shorten", 36, Rect(50, 20, 100, 80), nullptr, nullptr, &pageNumber, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Font* font = FontCache::Get(String(u"Geneva"), c.fontSize, kFontItalic, 1);
        ASSERT_NE(font, nullptr);
        strip->SetFont(font);
        // Gives up the reference that Get returned. The pointer is used again further down to
        // measure the right text, so it relies on the font still being held elsewhere after this.
        font->Release();
        strip->SetLeft(c.left, 0);
        strip->SetCentre(c.centre, 0);
        strip->SetRight(c.right, CmdGoToPage);
        strip->SetBounds(c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height);
        // The surface is larger than every bounds in the table on all four sides. The widest, x 50
        // to 427 and y 20 to 99, leaves 50 pixels free on the left, 72 on the right, 20 above and
        // 100 below, where stray ink would be counted.
        auto painted = PaintOnto(500, 200, [&](Graphics& g) { strip->Paint(g); });
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 500; ++x) {
                const bool ink = painted->At(x, y) != 0xFFFFFFu;
                (c.bounds.Contains(Point(x, y)) ? inside : outside) += ink;
            }
        }
        EXPECT_EQ(outside, 0) << "drawn outside the strip";
        // Without this a strip that painted nothing at all would pass the check for ink outside.
        EXPECT_GT(inside, 0);
        for (HeaderStrip::Part part : {HeaderStrip::kLeft, HeaderStrip::kRight, HeaderStrip::kCentre}) {
            const Rect& r = strip->PartRect(part);
            // A part that was left out has no width, and its position means nothing.
            if (r.width <= 0)
                continue;
            EXPECT_GE(r.x, c.bounds.x) << part;
            EXPECT_GE(r.y, c.bounds.y) << part;
            EXPECT_LE(r.x + r.width, c.bounds.x + c.bounds.width) << part;
            EXPECT_LE(r.y + r.height, c.bounds.y + c.bounds.height) << part;
        }
        if (c.rightShortened) {
            Graphics& g = painted->graphics;
            g.SetFont(font);
            const int shown = strip->PartRect(HeaderStrip::kRight).width;
            bool found = false;
            // The number of characters kept is not known here, so each possible cut is tried until
            // one has the width shown. k counts the characters replaced, dots included: k = 8
            // tries five characters and "...", and the last k, 46 for this 47 character title,
            // tries 43. Only widths are compared, not the text itself.
            for (u32 k = 8; k < c.right->Length() && !found; ++k) {
                String head;
                c.right->Substring(head, 0, k - 3);
                head.AppendWide(u"...");
                found = g.TextWidth(head) == shown;
            }
            EXPECT_TRUE(found) << "the start of the text and \"...\", " << shown << " pixels";
        }
    }
    // The strip lives on until TearDown, so it must drop the cache's font before the cache is
    // destroyed.
    strip->SetFont(nullptr);
    FontCache::Destroy();
}

TEST_F(HeaderStripTest, AClickPostsTheTextsCommandWhenReleasedOnIt)
{
    const String left(u"Chapter One");
    const String right(u"Page 3");
    strip->SetBounds(0, 0, 300, 80);
    strip->SetLeft(&left, 0);
    strip->SetRight(&right, CmdGoToPage);
    Paint();
    // The rectangles exist only as a result of the paint above. They are copied, so the points
    // used for the mouse stay the same for the rest of the test.
    const Rect r = strip->PartRect(HeaderStrip::kRight);
    const Rect l = strip->PartRect(HeaderStrip::kLeft);

    EXPECT_FALSE(Press(l.x + 1, l.y + 1)) << "a text without a command";
    EXPECT_FALSE(HasCapture());

    EXPECT_TRUE(Press(r.x + 1, r.y + 1));
    EXPECT_TRUE(HasCapture());
    EXPECT_TRUE(Release(r.x + 2, r.y + 2));
    EXPECT_FALSE(HasCapture());
    EXPECT_EQ(Log(), std::vector<std::string>()) << "posted, not sent";
    HeadlessPumpEvents();
    EXPECT_EQ(Log(), std::vector<std::string>({"command 117"}));

    // Out and back in still clicks; out and released outside does not.
    EXPECT_TRUE(Press(r.x + 1, r.y + 1));
    EXPECT_TRUE(Drag(r.x - 50, r.y));
    EXPECT_TRUE(Drag(r.x + 1, r.y + 1));
    EXPECT_TRUE(Release(r.x + 1, r.y + 1));
    EXPECT_TRUE(Press(r.x + 1, r.y + 1));
    EXPECT_TRUE(Drag(r.x - 50, r.y));
    EXPECT_TRUE(Release(r.x - 50, r.y));
    EXPECT_FALSE(HasCapture());
    HeadlessPumpEvents();
    // Two presses came before this and one entry is expected: the first was released back on the
    // text, the second off it. The command checked earlier is not listed again, so reading the log
    // also empties it.
    EXPECT_EQ(Log(), std::vector<std::string>({"command 117"}));

    // The right button clicks no text, and ends no left press.
    EXPECT_FALSE(Mouse(MouseEvent::kPress, r.x + 1, r.y + 1, MouseEvent::kRightButton));
    EXPECT_FALSE(HasCapture());
    EXPECT_FALSE(Mouse(MouseEvent::kRelease, r.x + 1, r.y + 1, MouseEvent::kRightButton));
    EXPECT_TRUE(Press(r.x + 1, r.y + 1));
    EXPECT_TRUE(Mouse(MouseEvent::kRelease, r.x + 1, r.y + 1, MouseEvent::kRightButton));
    EXPECT_TRUE(HasCapture());
    EXPECT_TRUE(Release(r.x + 1, r.y + 1));
    HeadlessPumpEvents();
    EXPECT_EQ(Log(), std::vector<std::string>({"command 117"}));

    strip->SetVisible(false);
    EXPECT_FALSE(Press(r.x + 1, r.y + 1)) << "a hidden strip";
}

TEST_F(HeaderStripTest, ThePressedTextIsShadedWhileThePointerIsOnIt)
{
    const String right(u"Page 3");
    strip->SetBounds(0, 0, 300, 80);
    strip->SetRight(&right, CmdGoToPage);
    Paint();
    const Rect r = strip->PartRect(HeaderStrip::kRight);
    // A corner of the text's box that no glyph covers.
    auto shadeAt = [&] { return Paint()->At(r.x + r.width - 1, r.y + r.height - 1); };
    EXPECT_EQ(shadeAt(), 0xFFFFFFu);
    EXPECT_TRUE(Press(r.x, r.y));
    EXPECT_NE(shadeAt(), 0xFFFFFFu);
    EXPECT_TRUE(Drag(r.x - 30, r.y));
    EXPECT_EQ(shadeAt(), 0xFFFFFFu);
    EXPECT_TRUE(Release(r.x - 30, r.y));
}

}  // namespace
