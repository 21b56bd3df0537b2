#include <gtest/gtest.h>

#include "foundation/Color.h"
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
    EXPECT_EQ(peer->BackBufferSurface()->At(25, 15), 0x0000FFu) << "inside the panel";
    EXPECT_EQ(peer->BackBufferSurface()->At(5, 5), 0x404040u) << "the window's own colour";
    delete window;
}

}  // namespace
