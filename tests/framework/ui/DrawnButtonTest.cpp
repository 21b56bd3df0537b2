/*
 * Tests the controls that paint themselves: colour buttons, picture buttons, hyperlink labels and
 * image views. Input goes in as mouse and key events through HandleEvent, and a handler that
 * counts its runs shows whether the command fired. Looks are checked by painting a component onto
 * a surface in memory and reading single pixels. A control needs its bounds before it is painted
 * or clicked, since the surface takes its size and presses are tested against them. Commands of
 * hyperlink labels that no handler takes may end up as shell requests, which the headless system
 * records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/HyperlinkLabel.h"
#include "framework/ui/ImageView.h"
#include "framework/ui/PictureButton.h"
#include "platform/headless/HeadlessSurface.h"
#include "framework/ui/IconButton.h"
#include "tests/framework/ui/UiTestSupport.h"

namespace {

constexpr int kButtonId = 355;

// Adds the system services to the basic fixture. They are created after the base has been set up
// and destroyed before it is torn down, so they live entirely within it.
class DrawnButtonTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        SystemServices::Create();
    }
    void TearDown() override
    {
        SystemServices::Destroy();
        UiTest::TearDown();
    }
};

struct Painted {
    explicit Painted(int w, int h) : surface(w, h, 0), graphics(&surface, w, h) {}
    // Must stay ahead of graphics: members are built in order of declaration, and graphics is
    // given the address of the surface. Destruction runs the other way round, so graphics goes
    // first.
    HeadlessSurface surface;
    Graphics graphics;
};

// Paints the component alone, at its size, over the button face.
std::unique_ptr<Painted> PaintOf(Component& component)
{
    Size size;
    component.GetSize(size);
    std::unique_ptr<Painted> out(new Painted(size.width, size.height));
    // Painting happens between Begin and End, and the background is taken from the component
    // before it paints. Pixels the component leaves alone therefore show the background.
    EXPECT_TRUE(out->graphics.Begin());
    out->graphics.SetBackgroundFrom(&component);
    component.Paint(out->graphics);
    out->graphics.End();
    return out;
}

bool Mouse(Component& target, int phase, int x, int y)
{
    // Coordinates are relative to the component, the button is the left one and no modifier is
    // held. The result tells whether the component took the event.
    MouseEvent event(phase, MouseEvent::kLeftButton, Point(x, y), 0);
    return target.HandleEvent(EventMouse, &event);
}

TEST_F(DrawnButtonTest, PressTrackAndReleaseInsideActs)
{
    // One mouse event together with the state expected right after it. A drag that leaves the
    // button is still handled, but the pressed look is gone until the pointer comes back.
    struct Step {
        int phase;
        int x;
        int y;
        bool handled;
        bool pressedLook;
    };
    // The right and bottom edges lie outside: in a button of 64 x 24 the point 63, 23 is the last
    // one inside, and x = 64 is already out. What counts for the command is where the release
    // happens, not where the pointer has been in between.
    struct Case {
        const char* name;
        bool enabled;
        std::vector<Step> steps;
        int fired;
    };
    // The buttons are 64 x 24 at the screen's origin (no window).
    const Case cases[] = {
        {"press and release inside", true,
         {{MouseEvent::kPress, 10, 10, true, true}, {MouseEvent::kRelease, 10, 10, true, false}}, 1},
        {"drag out and release outside", true,
         {{MouseEvent::kPress, 10, 10, true, true},
          {MouseEvent::kDrag, 100, 10, true, false},
          {MouseEvent::kRelease, 100, 10, true, false}},
         0},
        {"drag out and back in, release inside", true,
         {{MouseEvent::kPress, 10, 10, true, true},
          {MouseEvent::kDrag, 10, 30, true, false},
          {MouseEvent::kDrag, 63, 23, true, true},
          {MouseEvent::kRelease, 63, 23, true, false}},
         1},
        {"released just outside the right edge", true,
         {{MouseEvent::kPress, 10, 10, true, true}, {MouseEvent::kRelease, 64, 10, true, false}}, 0},
        {"disabled ignores the press", false,
         {{MouseEvent::kPress, 10, 10, false, false}, {MouseEvent::kRelease, 10, 10, false, false}}, 0},
        {"a release or drag without a press", true,
         {{MouseEvent::kDrag, 10, 10, false, false}, {MouseEvent::kRelease, 10, 10, false, false}}, 0},
        {"plain moves pass", true, {{MouseEvent::kMove, 10, 10, false, false}}, 0},
    };
    struct Kind {
        const char* name;
        std::function<DrawnButton*()> make;
    };
    const Kind kinds[] = {
        {"colour button", [] { return new ColorButton(kButtonId, Color(1, 2, 3), nullptr); }},
        {"picture button", [] { return new PictureButton(kButtonId, kResourceIconArrowUpImage, nullptr); }},
        {"hyperlink label", [] { return new HyperlinkLabel(kButtonId, nullptr); }},
    };
    // All three kinds go through the same seven cases, so the press logic has to behave alike in
    // each. A new button is made every time, so no tracking state carries over.
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            std::unique_ptr<DrawnButton> button(kind.make());
            button->SetBounds(Rect(0, 0, 64, 24));
            button->SetEnabled(c.enabled);
            // The answer lives on the stack, so it is added with false and removed again before it
            // goes out of scope.
            CommandAnswer answer(kButtonId, true);
            button->AddHandler(&answer, false);
            for (const Step& step : c.steps) {
                EXPECT_EQ(step.handled, Mouse(*button, step.phase, step.x, step.y)) << "phase " << step.phase;
                EXPECT_EQ(step.pressedLook, button->ShowsPressed()) << "phase " << step.phase;
                // The mouse stays captured for as long as the button tracks, even while the
                // pointer is outside and the pressed look is off. After a release the capture must
                // be gone whatever came before.
                const bool captured = step.phase != MouseEvent::kRelease && button->IsTracking();
                EXPECT_EQ(captured, HeadlessPeerOf(*button)->HasCapture()) << "phase " << step.phase;
            }
            EXPECT_EQ(c.fired, answer.runs);
            button->RemoveHandler(&answer);
        }
    }
    EXPECT_TRUE(HeadlessSystem().shellRequests.empty()) << "a handler took every label's command";
}

TEST_F(DrawnButtonTest, EnabledIsTheButtonsOwnAndRedrawsOnChange)
{
    ColorButton button(kButtonId, Color(1, 2, 3), nullptr);
    button.SetBounds(Rect(0, 0, 64, 24));
    HeadlessComponentPeer* peer = HeadlessPeerOf(button);
    // Setting the bounds may have asked for a redraw, so the list is emptied to count just what
    // SetEnabled causes.
    peer->ClearInvalidations();
    button.SetEnabled(false);
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_TRUE(peer->IsEnabled()) << "the panel under it stays enabled";
    EXPECT_EQ(1u, peer->Invalidations().size());
    // The list is not cleared in between, so a count that stays at one shows that the second call
    // added nothing.
    button.SetEnabled(false);
    EXPECT_EQ(1u, peer->Invalidations().size()) << "no change, no redraw";
}

TEST_F(DrawnButtonTest, ColorButtonDrawsBevelShadesAndMovesWhilePressed)
{
    ColorButton button(kButtonId, Color(200, 100, 0), nullptr);
    Size pref;
    button.GetPreferredSize(pref);
    ASSERT_EQ(64, pref.width);
    ASSERT_EQ(24, pref.height);
    button.SetBounds(Rect(0, 0, 64, 24));
    struct Probe {
        const char* what;
        int x;
        int y;
        u32 colour;
    };
    // Swatch 60 x 20; dark c / 4, light c + (255 - c) / 2, mid c / 2.
    const Probe up[] = {
        {"dark frame", 0, 0, 0x321900u},  {"dark frame, far corner", 59, 19, 0x321900u},
        {"light left edge", 1, 10, 0xE3B17Fu}, {"light top edge", 30, 1, 0xE3B17Fu},
        {"mid right edge", 58, 10, 0x643200u}, {"mid bottom edge", 30, 18, 0x643200u},
        {"the colour", 30, 10, 0xC86400u},
    };
    std::unique_ptr<Painted> normal = PaintOf(button);
    for (const Probe& p : up) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.colour, normal->surface.At(p.x, p.y));
    }
    // The frame art is a shadow below and right of the swatch, painted black over the
    // background through its grey levels; the background shows elsewhere.
    const u32 background = normal->surface.At(62, 1);
    // The point 62, 22 is beyond the 60 x 20 swatch but still inside the 64 x 24 button, in the
    // corner where the shadow falls.
    const u32 shadow = normal->surface.At(62, 22);
    EXPECT_EQ(0xC0C0C0u, background);
    // Shadow and background are greys with equal channels, so the lowest byte is enough to compare
    // them. The exact grey is left open.
    EXPECT_LT(shadow & 0xFF, background & 0xFF);

    ASSERT_TRUE(Mouse(button, MouseEvent::kPress, 10, 10));
    std::unique_ptr<Painted> pressed = PaintOf(button);
    EXPECT_EQ(0x321900u, pressed->surface.At(2, 2)) << "the swatch moved 2 pixels right and down";
    // The far corner moves by the same amount, from 59, 19 to 61, 21, so the swatch keeps its
    // size.
    EXPECT_EQ(0x321900u, pressed->surface.At(61, 21));
    EXPECT_NE(0x321900u, pressed->surface.At(0, 0));
    // Releasing outside ends the press without firing the command, which leaves the button in its
    // normal state.
    Mouse(button, MouseEvent::kRelease, 100, 100);

    // Starts as black, so the three values read below can only come from GetColor.
    Color changed(0, 0, 0);
    button.SetColor(Color(9, 8, 7));
    button.GetColor(changed);
    EXPECT_EQ(9, changed.red);
    EXPECT_EQ(8, changed.green);
    EXPECT_EQ(7, changed.blue);
}

// A keyboard user reaches a swatch by Tab and presses it with Space; the focus
// shows as a dotted mark inside the swatch, dark on a light colour and light on a
// dark one.
TEST_F(DrawnButtonTest, ColorButtonIsATabStopPressedBySpaceThatMarksItsFocus)
{
    struct Case {
        const char* name;
        Color colour;
        u32 mark;
    };
    const Case cases[] = {
        {"light swatch", Color(255, 255, 0), 0x000000u},
        {"dark swatch", Color(0, 0, 128), 0xFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorButton button(kButtonId, c.colour, nullptr);
        button.SetBounds(Rect(0, 0, 64, 24));
        EXPECT_EQ(1, HeadlessPeerOf(button)->IntProperty(kPropertySetTabStop));
        // Packs the colour the way the surface returns it, with red on top: 255, 255, 0 becomes
        // 0xFFFF00 and 0, 0, 128 becomes 0x000080.
        const u32 swatch = (u32(c.colour.red) << 16) | (u32(c.colour.green) << 8) | c.colour.blue;
        // Painted before the focus is requested, as the reference that shows the plain colour
        // where the first dot will be.
        std::unique_ptr<Painted> unfocused = PaintOf(button);
        EXPECT_EQ(swatch, unfocused->surface.At(3, 3)) << "no mark without the focus";

        button.RequestFocus();
        ASSERT_TRUE(button.HasFocus()) << "the swatch takes the focus";
        std::unique_ptr<Painted> focused = PaintOf(button);
        EXPECT_EQ(c.mark, focused->surface.At(3, 3)) << "the mark's first dot";
        EXPECT_EQ(swatch, focused->surface.At(4, 3)) << "dotted, every other pixel";
        // The swatch is 60 wide, so 56 is as far from its right edge at 59 as 3 is from its left
        // one.
        EXPECT_EQ(c.mark, focused->surface.At(56, 15)) << "the far side";
        EXPECT_EQ(swatch, focused->surface.At(30, 10)) << "the middle stays the colour";

        CommandAnswer answer(kButtonId, true);
        button.AddHandler(&answer, false);
        // Space without a modifier fires the command on an enabled button, and the other
        // combinations must not. Enter is listed because the button must leave it alone; firing
        // here as well would run the command twice.
        const struct {
            const char* what;
            int keyCode;
            u8 modifiers;
            bool enabled;
            int fired;
        } keys[] = {
            {"Space", KeySpace, 0, true, 1},
            {"Ctrl+Space", KeySpace, 2, true, 0},
            {"Enter, which the platform turns into the command", KeyEnter, 0, true, 0},
            {"Space while disabled", KeySpace, 0, false, 0},
        };
        for (const auto& k : keys) {
            SCOPED_TRACE(k.what);
            button.SetEnabled(k.enabled);
            // The same answer serves all the keys, so its count starts again from zero for each.
            answer.runs = 0;
            KeyEvent key(0, 0, k.keyCode, k.modifiers);
            // A key that does not fire has to come back unhandled as well, so that others can
            // still use it.
            EXPECT_EQ(k.fired == 1, button.HandleEvent(EventKey, &key));
            EXPECT_EQ(k.fired, answer.runs);
        }
        button.RemoveHandler(&answer);
    }
}

TEST_F(DrawnButtonTest, PictureButtonShowsTheImageOfItsState)
{
    struct Case {
        const char* name;
        bool enabled;
        bool checked;
        bool pressed;
        int image;
    };
    // For an enabled button the index is 1 for toggled plus 2 for pressed, so both together give
    // 3. A disabled button starts at 4 and adds 1 when toggled, which gives 5.
    const Case cases[] = {
        {"normal", true, false, false, 0},
        {"checked: toggled", true, true, false, 1},
        {"pressed", true, false, true, 2},
        {"pressed and toggled", true, true, true, 3},
        {"disabled", false, false, false, 4},
        {"checked and disabled", false, true, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureButton button(kButtonId, kResourceIconArrowUpImage, nullptr);
        button.SetBounds(Rect(0, 0, 24, 24));
        CommandAnswer answer(kButtonId, c.enabled, c.checked);
        button.AddHandler(&answer, false);
        // Takes both the enabled and the toggled state from the handler's answer. This has to come
        // before the press, because a disabled button ignores the mouse.
        button.UpdateCommandState();
        EXPECT_EQ(c.checked, button.IsToggled());
        EXPECT_EQ(c.enabled, button.IsEnabled());
        if (c.pressed) {
            ASSERT_TRUE(Mouse(button, MouseEvent::kPress, 5, 5));
        }
        EXPECT_EQ(c.image, button.ImageIndex());
        button.RemoveHandler(&answer);
    }
    // Unanswered, the button ends disabled and not toggled.
    PictureButton lone(kButtonId, kResourceIconArrowUpImage, nullptr);
    // Toggled by hand first, so that the update has something to clear when nobody answers.
    lone.SetToggled(true);
    lone.UpdateCommandState();
    EXPECT_FALSE(lone.IsToggled());
    EXPECT_FALSE(lone.IsEnabled());
}

TEST_F(DrawnButtonTest, PictureButtonSizeAndPaintComeFromItsImages)
{
    // From the up arrow on: 106 and 107 exist (24 x 24), 108 to 111 do not.
    PictureButton button(kButtonId, kResourceIconArrowUpImage, nullptr);
    Size pref;
    button.GetPreferredSize(pref);
    EXPECT_EQ(24, pref.width);
    EXPECT_EQ(24, pref.height);
    button.SetBounds(Rect(0, 0, 24, 24));
    std::unique_ptr<Painted> normal = PaintOf(button);
    EXPECT_EQ(0x000000u, normal->surface.At(12, 14)) << "the arrow's ink";
    EXPECT_EQ(0xFFFFFFu, normal->surface.At(1, 1)) << "drawn without a tint: white stays white";
    // A missing image draws nothing, not even a background.
    button.SetEnabled(false);
    // The disabled look is image 4 of the row, so 106 + 4 = 110 is asked for. That one does not
    // exist, and the pixel that held the arrow's ink before now shows the background.
    std::unique_ptr<Painted> disabled = PaintOf(button);
    EXPECT_EQ(0xC0C0C0u, disabled->surface.At(12, 14));
}

TEST_F(DrawnButtonTest, ImageViewFitsTheImage)
{
    struct Case {
        const char* name;
        Size image;  // 0 x 0: no image
        bool keepAspect;
        Size view;
        Rect expected;
    };
    // With the aspect kept, the smaller scale decides and the rest is split evenly. An image of
    // 100 x 100 in 200 x 100 keeps its size and moves right by (200 - 100) / 2 = 50. One of 100 x
    // 50 in 200 x 300 is doubled to 200 x 100 and moves down by (300 - 100) / 2 = 100. Without an
    // image the whole view is returned.
    const Case cases[] = {
        {"square image, wide view, kept", Size(100, 100), true, Size(200, 100), Rect(50, 0, 100, 100)},
        {"square image, wide view, stretched", Size(100, 100), false, Size(200, 100), Rect(0, 0, 200, 100)},
        {"wide image, tall view, kept", Size(100, 50), true, Size(200, 300), Rect(0, 100, 200, 100)},
        {"no image", Size(0, 0), true, Size(200, 100), Rect(0, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = c.image.width ? Image::FromPlatformImage(new HeadlessSurface(c.image.width, c.image.height, 0))
                                     : nullptr;
        ImageView view(107, image, nullptr);
        view.SetKeepAspect(c.keepAspect);
        // Works from the size passed in, so the view needs no bounds here.
        const Rect at = view.Destination(c.view);
        EXPECT_EQ(c.expected.x, at.x);
        EXPECT_EQ(c.expected.y, at.y);
        EXPECT_EQ(c.expected.width, at.width);
        EXPECT_EQ(c.expected.height, at.height);
    }
}

TEST_F(DrawnButtonTest, ImageViewSizeAndEmptyFrame)
{
    ImageView empty(107, nullptr, nullptr);
    Size pref;
    empty.GetPreferredSize(pref);
    // Without an image and without a size of its own the view asks for 64 x 64.
    EXPECT_EQ(64, pref.width);
    EXPECT_EQ(64, pref.height);
    empty.SetBounds(Rect(0, 0, 30, 20));
    std::unique_ptr<Painted> painted = PaintOf(empty);
    // An empty view draws a black frame. The two corners of the 30 x 20 area belong to it, and the
    // inside stays background.
    EXPECT_EQ(0x000000u, painted->surface.At(0, 0));
    EXPECT_EQ(0x000000u, painted->surface.At(29, 19));
    EXPECT_EQ(0xC0C0C0u, painted->surface.At(10, 10));

    ImageView view(107, Image::FromPlatformImage(new HeadlessSurface(40, 30, 0)), nullptr);
    view.GetPreferredSize(pref);
    EXPECT_EQ(40, pref.width);
    // A width of -1 counts as not set, and then the height of 50 is ignored too: the image's own
    // 40 x 30 stays in force until both values are given.
    view.SetPreferredSize(Size(-1, 50));
    view.GetPreferredSize(pref);
    EXPECT_EQ(30, pref.height) << "a half-set size is not used";
    view.SetPreferredSize(Size(70, 50));
    view.GetPreferredSize(pref);
    EXPECT_EQ(70, pref.width);
    EXPECT_EQ(50, pref.height);
}

TEST_F(DrawnButtonTest, HyperlinkLabelOpensOnlyWebAddressesNoHandlerTook)
{
    struct Case {
        const char* name;
        const char16_t* text;
        bool handlerTakesIt;
        bool opened;
    };
    // The command goes to the handlers first. When none takes it, the label's text is handed to
    // the shell if it is a web address; the other texts end without a request.
    const Case cases[] = {
        {"web address, no handler", u"http://orra.example/themes", false, true},
        {"web address, a handler took it", u"http://orra.example/themes", true, false},
        // A theme file's URL must never start a program or open a local file.
        {"a program", u"C:\\Windows\\system32\\calc.exe", false, false},
        {"a local file address", u"file:///C:/boot.ini", false, false},
        {"a command with arguments", u"cmd /c del *.*", false, false},
        {"empty", u"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the headless system and outlasts the label, so requests of the case
        // before would be counted again.
        HeadlessSystem().shellRequests.clear();
        HyperlinkLabel label(392, nullptr);
        String text(c.text);
        label.SetText(&text);
        label.SetBounds(Rect(0, 0, 150, 20));
        CommandAnswer answer(392, true);
        if (c.handlerTakesIt)
            label.AddHandler(&answer, false);
        ASSERT_TRUE(Mouse(label, MouseEvent::kPress, 5, 5));
        // The release is reported as handled even when the text is refused, so the result alone
        // does not tell whether anything was opened.
        ASSERT_TRUE(Mouse(label, MouseEvent::kRelease, 5, 5));
        // Stops the test on a wrong count, which also keeps the access to the first element below
        // within range.
        ASSERT_EQ(c.opened ? 1u : 0u, HeadlessSystem().shellRequests.size());
        if (c.opened) {
            EXPECT_EQ(std::u16string(c.text), HeadlessSystem().shellRequests[0]);
        }
        if (c.handlerTakesIt) {
            EXPECT_EQ(1, answer.runs);
            label.RemoveHandler(&answer);
        }
    }
}

TEST_F(DrawnButtonTest, HyperlinkLabelIsBlueAndRedWhilePressed)
{
    HyperlinkLabel label(392, nullptr);
    String text(u"WWW");
    label.SetText(&text);
    Size pref;
    label.GetPreferredSize(pref);
    // The width is a fixed 150 and does not follow the three letters of the text. The height
    // depends on the font, so the test asks just for a positive one.
    EXPECT_EQ(150, pref.width);
    EXPECT_GT(pref.height, 0);
    label.SetBounds(Rect(0, 0, 150, pref.height));
    String got;
    label.GetText(got);
    EXPECT_EQ(3u, got.Length());
    // The glyph boxes of the headless font start at the label's top-left.
    std::unique_ptr<Painted> normal = PaintOf(label);
    EXPECT_EQ(0x0000C0u, normal->surface.At(1, 1));
    // No release follows, so the label is still pressed when it is painted again.
    ASSERT_TRUE(Mouse(label, MouseEvent::kPress, 5, 5));
    std::unique_ptr<Painted> pressed = PaintOf(label);
    EXPECT_EQ(0xC00000u, pressed->surface.At(1, 1));
    // Null is accepted and clears the text, after which GetText has to overwrite the old value in
    // got with an empty string.
    label.SetText(nullptr);
    label.GetText(got);
    EXPECT_TRUE(got.IsEmpty());
}

}  // namespace
