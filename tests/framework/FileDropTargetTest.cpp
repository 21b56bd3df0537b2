/*
 * Sends drag events to a FileDropTarget and checks its answers, the events it posts and the
 * redraws it asks for. Entering decides by file extension whether the drag is accepted, and the
 * target carries that decision on to the over, leave and drop events. A drop posts one open
 * request for each matching file, and these arrive only when the queue is pumped. The queue is
 * shared, so the fixture empties it before and after each test.
 */
#include "framework/FileDropTarget.h"

#include <gtest/gtest.h>

#include "framework/DragEvent.h"
#include "framework/HandlerChain.h"
#include "tests/framework/TransferTestPlatform.h"
#include "StandInApplication.h"

namespace {

struct RedrawCounter : DropRedrawTarget {
    void RedrawForDrop() override { ++redraws; }
    int redraws = 0;
};

class FileDropTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestDiscardEvents();
        m_target.AddExtension(String(u".zdb"));
        m_target.AddExtension(String(u".zrc"));
    }
    void TearDown() override { TestDiscardEvents(); }

    // Sends one drag event over the files, as the platform does, and answers what
    // the handler answered; the event's accepted flag goes to accepted.
    bool Send(EventType type, const std::vector<std::u16string>& files, bool* accepted = nullptr, bool hasFileList = true)
    {
        // Declared before the event that is given its description, so the data outlives it. Both
        // are new on each call: what lasts from one event to the next is in m_target alone.
        TestDragData data(files, hasFileList);
        DragEvent event(data.Description());
        // The chain passed as the rest is empty and has no parent, so nobody but the target can
        // handle the event.
        bool answer = m_target.Handle(type, &event, m_rest);
        if (accepted)
            *accepted = event.accepted != 0;
        return answer;
    }

    StandInApplication m_app;
    // Declared before m_target and so destroyed after it, which keeps the pointer given to the
    // target good for its whole life.
    RedrawCounter m_component;
    FileDropTarget m_target{&m_component};
    HandlerChain m_rest{nullptr};
};

TEST_F(FileDropTargetTest, ExtensionsMatchInAnyLetterCase)
{
    struct Case {
        std::vector<std::u16string> files;
        bool accepted;
    };
    // One matching file is enough to accept the drag, as notes.txt with Dict.zrc shows. The dot
    // belongs to the extension: a file named just zdb is refused.
    const Case cases[] = {
        {{u"C:\\Books\\A.ZDB"}, true},
        {{u"C:\\Books\\notes.txt", u"C:\\Books\\Dict.zrc"}, true},
        {{u"C:\\Books\\notes.txt"}, false},
        {{u"C:\\Books\\zdb"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.empty() ? "no files" : std::string(c.files.back().begin(), c.files.back().end()));
        // Starts as the opposite of the expected value, so a flag that was never written fails the
        // check.
        bool accepted = !c.accepted;
        EXPECT_EQ(Send(EventDragEnter, c.files, &accepted), c.accepted);
        EXPECT_EQ(accepted, c.accepted);
        // Ends the drag, so the next case does not start from this one's acceptance.
        Send(EventDragLeave, c.files);
    }
}

TEST_F(FileDropTargetTest, DropPostsOneBatchOfTheAcceptedFilesOnly)
{
    // Three of the five files match. They are numbered among themselves as 0, 1 and 2 of 3, not by
    // their places 1, 3 and 4 in the list.
    const std::vector<std::u16string> files = {u"C:\\a.txt", u"C:\\b.zrc", u"C:\\c.png", u"C:\\d.zdb", u"C:\\e.zrc"};
    Send(EventDragEnter, files);
    bool accepted = false;
    EXPECT_TRUE(Send(EventDrop, files, &accepted));
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(m_app.received_.empty());  // posted, not sent
    TestPumpEvents();
    ASSERT_EQ(m_app.received_.size(), 3u);
    const std::u16string expected[] = {u"C:\\b.zrc", u"C:\\d.zdb", u"C:\\e.zrc"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_app.received_[size_t(i)].type, EventOpenFile);
        EXPECT_EQ(m_app.received_[size_t(i)].path, expected[i]);
        EXPECT_EQ(m_app.received_[size_t(i)].index, i);
        EXPECT_EQ(m_app.received_[size_t(i)].count, 3);
    }
    // A drop ends the drag, so the acceptance is gone afterwards.
    EXPECT_FALSE(m_target.IsAccepted());
}

TEST_F(FileDropTargetTest, AlternateTargetGetsTheAlternateEvent)
{
    StandInApplication other(u"Other");
    // Set after the second application was made, so m_app is the current one. That it receives
    // nothing then proves that the target set below takes precedence.
    SetCurrentApplication(&m_app, nullptr);
    m_target.SetAlternate(true);
    m_target.SetTarget(&other);
    Send(EventDragEnter, {u"C:\\x.zdb"});
    Send(EventDrop, {u"C:\\x.zdb"});
    TestPumpEvents();
    EXPECT_TRUE(m_app.received_.empty());
    ASSERT_EQ(other.received_.size(), 1u);
    EXPECT_EQ(other.received_[0].type, EventOpenFileAlternate);
}

TEST_F(FileDropTargetTest, DropOfAnUnacceptedDragPostsNothing)
{
    // The decision is made on entering: the drop is refused although its own file would match.
    Send(EventDragEnter, {u"C:\\a.txt"});
    bool accepted = true;
    EXPECT_FALSE(Send(EventDrop, {u"C:\\a.zdb"}, &accepted));
    EXPECT_FALSE(accepted);
    // Not even queued, which looking at received events without pumping would not show.
    EXPECT_EQ(TestPendingEvents(), 0);
}

// Here the dragged data offers no file list at all, unlike the empty list among the cases above.
TEST_F(FileDropTargetTest, DragWithoutAFileListIsRefused)
{
    bool accepted = true;
    EXPECT_FALSE(Send(EventDragEnter, {}, &accepted, false));
    EXPECT_FALSE(accepted);
}

TEST_F(FileDropTargetTest, RedrawsOnlyWhenTheAcceptanceChanges)
{
    const std::vector<std::u16string> book = {u"C:\\a.zdb"};
    Send(EventDragEnter, book);
    EXPECT_EQ(m_component.redraws, 1);
    bool accepted = false;
    EXPECT_TRUE(Send(EventDragOver, book, &accepted));
    EXPECT_TRUE(accepted);
    Send(EventDragOver, book);
    EXPECT_EQ(m_component.redraws, 1);
    Send(EventDragLeave, book);
    EXPECT_EQ(m_component.redraws, 2);

    // Entering makes the third redraw and the drop the fourth. The late leave finds the drag
    // already over, changes nothing and so must not add a fifth.
    Send(EventDragEnter, book);
    Send(EventDrop, book);
    Send(EventDragLeave, book);  // the platform sends it after the drop
    EXPECT_EQ(m_component.redraws, 4);
    EXPECT_FALSE(Send(EventCommand, book));  // not a drag event
}

}  // namespace
