// The page renderers and the reading input handlers driven through a fake host
// instead of a view: a spread whose view sits away from the screen's origin, so a
// point turned into view coordinates twice, or not at all, hits the wrong words.
// The view tests keep their view at the origin, where such a fault cannot show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/formats/Book.h"
#include "book/formats/BookLink.h"
#include "foundation/File.h"
#include "framework/HandlerChain.h"
#include "framework/graphics/Graphics.h"
#include "reader/ReaderCommands.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/views/PageRenderer.h"
#include "reader/views/ReadingEvents.h"
#include "reader/views/ReadingInputHandlers.h"
#include "tests/framework/ScratchRoot.h"
#include "tests/reader/views/ViewTestSupport.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

constexpr int kLeft = MouseEvent::kLeftButton;
constexpr int kRight = MouseEvent::kRightButton;
// In a case: the click hands the host no note at all.
constexpr int kNoNoteEvent = -2;

bool SamePoint(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y;
}

// Hosts both renderers of a spread and their handlers, and writes down what they
// ask of it. Its view's top left corner is at origin on the screen.
class FakeHost : public PageRendererHost, public ReadingInputHost {
public:
    explicit FakeHost(const Point& viewOrigin) : origin(viewOrigin) { }

    Graphics* CreatePageSurface(int width, int height) override { return new Graphics(nullptr, width, height); }
    void PreparePageBackground(const Rect&, Graphics&) override { }
    void PaintBackground(Graphics&, const Rect&) override { }
    void ScreenToView(Point& point) override
    {
        point.x -= origin.x;
        point.y -= origin.y;
    }
    bool IsAutoScrolling() const override { return false; }
    bool IsTwoPageMode() const override { return true; }
    bool IsPageReadySuppressed() const override { return true; }
    void PostNextPageNeeded() override { }
    void PostStopAutoScroll() override { }
    void LinkActivated(LinkActivatedEvent& event) override { links.push_back(event.link->target); }
    void NoteClicked(NoteClickedEvent& event) override { notes.push_back({event.index, 0, 0, event.point}); }

    Size ViewSize() override { return Size(kWidth, kHeight); }
    int GetPageTurnMode() const override { return kPageTurnLeftRight; }
    bool RunCommand(int command) override
    {
        commands.push_back(command);
        return true;
    }
    void SelectionMade(SelectionEvent& selection) override
    {
        selections.push_back({selection.action, selection.start, selection.end, selection.point});
    }
    void Redraw(const Rect*, Now) override { }
    void CaptureViewMouse() override { ++captures; }
    void ReleaseViewMouse() override { --captures; }
    void HideCursor() override { }
    void StartHoldTimer(int) override { holdTimer = true; }
    void StopHoldTimer() override { holdTimer = false; }
    int GetPageDuration() override { return 0; }
    void SetPageDuration(int) override { }
    int AutoScrollStep() override { return 1; }

    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 700;
    Point origin;
    std::vector<int> commands;
    // What a selection or a note click carried; a note's is in index.
    struct Handed {
        int index;
        u32 start, end;
        Point point;
    };
    std::vector<Handed> selections;  // index: the action
    std::vector<Handed> notes;
    std::vector<u32> links;
    int captures = 0;
    bool holdTimer = false;
};

class ReadingInputHostTest : public ReaderViewTest { };

// The handlers of one page.
struct PageInput {
    PageInput(FakeHost& host, PageRenderer& renderer)
        : notes(host, renderer), selection(host, renderer), link(host, renderer)
    { }

    NoteClickHandler notes;
    SelectionTracker selection;
    LinkClickHandler link;
};

TEST_F(ReadingInputHostTest, HitsFallOnTheWordsUnderThePointerWhereverTheViewSits)
{
    ScratchRoot root("views");
    EBookSource source;
    source.text = ProseText(1700, 4) + " Read \\q=\"#far\"the far end\\q of this book. " + ProseText(3000, 5) + " FAR.";
    const u32 far = u32(source.text.find("FAR."));
    source.anchors = {{far, "far"}};
    const File file(String(u"C:\\Books\\spread.zdb"));
    ASSERT_EQ(SaveBookBytes(file, WriteEBook(source)), 0);
    std::unique_ptr<Book> book(new Book(file));

    const Point origin(237, 151);
    FakeHost host(origin);
    PageRenderer left(*book, host, false);
    PageRenderer right(*book, host, false);
    Theme* theme = PlainTheme();
    // The pages of a 1000 x 700 view with margins of 80.
    left.SetPageRect(Rect(80, 80, 340, 540));
    right.SetPageRect(Rect(580, 80, 340, 540));
    for (PageRenderer* renderer : {&left, &right}) {
        renderer->SetTextFormat(String(u"Geneva"), 12, true, false, 100, *theme, nullptr);
        renderer->SetSelectionActions(kSelectionShowMenu, kSelectionLookUp);
    }
    theme->Release();
    Graphics screen(nullptr, FakeHost::kWidth, FakeHost::kHeight);
    left.SetCurrentStart(0, kStyleInitial);
    ASSERT_TRUE(screen.Begin());
    left.Paint(screen);
    right.SetCurrentStart(left.CurrentBuffer().nextOffset, left.CurrentBuffer().nextStyle);
    right.Paint(screen);
    screen.End();

    const std::vector<LayoutLine> words = right.CurrentBuffer().layout.Words();
    ASSERT_GT(words.size(), 40u);
    const PageHotRegions* regions = right.CurrentHotRegions();
    ASSERT_TRUE(regions && regions->Count() > 0) << "the link lies on the right page";
    HotRegion link;
    regions->Get(0, link);

    AnnotationStore store(nullptr);
    store.AddNote(words[12].first, words[14].last, 1, nullptr, nullptr);
    right.SetAnnotations(&store);

    // In the order the view installs them: the last added is asked first.
    PageTurnClickHandler pageTurns(host);
    PageInput leftInput(host, left);
    PageInput rightInput(host, right);
    HandlerChain chain(nullptr);
    for (EventHandler* handler :
         std::vector<EventHandler*>{&pageTurns, &leftInput.notes, &rightInput.notes, &leftInput.selection,
                                     &rightInput.selection, &leftInput.link, &rightInput.link})
        chain.AddHandler(handler, false);

    // Screen points of a spot on the right page.
    const Rect& page = right.GetPageRect();
    auto onScreen = [&](int x, int y) { return Point(origin.x + page.x + x, origin.y + page.y + y); };
    auto inWord = [&](const LayoutLine& word) { return onScreen(word.left + 2, (word.top + word.bottom) / 2); };
    const Point onLink = onScreen(link.x + 2, link.y + link.height / 2);
    const Point leftOfMiddle(origin.x + FakeHost::kWidth / 2 - 100, origin.y + 300);
    auto send = [&](int phase, int button, const Point& at) {
        MouseEvent event(phase, button, at, 0);
        chain.HandleEvent(EventMouse, &event);
    };

    struct Case {
        const char* name;
        int button;
        Point press, release;
        // What the host is handed: a selection of these offsets, a note, a link.
        u32 selectionStart, selectionEnd;
        int note;
        bool follows;
        int command;  // 0 for none
    };
    const Case cases[] = {
        {"a drag selects the words under it", kLeft, inWord(words[3]), inWord(words[25]), words[3].first,
         words[25].last + 1, kNoNoteEvent, false, 0},
        {"a right drag selects with its own action", kRight, inWord(words[30]), inWord(words[5]), words[5].first,
         words[30].last + 1, kNoNoteEvent, false, 0},
        {"a right click on a noted word opens the note", kRight, inWord(words[13]), inWord(words[13]), 0, 0, 0, false,
         0},
        {"a right click on another word finds no note", kRight, inWord(words[20]), inWord(words[20]), 0, 0, -1, false,
         0},
        {"a click on the link follows it and turns no page", kLeft, onLink, onLink, 0, 0, kNoNoteEvent, true, 0},
        // Left of the view's middle, but right of it on the screen.
        {"a plain click on the left page turns back", kLeft, leftOfMiddle, leftOfMiddle, 0, 0, kNoNoteEvent, false,
         CmdPreviousPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.selections.clear();
        host.notes.clear();
        host.links.clear();
        host.commands.clear();
        send(MouseEvent::kPress, c.button, c.press);
        if (!SamePoint(c.press, c.release))
            send(MouseEvent::kDrag, c.button, c.release);
        send(MouseEvent::kRelease, c.button, c.release);

        if (c.selectionEnd != 0) {
            ASSERT_EQ(host.selections.size(), 1u);
            EXPECT_EQ(host.selections[0].start, c.selectionStart);
            EXPECT_EQ(host.selections[0].end, c.selectionEnd);
            EXPECT_EQ(host.selections[0].index, c.button == kRight ? kSelectionLookUp : kSelectionShowMenu);
            EXPECT_TRUE(SamePoint(host.selections[0].point, c.release)) << "a menu opens at the screen point";
        } else {
            EXPECT_TRUE(host.selections.empty());
        }
        if (c.note != kNoNoteEvent) {
            ASSERT_EQ(host.notes.size(), 1u);
            EXPECT_EQ(host.notes[0].index, c.note);
            EXPECT_TRUE(SamePoint(host.notes[0].point, c.release)) << "a note opens at the screen point";
        } else {
            EXPECT_TRUE(host.notes.empty());
        }
        EXPECT_EQ(host.links, c.follows ? std::vector<u32>{far} : std::vector<u32>{});
        EXPECT_EQ(host.commands, c.command ? std::vector<int>{c.command} : std::vector<int>{});
        EXPECT_EQ(left.SelectionPen(), PageRenderer::kNoSelection) << "nothing stays selected on the left page";
        EXPECT_EQ(host.captures, 0) << "the mouse is free again";
        EXPECT_FALSE(host.holdTimer);
    }
    right.SetAnnotations(nullptr);
}

}  // namespace
