/*
 * Runs the file operations on real files in scratch folders and checks them through the program's
 * own calls and, for some results, through Windows directly. TextForms switches between wide and
 * narrow forms for its lifetime: the parameterised cases run under both, the others pick one or
 * depend on neither. MakeFile and Contents write and read a whole file and close it again, so that
 * the next rename, move or delete meets no open handle. NameCollector turns a listing into sorted
 * names relative to a base folder, ready to compare with a literal list.
 */
#include "platform/win32/Win32File.h"

#include "foundation/ObjectList.h"
#include "platform/win32/TextBridge.h"
#include "tests/foundation/TestFolder.h"
#include "tests/TestEnvironment.h"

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
        out += unit < 0x80 ? std::string(1, char(unit)) : "\\u" + std::to_string(unit);
    }
    return out;
}

// Reinterprets the pointer that Data() returns and copies no units, so the String must outlive its
// use. A temporary passed in lasts to the end of the full expression, which covers a Windows call
// made there.
LPCWSTR Wide(const String& text)
{
    return reinterpret_cast<LPCWSTR>(text.Data());
}

// The result has the folder's units, one for the backslash and the name's units; the limit cases
// count on that sum. The folder must come without a trailing backslash, and the name must end in a
// zero because no length is passed.
String Join(const String& folder, const UniChar* name)
{
    String path(folder);
    path.AppendWide(u"\\");
    path.AppendWide(name);
    return path;
}

String Repeat(UniChar unit, u32 count)
{
    std::u16string units(count, unit);
    String text;
    text.AssignUnits(units.data(), count);
    return text;
}

// Create has to answer 0, so the name must still be free: a case that uses a name twice deletes
// the file in between. A failing ASSERT leaves this function but not the test that called it.
void MakeFile(File& file, const char* text)
{
    ASSERT_EQ(file.Create(0, 0), 0);
    ASSERT_EQ(file.Open(kFileWrite), 0);
    ASSERT_EQ(file.Write(text, u32(std::char_traits<char>::length(text))), 0);
    // Without the close the file could not be read back: a file open for writing refuses a second
    // reader, as the sharing case at the end shows.
    file.Close();
}

// Answers a marker text instead of failing when the file cannot be opened, so the caller's
// comparison shows what went wrong.
std::string Contents(File& file)
{
    if (file.Open(kFileRead) != 0) {
        return "<cannot open>";
    }
    std::string text(file.Size(), '\0');
    u32 got = 0;
    file.ReadSome(text.data(), u32(text.size()), &got);
    file.Close();
    // Cuts the buffer to what was really read. As got starts at 0, a read that delivers nothing
    // gives an empty text, not a run of zero bytes.
    text.resize(got);
    return text;
}

class NameCollector final : public FileVisitor {
public:
    // The prefix is kept in Printable form because Visit strips it from a Printable path; both
    // sides then have the same length even where the folder's name is not ASCII.
    explicit NameCollector(const String& base) : m_prefix(Printable(base) + "\\") {}

    bool Visit(File& file) override
    {
        String path;
        std::string text = Printable(file.GetPath(path));
        // With the base "C:\T", the entry "C:\T\Shelf.zdb\Copy.zdb" becomes "Shelf.zdb\Copy.zdb".
        // A path outside the base stays whole and so stands out in the comparison.
        if (text.compare(0, m_prefix.size(), m_prefix) == 0) {
            text.erase(0, m_prefix.size());
        }
        names.push_back(text);
        // Windows promises no order for a folder search, so the names are sorted before a test
        // compares them with its list.
        std::sort(names.begin(), names.end());
        return true;
    }

    std::vector<std::string> names;

private:
    std::string m_prefix;
};

// Picks the wide or the narrow forms for as long as it lives.
class TextForms {
public:
    // m_was is read in the initialiser, before the body changes the setting. The destructor
    // therefore puts back what was there before, also when an ASSERT leaves the test early.
    explicit TextForms(bool unicode) : m_was(IsUnicodePlatform()) { SetUnicodePlatformForTesting(unicode); }
    ~TextForms() { SetUnicodePlatformForTesting(m_was); }

private:
    bool m_was;
};

// Every case runs through the wide forms and again through the narrow forms of
// Windows 9x, which an NT system still answers.
class Win32FileForms : public ::testing::TestWithParam<bool> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the cases can take the folder
    // for granted.
    void SetUp() override { ASSERT_TRUE(m_folder.IsReady()) << Printable(m_folder.Path()); }

    // Declared before m_forms, so it is constructed before the switch and destroyed after the
    // setting is put back; what the folder does at both ends runs under the setting found before
    // the test.
    TestFolder m_folder{"forms"};
    TextForms m_forms{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Forms, Win32FileForms, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; });

// Only the narrow forms of Windows 9x.
class Win32NarrowFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsReady()) << Printable(m_folder.Path()); }

    TestFolder m_folder{"narrow"};
    TextForms m_forms{false};
};

TEST_P(Win32FileForms, FileOperationsGoThroughTheChosenForm)
{
    File book = m_folder.FileNamed("Novel.zdb");
    MakeFile(book, "0123456789");
    EXPECT_TRUE(book.Exists());
    EXPECT_FALSE(book.IsFolder());
    // A second Create answers 1 for a file that exists and leaves its content alone: the size is
    // still 10 below.
    EXPECT_EQ(book.Create(0, 0), 1);

    ASSERT_EQ(book.Open(kFileReadWrite), 0);
    EXPECT_EQ(book.Size(), 10u);
    // Four back from the end of 10 is offset 6, where "6789" starts. The read leaves the position
    // at 10, yet Truncate(6) cuts at its own argument and keeps "012345".
    EXPECT_EQ(book.SeekFrom(-4, kSeekEnd), 0);
    char tail[4] = {};
    EXPECT_EQ(book.Read(tail, 4), 0);
    EXPECT_EQ(std::string(tail, 4), "6789");
    EXPECT_EQ(book.Truncate(6), 0);
    book.Close();
    EXPECT_EQ(Contents(book), "012345");

    EXPECT_TRUE(UniCopyFile(m_folder.PathOf("Novel.zdb"), m_folder.PathOf("Copy.zdb"), TRUE));
    EXPECT_FALSE(UniCopyFile(m_folder.PathOf("Novel.zdb"), m_folder.PathOf("Copy.zdb"), TRUE)) << "the copy exists";
    File copy = m_folder.FileNamed("Copy.zdb");
    EXPECT_EQ(Contents(copy), "012345");

    File shelf = m_folder.FileNamed("Shelf.zdb");
    ASSERT_EQ(shelf.CreateFolder(), 0);
    EXPECT_TRUE(shelf.IsFolder());
    // The file keeps its name inside the folder, as the listing below shows, while the object goes
    // on naming the old place, where nothing exists any more.
    EXPECT_EQ(copy.MoveTo(shelf), 0);
    EXPECT_FALSE(copy.Exists());

    File fresh = m_folder.FileNamed("Novel.zdb.tmp");
    MakeFile(fresh, "new");
    EXPECT_EQ(fresh.RenameOver(book), 0);
    EXPECT_FALSE(fresh.Exists());
    EXPECT_EQ(Contents(book), "new");
    File missing = m_folder.FileNamed("missing.tmp");
    // Two edge cases that must not cost the target its content: a missing source answers 1, and a
    // rename onto itself counts as done with 0.
    EXPECT_EQ(missing.RenameOver(book), 1);
    EXPECT_EQ(book.RenameOver(book), 0) << "onto itself";
    EXPECT_EQ(Contents(book), "new") << "a rename that cannot happen keeps the target";

    NameCollector collector(m_folder.Path());
    // Shelf.zdb ends in ".zdb" too, but it is a folder: the listing goes into it and reports the
    // file inside, not the folder itself.
    EXPECT_TRUE(m_folder.Folder().List(collector, String(u".zdb"), true));
    EXPECT_EQ(collector.names, (std::vector<std::string>{"Novel.zdb", "Shelf.zdb\\Copy.zdb"}));

    // The folder still holds Copy.zdb at this point, so Delete has to take the content along.
    EXPECT_TRUE(shelf.Delete());
    EXPECT_FALSE(shelf.Exists());
}

// What the flush saw, for the case below: the rename must not have happened yet,
// and the handle must be the new file's.
struct FlushSeen {
    int calls = 0;
    std::string targetThen;
    // Starts at -1 so that a size query that failed cannot be mistaken for an empty file, which
    // would give 0.
    LONGLONG sizeOfFlushed = -1;
    BOOL answer = TRUE;
    // Not owned. It must be set before the recorder is installed, because RecordFlush dereferences
    // it unchecked.
    File* target = nullptr;
};
// The flush hook is a plain function pointer without a context argument, so the recorder and the
// test share their data through this one object.
FlushSeen s_flush;

// Takes the place of the flush and flushes nothing itself. It reads the target at the moment of
// the call: "old" means that the rename is still to come, "the new text" would mean that it came
// first.
BOOL WINAPI RecordFlush(HANDLE handle)
{
    ++s_flush.calls;
    s_flush.targetThen = Contents(*s_flush.target);
    LARGE_INTEGER size{};
    // The size tells the files apart: the new one has 12 bytes, the old one 3, so a handle to the
    // wrong file would show up as 3.
    if (::GetFileSizeEx(handle, &size))
        s_flush.sizeOfFlushed = size.QuadPart;
    return s_flush.answer;
}

// A power loss right after a rename must not leave an empty file under the real
// name: the new file reaches the disk before it takes the name.
TEST_P(Win32FileForms, ARenameOverFlushesTheNewFileFirst)
{
    File book = m_folder.FileNamed("Novel.kz");
    File fresh = m_folder.FileNamed("Novel.kz.tmp");
    // Both rounds use the same two names, and MakeFile needs them free. That is why a round ends
    // with book deleted and fresh either renamed away or deleted.
    for (BOOL flushed : {TRUE, FALSE}) {
        SCOPED_TRACE(flushed ? "the flush succeeds" : "the flush fails");
        MakeFile(book, "old");
        MakeFile(fresh, "the new text");
        // A fresh record per round; otherwise the second round would count 2 calls and could pass
        // on values left by the first.
        s_flush = FlushSeen{};
        s_flush.target = &book;
        s_flush.answer = flushed;
        Win32File::SetFlushForTesting(RecordFlush);
        const int answer = fresh.RenameOver(book);
        // Taken out before the checks begin, so the recorder is gone before book, which
        // s_flush.target points to, goes out of scope.
        Win32File::SetFlushForTesting(nullptr);
        EXPECT_EQ(s_flush.calls, 1);
        EXPECT_EQ(s_flush.targetThen, "old") << "flushed before the rename";
        EXPECT_EQ(s_flush.sizeOfFlushed, 12) << "the new file was flushed";
        if (flushed) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(Contents(book), "the new text");
            EXPECT_FALSE(fresh.Exists());
        } else {
            // A failed flush stops the rename with 1 and leaves both files in place: the target
            // still reads "old", and the new file is still there to be deleted.
            EXPECT_EQ(answer, 1) << "what may not be on the disk takes no name";
            EXPECT_EQ(Contents(book), "old");
            EXPECT_TRUE(fresh.Delete());
        }
        EXPECT_TRUE(book.Delete());
    }
}

TEST_P(Win32FileForms, HiddenFlagBecomesTheHiddenAttribute)
{
    File plain = m_folder.FileNamed("plain.kz");
    File hidden = m_folder.FileNamed("hidden.kz");
    ASSERT_EQ(plain.CreateWithAttributes(0, 0, false), 0);
    ASSERT_EQ(hidden.CreateWithAttributes(0, 0, true), 0);
    // Windows is asked directly and in the wide form in both runs. A missing file would answer
    // INVALID_FILE_ATTRIBUTES, which has every bit set, so the creation is asserted first.
    EXPECT_FALSE(::GetFileAttributesW(Wide(m_folder.PathOf("plain.kz"))) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(::GetFileAttributesW(Wide(m_folder.PathOf("hidden.kz"))) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_P(Win32FileForms, SpecialFoldersAreExistingFolders)
{
    for (SpecialFolder which : {kSpecialFolderAppData, kSpecialFolderDocuments}) {
        SCOPED_TRACE(which);
        String path;
        ASSERT_TRUE(GetSpecialFolderPath(which, path));
        EXPECT_TRUE(File(path).IsFolder()) << Printable(path);
    }
    // A folder number that is not known answers false and leaves the caller's string as it was.
    String untouched(u"kept");
    EXPECT_FALSE(GetSpecialFolderPath(SpecialFolder(99), untouched));
    EXPECT_EQ(Printable(untouched), "kept");
}

TEST_P(Win32FileForms, ModuleFileNameNamesTheProgram)
{
    String path;
    // For a null module Windows names the running program. The returned length equals that of the
    // path, so it does not count a terminating zero.
    DWORD length = UniGetModuleFileName(nullptr, path);
    EXPECT_EQ(length, path.Length());
    EXPECT_TRUE(path.EndsWith(String(u".exe"), false)) << Printable(path);
    EXPECT_TRUE(File(path).Exists());
}

// Windows 9x has no path form beyond its own limit.
TEST_F(Win32NarrowFiles, PathsOfTheLimitOrLongerNameNothing)
{
    const u32 base = m_folder.Path().Length() + 1;  // the folder and its "\"
    // Leaves more than 10 units for a name, so the u32 subtractions of base from kPathLimit cannot
    // wrap round.
    ASSERT_LT(base + 10, Win32File::kPathLimit);

    // With a base of 60 this takes 259 - 60 = 199 units and ends at 259, the longest path the
    // narrow forms accept. The names below take one unit more and land on the limit of 260 itself.
    String longest = Join(m_folder.Path(), Repeat(u'a', Win32File::kPathLimit - 1 - base).Data());
    File fits(longest);
    EXPECT_EQ(fits.Create(0, 0), 0) << "259 units are still a path";
    String path;
    EXPECT_EQ(fits.GetPath(path).Length(), Win32File::kPathLimit - 1);
    EXPECT_TRUE(fits.Delete());

    String tooLong = Join(m_folder.Path(), Repeat(u'b', Win32File::kPathLimit - base).Data());
    File refused(tooLong);
    const File refusedInFolder(m_folder.Folder(), Repeat(u'c', Win32File::kPathLimit - base));
    // One file was given as a whole path, the other as folder and name. Both still have a peer,
    // but their path and name come back empty and replace the text "kept". The cast gives both
    // list elements the same pointer type, which the loop needs.
    for (const File* file : {static_cast<const File*>(&refused), &refusedInFolder}) {
        String name(u"kept");
        EXPECT_TRUE(file->HasPeer());
        EXPECT_TRUE(file->GetPath(name).IsEmpty());
        EXPECT_TRUE(file->GetName(name).IsEmpty());
    }
    NameCollector collector(m_folder.Path());
    EXPECT_FALSE(refused.Exists());
    EXPECT_FALSE(refused.IsFolder());
    EXPECT_EQ(refused.Create(0, 0), 1);
    EXPECT_EQ(refused.CreateFolder(), 1);
    EXPECT_EQ(refused.Open(kFileWrite), 1);
    EXPECT_FALSE(refused.Delete());
    EXPECT_FALSE(refused.List(collector, String(), false));
    EXPECT_EQ(refused.MoveTo(m_folder.Folder()), 1);
    // A refused path names nothing, so it does not even count as the same file as itself.
    EXPECT_FALSE(refused.IsSame(refused));
    EXPECT_EQ(::GetFileAttributesW(Wide(tooLong)), INVALID_FILE_ATTRIBUTES) << "nothing was made";

    // Paths the peer builds itself are held to the same limit.
    const u32 folderUnits = 245 - base;
    // The folder's path comes to exactly 245 units, whatever the length of the scratch folder, so
    // the sums below hold on every machine. It also stays under 248, where Windows stops creating
    // folders by plain paths.
    File deepFolder(Join(m_folder.Path(), Repeat(u'd', folderUnits).Data()));
    ASSERT_EQ(deepFolder.CreateFolder(), 0);
    ASSERT_TRUE(deepFolder.IsFolder());
    File loose = m_folder.FileNamed("loose.bin");
    File renamed = m_folder.FileNamed("renamed.bin");
    MakeFile(loose, "x");
    // "\loose.bin" adds 10 units and gives 255, below 260. Further down "\" with 20 letters and
    // ".bin" adds 25 and gives 270, so that move is refused and its source stays where it was.
    EXPECT_EQ(loose.MoveTo(deepFolder), 0) << "245 + 10 units fit";
    File moved(deepFolder, String(u"loose.bin"));
    EXPECT_EQ(moved.RenameOver(renamed), 0);
    String longName(Repeat(u'e', 20));
    longName.AppendWide(u".bin");
    File longNamed(m_folder.Folder(), longName);
    MakeFile(longNamed, "y");
    EXPECT_EQ(longNamed.MoveTo(deepFolder), 1) << "245 + 25 units do not";
    EXPECT_TRUE(longNamed.Exists());
}

// The NT family names such an entry (below).
TEST_F(Win32NarrowFiles, ListSkipsEntriesItCouldNotName)
{
    // An entry whose path reaches the limit is made through the "\\?\" form, which
    // Windows does not hold to it.
    const u32 base = m_folder.Path().Length() + 1;
    File folder(Join(m_folder.Path(), Repeat(u'f', 245 - base).Data()));
    ASSERT_EQ(folder.CreateFolder(), 0);
    File shortEntry(folder, String(u"a.bin"));
    MakeFile(shortEntry, "a");
    String longPath(u"\\\\?\\");
    String folderPath;
    // GetPath also fills folderPath, which the collector below needs as its base; that one stays
    // free of the "\\?\" prefix.
    longPath.Append(folder.GetPath(folderPath));
    longPath.AppendWide(u"\\");
    longPath.Append(Repeat(u'g', 20));
    longPath.AppendWide(u".bin");
    // CREATE_NEW fails on an existing file, so a good handle proves that this call made the entry.
    // Its path without the prefix has 245 + 25 = 270 units.
    HANDLE handle = ::CreateFileW(Wide(longPath), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ::CloseHandle(handle);

    NameCollector collector(folderPath);
    EXPECT_TRUE(folder.List(collector, String(u".bin"), false));
    // The entry left out does not make List fail: it answers true and reports what it can name.
    EXPECT_EQ(collector.names, std::vector<std::string>{"a.bin"});
    EXPECT_FALSE(folder.Delete()) << "the entry it cannot name keeps the folder";
    EXPECT_TRUE(folder.IsFolder());

    // The long entry has to go through the long form first; after that the same Delete that failed
    // above succeeds.
    EXPECT_TRUE(::DeleteFileW(Wide(longPath)));
    EXPECT_TRUE(folder.Delete());
}

// A folder path of at least the units asked for, below the test's folder, made of
// levels of 50 units each, as a deep library of books is.
String DeepFolder(const String& base, u32 units)
{
    String path(base);
    // A level adds 51 units, so the result can pass the wanted length by up to 50: from a base of
    // 60, asking for 300 gives five levels and 315 units. Parents are made before their children,
    // and a later call with the same base walks through the levels already there.
    for (int level = 0; path.Length() < units; ++level) {
        path.AppendWide(u"\\");
        path.Append(Repeat(UniChar(u'k' + level % 10), 50));
        File(path).CreateFolder();
    }
    return path;
}

// The NT family names paths of any length through the "\\?\" form; the program's
// own paths keep the form they were given.
TEST(Win32LongPaths, FilesBeyondWindowsOwnLimitAreMadeReadListedMovedAndDeleted)
{
    // Declared before scratch and so destroyed after it: whatever scratch does at its end still
    // runs with the wide forms, which can name folders this deep.
    TextForms wide(true);
    TestFolder scratch("long");
    ASSERT_TRUE(scratch.IsReady());
    const String deep = DeepFolder(scratch.Path(), 300);
    File folder(deep);
    ASSERT_TRUE(folder.IsFolder()) << Printable(deep);
    File book(folder, String(u"Novel.zdb"));
    String path;
    EXPECT_GE(book.GetPath(path).Length(), 300u);
    EXPECT_EQ(Printable(path), Printable(deep) + "\\Novel.zdb") << "named as given";
    MakeFile(book, "a book");
    EXPECT_TRUE(book.Exists());
    EXPECT_FALSE(book.IsFolder());
    EXPECT_EQ(Contents(book), "a book");
    EXPECT_EQ(book.Create(0, 0), 1) << "it exists";

    NameCollector collector(deep);
    EXPECT_TRUE(folder.List(collector, String(u".zdb"), false));
    EXPECT_EQ(collector.names, std::vector<std::string>{"Novel.zdb"});

    File sidecar(folder, String(u"Novel.kz"));
    File fresh(folder, String(u"Novel.kz.tmp"));
    MakeFile(sidecar, "old");
    MakeFile(fresh, "new");
    EXPECT_EQ(fresh.RenameOver(sidecar), 0);
    EXPECT_EQ(Contents(sidecar), "new");

    File shelf(Join(deep, u"Shelf"));
    ASSERT_EQ(shelf.CreateFolder(), 0);
    EXPECT_EQ(book.MoveTo(shelf), 0);
    File moved(shelf, String(u"Novel.zdb"));
    EXPECT_EQ(Contents(moved), "a book");
    EXPECT_TRUE(moved.Delete());
    EXPECT_TRUE(shelf.Delete()) << "an empty folder goes";
    EXPECT_TRUE(sidecar.Delete());
    EXPECT_FALSE(sidecar.Exists());
}

// A program (or a module of it) kept in a deep folder knows its own file by its
// whole path, not one cut at the old limit.
TEST(Win32LongPaths, AModuleBeyondTheOldLimitIsNamedWhole)
{
    TextForms wide(true);
    TestFolder scratch("long-module");
    ASSERT_TRUE(scratch.IsReady());
    // Room for the longest path Windows handles, 32767 units and a zero. The resize cuts it to the
    // returned length, and a failed call returns 0, which the check for an empty string catches.
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, &self[0], DWORD(self.size())));
    ASSERT_FALSE(self.empty());
    // The lengths rise, so each round builds on the levels of the one before. From a base of 60
    // the first folder has 213 units and its copy 222, still within the old limit; the other two
    // lie beyond it.
    for (u32 units : {200u, 300u, 1200u}) {
        SCOPED_TRACE(units);
        const String deep = DeepFolder(scratch.Path(), units);
        // The long form names it whatever its length, so every call below takes it.
        const String copyPath = UniLongPathForm(Join(deep, u"Copy.exe"));
        const std::wstring copy(Wide(copyPath), copyPath.Length());
        ASSERT_TRUE(::CopyFileW(self.c_str(), copy.c_str(), FALSE)) << ::GetLastError();
        // This flag maps the file without running its entry point or loading its imports: the copy
        // of the test program serves merely as a module with a long path.
        HMODULE module = ::LoadLibraryExW(copy.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
        ASSERT_NE(module, nullptr) << ::GetLastError();
        std::wstring expected(32768, L'\0');
        expected.resize(::GetModuleFileNameW(module, &expected[0], DWORD(expected.size())));
        String path;
        const DWORD length = UniGetModuleFileName(module, path);
        ::FreeLibrary(module);
        // Works only after FreeLibrary, since Windows does not delete a file that is still mapped
        // as a module.
        EXPECT_TRUE(::DeleteFileW(copy.c_str()));
        ASSERT_GT(expected.size(), size_t(units));
        EXPECT_EQ(length, DWORD(expected.size()));
        EXPECT_EQ(Printable(path), Printable(String(reinterpret_cast<const UniChar*>(expected.c_str()))));
    }
}

TEST(Win32LongPaths, TheLongFormOfAPath)
{
    TextForms wide(true);
    const std::u16string folder(120, u'x');
    struct Case {
        const char* name;
        std::u16string path;
        std::u16string expected;
    };
    // The drive path has 3 + 120 + 1 + 120 + 6 = 250 units, so the long form sets in before 260. A
    // network path swaps its leading "\\" for "\\?\UNC\". Slashes and ".." must be worked out
    // beforehand, as Windows takes what follows "\\?\" literally: of three folders two remain. A
    // path already in the long form gets no second prefix.
    const Case cases[] = {
        {"a short path is left alone", u"C:\\Books\\Novel.zdb", u"C:\\Books\\Novel.zdb"},
        {"a long drive path", u"C:\\" + folder + u"\\" + folder + u"\\a.zdb",
         u"\\\\?\\C:\\" + folder + u"\\" + folder + u"\\a.zdb"},
        {"a long network path", u"\\\\server\\share\\" + folder + u"\\" + folder + u"\\a.zdb",
         u"\\\\?\\UNC\\server\\share\\" + folder + u"\\" + folder + u"\\a.zdb"},
        {"dots and slashes are resolved first", u"C:/" + folder + u"/../" + folder + u"/" + folder + u"/a.zdb",
         u"\\\\?\\C:\\" + folder + u"\\" + folder + u"\\a.zdb"},
        {"the long form already", u"\\\\?\\C:\\" + folder + u"\\" + folder + u"\\" + folder,
         u"\\\\?\\C:\\" + folder + u"\\" + folder + u"\\" + folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String path;
        path.AssignUnits(reinterpret_cast<const UniChar*>(c.path.data()), u32(c.path.size()));
        String expected;
        expected.AssignUnits(reinterpret_cast<const UniChar*>(c.expected.data()), u32(c.expected.size()));
        EXPECT_EQ(Printable(UniLongPathForm(path)), Printable(expected));
    }
}

TEST(Win32LongPaths, ListNamesEntriesBeyondTheOldLimit)
{
    TextForms wide(true);
    TestFolder scratch("list");
    ASSERT_TRUE(scratch.IsReady());
    // At least 240 units of folder and 35 for "\" with the long name give 275 or more, a length at
    // which the narrow listing leaves an entry out.
    const String deep = DeepFolder(scratch.Path(), 240);
    File folder(deep);
    File shortEntry(folder, String(u"a.bin"));
    MakeFile(shortEntry, "a");
    String longName(Repeat(u'g', 30));
    longName.AppendWide(u".bin");
    File longEntry(folder, longName);
    MakeFile(longEntry, "g");
    NameCollector collector(deep);
    EXPECT_TRUE(folder.List(collector, String(u".bin"), false));
    EXPECT_EQ(collector.names, (std::vector<std::string>{"a.bin", Printable(longName)}));
    EXPECT_TRUE(longEntry.Delete());
    EXPECT_TRUE(shortEntry.Delete());
    EXPECT_TRUE(folder.Delete());
}

TEST(Win32NarrowForm, TextCrossesThroughTheHandheldSet)
{
    // The check reads Windows' side of the names through the Western code page,
    // where byte 0x80 is the euro sign as in the handheld set.
    if (::GetACP() != 1252)
        ORRA_SKIP_FOR_ENVIRONMENT("the system's ANSI code page is " + std::to_string(::GetACP()));
    TestFolder folder("narrow");
    ASSERT_TRUE(folder.IsReady());
    const UniChar euroName[] = {u'P', u'r', 0x20AC, u'.', u't', u'x', u't', 0};
    const UniChar cjkName[] = {u'a', 0x4E2D, u'b', u'.', u't', u'x', u't', 0};
    {
        // The narrow forms last for this block; the checks after it ask Windows directly what
        // really reached the disk.
        TextForms narrow(false);
        File euro(Join(folder.Path(), euroName));
        File cjk(Join(folder.Path(), cjkName));
        MakeFile(euro, "euro");
        MakeFile(cjk, "cjk");

        NameCollector collector(folder.Path());
        EXPECT_TRUE(folder.Folder().List(collector, String(u".txt"), false));
        // The euro sign survives the way out and back as 0x20AC, printed as 8364. The ideograph
        // 0x4E2D has no place in the set and was replaced by "-" when the file was made, so the
        // original name does not return.
        EXPECT_EQ(collector.names, (std::vector<std::string>{"Pr\\u8364.txt", "a-b.txt"}))
            << "names come back through the handheld set";
    }

    String euroPath = Join(folder.Path(), euroName);
    EXPECT_NE(::GetFileAttributesW(Wide(euroPath)), INVALID_FILE_ATTRIBUTES) << "byte 0x80 reached Windows";
    String dashPath = Join(folder.Path(), u"a-b.txt");
    EXPECT_NE(::GetFileAttributesW(Wide(dashPath)), INVALID_FILE_ATTRIBUTES) << "the ideograph became \"-\"";

    String pattern(folder.Path());
    // The star stands where the euro sign is, so the byte 0x80 compared below comes from Windows'
    // answer and not from the pattern.
    pattern.AppendWide(u"\\Pr*.txt");
    WIN32_FIND_DATAA found{};
    HANDLE search = ::FindFirstFileA(pattern.NarrowText(kCodePageHandheld), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    ::FindClose(search);
    EXPECT_EQ(std::string(found.cFileName), "Pr\x80.txt");
}

TEST(Win32WideForm, DeletesFoldersTheNarrowFormCannotSpell)
{
    TestFolder folder("wide");
    ASSERT_TRUE(folder.IsReady());
    TextForms wide(true);
    // Cyrillic "Books": no letter of it is in the handheld set.
    const UniChar books[] = {0x041A, 0x043D, 0x0438, 0x0433, 0x0438, 0};
    File shelf(Join(folder.Path(), books));
    ASSERT_EQ(shelf.CreateFolder(), 0);
    File inside(shelf, String(u"Novel.zdb"));
    MakeFile(inside, "text");
    // The folder is not empty, so Delete has to reach an entry below a name that the narrow form
    // cannot spell.
    EXPECT_TRUE(shelf.Delete());
    EXPECT_FALSE(shelf.Exists());
}

TEST(Win32FileParts, FolderNameAndPath)
{
    // The last backslash divides folder from name: "C:\" gives "C:" and an empty name. Without a
    // backslash the whole text serves as both. This is pure text work, so none of these files has
    // to exist.
    struct Case {
        const char16_t* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {u"C:\\Books\\Novel.zdb", "C:\\Books", "Novel.zdb"},
        {u"Novel.zdb", "Novel.zdb", "Novel.zdb"},
        {u"C:\\", "C:", ""},
        {u"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(String(c.path)));
        const String path(c.path);
        Win32File direct(path);
        File file(path);
        File copy(file);
        Win32File* copied = static_cast<Win32File*>(copy.Peer());
        ASSERT_NE(copied, nullptr);
        // A peer made directly and one reached through a copied File must give the same parts. All
        // three getters write into the same string, so each has to replace what the one before
        // left there.
        for (Win32File* peer : {&direct, copied}) {
            String text;
            EXPECT_EQ(Printable(peer->GetFolder(text)), c.folder);
            EXPECT_EQ(Printable(peer->GetName(text)), c.name);
            EXPECT_EQ(Printable(peer->GetPath(text)), Printable(path));
        }
    }

    File books(String(u"C:\\Books"));
    File inFolder(books, String(u"Novel.zdb"));
    String text;
    EXPECT_EQ(Printable(static_cast<Win32File*>(inFolder.Peer())->GetFolder(text)), "C:\\Books");
}

TEST(Win32FileSharing, ReadersShareAFileAWriterExcludes)
{
    TestFolder folder("sharing");
    ASSERT_TRUE(folder.IsReady());
    File first = folder.FileNamed("shared.bin");
    MakeFile(first, "abc");
    // A second object for the same file, because the sharing rules apply between two separate
    // opens.
    File second = folder.FileNamed("shared.bin");

    ASSERT_EQ(first.Open(kFileRead), 0);
    EXPECT_EQ(second.Open(kFileRead), 0) << "others may read meanwhile";
    second.Close();
    first.Close();

    ASSERT_EQ(first.Open(kFileWrite), 0);
    EXPECT_NE(second.Open(kFileRead), 0) << "a reader does not share writing";
    first.Close();
}

}  // namespace
