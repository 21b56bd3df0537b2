// The Pen Colors window in the whole headless program, driven through its
// controls: the pen keys a first run writes, a colour edit that makes its pen
// current, Reset asked first and disabled at the defaults, the close box that only
// hides, and the position kept across a restart and held on screen.

#include <vector>

#include "foundation/Color.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "platform/headless/HeadlessControlPeer.h"
#include "reader/annotations/PenState.h"
#include "reader/dialogs/PenColorsWindow.h"
#include "reader/ReaderWiring.h"
#include "tests/reader/ReaderAppHarness.h"
#include "tests/reader/dialogs/SettingsTestSupport.h"

namespace {

class PenColorsWindowTest : public ReaderAppHarness {
protected:
    // Pen Colors from the menu of the open window, as the reader chooses it.
    PenColorsWindow& OpenFromMenu()
    {
        Window* window = program.App()->Windows()->Last();
        EXPECT_NE(window, nullptr);
        auto* bar = static_cast<HeadlessMenuBarPeer*>(window->GetMenuBar()->Peer());
        EXPECT_TRUE(bar->Choose(CmdPenColors));
        Pump();
        PenColorsWindow* pens = program.Wiring()->GetPenColors();
        EXPECT_NE(pens, nullptr);
        return *pens;
    }

    static std::vector<u8> StoredBytes(const char16_t* key)
    {
        std::vector<u8> raw;
        HeadlessSettingsGetRaw(String(u"Orra Reader"), String(key), raw);
        return raw;
    }

    static bool Checked(PenColorsWindow& pens, int pen) { return pens.PenButton(pen).IsChecked(); }
};

TEST_F(PenColorsWindowTest, FirstRunWritesThePenKeysWithTheirDefaults)
{
    Start();
    PenColorsWindow& pens = OpenFromMenu();
    EXPECT_TRUE(pens.IsVisible());
    EXPECT_TRUE(Checked(pens, 0));
    EXPECT_FALSE(pens.ResetButton().IsEnabled()) << "every pen has its default colour";
    Exit();
    int current = -1;
    EXPECT_TRUE(StoredInt(u"HighlightWindow.CurrentPen", current));
    EXPECT_EQ(0, current);
    const std::vector<std::vector<u8>> expected = {
        {2, 0, 255, 0, 255}, {2, 0, 255, 255, 0}, {2, 0, 0, 255, 255}, {2, 0, 0, 0, 255}};
    const char16_t* keys[] = {u"HighlightWindow.Pen1", u"HighlightWindow.Pen2", u"HighlightWindow.Pen3",
                              u"HighlightWindow.Pen4"};
    for (int pen = 0; pen < 4; ++pen)
        EXPECT_EQ(expected[size_t(pen)], StoredBytes(keys[pen])) << "pen " << pen + 1;
}

TEST_F(PenColorsWindowTest, EditingAColourMakesThatPenCurrentAndResetAsksFirst)
{
    Start();
    PenColorsWindow& pens = OpenFromMenu();

    // A cancelled chooser changes nothing.
    ASSERT_TRUE(ClickDrawnButton(pens.ColorButtonOf(2)));
    EXPECT_EQ(0, GetCurrentPen());
    EXPECT_TRUE(PenColorsAreDefault());

    HeadlessSystem().chooseColorConfirms = true;
    HeadlessSystem().chooseColorAnswer = HeadlessRgb{10, 20, 30};
    ASSERT_TRUE(ClickDrawnButton(pens.ColorButtonOf(2)));
    ASSERT_EQ(2u, HeadlessSystem().chooseColorTitles.size());
    EXPECT_EQ(u"Choose Color", HeadlessSystem().chooseColorTitles.back());
    EXPECT_EQ(2, GetCurrentPen());
    const Color& edited = GetPenColor(2);
    EXPECT_EQ((std::vector<int>{10, 20, 30}), (std::vector<int>{edited.red, edited.green, edited.blue}));
    Color shown;
    pens.ColorButtonOf(2).GetColor(shown);
    EXPECT_EQ(10, shown.red);
    EXPECT_TRUE(Checked(pens, 2));
    EXPECT_FALSE(Checked(pens, 0));
    EXPECT_TRUE(pens.ResetButton().IsEnabled());

    // Cancel in the alert keeps the colour; OK puts the defaults back and keeps the pen.
    HeadlessScriptAlertAnswer(2);
    ASSERT_TRUE(HeadlessClick(pens.ResetButton()));
    Pump();
    EXPECT_FALSE(PenColorsAreDefault());
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(pens.ResetButton()));
    Pump();
    ASSERT_EQ(2u, HeadlessShownAlerts().size());
    EXPECT_EQ(u"Reset Colors", HeadlessShownAlerts().back().caption);
    EXPECT_TRUE(PenColorsAreDefault());
    pens.ColorButtonOf(2).GetColor(shown);
    EXPECT_EQ((std::vector<int>{0, 255, 255}), (std::vector<int>{shown.red, shown.green, shown.blue}));
    EXPECT_FALSE(pens.ResetButton().IsEnabled());
    EXPECT_EQ(2, GetCurrentPen());

    // The radio buttons choose the pen too, and the View menu's pens follow.
    ASSERT_TRUE(HeadlessClick(pens.PenButton(3)));
    EXPECT_EQ(3, GetCurrentPen());
    ASSERT_TRUE(HeadlessClick(pens.DoneButton()));
    EXPECT_FALSE(pens.IsVisible());
    Exit();
    int current = -1;
    EXPECT_TRUE(StoredInt(u"HighlightWindow.CurrentPen", current));
    EXPECT_EQ(3, current);
}

TEST_F(PenColorsWindowTest, ShownItFocusesTheCurrentPenSoEnterAndEscapeAct)
{
    Start();
    SetCurrentPen(2);
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        PenColorsWindow& pens = OpenFromMenu();
        // The platform makes Enter and Escape commands only from a focused control;
        // the checked button takes it, so no other pen is chosen by the focus.
        EXPECT_TRUE(pens.PenButton(2).HasFocus());
        EXPECT_EQ(2, GetCurrentPen());
        // Escape, as the platform hands it on from there when no Cancel button exists.
        KeyEvent escape(0, 27, 1, 0);
        EXPECT_TRUE(pens.PenButton(2).HandleEvent(EventKey, &escape));
        Pump();
        EXPECT_FALSE(pens.IsVisible()) << "Escape is Done";
    }
    Exit();
}

TEST_F(PenColorsWindowTest, CloseBoxOnlyHidesAndThePositionSurvivesARestartOnScreen)
{
    Start();
    PenColorsWindow& pens = OpenFromMenu();
    pens.SetLocation(Point(300, 200));
    pens.HandleEvent(EventCloseWindow, nullptr);
    EXPECT_EQ(&pens, program.Wiring()->GetPenColors()) << "closing keeps the window";
    EXPECT_FALSE(pens.IsVisible());
    Exit();
    int x = 0, y = 0;
    EXPECT_TRUE(StoredInt(u"HighlightWindow.XPos", x));
    EXPECT_TRUE(StoredInt(u"HighlightWindow.YPos", y));
    EXPECT_EQ(300, x);
    EXPECT_EQ(200, y);

    Restart();
    Point at;
    OpenFromMenu().GetLocation(at);
    EXPECT_EQ(300, at.x);
    EXPECT_EQ(200, at.y);
    Exit();

    // A position stored for a larger screen, or by hand, is brought back on screen.
    StoreInt(u"HighlightWindow.XPos", 50000);
    StoreInt(u"HighlightWindow.YPos", -4000);
    Restart();
    PenColorsWindow& moved = OpenFromMenu();
    Rect bounds;
    moved.GetBounds(bounds);
    Rect work;
    SystemServices::WorkArea(work);
    EXPECT_LE(bounds.x + bounds.width, work.x + work.width);
    EXPECT_GE(bounds.y, work.y);
    Exit();
}

}  // namespace
