#pragma once
// What the page control tests share: a view panel on the headless peers placed
// away from the screen's origin (so screen and view coordinates differ), the
// headless clock and system services fresh per test, a log of what reaches the
// view after the controls, scripted mouse events in view coordinates, and paints
// of a control onto a plain surface for pixel checks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "platform/headless/HeadlessSurface.h"
#include "tests/framework/ui/UiTestSupport.h"

// Writes down the commands, page requests and timer ticks that reach the view.
class ViewLog : public EventHandler {
public:
    bool Handle(EventType type, Event* payload, CommandTarget&) override;

    std::vector<std::string> lines;
    // Answered to EventGoToPage: the view going to the page at once.
    std::function<void(int)> onGoToPage;
};

struct PaintedSurface {
    PaintedSurface(int w, int h, u32 fill) : surface(w, h, fill), graphics(&surface, w, h) {}
    u32 At(int x, int y) const { return surface.At(x, y); }
    HeadlessSurface surface;
    Graphics graphics;
};

class PageControlTest : public UiTest {
protected:
    static constexpr int kViewX = 100;
    static constexpr int kViewY = 50;

    void SetUp() override;
    void TearDown() override;

    // A mouse event of the button (the left one unless given) at the view point
    // (x, y), sent through the view's chain; answers whether a handler took it.
    bool Mouse(int phase, int x, int y, int button = MouseEvent::kLeftButton);
    bool Press(int x, int y) { return Mouse(MouseEvent::kPress, x, y); }
    bool Drag(int x, int y) { return Mouse(MouseEvent::kDrag, x, y); }
    bool Release(int x, int y) { return Mouse(MouseEvent::kRelease, x, y); }
    bool HasCapture() { return HeadlessPeerOf(*view)->HasCapture(); }
    // Takes the log so far.
    std::vector<std::string> Log();

    // Paints with the function onto a white surface of the size.
    template <class Paint>
    std::unique_ptr<PaintedSurface> PaintOnto(int w, int h, Paint paint)
    {
        std::unique_ptr<PaintedSurface> out(new PaintedSurface(w, h, 0xFFFFFF));
        EXPECT_TRUE(out->graphics.Begin());
        paint(out->graphics);
        out->graphics.End();
        return out;
    }

    std::unique_ptr<TestPanel> view;
    ViewLog* log = nullptr;  // owned by the view's chain
};
