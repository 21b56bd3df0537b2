// The reading input handlers through the view itself: scripted mouse and key
// events at view points (the view sits at the screen's origin), the hold timer on
// the virtual clock. Selections cover the same words whichever way they are
// dragged; plain clicks get through the selection tracker to the note and page-turn
// handlers; links follow only when released on themselves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/annotations/PenState.h"
#include "reader/views/PageRenderer.h"
#include "platform/headless/HeadlessUiState.h"
#include "tests/framework/ScratchRoot.h"
#include "tests/reader/views/ViewTestSupport.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

// Builds a page view over generated prose or a small written e-book, paints a page, sends it
// presses, drags and releases, and compares what the view's recorder collected: selections,
// commands, clicked notes and followed links. The points aimed at mostly come from the word boxes
// or the link region of that same page, as do the expected selection offsets, so format, page
// range and paint come before the first event. Cases that share a view share its recorder too, and
// clear the lists they expect to fill.
constexpr int kLeft = MouseEvent::kLeftButton;
constexpr int kRight = MouseEvent::kRightButton;

// Each ProseView() call gives a new view with a recorder of its own, so a test can run its cases
// on one view, or ask for a new one per case when a press must leave nothing behind.
class ReadingInputTest : public ReaderViewTest {
protected:
    // A 600 x 700 view with default margins showing the first page of prose.
    std::unique_ptr<TestPageView> ProseView()
    {
        // The format comes first because a page is laid out as soon as its range is set and needs
        // its fonts by then; a format applied later lays the page out again and can move the
        // words.
        std::unique_ptr<TestPageView> view(new TestPageView(TextBook(Prose(6000, 8)), 600, 700));
        ApplyFormat(*view, u"Geneva", 12, true, false, 100);
        view->SetPageRange(0, kStyleInitial, PageRedraw::No);
        PaintView(*view);
        return view;
    }

    // Gives a reference into the buffer on show, not a copy. A page turn can put another buffer
    // there, so tests that keep words across events copy them first.
    static const std::vector<LayoutLine>& Words(TextPageView& view)
    {
        return view.Renderer1().CurrentBuffer().layout.Words();
    }
};

// A point on the view inside the word's box.
Point InWord(TextPageView& view, const LayoutLine& word, int dx = 2)
{
    // Word boxes are relative to the page, mouse points to the view, so the page's corner is
    // added. With the page at 80,80, a word with left 30, top 16 and bottom 32 is hit at (112,
    // 104).
    const Rect& page = view.Renderer1().GetPageRect();
    return Point(page.x + word.left + dx, page.y + (word.top + word.bottom) / 2);
}

// One whole gesture from press to release. The release repeats the last move's point, so the
// selection ends where the pointer was last seen.
void Drag(TextPageView& view, int button, const Point& from, const Point& to)
{
    SendMouse(view, MouseEvent::kPress, button, from.x, from.y);
    // A stop near the middle, 5 pixels lower: from (100, 100) to (300, 200) it is (200, 155). The
    // range is thus worked out at least twice, and the result must depend on the last point, not
    // on this one.
    SendMouse(view, MouseEvent::kDrag, button, (from.x + to.x) / 2, (from.y + to.y) / 2 + 5);
    SendMouse(view, MouseEvent::kDrag, button, to.x, to.y);
    SendMouse(view, MouseEvent::kRelease, button, to.x, to.y);
}

TEST_F(ReadingInputTest, DragsUpAndDownSelectTheSameWords)
{
    std::unique_ptr<TestPageView> view = ProseView();
    const std::vector<LayoutLine> words = Words(*view);
    // The cases reach up to words[45], and up to three words past the start of the second line, so
    // a shorter page would be read past its end.
    ASSERT_GT(words.size(), 60u);
    const Rect& page = view->Renderer1().GetPageRect();
    // The first word of the second line, and the end of the first line's gap.
    std::size_t secondLine = 1;
    // Words on one line share their top. The scan has no end test and relies on the page having a
    // second line.
    while (words[secondLine].top == words[0].top)
        ++secondLine;
    const LayoutLine& endOfFirst = words[secondLine - 1];
    // One pixel inside the page's right edge and 2 below the line's top: with a page from x 80 and
    // 440 wide, x is 519.
    const Point inFirstLineGap(page.x + page.width - 1, page.y + endOfFirst.top + 2);
    ASSERT_GT(page.width - 1, endOfFirst.right) << "the first line ends short of the page edge";

    struct Case {
        const char* name;
        Point a, b;
        u32 start, end;  // exclusive end
    };
    // A word's last is its final character, while a selection ends one past it, hence the + 1: a
    // word over offsets 10 to 14 ends a selection at 15. The line-end gap counts as lying after
    // the line's last word: a range that comes from the left takes that word in, and one that goes
    // on below starts with the next line's first word.
    const Case cases[] = {
        {"two words on different lines", InWord(*view, words[2]), InWord(*view, words[45]), words[2].first,
         words[45].last + 1},
        {"two words on one line", InWord(*view, words[1]), InWord(*view, words[3]), words[1].first,
         words[3].last + 1},
        {"across a word and the gap at its line's end", InWord(*view, words[4]), inFirstLineGap, words[4].first,
         endOfFirst.last + 1},
        {"from the gap at a line's end to a word below", inFirstLineGap, InWord(*view, words[secondLine + 3]),
         words[secondLine].first, words[secondLine + 3].last + 1},
    };
    for (const Case& c : cases) {
        for (bool upward : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (upward ? ", dragged upward" : ", dragged downward"));
            view->recorder.selections.clear();
            if (upward)
                Drag(*view, kLeft, c.b, c.a);
            else
                Drag(*view, kLeft, c.a, c.b);
            ASSERT_EQ(view->recorder.selections.size(), 1u);
            const SelectionEvent& selection = *view->recorder.selections[0];
            EXPECT_EQ(selection.start, c.start);
            EXPECT_EQ(selection.end, c.end);
            EXPECT_EQ(selection.action, kSelectionShowMenu);
            EXPECT_TRUE(view->recorder.commands.empty()) << "a selection turns no page";
            EXPECT_EQ(view->Renderer1().SelectionPen(), PageRenderer::kNoSelection) << "not drawn after the release";
            // clear() drops just the pointers, so the event is deleted first. The reference
            // selection is dead from here on.
            delete view->recorder.selections[0];
            view->recorder.selections.clear();
        }
    }
}

TEST_F(ReadingInputTest, HoldingStillForHalfASecondSelectsTheWord)
{
    std::unique_ptr<TestPageView> view = ProseView();
    // The left and right actions differ, so the action checked at the end shows that the left
    // button's own one was used.
    view->SetClickModes(kPageTurnLeftRight, kSelectionHighlight, kSelectionShowMenu);
    SetCurrentPen(2);
    const LayoutLine word = Words(*view)[9];
    const Point at = InWord(*view, word);
    SendMouse(*view, MouseEvent::kPress, kLeft, at.x, at.y);
    // The hold time is 500 ms. The clock stops 1 ms short to show that nothing is selected yet,
    // and the next step completes it.
    HeadlessAdvanceTime(499);
    EXPECT_EQ(view->Renderer1().SelectionPen(), PageRenderer::kNoSelection);
    HeadlessAdvanceTime(1);
    EXPECT_EQ(view->Renderer1().SelectionPen(), 2) << "shown in the current pen";
    EXPECT_FALSE(HeadlessHasTimer(view->Peer(), EventSelectionDragTimer)) << "the hold fires once";
    // Once the hold has fired, a move of one pixel must leave the range at the one held word.
    SendMouse(*view, MouseEvent::kDrag, kLeft, at.x + 1, at.y);
    SendMouse(*view, MouseEvent::kRelease, kLeft, at.x + 1, at.y);
    ASSERT_EQ(view->recorder.selections.size(), 1u);
    EXPECT_EQ(view->recorder.selections[0]->start, word.first);
    EXPECT_EQ(view->recorder.selections[0]->end, word.last + 1);
    EXPECT_EQ(view->recorder.selections[0]->action, kSelectionHighlight);
    EXPECT_TRUE(view->recorder.commands.empty()) << "a held press is no page-turning click";
}

TEST_F(ReadingInputTest, PlainClicksTurnPagesByTheClickMode)
{
    // Halves are split at x 300 or y 350, for the margins as well as the page: a press at x 590
    // turns forward, one at x 5 back. Press and release have to fall in the same half, so 590 to
    // 10 gives no command, while the small shift from (450, 300) to (451, 302) still counts as a
    // click.
    struct Case {
        const char* name;
        int mode;
        Point press, release;
        std::vector<int> commands;
    };
    // The view is 600 x 700; its page spans x 80 to 520, y 80 to 620.
    const Case cases[] = {
        {"off: on the page", kPageTurnOff, {450, 300}, {450, 300}, {}},
        {"off: in the margin", kPageTurnOff, {590, 300}, {590, 300}, {}},
        {"halves: right half of the page", kPageTurnLeftRight, {450, 300}, {451, 302}, {CmdNextPage}},
        {"halves: left half of the page", kPageTurnLeftRight, {100, 300}, {100, 300}, {CmdPreviousPage}},
        {"halves: right margin", kPageTurnLeftRight, {590, 10}, {590, 10}, {CmdNextPage}},
        {"halves: left margin", kPageTurnLeftRight, {5, 690}, {5, 690}, {CmdPreviousPage}},
        {"halves: pressed right, released left", kPageTurnLeftRight, {590, 300}, {10, 300}, {}},
        {"top and bottom: top half", kPageTurnTopBottom, {300, 100}, {300, 100}, {CmdPreviousPage}},
        {"top and bottom: bottom half", kPageTurnTopBottom, {300, 600}, {300, 600}, {CmdNextPage}},
        {"top and bottom: bottom margin", kPageTurnTopBottom, {300, 690}, {300, 690}, {CmdNextPage}},
        {"top and bottom: pressed top, released bottom", kPageTurnTopBottom, {10, 10}, {10, 690}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so no capture, timer or page turn of an earlier case can reach
        // this one.
        std::unique_ptr<TestPageView> view = ProseView();
        view->SetClickModes(c.mode, kSelectionShowMenu, kSelectionShowMenu);
        // No drag event is sent between the two, even where the points lie far apart, so the
        // page-turn handler has to compare the release with the press itself.
        SendMouse(*view, MouseEvent::kPress, kLeft, c.press.x, c.press.y);
        SendMouse(*view, MouseEvent::kRelease, kLeft, c.release.x, c.release.y);
        EXPECT_EQ(view->recorder.commands, c.commands);
        EXPECT_TRUE(view->recorder.selections.empty());
        EXPECT_EQ(HeadlessUi().capture, nullptr) << "the mouse is free again";
        // The press starts the hold timer. Left running after a quick click, it would fire later
        // and select a word with no button down.
        EXPECT_FALSE(HeadlessHasTimer(view->Peer(), EventSelectionDragTimer));
    }
}

TEST_F(ReadingInputTest, WheelAndKeysTurnPagesInEveryMode)
{
    std::unique_ptr<TestPageView> view = ProseView();
    // Turning pages by click is switched off, so the commands below can come just from the wheel
    // and the keys.
    view->SetClickModes(kPageTurnOff, kSelectionShowMenu, kSelectionShowMenu);
    EXPECT_TRUE(view->HandleEvent(EventWheelDown, nullptr));
    EXPECT_TRUE(view->HandleEvent(EventWheelUp, nullptr));
    EXPECT_EQ(view->recorder.commands, (std::vector<int>{CmdNextPage, CmdPreviousPage}));

    struct Key {
        int code;
        // The 0 serves twice: it stands for an unhandled key in the return value and for an empty
        // command list.
        int command;  // 0: not a page key
    };
    const Key keys[] = {{KeyPageUp, CmdPreviousPage}, {KeyUp, CmdPreviousPage},  {KeyLeft, CmdPreviousPage},
                        {KeyPageDown, CmdNextPage},   {KeyDown, CmdNextPage},    {KeyRight, CmdNextPage},
                        {KeySpace, CmdNextPage},      {KeyHome, CmdFirstPage},   {KeyEnd, CmdLastPage},
                        {KeyEscape, 0},               {KeyEnter, 0}};
    for (const Key& key : keys) {
        SCOPED_TRACE(key.code);
        view->recorder.commands.clear();
        EXPECT_EQ(SendKey(*view, key.code), key.command != 0);
        EXPECT_EQ(view->recorder.commands, key.command ? std::vector<int>{key.command} : std::vector<int>{});
    }
}

TEST_F(ReadingInputTest, RightButtonFindsNotesAndSelectsWithItsOwnAction)
{
    std::unique_ptr<TestPageView> view = ProseView();
    // The left and right actions differ again, so the drag at the end shows whether the right
    // button used its own.
    view->SetClickModes(kPageTurnLeftRight, kSelectionLookUp, kSelectionHighlightAndNote);
    const std::vector<LayoutLine> words = Words(*view);
    AnnotationStore store(nullptr);
    // A short note on word 5 beside a long one over words 4 to 12: the click on
    // word 5 finds the note that covers the word, whichever comes first.
    store.AddNote(words[4].first, words[12].last, 1, nullptr, nullptr);
    store.AddNote(words[5].first, words[5].first + 1, 0, nullptr, nullptr);
    store.AddNote(words[20].first, words[20].last, 3, nullptr, nullptr);
    view->SetAnnotations(&store);
    struct Case {
        const char* name;
        Point at;
        // Index in the store, -1 for no note. The notes are added in the order of their start
        // offsets, so order of adding and order in the text give the same index.
        int note;
    };
    const Case cases[] = {
        {"a word under a note", InWord(*view, words[8]), 0},
        {"a word under a short and a long note", InWord(*view, words[5]), 0},
        {"a word with a note of its own", InWord(*view, words[20]), 2},
        {"a word without a note", InWord(*view, words[30]), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->recorder.notesClicked.clear();
        SendMouse(*view, MouseEvent::kPress, kRight, c.at.x, c.at.y);
        SendMouse(*view, MouseEvent::kRelease, kRight, c.at.x, c.at.y);
        // A right click is reported even where there is no note; the event then carries -1.
        ASSERT_EQ(view->recorder.notesClicked.size(), 1u);
        int start = -1;
        if (c.note >= 0) {
            u32 s = 0, e = 0;
            int pen = 0;
            String quote, text;
            // The two notes are compared by their start offsets, read back through the store. The
            // other out parameters are overwritten by the second call and not looked at.
            ASSERT_TRUE(store.GetNote(view->recorder.notesClicked[0], s, e, pen, quote, text));
            start = static_cast<int>(s);
            u32 expected = 0;
            ASSERT_TRUE(store.GetNote(c.note, expected, e, pen, quote, text));
            EXPECT_EQ(static_cast<u32>(start), expected);
        } else {
            EXPECT_EQ(view->recorder.notesClicked[0], -1);
        }
        EXPECT_TRUE(view->recorder.commands.empty()) << "the right button turns no page";
    }

    SetCurrentPen(1);
    // The range runs into the words of the long note, from words[4] on, which must not shorten it
    // or turn the drag into a note click.
    Drag(*view, kRight, InWord(*view, words[2]), InWord(*view, words[6]));
    ASSERT_EQ(view->recorder.selections.size(), 1u);
    EXPECT_EQ(view->recorder.selections[0]->action, kSelectionHighlightAndNote);
    EXPECT_EQ(view->recorder.selections[0]->start, words[2].first);
    EXPECT_EQ(view->recorder.selections[0]->end, words[6].last + 1);
    // The store is declared after the view and so is destroyed before it; the view must let go of
    // the pointer while the store still exists.
    view->SetAnnotations(nullptr);
}

TEST_F(ReadingInputTest, LinksFollowOnlyWhenReleasedOnThemselves)
{
    ScratchRoot root("views");
    EBookSource source;
    source.text = "Read \\q=\"#far\"the far end\\q of this book, then turn. " + std::string(400, 'x') + " FAR.";
    // The anchor's offset counts characters of the source text with its markup included, and a
    // followed link is expected to report that same number.
    source.anchors = {{u32(source.text.find("FAR.")), "far"}};
    const File file(String(u"C:\\Books\\links.zdb"));
    ASSERT_EQ(SaveBookBytes(file, WriteEBook(source)), 0);
    TestPageView view(new Book(file), 600, 700);
    ApplyFormat(view, u"Geneva", 12, true, false, 100);
    view.SetClickModes(kPageTurnLeftRight, kSelectionShowMenu, kSelectionShowMenu);
    view.SetPageRange(0, kStyleInitial, PageRedraw::No);
    PaintView(view);
    const PageHotRegions* regions = view.Renderer1().CurrentHotRegions();
    ASSERT_NE(regions, nullptr);
    HotRegion link;
    // The link is the page's first hot region, so PressedLink() gives 0 while it is held down and
    // -1 when none is.
    regions->Get(0, link);
    const Rect& page = view.Renderer1().GetPageRect();
    const Point on(page.x + link.x + 2, page.y + link.y + link.height / 2);
    // 200 pixels further down, clear of the link.
    const Point off(on.x, on.y + 200);

    struct Case {
        const char* name;
        // Moves between press and release. What counts is where the button comes up: leaving the
        // link cancels nothing for good, as the third case shows.
        std::vector<Point> drags;
        Point release;
        bool follows;
    };
    const Case cases[] = {
        {"released on the link", {}, on, true},
        {"dragged off and released outside", {off}, off, false},
        {"dragged off and back, released on the link", {off, on}, on, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.recorder.linksFollowed.clear();
        view.recorder.commands.clear();
        SendMouse(view, MouseEvent::kPress, kLeft, on.x, on.y);
        EXPECT_EQ(view.Renderer1().PressedLink(), 0) << "drawn pressed";
        for (const Point& p : c.drags)
            SendMouse(view, MouseEvent::kDrag, kLeft, p.x, p.y);
        SendMouse(view, MouseEvent::kRelease, kLeft, c.release.x, c.release.y);
        EXPECT_EQ(view.Renderer1().PressedLink(), -1);
        if (c.follows)
            EXPECT_EQ(view.recorder.linksFollowed, std::vector<u32>{u32(source.text.find("FAR."))});
        else
            EXPECT_TRUE(view.recorder.linksFollowed.empty());
        EXPECT_TRUE(view.recorder.commands.empty()) << "a press on a link turns no page";
        // Even the 200-pixel drag makes no selection, since a press that began on the link stays
        // with the link until the release.
        EXPECT_TRUE(view.recorder.selections.empty());
    }
}

TEST_F(ReadingInputTest, EachPageOfASpreadHasItsOwnSelectionAndClicks)
{
    TestPageView view(TextBook(Prose(12000, 9)), 1000, 700);
    // The mode is set and the view laid out before the format and range, so that both pages start
    // with their spread size: 340 wide, at x 80 and x 580.
    view.SetTwoPageMode(true);
    view.DoLayout();
    ApplyFormat(view, u"Geneva", 12, true, false, 100);
    view.SetClickModes(kPageTurnLeftRight, kSelectionShowMenu, kSelectionShowMenu);
    view.SetPageRange(0, kStyleInitial, PageRedraw::No);
    PaintView(view);
    const PageBuffer& left = view.Renderer1().CurrentBuffer();
    // The right page goes on at the offset and in the style where the left one ended, known once
    // the left page is laid out.
    view.SetSecondPageRange(left.nextOffset, left.nextStyle, PageRedraw::No);
    PaintView(view);
    const std::vector<LayoutLine> leftWords = left.layout.Words();
    const std::vector<LayoutLine> rightWords = view.Renderer2().CurrentBuffer().layout.Words();
    ASSERT_GT(rightWords.size(), 30u);
    const Rect& rightPage = view.Renderer2().GetPageRect();
    // InWord() adds the first page's corner, so the second page needs its own conversion: a word
    // with left 30 is hit at x 580 + 30 + 2 = 612.
    auto onRight = [&](const LayoutLine& word) {
        return Point(rightPage.x + word.left + 2, rightPage.y + (word.top + word.bottom) / 2);
    };

    for (bool upward : {false, true}) {
        SCOPED_TRACE(upward ? "upward" : "downward");
        if (upward)
            Drag(view, kLeft, onRight(rightWords[25]), onRight(rightWords[3]));
        else
            Drag(view, kLeft, onRight(rightWords[3]), onRight(rightWords[25]));
        ASSERT_EQ(view.recorder.selections.size(), 1u);
        EXPECT_EQ(view.recorder.selections[0]->start, rightWords[3].first);
        EXPECT_EQ(view.recorder.selections[0]->end, rightWords[25].last + 1);
        EXPECT_EQ(view.Renderer1().SelectionPen(), PageRenderer::kNoSelection) << "the left page selected nothing";
        delete view.recorder.selections[0];
        view.recorder.selections.clear();
    }

    struct Click {
        const char* name;
        Point at;
        int command;
    };
    // The middle of the whole view, x 500, divides back from forward, not the page edges: in the
    // gutter from 420 to 580, x 560 turns forward and x 440 back.
    const Click clicks[] = {
        {"on the left page", InWord(view, leftWords[10]), CmdPreviousPage},
        {"on the right page", onRight(rightWords[10]), CmdNextPage},
        {"in the gutter, right of the middle", {560, 300}, CmdNextPage},
        {"in the gutter, left of the middle", {440, 300}, CmdPreviousPage},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.name);
        view.recorder.commands.clear();
        SendMouse(view, MouseEvent::kPress, kLeft, c.at.x, c.at.y);
        SendMouse(view, MouseEvent::kRelease, kLeft, c.at.x, c.at.y);
        EXPECT_EQ(view.recorder.commands, std::vector<int>{c.command});
    }
}

}  // namespace
