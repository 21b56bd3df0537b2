/*
 * Checks a button that draws one of several images according to whether it is enabled, on and
 * pressed, and that sends its command when clicked. The images are replaced by plain grey squares
 * whose level tells their index, so reading back one painted pixel shows which image was chosen.
 * Mouse input goes through the view the button is registered with, and a taken press holds the
 * capture until the left release. The command reaches the log during that release, with no pumping
 * of events.
 */
#include "reader/views/ImageButton.h"

#include <cstring>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "platform/headless/HeadlessResources.h"
#include "reader/ReaderCommands.h"
#include "resources/ResourceIds.h"
#include "tests/reader/views/PageControlFixture.h"

namespace {

// A grey PNG of the size, all one level.
std::vector<u8> GreyPng(int width, int height, u8 level)
{
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = 8;
    // At 8 bits a pixel a row takes exactly width bytes with no padding, which is why the
    // allocation and the fill can both use width * height.
    buffer.rowBytes = width;
    buffer.pixels = static_cast<u8*>(MemAlloc(std::size_t(width) * height));
    std::memset(buffer.pixels, level, std::size_t(width) * height);
    ByteArray* png = PngEncode(&buffer);
    std::vector<u8> out;
    // If the encoding fails the result is an empty vector. Otherwise the bytes are copied out
    // before the encoder's array is released.
    if (png) {
        out.assign(png->Data(), png->Data() + png->ByteLength());
        png->Release();
    }
    return out;
}

class ImageButtonTest : public PageControlTest {
protected:
    // Image i of the button is a grey square of level 40 x i, so a paint shows
    // which one was drawn.
    void MakeButton(ButtonToggles toggles, int command = CmdToggleBookmark)
    {
        // Widths grow with i while heights shrink: image 0 is 10 by 12, image 5 is 15 by 7. The
        // largest width and the largest height thus belong to different images, and a preferred
        // size taken from any single image would be wrong. The levels stay within a byte, 200 for
        // image 5.
        for (int i = 0; i < ImageButton::kImageCount; ++i)
            HeadlessOverrideResource(kFirstImage + i, GreyPng(10 + i, 12 - i, u8(40 * i)));
        button.reset(new ImageButton(command, kFirstImage, *view, toggles));
        // Covers x 50 to 65 and y 60 to 75. The points in the tests below are chosen against these
        // edges.
        button->SetBounds(50, 60, 16, 16);
        view->AddHandler(button.get(), false);
    }
    void TearDown() override
    {
        // The click test deletes its button after every case, so there may be none left here.
        if (button)
            view->RemoveHandler(button.get());
        button.reset();
        PageControlTest::TearDown();
    }
    // The grey level of the image drawn, tinted black over white.
    int DrawnLevel()
    {
        auto painted = PaintOnto(100, 100, [&](Graphics& g) { button->Paint(g); });
        // Reads the top left corner of the bounds, where the image has to begin. One colour
        // channel is enough, as all are equal in a grey.
        return int(painted->At(50, 60) & 0xFF);
    }

    static constexpr int kFirstImage = 9000;
    std::unique_ptr<ImageButton> button;
};

TEST_F(ImageButtonTest, TheImageFollowsTheState)
{
    MakeButton(ButtonToggles::Yes);
    struct Case {
        bool enabled, on, pressedInside;
        ImageButton::ImageIndex expected;
    };
    const Case cases[] = {
        {true, false, false, ImageButton::kOff},         {true, true, false, ImageButton::kOn},
        {true, false, true, ImageButton::kOffPressed},   {true, true, true, ImageButton::kOnPressed},
        {false, false, false, ImageButton::kDisabled},   {false, true, false, ImageButton::kDisabledOn},
    };
    // One button serves all rows, so every row sets both enabled and on afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " on " << c.on << " pressed " << c.pressedInside);
        button->SetEnabled(c.enabled);
        button->SetOn(c.on);
        if (c.pressedInside) {
            EXPECT_TRUE(Press(55, 65));
        }
        EXPECT_EQ(button->CurrentImage(), c.expected);
        // Image i is grey 40 x i, and tinting black over white keeps its level.
        EXPECT_NEAR(DrawnLevel(), 40 * int(c.expected), 1);
        if (c.pressedInside) {
            // The press is ended away from the button so that it does not count as a click. A
            // release inside would flip the on state and send the command, and the log checked
            // after the loop would not be empty.
            EXPECT_TRUE(Drag(0, 0));
            EXPECT_TRUE(Release(0, 0));
        }
    }
    EXPECT_EQ(Log(), std::vector<std::string>());
    // The largest width (image 5: 15) and the largest height (image 0: 12).
    EXPECT_EQ(button->PreferredSize().width, 15);
    EXPECT_EQ(button->PreferredSize().height, 12);
}

TEST_F(ImageButtonTest, ClicksFlipAndFireOnlyWhenReleasedInside)
{
    struct Case {
        const char* name;
        ButtonToggles toggles;
        bool enabled;
        std::vector<Point> path;  // press, drags, release
        bool pressTaken;
        bool on;
        std::vector<std::string> log;
    };
    // (65, 75) is the last pixel inside the 16 by 16 bounds and (66, 65) lies in the first column
    // outside. In the last row the release is inside but the press was not, so nothing happens.
    const Case cases[] = {
        {"toggling click", ButtonToggles::Yes, true, {{55, 65}, {56, 66}}, true, true, {"command 153"}},
        {"plain click", ButtonToggles::No, true, {{55, 65}, {56, 66}}, true, false, {"command 153"}},
        {"moved off and released outside", ButtonToggles::Yes, true, {{55, 65}, {10, 10}, {10, 10}}, true, false, {}},
        {"moved off and back", ButtonToggles::Yes, true, {{55, 65}, {10, 10}, {65, 75}}, true, true,
         {"command 153"}},
        {"disabled", ButtonToggles::Yes, false, {{55, 65}, {55, 65}}, false, false, {}},
        {"press outside", ButtonToggles::Yes, true, {{66, 65}, {55, 65}}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeButton(c.toggles);
        button->SetEnabled(c.enabled);
        EXPECT_EQ(Press(c.path.front().x, c.path.front().y), c.pressTaken);
        EXPECT_EQ(HasCapture(), c.pressTaken);
        // Only the points between the first and the last are drags; a path of two points is a
        // press followed directly by a release.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
            Drag(c.path[i].x, c.path[i].y);
        EXPECT_EQ(Release(c.path.back().x, c.path.back().y), c.pressTaken);
        EXPECT_FALSE(HasCapture());
        EXPECT_EQ(button->IsOn(), c.on);
        EXPECT_EQ(Log(), c.log);
        // MakeButton replaces the button on the next round, so the view must forget this one
        // before it is deleted.
        view->RemoveHandler(button.get());
        button.reset();
    }
}

TEST_F(ImageButtonTest, TheRightButtonNeitherClicksNorFlips)
{
    MakeButton(ButtonToggles::Yes);
    // A right click on the button goes on to the page beneath, as a context click.
    EXPECT_FALSE(Mouse(MouseEvent::kPress, 55, 65, MouseEvent::kRightButton));
    EXPECT_FALSE(HasCapture());
    EXPECT_FALSE(Mouse(MouseEvent::kRelease, 55, 65, MouseEvent::kRightButton));
    EXPECT_FALSE(button->IsOn());

    // While the left button is held, a right release ends nothing: the left
    // release still clicks.
    EXPECT_TRUE(Press(55, 65));
    // With the capture held, the button takes the right button's events too, where the same events
    // were refused above.
    EXPECT_TRUE(Mouse(MouseEvent::kPress, 55, 65, MouseEvent::kRightButton));
    EXPECT_TRUE(Mouse(MouseEvent::kRelease, 55, 65, MouseEvent::kRightButton));
    EXPECT_TRUE(HasCapture());
    EXPECT_FALSE(button->IsOn());
    EXPECT_EQ(Log(), std::vector<std::string>());
    EXPECT_TRUE(Release(55, 65));
    EXPECT_FALSE(HasCapture());
    EXPECT_TRUE(button->IsOn());
    EXPECT_EQ(Log(), std::vector<std::string>({"command 153"}));
}

}  // namespace
