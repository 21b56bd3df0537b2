/*
 * Checks how Windows-style paths map to POSIX paths under a configurable root, and how files
 * behave there. The mapping tests compare strings and set the root themselves; the others work in
 * a real test folder, reaching it both through File and through plain POSIX calls on its mapped
 * path. The root and the write fault are set by free functions and outlast the objects in a test,
 * so whoever sets one has to put it back before other code relies on it.
 */
#include "platform/headless/PosixFilePeer.h"

#include "foundation/ByteArray.h"
#include "tests/foundation/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets the file root for one scope. The destructor clears the environment variable as well, so a
// test that stops early leaves neither setting to the next.
class RootGuard {
public:
    explicit RootGuard(const char* root) { SetHeadlessFileRoot(root); }
    ~RootGuard()
    {
        ::unsetenv("ORRA_FILE_ROOT");
        SetHeadlessFileRoot(nullptr);
    }
};

// A drive letter becomes an upper-case folder, both kinds of slash separate, and empty and "."
// parts drop out: C:\a/b\\c\.\d gives /r/C/a/b/c/d. A digit is no drive letter, so "1:" stays an
// ordinary name. Names become UTF-8; the unpaired surrogate D800 turns into U+FFFD, bytes EF BF
// BD, and the x after it is kept.
TEST(PosixFilePeerMapping, WindowsPathsBecomePathsUnderTheRoot)
{
    RootGuard root("/r");
    struct Case {
        const char16_t* path;
        const char* mapped;
    } cases[] = {
        {u"C:\\Books\\Novel.zdb", "/r/C/Books/Novel.zdb"},
        {u"c:\\Books", "/r/C/Books"},
        {u"C:", "/r/C"},
        {u"C:\\", "/r/C"},
        {u"Novel.zdb", "/r/Novel.zdb"},
        {u"\\Books\\Novel.zdb", "/r/Books/Novel.zdb"},
        {u"", "/r"},
        {u"C:\\a/b\\\\c\\.\\d", "/r/C/a/b/c/d"},
        {u"C:\\a\\..\\b", "/r/C/b"},
        // Never above the drive's folder or the root, whatever the path climbs.
        {u"C:\\..\\..\\etc\\passwd", "/r/C/etc/passwd"},
        {u"..\\..\\x", "/r/x"},
        {u"1:\\x", "/r/1:/x"},
        {u"C:\\\u20AC", "/r/C/\xE2\x82\xAC"},
        {u"C:\\\U0001F600", "/r/C/\xF0\x9F\x98\x80"},
        {u"C:\\\xD800x", "/r/C/\xEF\xBF\xBDx"},
    };
    for (const Case& c : cases) {
        const String path(c.path);
        SCOPED_TRACE(c.mapped);
        EXPECT_EQ(PosixFilePeer::MapPath(path), c.mapped);
    }
}

TEST(PosixFilePeerMapping, TheRootComesFromTheCallTheEnvironmentOrHere)
{
    RootGuard guard("/set/");
    const String path(u"C:\\a");
    EXPECT_EQ(PosixFilePeer::MapPath(path), "/set/C/a");
    // A root that is just a slash must not double up with the separator, and an empty path still
    // has to name the root rather than an empty string.
    SetHeadlessFileRoot("/");
    EXPECT_EQ(PosixFilePeer::MapPath(path), "/C/a");
    EXPECT_EQ(PosixFilePeer::MapPath(String()), "/");

    ::setenv("ORRA_FILE_ROOT", "/env", 1);
    // Null gives up the root set by the call, so the environment's is used.
    SetHeadlessFileRoot(nullptr);
    EXPECT_EQ(PosixFilePeer::MapPath(path), "/env/C/a");
    ::unsetenv("ORRA_FILE_ROOT");
    // The variable is looked up again at each mapping: removing it takes effect with no further
    // call, and the current folder becomes the root.
    EXPECT_EQ(PosixFilePeer::MapPath(path), "./C/a");
}

class PosixFilePeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here keeps the test's body from running, so no test works on a folder that is
        // not there.
        ASSERT_TRUE(m_folder.IsReady());
        // Mapped by the code under test, so the POSIX calls and the File objects meet in the same
        // folder.
        m_posix = PosixFilePeer::MapPath(m_folder.Path());
    }

    std::string Posix(const char* name) const { return m_posix + "/" + name; }

    TestFolder m_folder{"posix"};
    std::string m_posix;
};

class Names final : public FileVisitor {
public:
    bool Visit(File& file) override
    {
        // Copies the UTF-16 units by length, so the names outlive the files visited.
        String name;
        file.GetName(name);
        names.emplace_back(name.Data(), name.Length());
        return true;
    }

    std::vector<std::u16string> names;
};

TEST_F(PosixFilePeerTest, NamesThatAreNotUtf8ListWithReplacementCharacters)
{
    // Made with a plain open call because the stray bytes are not valid UTF-8 and no UTF-16 name
    // maps to them.
    int fd = ::open(Posix("bad\xFF\xC0\xAF.kz").c_str(), O_CREAT | O_WRONLY, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    Names visitor;
    EXPECT_TRUE(m_folder.Folder().List(visitor, String(u".kz"), false));
    // Must stop the test on a wrong count, as the next check reads the first element.
    ASSERT_EQ(visitor.names.size(), 1u);
    // The stray byte and both bytes of the overlong "/" each become U+FFFD.
    EXPECT_EQ(visitor.names[0], u"bad\uFFFD\uFFFD\uFFFD.kz");
}

TEST_F(PosixFilePeerTest, RecursionDoesNotFollowLinks)
{
    File folder = m_folder.FileNamed("Loop.zth");
    ASSERT_EQ(folder.CreateFolder(), 0);
    File inside(folder, String(u"Default.zth"));
    ASSERT_EQ(inside.Create(0, 0), 0);
    // The link inside the folder points to the folder itself, so a listing that followed it would
    // meet the same entries again. It bears the extension searched for and has to be listed by its
    // own name.
    ASSERT_EQ(::symlink(Posix("Loop.zth").c_str(), Posix("Loop.zth/Back.zth").c_str()), 0);

    Names visitor;
    EXPECT_TRUE(m_folder.Folder().List(visitor, String(u".zth"), true));
    std::vector<std::u16string> expected = {u"Back.zth", u"Default.zth"};
    // A directory yields its entries in no fixed order, so they are sorted before comparing.
    std::sort(visitor.names.begin(), visitor.names.end());
    EXPECT_EQ(visitor.names, expected) << "the link is an entry, not a way back into the folder";

    File link(folder, String(u"Back.zth"));
    EXPECT_TRUE(link.Delete());
    EXPECT_TRUE(inside.Exists()) << "deleting a link leaves what it points to";
}

TEST_F(PosixFilePeerTest, SpecialFoldersAreMadeUnderTheRoot)
{
    struct Case {
        SpecialFolder folder;
        const char16_t* path;
    } cases[] = {
        {kSpecialFolderAppData, u"C:\\Users\\Reader\\AppData"},
        {kSpecialFolderDocuments, u"C:\\Users\\Reader\\Documents"},
    };
    for (const Case& c : cases) {
        String path;
        ASSERT_TRUE(GetSpecialFolderPath(c.folder, path));
        EXPECT_EQ(std::u16string(path.Data(), path.Length()), c.path);
        struct stat st;
        // Asking for the path is enough to create the folder: nothing else here makes it, yet it
        // has to exist on disk.
        EXPECT_EQ(::stat(PosixFilePeer::MapPath(path).c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
    String path;
    // A value that names no known folder is refused.
    EXPECT_FALSE(GetSpecialFolderPath(SpecialFolder(7), path));
}

// The write faults stand in for a folder the user may not write and a full disk:
// what a save needs fails inside the folder, reading goes on, and a sibling whose
// name only begins the same is not touched.
TEST_F(PosixFilePeerTest, AWriteFaultRefusesChangesInsideItsFolderOnly)
{
    File folder = m_folder.FileNamed("Data");
    ASSERT_EQ(folder.CreateFolder(), 0);
    File sibling = m_folder.FileNamed("Data2");
    ASSERT_EQ(sibling.CreateFolder(), 0);
    String folderPath;
    folder.GetPath(folderPath);

    // What each fault refuses: read-only stops all four actions, a full disk just the writing of
    // data, and a failing flush just the rename, because RenameOver flushes the file first.
    struct Case {
        const char* name;
        HeadlessWriteFault fault;
        bool creates;
        bool writes;  // opens to write and writes
        bool renames;
        bool deletes;
    } cases[] = {
        {"no fault", HeadlessWriteFault::None, true, true, true, true},
        {"read-only folder", HeadlessWriteFault::ReadOnly, false, false, false, false},
        {"full disk", HeadlessWriteFault::DiskFull, true, false, true, true},
        {"failing flush", HeadlessWriteFault::FlushFails, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File existing(folder, String(u"Old.kz"));
        ASSERT_EQ(existing.Create(0, 0), 0);
        ASSERT_EQ(existing.Open(kFileWrite), 0);
        ASSERT_EQ(existing.Write("old", 3), 0);
        existing.Close();

        // Set only after Old.kz is written, or the preparation itself would be refused.
        SetHeadlessWriteFault(folderPath, c.fault);
        File made(folder, String(u"New.kz"));
        EXPECT_EQ(made.Create(0, 0) == 0, c.creates);
        // Opening and writing count as one action, so a refusal at either step gives false.
        EXPECT_EQ(existing.Open(kFileReadWrite) == 0 && existing.Write("new", 3) == 0, c.writes);
        existing.Close();
        ASSERT_EQ(existing.Open(kFileRead), 0) << "reading always works";
        ByteArray bytes;
        EXPECT_EQ(existing.ReadRest(bytes), 0);
        // Both texts are 3 bytes long, so the file holds at least 3 whether or not the write took.
        EXPECT_GE(bytes.ByteLength(), 3u);
        existing.Close();
        File moved(folder, String(u"Moved.kz"));
        EXPECT_EQ(File(existing).RenameOver(moved) == 0, c.renames);
        // Follows the file to the name it now has, so the deletion is tried on one that exists.
        File current = c.renames ? moved : existing;
        EXPECT_EQ(current.Delete(), c.deletes);

        File outside(sibling, String(u"Free.kz"));
        EXPECT_EQ(outside.Create(0, 0), 0);
        EXPECT_EQ(outside.Open(kFileWrite), 0);
        EXPECT_EQ(outside.Write("x", 1), 0);
        outside.Close();
        EXPECT_TRUE(outside.Delete());

        // The fault has to be lifted before the clean-up, or a read-only folder would refuse it
        // and the files would be there in the next case. The results are ignored because either
        // file may already be gone.
        SetHeadlessWriteFault(folderPath, HeadlessWriteFault::None);
        made.Delete();
        current.Delete();
    }
}

// A power loss right after a rename must not leave the name on a file the disk
// does not hold: the new file is flushed before it takes the name, and one whose
// flush fails takes none, so the old file stays whole.
TEST_F(PosixFilePeerTest, ARenameOverTakesTheNameOnlyOnceTheNewFileIsFlushed)
{
    File book = m_folder.FileNamed("Novel.kz");
    File fresh = m_folder.FileNamed("Novel.kz.tmp");
    const String folderPath = m_folder.Path();
    for (bool flushes : {true, false}) {
        SCOPED_TRACE(flushes ? "the flush succeeds" : "the flush fails");
        for (const auto& [file, text] : {std::pair<File*, const char*>{&book, "old"}, {&fresh, "the new text"}}) {
            ASSERT_EQ(file->Create(0, 0), 0);
            ASSERT_EQ(file->Open(kFileWrite), 0);
            // The length leaves out the terminating zero: 3 bytes for "old" and 12 for "the new
            // text".
            ASSERT_EQ(file->Write(text, u32(std::char_traits<char>::length(text))), 0);
            file->Close();
        }
        SetHeadlessWriteFault(folderPath, flushes ? HeadlessWriteFault::None : HeadlessWriteFault::FlushFails);
        const int answer = File(fresh).RenameOver(book);
        // Lifted right after the rename, so the fault bears on that call alone and not on the
        // clean-up.
        SetHeadlessWriteFault(folderPath, HeadlessWriteFault::None);
        EXPECT_EQ(answer, flushes ? 0 : 1);
        ASSERT_EQ(book.Open(kFileRead), 0);
        ByteArray bytes;
        EXPECT_EQ(book.ReadRest(bytes), 0);
        book.Close();
        // Compares the whole content, so a mixture of the two texts or a shortened one would show.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength()),
                  flushes ? "the new text" : "old");
        EXPECT_EQ(fresh.Exists(), !flushes) << "a refused rename leaves the new file for its owner to remove";
        // After a successful rename there is nothing left under this name, so the answer is
        // ignored.
        fresh.Delete();
        EXPECT_TRUE(book.Delete());
    }
}

}  // namespace
