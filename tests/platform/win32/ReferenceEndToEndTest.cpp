// A reference book in the reader program under Wine, as a user meets it: the
// book named on the command line opens in its reference window; typing the first
// letters of a word with SendInput completes the word field to the index word
// with the added part selected, shows the entry selected in the word list and its
// definition; Down and Up step through the index; closing the window keeps the last word in the book's sidecar, and
// the next start shows it again. The screenshots stay in the build folder
// (reference-e2e/), to be looked at.
//
// The reader runs in a process of its own, so the tests wait for it in short
// polls with a bound, never for a fixed time.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <windows.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/ReferenceBookWriter.h"

namespace {

std::wstring Scratch()
{
    return ScratchFolder(L"orra-reference-e2e");
}

void WriteDictionary(const std::wstring& path)
{
    ASSERT_TRUE(WriteBookFile(path, DictionaryBook("Pocket Dictionary", {
        {"abacus", "\\i(noun)\\i a frame of beads on wires, used for counting."},
        {"abbey", "\\i(noun)\\i a building where monks or nuns live and pray."},
        {"abide", "\\i(verb)\\i to accept or to bear; to stay."},
        {"able", "\\i(adjective)\\i having the power or skill to do something."},
        {"beacon", "\\i(noun)\\i a fire or light set up high as a signal."},
        {"candle", "\\i(noun)\\i a stick of wax with a wick that gives light as it burns."},
        {"harbour", "\\i(noun)\\i a sheltered place where ships may lie."},
        {"lantern", "\\i(noun)\\i a lamp in a case that shields its flame."},
    })));
}

class ReferenceEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { WipeReaderState(); }
    void TearDown() override { WipeReaderState(); }
};

TEST_F(ReferenceEndToEndTest, TypingAWordCompletesItAndShowsItsDefinitionAndTheWordComesBack)
{
    const std::wstring book = Scratch() + L"\\Pocket Dictionary.zdb";
    WriteDictionary(book);
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        HWND window = reader.WaitForWindow(kReferenceWindowClass);
        ASSERT_NE(window, nullptr) << "no reference window";
        EXPECT_TRUE(WaitUntil([&] { return Narrow(TextOf(window)) == "Pocket Dictionary"; })) << Narrow(TextOf(window));
        RECT frame{};
        EXPECT_TRUE(WaitUntil([&] { return ::GetWindowRect(window, &frame) && frame.right - frame.left >= 320; }))
            << frame.right - frame.left << " wide";
        HWND field = EditOf(window);
        ASSERT_NE(field, nullptr) << "no word field";
        ASSERT_TRUE(BringForward(window));
        Capture before;
        ASSERT_TRUE(CaptureUntil(window, before, MostlyPainted, kBound))
            << "the reference window was never drawn";
        SavePng(before, ShotPath("reference-opened.png"));

        // The window gives the word field the focus; the user types "ab".
        ::SetFocus(field);
        Press('A');
        Press('B');
        // "a" alone completes to "abacus" too: the wait is for the selection
        // that follows "ab".
        DWORD start = 0, end = 0;
        auto selection = [&] {
            ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            return std::make_pair(start, end);
        };
        EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"abacus" && selection() == std::make_pair(2ul, 6ul); }))
            << Narrow(TextOf(field)) << " selected " << start << "-" << end;
        Capture typed;
        EXPECT_TRUE(CaptureUntil(window, typed, [](const Capture& c) { return HighlightPixels(c) > 50; }, kBound))
            << "no row of the word list is selected";
        SavePng(typed, ShotPath("reference-typed.png"));

        // The next letter replaces the selected part and searches again.
        Press('I');
        EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"abide"; })) << Narrow(TextOf(field));
        Capture third;
        CaptureUntil(window, third, [&](const Capture& c) { return c.rgb != typed.rgb; }, kBound);
        SavePng(third, ShotPath("reference-abide.png"));
        // Down and Up in the word field step through the index: the definitions
        // are one page each.
        Press(VK_DOWN);
        EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"able"; })) << Narrow(TextOf(field));
        Press(VK_UP);
        EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"abide"; })) << Narrow(TextOf(field));
        EXPECT_EQ(reader.CloseAll(), 0) << "ended cleanly";
    }
    // The last word is kept in the book's sidecar and shown again.
    ReaderProcess again;
    ASSERT_TRUE(again.Start({book}));
    HWND window = again.WaitForWindow(kReferenceWindowClass);
    ASSERT_NE(window, nullptr);
    HWND field = EditOf(window);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"abide"; })) << Narrow(TextOf(field));
    EXPECT_EQ(again.CloseAll(), 0);
}

}  // namespace
