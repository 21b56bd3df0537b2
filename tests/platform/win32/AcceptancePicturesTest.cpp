// Pictures in a book, as a reader meets them: an e-book whose first page opens
// with a 160 x 100 picture (its cover) shows the picture's pixels on the page,
// scaled to the page's width; Book Info shows the cover beside the book's
// details; a click on a picture opens View Image, whose zoom buttons and wheel
// change the size the picture is drawn at. The scenarios share one program run
// and each leaves it on the first page with no dialog open.
//
// A page links a picture to View Image only where it had to draw it smaller
// than it is, and the cover is drawn larger (the page's width), so the page
// shows a second picture after it, 640 x 200, which the page shrinks to its
// width: that is the one clicked.
//
// Each picture is two flat colours, one above the other, that appear nowhere
// else on the screen: where and how large each is drawn is read from the
// captures by the bounds of its colours.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "foundation/ByteArray.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "framework/ui/FrameworkCommands.h"
#include "reader/dialogs/ViewImageDialog.h"
#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

const wchar_t kTitle[] = L"Harbour Pictures";

struct Colour {
    u8 red, green, blue;
};

// A picture of two flat colours, the upper one over the lower one.
struct Picture {
    const char* name;
    int width;
    int height;
    Colour upper;
    Colour lower;
};

const Picture kCover{"cover.png", 160, 100, {32, 160, 96}, {40, 80, 200}};
const Picture kWide{"harbour-wide.png", 640, 200, {230, 120, 20}, {120, 40, 140}};
// Scaling smooths where the two colours meet and at the edges.
constexpr int kTolerance = 12;

std::wstring BookPath()
{
    return ScratchFolder(L"orra-acceptance") + L"\\Harbour Pictures.zdb";
}

Bytes PicturePng(const Picture& picture)
{
    PixelBuffer buffer;
    buffer.width = picture.width;
    buffer.height = picture.height;
    buffer.depth = 24;
    buffer.rowBytes = 3 * picture.width;
    buffer.pixels = static_cast<u8*>(MemAlloc(u32(buffer.rowBytes * picture.height)));  // the buffer frees it
    if (!buffer.pixels)
        return {};
    for (int y = 0; y < picture.height; ++y) {
        const Colour& colour = y < picture.height / 2 ? picture.upper : picture.lower;
        for (int x = 0; x < picture.width; ++x)
            std::memcpy(&buffer.pixels[y * buffer.rowBytes + 3 * x], &colour, 3);
    }
    Bytes bytes;
    if (ByteArray* png = PngEncode(&buffer)) {
        bytes.assign(png->Data(), png->Data() + png->ByteLength());
        png->Release();
    }
    return bytes;
}

EBookSource PictureBook()
{
    EBookSource source;
    source.title = "Harbour Pictures";
    source.author = "Mara Quayle";
    for (const Picture& picture : {kCover, kWide})
        source.images.push_back({picture.name, u16(picture.width), u16(picture.height), PicturePng(picture)});
    source.text = std::string("\\m=\"") + kCover.name + "\"\n\\m=\"" + kWide.name + "\"\n";
    for (int i = 0; i < 30; ++i)
        source.text += "The boats lay at their moorings in the evening light, and the painter set up her easel on "
                       "the harbour wall to catch the colours before they went.\n";
    return source;
}

RECT BoundsOf(const Capture& capture, const Colour& colour)
{
    return ColourBounds(capture, colour.red, colour.green, colour.blue, kTolerance);
}

RECT UpperOf(const Capture& capture, const Picture& picture)
{
    return BoundsOf(capture, picture.upper);
}

RECT LowerOf(const Capture& capture, const Picture& picture)
{
    return BoundsOf(capture, picture.lower);
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

std::string Describe(const RECT& r)
{
    return std::to_string(Width(r)) + " x " + std::to_string(Height(r)) + " at (" + std::to_string(r.left) + ", " +
           std::to_string(r.top) + ")";
}

// The picture drawn at a size: its upper colour over its lower one, each half of
// its height. A width of 0 stands for one wider than the capture shows.
bool PictureDrawnAt(const Capture& capture, const Picture& picture, int width, int height)
{
    const RECT upper = UpperOf(capture, picture);
    const RECT lower = LowerOf(capture, picture);
    const bool wide = width ? std::abs(Width(upper) - width) <= 2 && std::abs(Width(lower) - width) <= 2
                            : Width(upper) > 0 && Width(upper) == Width(lower);
    return wide && std::abs(Height(upper) - height / 2) <= 2 && std::abs(Height(lower) - height / 2) <= 2 &&
           std::abs(lower.top - upper.bottom) <= 2;
}

std::string Describe(const Capture& capture, const Picture& picture)
{
    return "upper " + Describe(UpperOf(capture, picture)) + ", lower " + Describe(LowerOf(capture, picture));
}

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_reader.Begin([](ReaderProcess& reader) -> HWND {
            WipeReaderState();
            if (!WriteBookFile(BookPath(), WriteEBook(PictureBook())) || !reader.Start({BookPath()}))
                return nullptr;
            HWND window = reader.WaitForTitled(kReaderWindowClass, kTitle);
            if (!window)
                return nullptr;
            CloseIntroduction(reader);
            return BringForward(window) ? window : nullptr;
        });
    }
    static void TearDownTestSuite() { s_reader.End(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_reader.Ensure()) << "the program did not start";
        m_window = s_reader.Window();
        ASSERT_TRUE(BringForward(m_window));
    }

    // The page once both pictures are drawn on it.
    void CapturePage(Capture& page)
    {
        CaptureUntil(m_window, page, [](const Capture& c) {
            for (const Picture& picture : {kCover, kWide}) {
                if (Width(UpperOf(c, picture)) < 100 || Width(LowerOf(c, picture)) < 100)
                    return false;
            }
            return true;
        });
    }

    static SharedReader s_reader;
    HWND m_window = nullptr;
};

SharedReader Pictures::s_reader;

TEST_F(Pictures, ThePicturesAreDrawnOnTheFirstPageAcrossTheTextWidth)
{
    Capture page;
    CapturePage(page);
    SavePng(page, ShotPath("pictures-on-the-page.png"));
    const RECT text = PageTextArea(page.width, page.height);
    int bottomOfTheOneBefore = text.top;
    for (const Picture& picture : {kCover, kWide}) {
        SCOPED_TRACE(picture.name);
        const RECT upper = UpperOf(page, picture);
        const RECT lower = LowerOf(page, picture);
        // Fitted to the text area's width, keeping its shape, one under the
        // other from the top of the text area (the shrunk one inside the frame
        // of a link).
        EXPECT_GE(upper.left, text.left) << Describe(page, picture);
        EXPECT_LE(upper.left, text.left + 4) << Describe(page, picture);
        EXPECT_LE(upper.right, text.right) << Describe(page, picture);
        EXPECT_GE(upper.right, text.right - 4) << Describe(page, picture);
        EXPECT_GE(upper.top, bottomOfTheOneBefore) << Describe(page, picture);
        EXPECT_LE(upper.top, bottomOfTheOneBefore + 4) << Describe(page, picture);
        // The link's frame takes two pixels off each side.
        const double shape = double(picture.width) / picture.height;
        EXPECT_NEAR(double(Width(upper)) / (lower.bottom - upper.top), shape, shape * 0.03) << Describe(page, picture);
        EXPECT_NEAR(Height(upper), Height(lower), 3) << Describe(page, picture);
        EXPECT_LT(upper.top, lower.top);
        bottomOfTheOneBefore = lower.bottom;
    }
    // The text follows the pictures on the page.
    EXPECT_GE(LinesOfText(Crop(page, {text.left, bottomOfTheOneBefore, text.right, text.bottom})), 3);
}

TEST_F(Pictures, BookInfoShowsTheCoverBesideTheDetails)
{
    Press('I', kCtrl);
    HWND info = s_reader.Process().WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(info, nullptr) << "Ctrl+I opens Book Info";
    EXPECT_TRUE(WaitUntil([&] { return Narrow(TitleOf(info)) == "Info"; })) << Narrow(TitleOf(info));
    ASSERT_TRUE(BringForward(info));
    Capture shot;
    // At least 148 pixels high, as wide as its shape makes it, left of the details.
    EXPECT_TRUE(CaptureUntil(info, shot, [](const Capture& c) {
        const RECT upper = UpperOf(c, kCover);
        const int height = LowerOf(c, kCover).bottom - upper.top;
        return height >= 148 && std::abs(Width(upper) - height * kCover.width / kCover.height) <= 3;
    }, kBound)) << Describe(shot, kCover);
    EXPECT_LT(UpperOf(shot, kCover).left, shot.width / 2);
    EXPECT_EQ(Width(UpperOf(shot, kWide)), 0) << "only the cover is shown";
    SavePng(shot, ShotPath("book-info-cover.png"));
    Press(VK_RETURN);
    EXPECT_TRUE(WaitGone(info));
}

TEST_F(Pictures, AClickOnAPictureOpensViewImageWhereZoomChangesItsSize)
{
    Capture page;
    CapturePage(page);
    // The cover, drawn larger than it is, links to nothing: a click on it opens
    // nothing, so the click on the wide picture after it opens the first dialog.
    const RECT cover = UpperOf(page, kCover);
    ClickAt(m_window, (cover.left + cover.right) / 2, cover.bottom);
    const RECT wide = UpperOf(page, kWide);
    ASSERT_GT(Width(wide), 100) << Describe(page, kWide);
    ClickAt(m_window, (wide.left + wide.right) / 2, wide.bottom);
    HWND viewer = s_reader.Process().WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(viewer, nullptr) << "a click on the picture opens nothing";
    EXPECT_TRUE(WaitUntil([&] { return Narrow(TitleOf(viewer)) == "View Image"; })) << Narrow(TitleOf(viewer));
    ASSERT_TRUE(BringForward(viewer));
    HWND label = WaitForControl(viewer, ViewImageDialog::kZoomLabelId);
    ASSERT_NE(label, nullptr) << Dump(ControlsOf(viewer));

    const struct {
        const char* name;
        int button;   // 0: the wheel, or nothing
        int notches;  // of the wheel, away from the user
        const wchar_t* label;
        int width;  // 0: wider than the dialog shows
    } steps[] = {
        {"as it is", 0, 0, L"100%", 0},
        {"zoom out", ViewImageDialog::kZoomOutId, 0, L"50%", kWide.width / 2},
        {"zoom out again", ViewImageDialog::kZoomOutId, 0, L"25%", kWide.width / 4},
        {"a notch towards the user zooms in", 0, -1, L"50%", kWide.width / 2},
        {"zoom in", ViewImageDialog::kZoomInId, 0, L"100%", 0},
        {"a notch away zooms out", 0, 1, L"50%", kWide.width / 2},
    };
    int shotNumber = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.button) {
            HWND button = ControlOf(viewer, step.button);
            ASSERT_NE(button, nullptr) << Dump(ControlsOf(viewer));
            ClickCentre(button);
        } else if (step.notches) {
            RECT client;
            ::GetClientRect(viewer, &client);
            Wheel(viewer, client.right / 2, client.bottom / 3, step.notches);
        }
        EXPECT_TRUE(WaitUntil([&] { return TextOf(label) == step.label; })) << Narrow(TextOf(label));
        const int percent = std::stoi(Narrow(step.label));
        const int height = kWide.height * percent / 100;
        Capture shot;
        EXPECT_TRUE(CaptureUntil(viewer, shot, [&](const Capture& c) {
            return PictureDrawnAt(c, kWide, step.width, height);
        }, kBound)) << Describe(shot, kWide);
        SavePng(shot, ShotPath(("view-image-" + std::to_string(++shotNumber) + ".png").c_str()));
    }
    ClickCentre(ControlOf(viewer, CmdOk));
    EXPECT_TRUE(WaitGone(viewer));
}

}  // namespace
