// The scratch folder every file test works in: two processes running one test at
// once (two CTest runs on one build folder) must not empty or write each other's
// files, as the book view's long runs then reopen a sidecar another run wrote.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ScratchRoot.h"
#include "foundation/File.h"
#include "foundation/String.h"

namespace {

TEST(ScratchRootTest, TwoProcessesRunningOneTestAtOnceKeepTheirOwnFiles)
{
    ScratchRoot mine("scratch");
    ScratchRoot::MakeFile(u"C:\\Books\\Mine.pdb");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other run of this test: its own fresh folder, then its own book.
        int code = 0;
        {
            ScratchRoot theirs("scratch");
            if (File(String(u"C:\\Books\\Mine.pdb")).Exists())
                code |= 1;
            File(String(u"C:\\Books\\Theirs.pdb")).Create(0, 0);
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the other run found this run's book in its fresh folder";
    EXPECT_TRUE(File(String(u"C:\\Books\\Mine.pdb")).Exists()) << "the other run emptied this run's folder";
    EXPECT_FALSE(File(String(u"C:\\Books\\Theirs.pdb")).Exists()) << "the other run wrote into this run's folder";
}

}  // namespace
