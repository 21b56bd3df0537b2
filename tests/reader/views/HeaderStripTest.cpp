#include "reader/views/HeaderStrip.h"

#include "reader/ReaderCommands.h"
#include "tests/reader/views/PageControlFixture.h"

namespace {

class HeaderStripTest : public PageControlTest {
protected:
    void SetUp() override
    {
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
    const int t = (80 - a) / 3;
    const int pad = g.CharWidth(u'x') / 2;
    ASSERT_GT(pad, 0);
    const Rect& l = strip->PartRect(HeaderStrip::kLeft);
    const Rect& c = strip->PartRect(HeaderStrip::kCentre);
    const Rect& r = strip->PartRect(HeaderStrip::kRight);
    EXPECT_EQ(l.x, 10 + pad);
    EXPECT_EQ(l.y, t);
    EXPECT_EQ(l.width, g.TextWidth(left));
    EXPECT_EQ(l.height, a);
    EXPECT_EQ(r.x, 10 + 300 - g.TextWidth(right) - pad);
    EXPECT_EQ(c.x, 10 + (300 - g.TextWidth(centre)) / 2);
    // The rule under the texts, across the strip.
    EXPECT_EQ(painted->At(10, t + a + 2), 0x000000u);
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
        Graphics& g = probe->graphics;
        const int pad = g.CharWidth(u'x') / 2;
        const int rightWidth = g.TextWidth(right);
        int width = c.width;
        if (width <= 0) {
            String prefix;
            left.Substring(prefix, 0, c.width == 0 ? 8 : 7);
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
        left.Substring(expected, 0, u32(fit - 3));
        expected.AppendWide(u"...");
        EXPECT_GE(fit, 8);
        EXPECT_EQ(l.width, pg.TextWidth(expected));
        EXPECT_LE(l.x + l.width, strip->PartRect(HeaderStrip::kRight).x);
    }
}

TEST_F(HeaderStripTest, AClickPostsTheTextsCommandWhenReleasedOnIt)
{
    const String left(u"Chapter One");
    const String right(u"Page 3");
    strip->SetBounds(0, 0, 300, 80);
    strip->SetLeft(&left, 0);
    strip->SetRight(&right, CmdGoToPage);
    Paint();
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
