/*
 * Checks a main window on the headless peers by their counters and by single pixels of the back
 * buffer. The tests share one window description, whose colour of 64, 64, 64 shows up as 0x404040
 * wherever no panel covers the window. The back buffer is read after the window is shown, since
 * showing it is what builds it. Each test deletes its window at the end and leaves the panels
 * added to it to go with it.
 */
#include <gtest/gtest.h>

#include "foundation/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/Panel.h"
#include "framework/ui/Window.h"
#include "platform/headless/HeadlessSurface.h"
#include "tests/framework/ui/UiTestSupport.h"

// What only the headless window peer tells: how often it switched and rebuilt,
// and its back buffer's pixels.
namespace {

using WindowTest = AppTest;

const WindowDescription kReader = MakeDescription("Reader", kWindowMain, true);

TEST_F(WindowTest, FullScreenSwitchesOnlyOnce)
{
    Window* window = new Window(kReader);
    window->SetBounds(Rect(100, 50, 400, 300));
    window->SetFullScreen(true);
    window->SetFullScreen(true);
    EXPECT_EQ(HeadlessPeerOf(*window)->FullScreenSwitches(), 1);
    delete window;
}

TEST_F(WindowTest, ShowingRebuildsTheBackBufferAndPaintsPanelsIntoIt)
{
    Window* window = new Window(kReader);
    window->SetBounds(Rect(10, 10, 120, 80));
    TestPanel* panel = new TestPanel(3, window);
    window->Add(panel, nullptr);
    panel->SetBounds(Rect(20, 10, 30, 20));
    Color blue(0, 0, 255);
    panel->SetBackgroundColor(&blue);
    window->SetVisible(true);
    HeadlessWindowPeer* peer = HeadlessPeerOf(*window);
    ASSERT_TRUE(peer->BackBufferSurface());
    EXPECT_EQ(peer->Rebuilds(), 1);
    // The panel covers x from 20 to 49 and y from 10 to 29, so (25, 15) is inside it and (5, 5) is
    // not.
    EXPECT_EQ(peer->BackBufferSurface()->At(25, 15), 0x0000FFu) << "inside the panel";
    EXPECT_EQ(peer->BackBufferSurface()->At(5, 5), 0x404040u) << "the window's own colour";
    delete window;
}

// Shows its state as the drawn controls do: green while enabled, grey while not.
class StatePanel : public Panel {
public:
    StatePanel(int id, Component* parent) : Panel(id, parent) {}
    // Fills from (0, 0) because painting uses the panel's own coordinates, not the window's.
    void Paint(Graphics& graphics) override
    {
        Size size;
        GetSize(size);
        graphics.SetColor(IsEnabled() ? Color(0, 160, 0) : Color(128, 128, 128));
        graphics.FillRect(Rect(0, 0, size.width, size.height));
    }
};

TEST_F(WindowTest, AFrameworkDrawnComponentRepaintsWhenItsEnabledStateChanges)
{
    Window* window = new Window(kReader);
    window->SetBounds(Rect(10, 10, 120, 80));
    StatePanel* panel = new StatePanel(3, window);
    window->Add(panel, nullptr);
    panel->SetBounds(Rect(20, 10, 30, 20));
    window->SetVisible(true);
    HeadlessSurface* back = HeadlessPeerOf(*window)->BackBufferSurface();
    ASSERT_TRUE(back);
    // Proves the starting colour first: Color(0, 160, 0) is 0x00A000, and the disabled grey of 128
    // is 0x808080.
    ASSERT_EQ(back->At(25, 15), 0x00A000u);
    HeadlessComponentPeer* peer = HeadlessPeerOf(*panel);
    struct Step {
        bool enabled;
        u32 shown;
        bool copiedToTheScreen;
    };
    const Step steps[] = {
        {false, 0x808080u, true},
        {false, 0x808080u, false},  // no change, nothing to repaint
        {true, 0x00A000u, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.enabled);
        // Drops what earlier painting recorded, so that the check below sees the invalidations of
        // this step alone.
        peer->ClearInvalidations();
        panel->SetEnabled(step.enabled);
        // Read straight after the change with no events pumped: the repaint has to reach the back
        // buffer within SetEnabled itself.
        EXPECT_EQ(back->At(25, 15), step.shown);
        EXPECT_EQ(!peer->Invalidations().empty(), step.copiedToTheScreen);
    }
    delete window;
}

}  // namespace
