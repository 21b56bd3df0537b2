#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/GraphicsPeer.h"
#include "platform/win32/Win32FontPeer.h"
#include "platform/win32/Win32GraphicsPeer.h"
#include "platform/win32/TextBridge.h"

namespace {

// The graphics peer measures a run from the advances it has learnt of each unit;
// whatever it answers must be what GDI answers for the same run in the same font,
// or pages would break elsewhere than they do. Each row is a font, and each run
// is measured twice, so the second answer comes from what the first learnt.
TEST(Win32TextMeasures, RunsMeasureAsGdiMeasuresThem)
{
    // The Windows 9x forms measure 8-bit text through GDI every time and learn
    // nothing; what is learnt is the wide forms' answers.
    if (!IsUnicodePlatform())
        return;
    struct FontCase {
        const char16_t* face;
        int size;
        int style;
        int antialias;
    } fonts[] = {
        {u"Times New Roman", 12, 0, 0}, {u"Times New Roman", 12, 1, 1}, {u"Arial", 9, 2, 0},
        {u"Courier New", 24, 3, 1},     {u"Georgia", 14, 0, 1},
    };
    const std::u16string runs[] = {
        u"The keeper walked along the harbour wall.",
        u"\u00C9lise, \u00E0 l'\u00E9cole, \u0153uvre \u2014 \u201Cquoted\u201D \u2019s",
        u"tab\there, nul\u0001, form\u000Cfeed",
        u"\u03B1\u03B2\u03B3 and \u0416",
        u"a pair \U0001F600 of halves",
        u"W",
        u"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
    };
    for (const FontCase& f : fonts) {
        SCOPED_TRACE(std::string(f.face, f.face + std::char_traits<char16_t>::length(f.face)) + " " +
                     std::to_string(f.size) + " style " + std::to_string(f.style));
        Graphics graphics(nullptr, 64, 32);
        Font* font = new Font(String(f.face), f.size, f.style, f.antialias);
        graphics.Begin();
        graphics.SetFont(font);
        GraphicsPeer* peer = graphics.Peer();
        ASSERT_NE(peer, nullptr);
        HDC dc = static_cast<Win32GraphicsPeer*>(peer)->DeviceContext();
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::u16string& run : runs) {
                SCOPED_TRACE(run.size());
                const auto* units = reinterpret_cast<const UniChar*>(run.data());
                const u32 count = u32(run.size());
                const LPCWSTR wide = reinterpret_cast<LPCWSTR>(run.data());
                SIZE size{};
                ASSERT_TRUE(::GetTextExtentPoint32W(dc, wide, int(count), &size));
                EXPECT_EQ(peer->RunWidth(units, count), size.cx);
                for (int width : {0, 1, int(size.cx / 3), int(size.cx / 2), int(size.cx) - 1, int(size.cx),
                                  int(size.cx) + 5}) {
                    SCOPED_TRACE(width);
                    int fit = -1;
                    SIZE ignored{};
                    ASSERT_TRUE(::GetTextExtentExPointW(dc, wide, int(count), width, &fit, nullptr, &ignored));
                    EXPECT_EQ(peer->FitRun(units, count, width), fit);
                    int whole = -7;
                    EXPECT_EQ(peer->FitRunWidth(units, count, width, &whole), fit);
                    EXPECT_EQ(whole, u32(fit) == count ? int(size.cx) : -7) << "the whole width only when all fits";
                }
            }
            for (int byte = 0; byte < 256; ++byte) {
                const char narrow = char(byte);
                SIZE size{};
                ASSERT_TRUE(::GetTextExtentPoint32A(dc, &narrow, 1, &size));
                EXPECT_EQ(peer->CharWidth(UniChar(0x4100 | byte)), size.cx) << byte << ": the low byte, as ANSI";
            }
        }
        // Another font and back: what was learnt stays the font's own.
        Font* other = new Font(String(u"Arial"), 30, 1, 0);
        graphics.SetFont(other);
        graphics.SetFont(font);
        // Setting a font only notes it; the context handed out has it selected.
        dc = static_cast<Win32GraphicsPeer*>(peer)->DeviceContext();
        SIZE size{};
        ASSERT_TRUE(::GetTextExtentPoint32W(dc, L"Wide", 4, &size));
        EXPECT_EQ(peer->RunWidth(reinterpret_cast<const UniChar*>(u"Wide"), 4), size.cx);
        TEXTMETRICW metrics{};
        ASSERT_TRUE(::GetTextMetricsW(dc, &metrics));
        EXPECT_EQ(peer->Ascent(), metrics.tmAscent);
        EXPECT_EQ(peer->Descent(), metrics.tmDescent);
        graphics.End();
        other->Release();
        font->Release();
    }
}

// Under Wine a font selected into a device context is looked up anew each time,
// which costs more than the measuring: text set in fonts by turns is measured
// from what each font has learnt, with no selection, and the font is selected
// once GDI is asked something of it, for a unit not learnt yet or to draw.
TEST(Win32TextMeasures, AFontIsSelectedOnlyWhenGdiIsAskedSomethingOfIt)
{
    if (!IsUnicodePlatform())
        return;
    Graphics graphics(nullptr, 200, 40);
    Font* plain = new Font(String(u"Times New Roman"), 14, 0, 0);
    Font* bold = new Font(String(u"Times New Roman"), 14, 1, 0);
    graphics.Begin();
    auto* peer = static_cast<Win32GraphicsPeer*>(graphics.Peer());
    ASSERT_NE(peer, nullptr);
    auto handle = [](Font* font) {
        return static_cast<HGDIOBJ>(static_cast<Win32FontPeer*>(GetPlatformPeer(*font))->Handle());
    };
    const auto* keeper = reinterpret_cast<const UniChar*>(u"The keeper");
    graphics.SetFont(plain);
    HDC dc = peer->DeviceContext();
    const int plainWidth = peer->RunWidth(keeper, 10);
    graphics.SetFont(bold);
    const int boldWidth = peer->RunWidth(keeper, 10);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), handle(bold)) << "what a font had not learnt was asked of GDI";
    SIZE size{};
    ASSERT_TRUE(::GetTextExtentPoint32W(dc, L"The keeper", 10, &size));
    EXPECT_EQ(boldWidth, size.cx);

    graphics.SetFont(plain);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), handle(bold))
        << "setting a font that knows its metrics selects nothing";
    EXPECT_EQ(peer->RunWidth(keeper, 10), plainWidth);
    EXPECT_EQ(peer->FitRun(keeper, 10, plainWidth - 1), 9);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), handle(bold)) << "what was learnt needs no selection";
    peer->DrawRun(keeper, 10, 2, 30);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), handle(plain)) << "text is drawn in the font set";
    graphics.SetFont(bold);
    EXPECT_EQ(peer->DeviceContext(), dc);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), handle(bold)) << "whoever takes the context finds the font set";
    graphics.End();
    bold->Release();
    plain->Release();
}

}  // namespace
