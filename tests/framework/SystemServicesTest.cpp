/*
 * Checks the static SystemServices calls against the headless system peer. The fixture resets the
 * peer's state and creates the services before a test, then undoes both; a test changes fields of
 * HeadlessSystem() and compares what the services answer. The last suite runs with the services
 * destroyed and expects harmless defaults.
 */
#include "framework/SystemServices.h"

#include <gtest/gtest.h>

#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/Geometry.h"
#include "platform/headless/HeadlessSystemPeer.h"

namespace {

class SystemServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessSystemReset();
        SystemServices::Create();
    }
    void TearDown() override
    {
        SystemServices::Destroy();
        HeadlessSystemReset();
    }
};

void ExpectColor(const Color* color, int red, int green, int blue)
{
    // ASSERT leaves this helper on null, before the pointer is read below; the calling test itself
    // goes on.
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->red, red);
    EXPECT_EQ(color->green, green);
    EXPECT_EQ(color->blue, blue);
}

TEST_F(SystemServicesTest, TintRolesBlendNineTenthsOfTheWindowBackground)
{
    ExpectColor(SystemServices::SystemColor(kColorWindowTint), 225, 225, 225);
    // Blue is 12 above the other channels: a tenth of the highlight's blue, 128, cut to a whole
    // number.
    ExpectColor(SystemServices::SystemColor(kColorHighlightTint), 225, 225, 237);
    ExpectColor(SystemServices::SystemColor(kColorBlack), 0, 0, 0);
}

TEST_F(SystemServicesTest, ColoursAreCachedFromTheFirstRequest)
{
    Color* first = SystemServices::SystemColor(kColorHighlight);
    HeadlessSystem().highlight = {10, 20, 30};  // the user changes the system colours
    // Both the pointer and the value must survive the change: the colour stays 0, 0, 128 and does
    // not become 10, 20, 30.
    EXPECT_EQ(SystemServices::SystemColor(kColorHighlight), first);
    ExpectColor(first, 0, 0, 128);
}

TEST_F(SystemServicesTest, RolesOutsideTheTableAnswerNull)
{
    EXPECT_EQ(SystemServices::SystemColor(9), nullptr);
    EXPECT_EQ(SystemServices::SystemColor(-1), nullptr);
}

TEST_F(SystemServicesTest, OnlyWebAddressesReachTheShell)
{
    struct Case {
        const char16_t* text;
        bool opened;
    };
    // The scheme matches in any case and needs something after it. A quote, a space or a line
    // break anywhere in the address refuses it, as does any other scheme or a plain path.
    const Case cases[] = {
        {u"http://www.example.com/themes", true},
        {u"HTTPS://Example.com/help/reader/win", true},
        {u"http://", false},
        {u"https://", false},
        {u"C:\\Windows\\system32\\calc.exe", false},
        {u"calc.exe", false},
        {u"file:///C:/Windows/calc.exe", false},
        {u"javascript:alert(1)", false},
        {u"mailto:someone@example.com", false},
        {u"http://example.com\" --flag", false},
        {u"http://example.com /x", false},
        {u"http://example.com\r\nmore", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        String text(c.text);
        SCOPED_TRACE(text.NarrowText(1));
        // Emptied for each case, so the count below is 1 or 0 for this text alone.
        HeadlessSystem().shellRequests.clear();
        EXPECT_EQ(SystemServices::OpenWithShell(text), c.opened);
        EXPECT_EQ(HeadlessSystem().shellRequests.size(), c.opened ? 1u : 0u);
    }
}

TEST_F(SystemServicesTest, PeerAnswersPassThrough)
{
    // 16 below the 32-bit wrap, so a trip through a signed type that changed the value would show.
    HeadlessSystem().tickCount = 0xFFFFFFF0u;
    HeadlessSystem().workArea = Rect(0, 30, 800, 570);
    HeadlessSystem().uiLanguage = 2;
    EXPECT_EQ(SystemServices::TickCount(), 0xFFFFFFF0u);
    Rect area;
    SystemServices::WorkArea(area);
    EXPECT_EQ(area.y, 30);
    EXPECT_EQ(area.height, 570);
    EXPECT_EQ(SystemServices::UiLanguage(), 2);
    EXPECT_EQ(SystemServices::PlatformKind(), kPlatformWindows);

    HeadlessSystem().uiLanguage = 12;  // a language the tables do not know
    EXPECT_EQ(SystemServices::UiLanguage(), 1);
}

TEST(SystemServicesWithoutPeerTest, EveryFunctionAnswersANeutralValue)
{
    // No fixture here, so the test itself makes sure that no services exist.
    SystemServices::Destroy();
    ASSERT_FALSE(SystemServices::Exists());
    // Starts filled, so a width of 0 proves that the call wrote to it.
    Rect area(1, 2, 3, 4);
    SystemServices::WorkArea(area);
    EXPECT_EQ(area.width, 0);
    EXPECT_EQ(SystemServices::PlatformKind(), 0);
    EXPECT_EQ(SystemServices::TickCount(), 0u);
    EXPECT_EQ(SystemServices::SystemColor(kColorWindow), nullptr);
    EXPECT_EQ(SystemServices::UiLanguage(), 1);
    EXPECT_FALSE(SystemServices::HasBattery());
    EXPECT_FALSE(SystemServices::OpenWithShell(String(u"http://example.com")));
    bool charging = true, external = true;
    int percent = 0;
    SystemServices::PowerStatus(charging, external, percent);
    EXPECT_FALSE(charging);
    EXPECT_EQ(percent, kPowerPercentUnknown);
    Color initial(1, 2, 3), chosen;
    EXPECT_FALSE(SystemServices::ChooseColor(String(u"Choose Color"), initial, chosen, nullptr));
    // Even when no choice is made, the output takes the initial colour, whose blue is 3.
    EXPECT_EQ(chosen.blue, 3);
    // These return nothing to compare; the test is that they come back without a peer.
    SystemServices::SetCursor(kCursorHand);
    SystemServices::Beep();
    SystemServices::NoteUserActivity();
}

}  // namespace
