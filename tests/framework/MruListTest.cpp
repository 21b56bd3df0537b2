/*
 * Checks the list of recently opened books: its order, its limit of ten, and how it is kept in the
 * settings. An entry is a text and a file, stored under a pair of keys numbered from 1, while the
 * list itself counts from 0. The tests write those keys or add files, then compare the list with
 * the settings. MruList is shared by the whole process: Load or LoadWhenUsed begins it and Save
 * ends it, so the fixture saves before it closes the settings.
 */
#include "framework/MruList.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Settings.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "ScratchRoot.h"

namespace {

// Maps a number to a path by letter: 0 is bA.zdb and 10 is bK.zdb. The fixture makes files for 0
// to 11.
std::u16string BookPath(int n)
{
    return u"C:\\Books\\b" + std::u16string(1, char16_t(u'A' + n)) + u".zdb";
}

std::u16string Text(const String* s)
{
    return s ? std::u16string(s->Data(), s->Length()) : u"(null)";
}

// A null file, the answer for an index outside the list, becomes "(null)", so a wrong index shows
// up as a failed comparison instead of a crash.
std::u16string PathAt(int i)
{
    const File* file = MruList::FileAt(i);
    if (!file)
        return u"(null)";
    String path;
    file->GetPath(path);
    return Text(&path);
}

// Builds a settings key from a stem and a number: "MRU.string" and 3 give "MRU.string3".
String Key(const char16_t* stem, int n)
{
    String key(stem);
    String number;
    String format(u"%d");
    number.Format(&format, n);
    key.Append(number);
    return key;
}

// Starts with empty settings and books that exist, but does not load the list, so a test can store
// entries first.
class MruListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessSettingsClearAll();
        Settings::Close();
        ASSERT_TRUE(Settings::Open(&m_app));
        // Loading drops an entry whose file is missing, so the books have to exist before a test
        // stores and loads them.
        for (int n = 0; n < 12; ++n)
            ScratchRoot::MakeFile(BookPath(n).c_str());
    }
    void TearDown() override
    {
        // Saving needs the settings open, so it comes before Close. It also ends the list, which
        // keeps one test's entries out of the next.
        if (MruList::IsLoaded())
            MruList::Save();
        Settings::Close();
        HeadlessSettingsClearAll();
    }

    // Title and file are temporaries that end with this call, so the list must hold its own
    // copies. Without a text, Add gets null rather than an empty string.
    void Open(int n, const char16_t* text = nullptr)
    {
        String title(text ? text : u"");
        MruList::Add(text ? &title : nullptr, File(String(BookPath(n).c_str())));
    }

    // Writes an entry straight to the settings, as an earlier run would have left it. Number
    // counts from 1.
    void Store(int number, const std::u16string& text, const std::u16string& path)
    {
        String t(text.c_str()), p(path.c_str());
        Settings::SetString(Key(u"MRU.string", number), &t);
        Settings::SetString(Key(u"MRU.fullpath", number), &p);
    }

    String m_app{u"Test App"};
    // Built before SetUp makes the books and destroyed after TearDown has saved, so both work
    // inside the scratch folder.
    ScratchRoot m_root{"mru"};
};

// Eleven books are opened and the first, number 0, falls off. Index i then holds book 10 - i, so
// index 9 is book 1.
TEST_F(MruListTest, KeepsTheTenNewestNewestFirst)
{
    MruList::Load();
    for (int n = 0; n < 11; ++n)
        Open(n);
    ASSERT_EQ(MruList::Count(), 10);
    EXPECT_EQ(PathAt(0), BookPath(10));
    EXPECT_EQ(PathAt(9), BookPath(1));
    EXPECT_EQ(Text(MruList::Text(0)), u"bK.zdb");  // no text given: the file's name
}

// After three opens the order is 2, 1, 0. Opening 0 again gives 0, 2, 1 with no fourth entry, and
// the title first given wins over the new one.
TEST_F(MruListTest, ReopeningMovesToTheFrontAndKeepsTheOldText)
{
    MruList::Load();
    Open(0, u"First");
    Open(1, u"Second");
    Open(2, u"Third");
    Open(0, u"New title");
    ASSERT_EQ(MruList::Count(), 3);
    EXPECT_EQ(PathAt(0), BookPath(0));
    EXPECT_EQ(Text(MruList::Text(0)), u"First");
    EXPECT_EQ(PathAt(1), BookPath(2));
    EXPECT_EQ(PathAt(2), BookPath(1));
    EXPECT_EQ(MruList::Text(5), nullptr);
    EXPECT_EQ(MruList::FileAt(-1), nullptr);
}

// Of the stored numbers, 2 names a missing file and 5 has no path, so just 1 and 3 load. Save then
// writes "three" under number 2 and removes the keys from 3 up, including the stray text under 5.
TEST_F(MruListTest, LoadDropsMissingFilesAndSaveClosesTheGap)
{
    Store(1, u"one", BookPath(0));
    Store(2, u"gone", u"C:\\Books\\deleted.zdb");
    Store(3, u"three", BookPath(2));
    // A null string writes nothing, so number 4 stays absent and loading has to get past the gap.
    Settings::SetString(Key(u"MRU.string", 4), nullptr);
    String halfText(u"half");
    Settings::SetString(Key(u"MRU.string", 5), &halfText);  // its path key is missing
    MruList::Load();
    ASSERT_EQ(MruList::Count(), 2);
    EXPECT_EQ(Text(MruList::Text(0)), u"one");
    EXPECT_EQ(Text(MruList::Text(1)), u"three");

    MruList::Save();
    String text, path;
    EXPECT_TRUE(Settings::GetString(Key(u"MRU.string", 2), text));
    EXPECT_EQ(Text(&text), u"three");
    EXPECT_TRUE(Settings::GetString(Key(u"MRU.fullpath", 2), path));
    EXPECT_EQ(Text(&path), BookPath(2));
    for (int n = 3; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Settings::Exists(Key(u"MRU.string", n)));
        EXPECT_FALSE(Settings::Exists(Key(u"MRU.fullpath", n)));
    }
}

// Removing a file that is not listed changes nothing. Removing the middle of 2, 1, 0 leaves 2, 0
// with the indexes closed up.
TEST_F(MruListTest, RemoveAndClear)
{
    MruList::Load();
    Open(0);
    Open(1);
    Open(2);
    MruList::Remove(File(String(BookPath(7).c_str())));  // not in the list
    EXPECT_EQ(MruList::Count(), 3);
    MruList::Remove(File(String(BookPath(1).c_str())));
    ASSERT_EQ(MruList::Count(), 2);
    EXPECT_EQ(PathAt(0), BookPath(2));
    EXPECT_EQ(PathAt(1), BookPath(0));
    EXPECT_EQ(MruList::FileAt(2), nullptr);
    MruList::Clear();
    EXPECT_EQ(MruList::Count(), 0);
}

// What the settings hold now, newest first: "text=path" per stored number, then
// "| n" for the first number whose keys are absent.
std::string Stored()
{
    std::string dump;
    for (int n = 1; n <= MruList::kCapacity; ++n) {
        String text, path;
        const bool hasText = Settings::GetString(Key(u"MRU.string", n), text);
        const bool hasPath = Settings::GetString(Key(u"MRU.fullpath", n), path);
        // An entry with just one of its two keys is still dumped, with the other half empty, so a
        // half-written pair shows up in the comparison.
        if (!hasText && !hasPath) {
            // Looks past the end for keys that should have been removed, as when a shorter list
            // fails to clean up its old tail.
            for (int later = n + 1; later <= MruList::kCapacity; ++later) {
                if (Settings::Exists(Key(u"MRU.string", later)) || Settings::Exists(Key(u"MRU.fullpath", later)))
                    dump += "(key " + std::to_string(later) + " left behind) ";
            }
            return dump + "|";
        }
        String line(text);
        line.AppendWide(u"=");
        line.Append(path);
        dump += line.NarrowText(kCodePageDefault);
        dump += " ";
    }
    return dump + "|";
}

// A program that is killed or crashes never reaches Save: what it opened must
// already be in the settings.
TEST_F(MruListTest, EveryChangeReachesTheSettingsAtOnce)
{
    Store(1, u"kept", BookPath(5));
    MruList::Load();
    EXPECT_EQ(Stored(), "kept=C:\\Books\\bF.zdb |") << "loading writes nothing";
    struct Step {
        const char* name;
        void (*change)();
        const char* stored;
    };
    // The steps build on each other, so their order matters: each expected text is the state left
    // by the steps before it plus one change. Save is never called between them.
    const Step steps[] = {
        {"add", [] { String t(u"One"); MruList::Add(&t, File(String(BookPath(0).c_str()))); },
         "One=C:\\Books\\bA.zdb kept=C:\\Books\\bF.zdb |"},
        {"add without a text", [] { MruList::Add(nullptr, File(String(BookPath(1).c_str()))); },
         "bB.zdb=C:\\Books\\bB.zdb One=C:\\Books\\bA.zdb kept=C:\\Books\\bF.zdb |"},
        {"reopen moves to the front", [] { MruList::Add(nullptr, File(String(BookPath(5).c_str()))); },
         "kept=C:\\Books\\bF.zdb bB.zdb=C:\\Books\\bB.zdb One=C:\\Books\\bA.zdb |"},
        {"remove closes the gap", [] { MruList::Remove(File(String(BookPath(1).c_str()))); },
         "kept=C:\\Books\\bF.zdb One=C:\\Books\\bA.zdb |"},
        {"clear", [] { MruList::Clear(); }, "|"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(Stored(), step.stored);
    }
}

// Windows names one file by paths that differ in letter case only.
TEST_F(MruListTest, PathsThatDifferInLetterCaseOnlyAreOneEntry)
{
    MruList::Load();
    String first(u"First");
    String again(u"Again");
    // This file is never created: Add takes it anyway, as missing files are dropped on loading.
    MruList::Add(&first, File(String(u"C:\\Books\\B8.ZDB")));
    MruList::Add(nullptr, File(String(BookPath(0).c_str())));
    MruList::Add(&again, File(String(u"c:\\books\\b8.zdb")));
    ASSERT_EQ(MruList::Count(), 2);
    EXPECT_EQ(Text(MruList::Text(0)), u"First") << "moved to the front with its old text";
    // The entry keeps the spelling it was first added with, not that of the later call.
    EXPECT_EQ(PathAt(0), u"C:\\Books\\B8.ZDB");
    MruList::Remove(File(String(u"C:\\BOOKS\\b8.Zdb")));
    ASSERT_EQ(MruList::Count(), 1);
    EXPECT_EQ(PathAt(0), BookPath(0));
}

// Left to load when used, the list reads the settings at its first use, whichever
// function that is; never used, it leaves the settings as they were.
TEST_F(MruListTest, ALoadLeftToTheFirstUseHappensThere)
{
    struct Case {
        const char* name;
        void (*use)();
    } cases[] = {
        {"Count", [] { MruList::Count(); }},
        {"Text", [] { MruList::Text(0); }},
        {"FileAt", [] { MruList::FileAt(0); }},
        {"Add", [] { MruList::Add(nullptr, File(String(BookPath(5).c_str()))); }},
        {"Remove", [] { MruList::Remove(File(String(BookPath(5).c_str()))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(1, u"one", BookPath(0));
        MruList::LoadWhenUsed();
        ASSERT_FALSE(MruList::IsLoaded());
        c.use();
        ASSERT_TRUE(MruList::IsLoaded());
        // The stored book is last in each case: Add puts book 5 in front of it, and Remove names a
        // book that was not stored.
        EXPECT_EQ(PathAt(MruList::Count() - 1), BookPath(0));
        MruList::Save();
    }

    // Never used: nothing is read, and nothing is written or removed at the end.
    Store(1, u"one", BookPath(0));
    // The missing file serves as a marker: had the list been loaded and saved, this number would
    // have been removed.
    Store(2, u"gone", u"C:\\Books\\deleted.zdb");
    MruList::LoadWhenUsed();
    MruList::Save();
    EXPECT_FALSE(MruList::IsLoaded());
    String path;
    EXPECT_TRUE(Settings::GetString(Key(u"MRU.fullpath", 2), path));
    // And a later use does not load what the end already gave up.
    EXPECT_EQ(MruList::Count(), 0);
}

// Runs without the fixture, so no list was begun. Add is ignored and the lookups answer 0 or null.
TEST(MruListWithoutListTest, AnswersNothing)
{
    ASSERT_FALSE(MruList::IsLoaded());
    MruList::Add(nullptr, File(String(u"C:\\Books\\x.zdb")));
    EXPECT_EQ(MruList::Count(), 0);
    EXPECT_EQ(MruList::Text(0), nullptr);
    EXPECT_EQ(MruList::FileAt(0), nullptr);
}

}  // namespace
