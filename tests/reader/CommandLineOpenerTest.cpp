/*
 * Gives a command line to CommandLineOpener, runs it, and reads what reaches the application once
 * the event queue is pumped. Named books arrive as one EventOpenFile each, numbered from 0 and
 * carrying the size of the batch, while an empty line yields a single EventNoFileToOpen.
 */
#include <gtest/gtest.h>

#include "framework/Event.h"
#include "reader/CommandLineOpener.h"
#include "tests/framework/ScratchRoot.h"
#include "tests/framework/StandInApplication.h"

namespace {

TEST(CommandLineOpenerTest, PostsOneBatchOfTheNamedBooksOrSaysThereIsNone)
{
    ScratchRoot root("command-line-opener");
    // Only the first book exists. The missing one is expected all the same, so the opener must
    // pass paths on without dropping those it can't find.
    ScratchRoot::MakeFile(u"C:\\Books\\A.zdb");
    struct Case {
        const char* name;
        const char16_t* line;
        std::vector<std::u16string> paths;
    } cases[] = {
        {"nothing named", u"", {}},
        {"two quoted books", u"\"C:\\Books\\A.zdb\" \"C:\\Books\\Missing Book.zdb\"",
         {u"C:\\Books\\A.zdb", u"C:\\Books\\Missing Book.zdb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Events left in the queue by earlier work would be counted as this case's.
        TestDiscardEvents();
        StandInApplication app;
        String line(c.line);
        CommandLineOpener opener(&line, app);
        opener.Run();
        EXPECT_TRUE(app.received_.empty()) << "posted, not sent: they wait for the message loop";
        TestPumpEvents();
        if (c.paths.empty()) {
            ASSERT_EQ(app.received_.size(), 1u);
            EXPECT_EQ(app.received_[0].type, EventNoFileToOpen);
            continue;
        }
        ASSERT_EQ(app.received_.size(), c.paths.size());
        for (size_t i = 0; i < c.paths.size(); ++i) {
            EXPECT_EQ(app.received_[i].type, EventOpenFile);
            EXPECT_EQ(app.received_[i].path, c.paths[i]);
            EXPECT_EQ(app.received_[i].index, int(i));
            EXPECT_EQ(app.received_[i].count, int(c.paths.size()));
        }
    }
}

}  // namespace
