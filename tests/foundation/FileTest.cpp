/*
 * Runs File against files on disk, and checks its name handling and its answers when it has no
 * peer. The tests on the FileTest fixture take File objects from m_folder, fill them through
 * MakeFile with bytes whose values count up from 0, act on them, and compare Contents with what
 * should be left. MakeFile needs a path that is still free and leaves the file closed; Contents
 * opens and closes the file itself, so a test closes its file before asking for it. The tests
 * without the fixture need no folder at all.
 */
#include "foundation/File.h"

#include "foundation/ByteArray.h"
#include "foundation/FilePeer.h"
#include "tests/foundation/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// ASCII as it is, any other unit as \u and its decimal value.
std::string Printable(const String& text)
{
    std::string out;
    for (u32 i = 0; i < text.Length(); ++i) {
        UniChar unit = text.At(i);
        if (unit < 0x80) {
            out += char(unit);
        } else {
            out += "\\u" + std::to_string(unit);
        }
    }
    return out;
}

std::string PathOf(const File& file)
{
    // GetPath fills the string it is given and returns the result. Without a peer it hands the
    // string back untouched, so PathOf then gives an empty text.
    String path;
    return Printable(file.GetPath(path));
}

std::string NameOf(const File& file)
{
    String name;
    return Printable(file.GetName(name));
}

// Byte i holds the value i, so a byte read back tells which position it came from. Values wrap
// after 255: byte 256 is 0 again.
std::vector<u8> Counting(u32 count)
{
    std::vector<u8> bytes(count);
    for (u32 i = 0; i < count; ++i) {
        bytes[i] = u8(i);
    }
    return bytes;
}

// A new file holding the bytes, closed again.
void MakeFile(File& file, const std::vector<u8>& bytes)
{
    // Create refuses an existing file, so the path must be free. A failed ASSERT leaves this
    // function only, not the test that called it; the test goes on with the failure recorded.
    ASSERT_EQ(file.Create(0, 0), 0) << PathOf(file);
    ASSERT_EQ(file.Open(kFileWrite), 0);
    // data() of an empty vector may be null, so an empty file is made by opening and closing
    // without a write.
    if (!bytes.empty()) {
        ASSERT_EQ(file.Write(bytes.data(), u32(bytes.size())), 0);
    }
    file.Close();
}

// Reads the whole file from a closed File and closes it again. An empty result stands for an empty
// file, a failed open or a failed read alike, so a test that expects emptiness must ask Exists as
// well.
std::vector<u8> Contents(File& file)
{
    std::vector<u8> bytes;
    if (file.Open(kFileRead) != 0) {
        return bytes;
    }
    bytes.resize(file.Size());
    u32 got = 0;
    // ReadSome accepts a short read, and the vector is then cut to the bytes that really came. A
    // shortened read therefore shows up as a length mismatch in the comparison.
    if (!bytes.empty() && file.ReadSome(bytes.data(), u32(bytes.size()), &got) != 0) {
        got = 0;
    }
    bytes.resize(got);
    file.Close();
    return bytes;
}

// The framework builds a new fixture object for each test, and with it a new TestFolder. A fatal
// failure in SetUp skips the test body, so no test runs without its folder.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsReady()) << Printable(m_folder.Path()); }

    TestFolder m_folder{"files"};
};

TEST(FileWithoutPeer, FailsEverywhereAndNeverHarder)
{
    // The cast selects the narrow-text constructor. A null path yields a File without a peer, the
    // state the rest of this test looks at.
    File none(static_cast<const char*>(nullptr));
    ASSERT_FALSE(none.HasPeer());

    // The text is filled beforehand to show that GetName and GetPath return it as it was instead
    // of clearing it.
    String text(u"kept");
    EXPECT_EQ(Printable(none.GetName(text)), "kept");
    EXPECT_EQ(Printable(none.GetPath(text)), "kept");
    EXPECT_FALSE(none.Exists());
    EXPECT_FALSE(none.IsFolder());
    EXPECT_FALSE(none.Delete());
    // Two Files without peers are not the same file, even when both are one object.
    EXPECT_FALSE(none.IsSame(none));
    EXPECT_FALSE(none.IsOpen());
    EXPECT_NE(none.Open(kFileRead), 0);
    EXPECT_NE(none.Create(0, 0), 0);
    EXPECT_NE(none.CreateFolder(), 0);
    EXPECT_NE(none.MoveTo(none), 0);
    EXPECT_NE(none.RenameOver(none), 0);

    // A read that answered 0 here would hand the caller bytes the file never gave.
    u8 buffer[4] = {1, 2, 3, 4};
    // Starts at a value no read of 4 bytes could report, so the 0 seen afterwards must have been
    // written by the failed ReadSome.
    u32 got = 99;
    EXPECT_NE(none.Read(buffer, 4), 0);
    EXPECT_NE(none.ReadSome(buffer, 4, &got), 0);
    EXPECT_EQ(got, 0u);
    u32 value = 7;
    EXPECT_NE(none.ReadU32BE(value), 0);
    EXPECT_NE(none.Write(buffer, 4), 0);
    ByteArray rest;
    EXPECT_NE(none.ReadRest(rest), 0);
    EXPECT_EQ(rest.ByteLength(), 0u);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.SizeOnDisk(), 0u);
    // 0 is a valid position, so the failure has to be reported as -1. Size and SizeOnDisk have no
    // such spare value and answer 0.
    EXPECT_EQ(none.Tell(), -1);
    EXPECT_NE(none.Seek(0), 0);
    EXPECT_NE(none.SeekFrom(0, kSeekEnd), 0);
    EXPECT_NE(none.Truncate(0), 0);
    // Close gives no result; the check is that the call returns.
    none.Close();

    // Counts the calls, so the test can tell a List that fails from one that visits something and
    // then fails.
    struct Counter : FileVisitor {
        bool Visit(File&) override { return ++visits, true; }
        int visits = 0;
    } counter;
    EXPECT_FALSE(none.List(counter, String(), true));
    EXPECT_EQ(counter.visits, 0);

    // A copy and a child path both take after the File they are made from: no peer there means no
    // peer here, even though the child is given a name of its own.
    File copy(none);
    File child(none, String(u"a.zdb"));
    EXPECT_FALSE(copy.HasPeer());
    EXPECT_FALSE(child.HasPeer());
}

TEST(FileNames, SplitIntoNameAndPath)
{
    File books(String(u"C:\\Books"));
    const File inFolder(books, String(u"Novel.zdb"));
    const File full(String(u"C:\\Books\\Novel.zdb"));
    const File bare(String(u"Novel.zdb"));
    // The copy of a bare name matters because there is no folder part to split off: path and name
    // must both stay Novel.zdb.
    const File bareCopy(bare);
    // The narrow form goes through code page 0, where byte 0x80 is the euro sign.
    const File narrow("C:\\Pr\x80.zdb");
    // Holds references to the Files above, so those must outlive the table. The expected texts are
    // in the form Printable gives, where the narrow byte 0x80 has become unit 8364.
    struct Case {
        const char* name;
        const File& file;
        const char* path;
        const char* fileName;
    } cases[] = {
        {"full path", full, "C:\\Books\\Novel.zdb", "Novel.zdb"},
        {"folder and name", inFolder, "C:\\Books\\Novel.zdb", "Novel.zdb"},
        {"bare name", bare, "Novel.zdb", "Novel.zdb"},
        {"copy of a bare name", bareCopy, "Novel.zdb", "Novel.zdb"},
        {"narrow path", narrow, "C:\\Pr\\u8364.zdb", "Pr\\u8364.zdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PathOf(c.file), c.path);
        EXPECT_EQ(NameOf(c.file), c.fileName);
    }
}

// Windows names one file by paths that differ in letter case only.
TEST(FileNames, IsSameComparesPathsWithoutLetterCase)
{
    const File lower(String(u"C:\\a.zdb"));
    const File upper(String(u"C:\\A.zdb"));
    // Folding only A to Z would call these two different, as U+00E9 and U+00C9 are a case pair
    // outside ASCII.
    const File accented(String(u"C:\\\u00E9t\u00E9.zdb"));
    const File accentedUpper(String(u"c:\\\u00C9T\u00C9.ZDB"));
    const File longer(String(u"C:\\a.zdb2"));
    const File again(String(u"C:\\a.zdb"));
    const File copy(lower);
    const File drive(String(u"C:"));
    // Joining the drive and the name must put in the backslash; the result then equals C:\a.zdb
    // written in one piece.
    const File inFolder(drive, String(u"a.zdb"));
    struct Case {
        const char* name;
        const File& left;
        const File& right;
        bool same;
    } cases[] = {
        {"itself", lower, lower, true},
        {"same text", lower, again, true},
        {"copy", lower, copy, true},
        {"made from folder and name", lower, inFolder, true},
        {"letter case differs", lower, upper, true},
        {"accented letters in other case", accented, accentedUpper, true},
        {"one path longer", lower, longer, false},
        {"folder and file", drive, lower, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left.IsSame(c.right), c.same);
        // Asked both ways round, since a comparison that stops at the end of the left path would
        // take a.zdb for the same file as a.zdb2 in one direction.
        EXPECT_EQ(c.right.IsSame(c.left), c.same);
    }
}

TEST_F(FileTest, WritesAndReadsBackBigEndianNumbers)
{
    File file = m_folder.FileNamed("numbers.bin");
    ASSERT_EQ(file.Create(FourCC('B', 'O', 'O', 'K'), FourCC('V', 'e', 'k', 'k')), 0);
    ASSERT_EQ(file.Open(kFileWrite), 0);
    EXPECT_EQ(file.WriteU32BE(0x01020304), 0);
    EXPECT_EQ(file.WriteU16BE(0xA0B0), 0);
    file.Close();

    // The raw bytes are compared before the numbers are read back. If writer and reader shared the
    // same wrong byte order, the round trip alone would still succeed.
    EXPECT_EQ(Contents(file), (std::vector<u8>{0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0}));

    ASSERT_EQ(file.Open(kFileRead), 0);
    u32 word = 0;
    u16 half = 0;
    EXPECT_EQ(file.ReadU32BE(word), 0);
    EXPECT_EQ(file.ReadU16BE(half), 0);
    EXPECT_EQ(word, 0x01020304u);
    EXPECT_EQ(half, 0xA0B0u);
    // The four and two bytes written are used up by the two reads before, so this one starts at
    // the end of the file.
    EXPECT_NE(file.ReadU16BE(half), 0) << "nothing is left to read";
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileTest, OpenNeedsAnExistingFileAndItsMode)
{
    File missing = m_folder.FileNamed("missing.bin");
    EXPECT_NE(missing.Open(kFileRead), 0);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.Exists()) << "a failed open must not create the file";

    // The folder exists, so this failure comes from its kind and not from a missing path.
    File folder = m_folder.Folder();
    EXPECT_NE(folder.Open(kFileRead), 0) << "a folder is not a file to read";

    File file = m_folder.FileNamed("modes.bin");
    MakeFile(file, Counting(8));
    u8 byte = 0;
    ASSERT_EQ(file.Open(kFileWrite), 0);
    EXPECT_NE(file.Read(&byte, 1), 0) << "opened for writing only";
    file.Close();
    ASSERT_EQ(file.Open(kFileRead), 0);
    EXPECT_NE(file.Write(&byte, 1), 0) << "opened for reading only";
    file.Close();
    // The write follows the read directly at position 1, with no seek between them; both stay
    // inside the eight bytes of the file.
    ASSERT_EQ(file.Open(kFileReadWrite), 0);
    EXPECT_EQ(file.Read(&byte, 1), 0);
    EXPECT_EQ(file.Write(&byte, 1), 0);
    file.Close();

    // A closed file reads, writes and seeks nothing.
    EXPECT_NE(file.Read(&byte, 1), 0);
    // Closing must make the File forget its last mode: it was open for reading and writing a
    // moment ago, and both calls succeeded.
    EXPECT_NE(file.Write(&byte, 1), 0);
    EXPECT_NE(file.Seek(0), 0);
    EXPECT_EQ(file.Tell(), -1);
}

TEST_F(FileTest, SeeksFromEachOrigin)
{
    File file = m_folder.FileNamed("seek.bin");
    MakeFile(file, Counting(100));
    ASSERT_EQ(file.Open(kFileRead), 0);
    // The file has 100 bytes, so kSeekEnd with offset -4 lands on 100 - 4 = 96. From position 10,
    // -11 would give -1, which fails and leaves the position at 10.
    struct Case {
        const char* name;
        int start;  // position before the seek
        int offset;
        SeekOrigin origin;
        int result;
        int position;  // after the seek; unchanged when it failed
    } cases[] = {
        {"from the start", 50, 10, kSeekStart, 0, 10},
        {"to the end", 0, 0, kSeekEnd, 0, 100},
        {"four before the end", 0, -4, kSeekEnd, 0, 96},
        {"back from here", 50, -20, kSeekCurrent, 0, 30},
        {"on from here", 50, 5, kSeekCurrent, 0, 55},
        {"before the start", 50, -1, kSeekStart, 1, 50},
        {"back past the start", 10, -11, kSeekCurrent, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the position anew for each row, so a row does not depend on where the one before it
        // ended.
        ASSERT_EQ(file.Seek(u32(c.start)), 0);
        EXPECT_EQ(file.SeekFrom(c.offset, c.origin), c.result);
        EXPECT_EQ(file.Tell(), c.position);
    }

    // Shows that the seek moves the reading position and not just the number Tell reports: the
    // last four bytes hold 96 to 99.
    ASSERT_EQ(file.SeekFrom(-4, kSeekEnd), 0);
    u8 last[4] = {};
    EXPECT_EQ(file.Read(last, 4), 0);
    EXPECT_EQ(last[0], 96);
    EXPECT_EQ(last[3], 99);
    // 0x80000000 is one more than the largest signed 32-bit value; taken as signed it would turn
    // negative.
    EXPECT_NE(file.Seek(0x80000000u), 0) << "a position the peer's signed offset cannot hold";
    file.Close();
}

TEST_F(FileTest, AShortReadIsAFailureButReadSomeCountsIt)
{
    File file = m_folder.FileNamed("short.bin");
    MakeFile(file, Counting(10));
    ASSERT_EQ(file.Open(kFileRead), 0);
    // With 10 bytes in the file, asking for 8 at position 6 leaves 4: Read answers 1, while
    // ReadSome succeeds and reports 4. Asking for nothing at the end is no short read, so Read
    // answers 0 there.
    struct Case {
        const char* name;
        u32 position;
        u32 count;
        int readResult;
        u32 someCount;
    } cases[] = {
        {"whole file", 0, 10, 0, 10},
        {"inside", 2, 5, 0, 5},
        {"past the end", 6, 8, 1, 4},
        {"at the end", 10, 1, 1, 0},
        {"nothing asked", 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Larger than the greatest count in the table, which is 10.
        u8 buffer[16];
        ASSERT_EQ(file.Seek(c.position), 0);
        EXPECT_EQ(file.Read(buffer, c.count), c.readResult);

        // Every read moves the position, so each of the three ways to read starts with its own
        // seek.
        ASSERT_EQ(file.Seek(c.position), 0);
        u32 got = 99;
        EXPECT_EQ(file.ReadSome(buffer, c.count, &got), 0);
        EXPECT_EQ(got, c.someCount);
        for (u32 i = 0; i < got; ++i) {
            // The file counts up from 0, so the byte at a position equals that position; at
            // position 6 the first byte must be 6.
            EXPECT_EQ(buffer[i], c.position + i);
        }

        // The peer itself keeps reporting a short read at the end as a success.
        ASSERT_EQ(file.Seek(c.position), 0);
        got = 99;
        // The peer answers 0 even for the short rows. The difference between Read and ReadSome is
        // thus made in File, and a new peer must keep this behaviour for both to work.
        EXPECT_EQ(file.Peer()->Read(buffer, c.count, &got), 0);
        EXPECT_EQ(got, c.someCount);
    }
    u32 word = 0x5A5A5A5A;
    // Leaves bytes 8 and 9, half of what a 32-bit number needs.
    ASSERT_EQ(file.Seek(8), 0);
    EXPECT_NE(file.ReadU32BE(word), 0) << "two bytes are no 32-bit number";
    file.Close();
}

TEST_F(FileTest, ReadRestTakesExactlyWhatFollowsThePosition)
{
    File file = m_folder.FileNamed("rest.bin");
    MakeFile(file, Counting(100));
    ByteArray rest;
    // Puts old bytes in the array to show that ReadRest replaces what it holds, also when it
    // fails.
    rest.AppendBytes("stale", 5);
    EXPECT_NE(file.ReadRest(rest), 0) << "not open";
    EXPECT_EQ(rest.ByteLength(), 0u);

    ASSERT_EQ(file.Open(kFileRead), 0);
    ASSERT_EQ(file.Seek(10), 0);
    ASSERT_EQ(file.ReadRest(rest), 0);
    // 100 bytes less the 10 skipped. A caller may read a header first and then take everything
    // behind it in one call.
    ASSERT_EQ(rest.ByteLength(), 90u);
    for (u32 i = 0; i < 90; ++i) {
        ASSERT_EQ(rest.Data()[i], u8(10 + i)) << i;
    }
    EXPECT_EQ(file.Tell(), 100);

    // An empty rest is a success, with the 90 bytes of the previous call gone from the array.
    EXPECT_EQ(file.ReadRest(rest), 0) << "at the end nothing is left";
    EXPECT_EQ(rest.ByteLength(), 0u);

    // A seek past the end succeeds and puts the position at 120. The remaining length, 100 - 120,
    // would be a huge number in unsigned arithmetic, so ReadRest has to refuse before it sizes the
    // array.
    ASSERT_EQ(file.SeekFrom(20, kSeekEnd), 0);
    rest.AppendBytes("stale", 5);
    EXPECT_NE(file.ReadRest(rest), 0) << "positioned past the end";
    EXPECT_EQ(rest.ByteLength(), 0u);
    file.Close();
}

TEST_F(FileTest, SizeOnDiskLeavesTheFileAsItWas)
{
    File file = m_folder.FileNamed("size.bin");
    MakeFile(file, Counting(37));

    // Works on a closed file and leaves it closed, so a caller needs no open and close around it.
    EXPECT_EQ(file.SizeOnDisk(), 37u);
    EXPECT_FALSE(file.IsOpen());

    ASSERT_EQ(file.Open(kFileRead), 0);
    // On an open file neither the open state nor the position may change, or a caller partway
    // through reading would go on from the wrong place.
    ASSERT_EQ(file.Seek(5), 0);
    EXPECT_EQ(file.SizeOnDisk(), 37u);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Tell(), 5);
    file.Close();

    File missing = m_folder.FileNamed("missing.bin");
    // A missing file gives the same 0 as an empty one; Exists tells them apart.
    EXPECT_EQ(missing.SizeOnDisk(), 0u);
    EXPECT_FALSE(missing.IsOpen());
}

TEST_F(FileTest, TruncateEndsTheFileAtTheLength)
{
    File file = m_folder.FileNamed("truncate.bin");
    MakeFile(file, Counting(100));
    ASSERT_EQ(file.Open(kFileReadWrite), 0);
    EXPECT_EQ(file.Truncate(40), 0);
    EXPECT_EQ(file.Size(), 40u);
    // The position was 0 after the open, so Truncate itself moves it to the new end, and a write
    // that follows would append there.
    EXPECT_EQ(file.Tell(), 40);
    file.Close();
    EXPECT_EQ(Contents(file), Counting(40));
}

TEST_F(FileTest, CreateMakesOnlyNewFiles)
{
    File file = m_folder.FileNamed("create.bin");
    EXPECT_EQ(file.Create(0, 0), 0);
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.IsFolder());
    EXPECT_EQ(file.SizeOnDisk(), 0u);

    ASSERT_EQ(file.Open(kFileWrite), 0);
    ASSERT_EQ(file.Write("keep", 4), 0);
    file.Close();
    // An existing file is refused with 1 and not emptied. Code that wants to replace a file must
    // delete it first or use RenameOver.
    EXPECT_EQ(file.Create(0, 0), 1);
    EXPECT_EQ(file.CreateWithAttributes(0, 0, true), 1);
    EXPECT_EQ(Contents(file), (std::vector<u8>{'k', 'e', 'e', 'p'})) << "an existing file is left as it was";

    File hidden = m_folder.FileNamed("hidden.bin");
    EXPECT_EQ(hidden.CreateWithAttributes(0, 0, true), 0);
    EXPECT_TRUE(hidden.Exists());

    File folder = m_folder.FileNamed("folder");
    EXPECT_EQ(folder.CreateFolder(), 0);
    // Unlike Create, CreateFolder can be called again without harm, so callers need not ask Exists
    // first.
    EXPECT_EQ(folder.CreateFolder(), 0) << "an existing folder is no failure";
    EXPECT_TRUE(folder.IsFolder());
    EXPECT_EQ(folder.Create(0, 0), 1);

    // Create makes the file alone and not the folders leading to it.
    File orphan(String(m_folder.PathOf("nowhere\\orphan.bin")));
    EXPECT_EQ(orphan.Create(0, 0), 1) << "its folder does not exist";
    EXPECT_FALSE(orphan.Exists());
}

TEST_F(FileTest, MoveToKeepsTheNameAndNeverReplaces)
{
    File shelf = m_folder.FileNamed("shelf");
    ASSERT_EQ(shelf.CreateFolder(), 0);
    File book = m_folder.FileNamed("Novel.zdb");
    MakeFile(book, Counting(12));

    EXPECT_EQ(book.MoveTo(shelf), 0);
    // The File object keeps its old path after the move; the moved file is reached through a new
    // File made from the folder and the name.
    EXPECT_FALSE(book.Exists());
    File moved(shelf, String(u"Novel.zdb"));
    EXPECT_EQ(Contents(moved), Counting(12));

    File second = m_folder.FileNamed("Novel.zdb");
    // Three bytes against the twelve already on the shelf, so the contents show which file
    // survived the refused move.
    MakeFile(second, Counting(3));
    EXPECT_EQ(second.MoveTo(shelf), 1) << "the folder already holds that name";
    EXPECT_EQ(Contents(second), Counting(3));
    EXPECT_EQ(Contents(moved), Counting(12));

    // The argument must be an existing folder. A free path is not taken as a new name, and the
    // source stays where it was.
    File nowhere = m_folder.FileNamed("nowhere");
    EXPECT_EQ(second.MoveTo(nowhere), 1);
    EXPECT_TRUE(second.Exists());
    File missing = m_folder.FileNamed("missing.zdb");
    EXPECT_EQ(missing.MoveTo(shelf), 1);
}

TEST_F(FileTest, RenameOverReplacesTheTarget)
{
    File target = m_folder.FileNamed("Default.zth");
    // The old contents are longer than the new, so a replacement that merely overwrote the start
    // would leave a tail of 43 bytes.
    MakeFile(target, Counting(50));
    File fresh = m_folder.FileNamed("Default.zth.tmp");
    MakeFile(fresh, Counting(7));

    EXPECT_EQ(fresh.RenameOver(target), 0);
    EXPECT_FALSE(fresh.Exists());
    EXPECT_EQ(Contents(target), Counting(7));

    File other = m_folder.FileNamed("New.zth");
    EXPECT_EQ(target.RenameOver(other), 0) << "a missing target is simply the new name";
    // As with MoveTo, the File that was renamed goes on naming its old path, where nothing is
    // left.
    EXPECT_FALSE(target.Exists());
    EXPECT_EQ(Contents(other), Counting(7));

    File missing = m_folder.FileNamed("missing.tmp");
    EXPECT_EQ(missing.RenameOver(other), 1);
    EXPECT_EQ(Contents(other), Counting(7)) << "a failed rename leaves the target alone";
}

TEST_F(FileTest, DeleteRemovesFilesAndFoldersOfFiles)
{
    File plain = m_folder.FileNamed("plain.bin");
    MakeFile(plain, Counting(1));
    EXPECT_TRUE(plain.Delete());
    EXPECT_FALSE(plain.Exists());
    EXPECT_FALSE(plain.Delete()) << "nothing left to delete";

    File themes = m_folder.FileNamed("Themes");
    ASSERT_EQ(themes.CreateFolder(), 0);
    File first(themes, String(u"One.zth"));
    File second(themes, String(u"Two.zth"));
    MakeFile(first, Counting(4));
    MakeFile(second, Counting(4));
    // Files directly inside go together with the folder, so one call is enough for a folder of
    // plain files.
    EXPECT_TRUE(themes.Delete());
    EXPECT_FALSE(themes.Exists());

    File outer = m_folder.FileNamed("Outer");
    ASSERT_EQ(outer.CreateFolder(), 0);
    File inner(outer, String(u"Inner"));
    ASSERT_EQ(inner.CreateFolder(), 0);
    // Inner is empty, and still its presence makes Delete refuse. The refusal must leave both
    // folders in place.
    EXPECT_FALSE(outer.Delete()) << "a folder holding a folder stays";
    EXPECT_TRUE(outer.IsFolder());
    EXPECT_TRUE(inner.IsFolder());

    File empty = m_folder.FileNamed("Empty");
    ASSERT_EQ(empty.CreateFolder(), 0);
    EXPECT_TRUE(empty.Delete());
    EXPECT_FALSE(empty.Exists());
}

// Records each visited path relative to a base folder, so expected names need not contain the
// place where the test folder lies.
class Collector final : public FileVisitor {
public:
    // The backslash belongs to the prefix: a sibling folder whose name merely starts like the base
    // is not mistaken for it.
    explicit Collector(const String& base) : m_prefix(Printable(base) + "\\") {}

    bool Visit(File& file) override
    {
        std::string path = PathOf(file);
        // A path outside the base is kept whole, so an entry from elsewhere shows up in the
        // comparison.
        if (path.compare(0, m_prefix.size(), m_prefix) == 0) {
            path.erase(0, m_prefix.size());
        }
        seen.push_back(path);
        return true;
    }

    // Puts the names in byte order, capitals before small letters, so the tests do not depend on
    // the order in which List finds entries.
    std::vector<std::string> Sorted() const
    {
        std::vector<std::string> sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    std::vector<std::string> seen;

private:
    std::string m_prefix;
};

TEST_F(FileTest, ListVisitsMatchingEntries)
{
    // Default.zth, Night.ZTH, notes.kz, More.zth\Deep.zth, More.zth\Deeper\Lost.zth,
    // Themes\Hidden.zth: a search that recurses only enters folders whose names match.
    File folder = m_folder.Folder();
    // The file named zth has no dot, so the pattern .zth must not match it although its letters
    // do.
    for (const char* name : {"Default.zth", "Night.ZTH", "notes.kz", "zth"}) {
        File file = m_folder.FileNamed(name);
        MakeFile(file, Counting(1));
    }
    File more = m_folder.FileNamed("More.zth");
    File themes = m_folder.FileNamed("Themes");
    ASSERT_EQ(more.CreateFolder(), 0);
    ASSERT_EQ(themes.CreateFolder(), 0);
    File deeper(more, String(u"Deeper"));
    ASSERT_EQ(deeper.CreateFolder(), 0);
    File deep(more, String(u"Deep.zth"));
    File lost(deeper, String(u"Lost.zth"));
    File hidden(themes, String(u"Hidden.zth"));
    for (File* file : {&deep, &lost, &hidden}) {
        MakeFile(*file, Counting(1));
    }

    using Names = std::vector<std::string>;
    // The visited names are given in the order Sorted returns. In the recursive row, More.zth is
    // left out and its Deep.zth takes its place; Deeper does not match, so Lost.zth is not
    // reached.
    struct Case {
        const char* name;
        const char16_t* pattern;
        bool recurse;
        bool answer;
        Names visited;
    } cases[] = {
        {"folders are entries too", u".zth", false, true, {"Default.zth", "More.zth", "Night.ZTH"}},
        {"recursion replaces a folder by its entries", u".zth", true, true, {"Default.zth", "More.zth\\Deep.zth", "Night.ZTH"}},
        {"other extension", u".kz", true, true, {"notes.kz"}},
        {"letter case ignored", u".KZ", false, true, {"notes.kz"}},
        {"no match", u".png", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collector collector(m_folder.Path());
        // The answer tells whether something was visited: it is false for .png, where the folder
        // was readable but no name matched.
        EXPECT_EQ(folder.List(collector, String(c.pattern), c.recurse), c.answer);
        EXPECT_EQ(collector.Sorted(), c.visited);
    }
}

TEST_F(FileTest, ListOfWhatIsNoFolderVisitsNothing)
{
    File plain = m_folder.FileNamed("plain.zth");
    MakeFile(plain, Counting(1));
    File missing = m_folder.FileNamed("missing");
    File empty = m_folder.FileNamed("Empty");
    ASSERT_EQ(empty.CreateFolder(), 0);
    struct Case {
        const char* name;
        File& file;
    } cases[] = {
        {"plain file", plain},
        {"missing path", missing},
        {"folder without matches", empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collector collector(m_folder.Path());
        // All three give the same false, so a caller cannot tell a missing folder from one without
        // matches by this answer.
        EXPECT_FALSE(c.file.List(collector, String(u".zth"), true));
        EXPECT_TRUE(collector.seen.empty());
    }
}

TEST_F(FileTest, NamesBeyondTheAsciiRangeSurviveTheRoundTrip)
{
    // Latin small e with acute, the euro sign and a CJK ideograph.
    const UniChar name[] = {u'C', u'a', u'f', 0x00E9, u' ', 0x20AC, 0x4E2D, u'.', u'k', u'z', 0};
    String path(m_folder.Path());
    path.AppendWide(u"\\");
    path.AppendWide(name);
    File file(path);
    MakeFile(file, Counting(5));
    EXPECT_TRUE(File(path).Exists());

    // The name now comes from the listing and not from the path built above, so both directions of
    // the name conversion are covered.
    Collector collector(m_folder.Path());
    EXPECT_TRUE(m_folder.Folder().List(collector, String(u".kz"), false));
    ASSERT_EQ(collector.seen.size(), 1u);
    EXPECT_EQ(collector.seen[0], Printable(String(name)));
}

TEST_F(FileTest, LmrFoldersExistOnceAsked)
{
    struct Case {
        const char* name;
        File* (*get)();
    } cases[] = {
        {"application data", GetLmrAppDataFolder},
        {"documents", GetLmrDocumentsFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File* folder = c.get();
        ASSERT_NE(folder, nullptr);
        std::string path = PathOf(*folder);
        // Guards the two substr calls: with fewer than 5 characters, size() - 5 would wrap around
        // and substr would throw.
        ASSERT_GE(path.size(), 5u);
        EXPECT_EQ(path.substr(path.size() - 4), "\\LMR");
        // Catches a doubled separator, which comes about when a base path already ends in a
        // backslash.
        EXPECT_NE(path.substr(path.size() - 5), "\\\\LMR");
        EXPECT_TRUE(folder->IsFolder());
        // The getter hands over ownership, so each caller deletes the File it got.
        delete folder;
    }
}

}  // namespace
