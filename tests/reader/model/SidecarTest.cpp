/*
 * Checks which sidecar file belongs to a book and what happens to its contents when names collide,
 * files vanish or data is damaged. SidecarPathForBook only answers where the sidecar is, while
 * OpenSidecarDatabase also records the book's path in it, and later answers depend on that record.
 * The order of calls therefore matters: the first book opened under a name takes the plain file
 * name, and later ones get another. The helpers turn files and values into strings, with "(none)"
 * for a missing one, so that a failure prints something readable.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "reader/model/Sidecar.h"
#include "tests/framework/ScratchRoot.h"
#include "tests/framework/StandInApplication.h"

namespace {

const char16_t kBookData[] = u"C:\\Users\\Reader\\AppData\\LMR\\Orra Reader User Data\\Book Data\\";

// Takes no ownership; a null file gives a text that matches no real path.
std::u16string PathOf(const File* file)
{
    if (!file)
        return u"(none)";
    String path;
    file->GetPath(path);
    return std::u16string(path.Data(), path.Length());
}

std::u16string SidecarOf(const char16_t* book)
{
    // SidecarPathForBook returns a File the caller owns, or null when there is no application.
    std::unique_ptr<File> sidecar(SidecarPathForBook(File(String(book))));
    return PathOf(sidecar.get());
}

// Opens the sidecar of the book, stores one value and closes it, as a book view
// does over a reading session.
void UseSidecar(const char16_t* book, const char16_t* value)
{
    // The database closes when this goes out of scope, so the file can be opened by path right
    // after the call.
    std::unique_ptr<KeyedRecordFile> records(OpenSidecarDatabase(File(String(book))));
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(records, nullptr);
    records->SetString(String(u"Test.Value"), String(value));
}

std::u16string ValueIn(const std::u16string& sidecarPath)
{
    // Opens exactly the given path, read-only, instead of going through OpenSidecarDatabase, which
    // would choose the file by book and record a path in it.
    KeyedRecordFile records(File(String(sidecarPath.c_str())), FourCC('V', 'k', 'k', 'z'), kKeyedWrapped, 0);
    String* value = nullptr;
    if (!records.GetString(String(u"Test.Value"), value) || !value)
        return u"(none)";
    std::u16string text(value->Data(), value->Length());
    // GetString hands over a reference that must be released, which is why the text is copied out
    // first.
    value->Release();
    return text;
}

// Reads the file as plain bytes, since the damaged copies it is used on are no keyed record files.
std::string BytesOf(const std::u16string& path)
{
    File file{String(path.c_str())};
    ByteArray bytes;
    if (file.Open(kFileRead) != 0)
        return "(none)";
    file.ReadRest(bytes);
    file.Close();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength());
}

// The application must exist for a sidecar to have a path. The scratch root is declared first, so
// it is set up before the application and outlives it.
class SidecarTest : public ::testing::Test {
protected:
    ScratchRoot root{"sidecar"};
    StandInApplication app;
};

TEST_F(SidecarTest, IsNamedAfterTheBookFileInBookData)
{
    // Only the last extension is replaced, so My.Book.zdb keeps its inner dot. A name that merely
    // starts with a dot has no extension: .zdb becomes .zdb.kz.
    struct Case {
        const char16_t* book;
        const char16_t* sidecar;  // in Book Data
    } cases[] = {
        {u"C:\\Books\\Novel.zdb", u"Novel.kz"},
        {u"C:\\Books\\My.Book.zdb", u"My.Book.kz"},
        {u"C:\\Books\\a.b.zdb", u"a.b.kz"},
        {u"C:\\Books\\README", u"README.kz"},
        {u"C:\\Books\\.zdb", u".zdb.kz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sidecar, c.sidecar + std::char_traits<char16_t>::length(c.sidecar)));
        EXPECT_EQ(SidecarOf(c.book), std::u16string(kBookData) + c.sidecar);
    }
}

TEST_F(SidecarTest, BooksOfTheSameNameInOtherFoldersGetSidecarsOfTheirOwn)
{
    const char16_t* first = u"D:\\A\\Novel.zdb";
    const char16_t* second = u"E:\\B\\Novel.zdb";
    const char16_t* resource = u"E:\\B\\Novel.zrc";
    UseSidecar(first, u"first");
    UseSidecar(second, u"second");
    // This file shares folder and stem with the second book and differs only in extension, so the
    // whole path has to tell books apart, not just the folder.
    UseSidecar(resource, u"resource");

    // The paths are asked for only after all three sidecars exist, so each must be found again by
    // its recorded book path.
    std::u16string firstSidecar = SidecarOf(first);
    std::u16string secondSidecar = SidecarOf(second);
    std::u16string resourceSidecar = SidecarOf(resource);
    EXPECT_EQ(firstSidecar, std::u16string(kBookData) + u"Novel.kz") << "the first keeps the plain name";
    EXPECT_NE(secondSidecar, firstSidecar);
    EXPECT_NE(resourceSidecar, firstSidecar);
    EXPECT_NE(resourceSidecar, secondSidecar);
    EXPECT_EQ(ValueIn(firstSidecar), u"first");
    EXPECT_EQ(ValueIn(secondSidecar), u"second");
    EXPECT_EQ(ValueIn(resourceSidecar), u"resource");

}

TEST_F(SidecarTest, AnOlderSidecarWithoutItsBookPathIsKeptByTheBookThatOpensIt)
{
    std::u16string plain = std::u16string(kBookData) + u"Novel.kz";
    {
        // Written by an earlier version: no recorded path.
        KeyedRecordFile old(File(String(plain.c_str())), FourCC('V', 'k', 'k', 'z'),
                            kKeyedWritable | kKeyedWrapped, 0);
        old.SetString(String(u"Test.Value"), String(u"old"));
    }
    // With no recorded path, the file is matched by name alone. This must be asked before
    // UseSidecar, which opens the sidecar and so ties it to this book.
    ASSERT_EQ(SidecarOf(u"C:\\Books\\Novel.zdb"), plain);
    UseSidecar(u"C:\\Books\\Novel.zdb", u"old");
    EXPECT_EQ(ValueIn(plain), u"old") << "the notes and position stay";
    EXPECT_NE(SidecarOf(u"D:\\Other\\Novel.zdb"), plain) << "now recorded for its book";
}

// Whatever becomes of one book's sidecar, the other book of the same name keeps
// finding its own: the plain name going (its book removed, or the file deleted)
// must not send the second book to a fresh plain one.
TEST_F(SidecarTest, EachBookOfANameKeepsItsSidecarWhenTheOtherOneGoes)
{
    const char16_t* first = u"D:\\A\\Novel.zdb";
    const char16_t* second = u"E:\\B\\Novel.zdb";
    UseSidecar(first, u"first");
    UseSidecar(second, u"second");
    const std::u16string plain = SidecarOf(first);
    const std::u16string hashed = SidecarOf(second);
    ASSERT_NE(plain, hashed);

    ASSERT_TRUE(File(String(plain.c_str())).Delete());
    EXPECT_EQ(SidecarOf(second), hashed);
    // Opening, unlike asking for the path, could create a file, so this shows that the second book
    // does not take the freed plain name.
    std::unique_ptr<KeyedRecordFile> reopened(OpenSidecarDatabase(File(String(second))));
    // Closes the database before ValueIn opens the same file.
    reopened.reset();
    EXPECT_EQ(ValueIn(hashed), u"second");
    EXPECT_FALSE(File(String(plain.c_str())).Exists()) << "the second book took no other name";
    EXPECT_EQ(SidecarOf(first), plain) << "the first book starts again under the plain name";

    // A plain sidecar recorded for the second book (as an earlier version wrote
    // after the first one went) holds its latest state and wins over the hashed one.
    {
        KeyedRecordFile earlier(File(String(plain.c_str())), FourCC('V', 'k', 'k', 'z'),
                                kKeyedWritable | kKeyedWrapped, 0);
        // The letter case differs from the path in second on purpose: the recorded path has to
        // match regardless of case.
        earlier.SetString(String(kSidecarBookPathKey), String(u"e:\\b\\NOVEL.ZDB"));
        earlier.SetString(String(u"Test.Value"), String(u"latest"));
    }
    // Both the hashed and the plain file are now recorded for the second book.
    EXPECT_EQ(SidecarOf(second), plain);
    EXPECT_EQ(ValueIn(plain), u"latest");
}

// A sidecar that cannot be read is moved aside with its bytes, never written
// over, and the book's state goes on under the sidecar's own name.
TEST_F(SidecarTest, AnUnreadableSidecarIsKeptAsideAndTheBookKeepsItsName)
{
    const std::u16string plain = SidecarOf(u"C:\\Books\\Novel.zdb");
    const std::string damage[] = {"not a sidecar at all", "a second damaged copy"};
    // Each round puts damaged bytes under the plain name and then uses the book normally. The
    // second round finds a .bad file already there, so its copy has to go to .2.bad.
    for (const std::string& bytes : damage) {
        SCOPED_TRACE(bytes);
        File file{String(plain.c_str())};
        // Removes the good sidecar that the previous round left; in the first round there is
        // nothing to delete, so the result is ignored.
        file.Delete();
        ASSERT_EQ(file.Create(0, 0), 0);
        ASSERT_EQ(file.Open(kFileWrite), 0);
        ASSERT_EQ(file.Write(bytes.data(), u32(bytes.size())), 0);
        // The handle must be closed before UseSidecar, which has to move this file aside.
        file.Close();
        UseSidecar(u"C:\\Books\\Novel.zdb", u"fresh");
        EXPECT_EQ(SidecarOf(u"C:\\Books\\Novel.zdb"), plain);
        EXPECT_EQ(ValueIn(plain), u"fresh");
    }
    EXPECT_EQ(BytesOf(plain + u".bad"), damage[0]);
    EXPECT_EQ(BytesOf(plain + u".2.bad"), damage[1]) << "an earlier copy is not replaced";
}

TEST_F(SidecarTest, BookPathsCompareIgnoringLetterCase)
{
    File lower(String(u"C:\\Books\\novel.zdb"));
    File upper(String(u"c:\\BOOKS\\Novel.ZDB"));
    File other(String(u"C:\\Books\\novel2.zdb"));
    // The cast selects the constructor taking a char pointer. The resulting File has no path and
    // must not match a real one.
    File none(static_cast<const char*>(nullptr));
    EXPECT_TRUE(IsSameBookPath(lower, upper));
    EXPECT_FALSE(IsSameBookPath(lower, other));
    EXPECT_FALSE(IsSameBookPath(lower, none));
}

// Uses no fixture, so no StandInApplication exists, and both functions answer null instead of
// making up a folder.
TEST(SidecarWithoutApplicationTest, HasNoPath)
{
    EXPECT_EQ(SidecarPathForBook(File(String(u"C:\\Books\\Novel.zdb"))), nullptr);
    EXPECT_EQ(OpenSidecarDatabase(File(String(u"C:\\Books\\Novel.zdb"))), nullptr);
}

}  // namespace
