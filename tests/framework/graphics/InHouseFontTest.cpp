// The in-house bitmap faces of the headless font peer, measured and drawn through
// the glyph of each handheld byte. Their metrics are the headless peer's own, so
// these cases run natively only; on Windows the faces fall back to a system face.
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include "TestImages.h"
#include "foundation/CodePage.h"
#include "framework/graphics/GraphicsPeer.h"

namespace {

using testimages::ColorOf;
using testimages::Paint;
using testimages::PixelAt;

constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kBlack = 0x000000;

// The handheld Latin byte that holds a unit, found through the code page.
int HandheldByte(UniChar unit)
{
    for (int b = 0; b < 256; ++b)
        if (ByteToUnicode(static_cast<u8>(b), kCodePageHandheld) == unit)
            return b;
    return -1;
}

class InHouseFontTest : public ::testing::Test {
protected:
    void Use(const UniChar* face, int size)
    {
        Font* font = new Font(String(face), size, 0, 1);
        m_graphics.SetFont(font);
        font->Release();
    }

    Graphics m_graphics{nullptr, 200, 60};
};

TEST_F(InHouseFontTest, InHouseFontsMeasureThroughTheGlyphOfEachByte)
{
    Use(u"OrraText9", 9);
    const int euroByte = HandheldByte(u'\u20AC');
    ASSERT_GE(euroByte, 128);
    // A run of the peer measures U+20AC by its own advance; the in-house font has
    // its glyph at the byte instead.
    const UniChar euro = u'\u20AC';
    ASSERT_NE(GetPlatformPeer(m_graphics)->RunWidth(&euro, 1), m_graphics.CharWidth(UniChar(euroByte)));

    struct Case {
        const char* name;
        const UniChar* text;
        int expected;
    };
    const int a = m_graphics.CharWidth(u'A'), b = m_graphics.CharWidth(u'b');
    const int euroWidth = m_graphics.CharWidth(UniChar(euroByte));
    const Case cases[] = {
        {"empty", u"", 0},
        {"ascii", u"Ab", a + b},
        {"a character above 127", u"A\u20ACb", a + euroWidth + b},
        {"outside the set", u"A\u4E00b", a + b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, m_graphics.TextWidth(String(c.text)));
    }

    // The table belongs to the font: another Graphics measuring it uses the same one.
    Font* font = m_graphics.GetFont();
    const InHouseWidthTable* table = font->WidthTable();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(u'\u20AC', table->entries[euroByte].code);
    Graphics other(nullptr, 10, 10);
    other.SetFont(font);
    EXPECT_EQ(a + euroWidth + b, other.TextWidth(String(u"A\u20ACb")));
    EXPECT_EQ(table, font->WidthTable());
    font->Release();
}

TEST_F(InHouseFontTest, InHouseTextIsDrawnWhereItWasMeasured)
{
    Use(u"OrraText12", 12);
    Paint(m_graphics, kWhite);
    m_graphics.SetColor(ColorOf(kBlack));
    const String text(u"A\u20ACB");
    const int baseline = 30;
    m_graphics.DrawText(text, Point(10, baseline));

    const int row = baseline - 1;
    String ae, a;
    text.Substring(a, 0, 1);
    text.Substring(ae, 0, 2);
    const int bStart = 10 + m_graphics.TextWidth(ae);
    const int euroStart = 10 + m_graphics.TextWidth(a);
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 10, row));
    EXPECT_EQ(kBlack, PixelAt(m_graphics, euroStart, row));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, euroStart - 1, row));  // the gap after A
    EXPECT_EQ(kBlack, PixelAt(m_graphics, bStart, row));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, bStart - 1, row));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 10 + m_graphics.TextWidth(text), row));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 10, baseline));  // nothing on the baseline row
}

}  // namespace
