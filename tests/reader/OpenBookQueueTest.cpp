/*
 * Drives the whole reader program over headless peers to check how it opens batches of books. Each
 * test writes its books to a scratch disk, starts the program with some of them already open,
 * sends further files as EventOpenFile events and pumps the loop, then compares window titles,
 * alerts and recent files. A batch is held until its last file arrives, and an unanswered alert
 * holds up whatever follows it. Answers therefore have to be scripted before the pump, unless the
 * waiting itself is under test.
 */
#include <gtest/gtest.h>

#include "framework/Event.h"
#include "framework/MruList.h"
#include "platform/headless/HeadlessWindowPeer.h"
#include "reader/ReaderEvents.h"
#include "tests/reader/ReaderAppHarness.h"

namespace {

using OpenBookQueueTest = ReaderAppHarness;

const char16_t kFirst[] = u"C:\\Books\\First.zdb";
const char16_t kSecond[] = u"C:\\Books\\Second.zdb";
const char16_t kThird[] = u"C:\\Books\\Third.zdb";

// Sends one batch to the application as the open dialog, a drop or the recent
// files would, then runs the loop.
void SendBatch(ReaderApp& app, const std::vector<std::u16string>& paths)
{
    int count = int(paths.size());
    for (int i = 0; i < count; ++i) {
        // The event lives on the stack for the length of the call. Its index and count are what
        // tell the queue when the batch is complete: three files go out as 0, 1 and 2 of 3.
        OpenBookEvent open(new File(String(paths[i].c_str())), i, count);
        app.HandleEvent(EventOpenFile, &open);
    }
}

TEST_F(OpenBookQueueTest, EachFileOfABatchGetsItsWindowOrItsOwnAlert)
{
    const std::string fileNotFound = "Open: File not found\n\nThe file has been moved or deleted.";
    const std::string notRecognized = "Open: Cannot open file\n\nThis file is not in a format recognized by Orra Reader.";
    struct Case {
        const char* name;
        // Goes to the second file only; the first and third are always readable, so a failure in
        // the middle must not stop the third from opening.
        BookKind second;  // the middle file; Readable with missing = true leaves it out
        bool missing;
        std::string alert;
        std::vector<std::u16string> titles;
    } cases[] = {
        {"all readable", BookKind::Readable, false, "", {u"First", u"Second", u"Third"}},
        {"middle file missing", BookKind::Readable, true, fileNotFound, {u"First", u"Third"}},
        {"newer version", BookKind::NewerVersion, false,
         "Open: New version of Orra Reader required\n\nThis book requires Orra Reader version 1.0.4 or later.\n"
         "Download the current version from https://www.orrareader.example",
         {u"First", u"Third"}},
        {"incomplete", BookKind::Incomplete, false,
         "Open: File Incomplete Error\n\nThis file is incomplete. You should try re-downloading it.",
         {u"First", u"Third"}},
        {"not a book", BookKind::NotABook, false, notRecognized, {u"First", u"Third"}},
        // Until reference windows exist a reference book is read in a reader window.
        {"reference book", BookKind::Reference, false, "", {u"First", u"Second", u"Third"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up once per test, not per case, so it is renewed by hand here.
        // Otherwise files, settings and alerts of one case would show up in the next.
        TearDown();
        SetUp();
        WriteTestBook(kFirst, "First");
        if (!c.missing)
            WriteTestBook(kSecond, "Second", c.second);
        WriteTestBook(kThird, "Third");
        StartReading({kFirst});
        ASSERT_EQ(Titles(), std::vector<std::u16string>{u"First"});
        // Scripted before the batch is sent, so that an alert is answered at once and the third
        // book can open in the same pump.
        HeadlessScriptAlertAnswer(1);
        SendBatch(*program.App(), {kFirst, kSecond, kThird});
        Pump();
        std::vector<std::string> alerts = Alerts();
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts.empty());
        } else {
            // Exactly one alert: the two good files of the batch must not be reported along with
            // the bad one.
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0], c.alert);
            EXPECT_EQ(HeadlessShownAlerts()[0].icon, 2);
        }
        EXPECT_EQ(Titles(), c.titles) << "the open book came forward; no second window";
        Exit();
    }
}

TEST_F(OpenBookQueueTest, AnOpenBookComesForwardUnderAnyLetterCaseAndTheRestOfTheBatchStillOpens)
{
    WriteTestBook(kFirst, "First");
    WriteTestBook(kSecond, "Second");
    StartReading({kFirst});
    Window* first = program.App()->Windows()->First();
    // Starting up may already have raised the window, so the count is taken now and the test looks
    // for one more.
    int broughtForward = static_cast<HeadlessWindowPeer*>(first->GetWindowPeer())->BroughtToTop();
    // Same path as the open book except for its letter case, so it must be recognized as that book
    // and not opened twice.
    SendBatch(*program.App(), {u"c:\\books\\FIRST.ZDB", kSecond});
    Pump();
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"First", u"Second"}));
    EXPECT_EQ(static_cast<HeadlessWindowPeer*>(first->GetWindowPeer())->BroughtToTop(), broughtForward + 1);
    Exit();
}

TEST_F(OpenBookQueueTest, FilesArrivingWhileAnAlertIsUpAreOpenedAfterItsAnswer)
{
    WriteTestBook(kFirst, "First");
    WriteTestBook(kThird, "Third");
    StartReading({kFirst});
    // No answer scripted yet: the "File not found" alert stays up.
    SendBatch(*program.App(), {kSecond});
    Pump();
    ASSERT_EQ(Alerts().size(), 1u);
    // A complete batch of its own, so only the open alert can be what holds it back.
    SendBatch(*program.App(), {kThird});
    Pump();
    EXPECT_EQ(Titles(), std::vector<std::u16string>{u"First"}) << "waits for the answer";
    // The user answers the alert.
    program.App()->PostEvent(EventOpenQueueDone, new CommandEvent(1), kPostNormal);
    Pump();
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"First", u"Third"}));
    Exit();
}

TEST_F(OpenBookQueueTest, ABatchWaitsForItsLastFile)
{
    WriteTestBook(kFirst, "First");
    WriteTestBook(kSecond, "Second");
    StartReading({kFirst});
    // File 0 of 2, with the second never sent: the book is readable, yet no window may open for
    // it.
    OpenBookEvent partial(new File(String(kSecond)), 0, 2);
    program.App()->HandleEvent(EventOpenFile, &partial);
    Pump();
    EXPECT_EQ(Titles(), std::vector<std::u16string>{u"First"});
    Exit();
}

TEST_F(OpenBookQueueTest, OpenedBooksJoinTheRecentFilesUnderTheirTitleOrFileName)
{
    WriteTestBook(kFirst, "First");
    // A book with no title and no database name to stand in for one.
    EBookSource untitled;
    // The title is left unset as well, so the file name is all the list has to show.
    untitled.databaseName = "";
    untitled.text = "Only text.\n";
    ASSERT_EQ(SaveBookBytes(File(String(kSecond)), WriteEBook(untitled)), 0);
    StartReading({kFirst, kSecond});
    ASSERT_EQ(OpenBooks().size(), 2u);
    ASSERT_GE(MruList::Count(), 2);
    // The newest entry comes first. The books reopen in the order given, so the second one heads
    // the list.
    EXPECT_EQ(Text(*MruList::Text(0)), u"Second.zdb");
    EXPECT_EQ(Text(*MruList::Text(1)), u"First");
    Exit();
}

// Every book of the last exit failing to open (one cut short, one gone) is each
// reported, and then the introduction book opens: the program neither ends with
// no window nor runs on invisible.
TEST_F(OpenBookQueueTest, WhenNoBookOfTheLastExitOpensTheIntroductionBookOpensAfterTheirAlerts)
{
    // The second book is never written, which gives one incomplete file and one missing file.
    WriteTestBook(kFirst, "First", BookKind::Incomplete);
    // One answer for each of the two alerts; with a single one the second alert would stay up and
    // the introduction book would not open.
    HeadlessScriptAlertAnswer(1);
    HeadlessScriptAlertAnswer(1);
    StartReading({kFirst, kSecond});
    EXPECT_EQ(Alerts(), (std::vector<std::string>{
                            "Open: File Incomplete Error\n\nThis file is incomplete. You should try re-downloading it.",
                            "Open: File not found\n\nThe file has been moved or deleted.",
                        }));
    // Between the failures and the introduction book no window is open, and that moment must not
    // be taken for the end of the program.
    EXPECT_EQ(HeadlessUi().quitRequests, 0);
    ASSERT_EQ(OpenBooks().size(), 1u);
    EXPECT_EQ(Titles(), std::vector<std::u16string>{u"Using Orra Reader"});
    Exit();
}

}  // namespace
