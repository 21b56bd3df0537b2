/*
 * Checks ThemeManager through its static functions, the settings store and the Themes folder on
 * disk. A test prepares settings or theme files first, because CreateThemeManager reads both as it
 * starts, then acts and compares the answers in memory with what was stored or written. Destroying
 * and creating the manager again plays the part of a program restart. Themes obtained from
 * GetThemeAt and FindTheme carry a reference that the caller has to release.
 */
#include "themes/ThemeManager.h"

#include <algorithm>

#include "framework/Settings.h"
#include "framework/SettingsStore.h"
#include "framework/graphics/Image.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/PosixFilePeer.h"
#include "tests/foundation/FileBytes.h"
#include "tests/themes/ThemeFixture.h"
#include "themes/Theme.h"

namespace {

// The order counts: the listing test compares position by position, and the legacy index setting
// refers to the same positions, such as 1 for Inverse, 2 for Parchment and 16 for Sky.
const char* const kBuiltInNames[] = {
    "Plain",          "Inverse",          "Parchment",         "Canvas",     "Marble",        "Note Paper",
    "Legal Pad",      "Torn Parchment",   "Sandstone",         "Papyrus",    "Brushed Aluminum",
    "Smoke and Mirrors", "Blue Denim",    "Gothic Purple",     "Deep Blue Sea", "Green Marble", "Sky",
    "Molten Lava",
};
constexpr int kBuiltInThemeCount = int(sizeof kBuiltInNames / sizeof kBuiltInNames[0]);

String Key(const char* name)
{
    return String(name, kCodePageHandheld);
}

// No test stores or expects -999, so the default fallback cannot be mistaken for a real setting.
int StoredInt(const char* key, int fallback = -999)
{
    int value = fallback;
    Settings::GetInt(Key(key), value);
    return value;
}

// The marker keeps a missing key apart from a stored empty string.
std::string StoredString(const char* key)
{
    String value;
    if (!Settings::GetString(Key(key), value))
        return "(absent)";
    return Narrow(value);
}

// Callers pass the opposite of the value they expect, so the fallback by itself cannot satisfy the
// check.
bool StoredBool(const char* key, bool fallback)
{
    bool value = fallback;
    Settings::GetBool(Key(key), value);
    return value;
}

std::vector<std::string> ThemeNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < ThemeManager::GetThemeCount(); ++i) {
        Theme* theme = ThemeManager::GetThemeAt(i);
        names.push_back(Narrow(theme->GetName()));
        // GetThemeAt added a reference for this caller; the name has been copied by now, so the
        // theme can be given back.
        theme->Release();
    }
    return names;
}

// The red part of the text colour marks which theme is which, and tests read it back after a
// replacement or a restart. The new theme starts with one reference, owned by the caller.
Theme* ColouredTheme(const char* name, u8 red)
{
    return new Theme(Key(name), Theme::Kind::User, String(), String(), Color(red, 0, 0), Color(), Color(), Color());
}

class ThemeManagerTest : public ThemeTest {};

// Covers rounding up to an even size, the lower bound of 12 for small, zero and negative heights,
// and the upper bound. The last row is the largest 32-bit int, which would expose arithmetic that
// overflows before the bound is applied.
TEST(DefaultFontSizeTest, FollowsTheWorkAreaHeight)
{
    const struct {
        int height, size;
    } cases[] = {
        {738, 16},  // 504 / 32 = 15, odd: raised to 16
        {1050, 24},
        {570, 12},  // 11 raised to 12
        {400, 12},
        {0, 12},
        {-3000, 12},
        {100000, kMaxFontSize},
        {0x7FFFFFFF, kMaxFontSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(DefaultFontSizeForWorkArea(c.height), c.size);
    }
}

TEST_F(ThemeManagerTest, FirstStartStoresTheDefaults)
{
    // Has to be set before the manager is created, since the default font size is worked out from
    // the work area then. A height of 1050 gives 24, as in the table above.
    HeadlessSystem().workArea = Rect(0, 0, 1400, 1050);
    CreateThemeManager();
    EXPECT_EQ(StoredString("ThemeManager.defaultFontName"), "Times New Roman");
    EXPECT_EQ(StoredInt("ThemeManager.defaultFontSize"), 24);
    EXPECT_EQ(StoredString("ThemeManager.defaultThemeName"), "Parchment");
    EXPECT_TRUE(StoredBool("ThemeManager.defaultFullJustify", false));
    EXPECT_FALSE(StoredBool("ThemeManager.defaultFontSmoothing", true));
    EXPECT_TRUE(StoredBool("ThemeManager.defaultUnderlineLinks", false));
    EXPECT_EQ(StoredInt("ThemeManager.defaultLineSpacing"), 100);
    EXPECT_EQ(StoredInt("ThemeManager.defaultMargin"), 80);
    // The legacy index is input for older settings; a first start must not create it.
    EXPECT_FALSE(Settings::Exists(Key("ThemeManager.defaultThemeIndex")));
    EXPECT_EQ(ThemeManager::GetDefaultFontSize(), 24);
    EXPECT_EQ(ThemeManager::GetFontSmoothingMode(), kFontQualityPlain);
    EXPECT_FALSE(ThemeManager::IsDirty());
}

TEST_F(ThemeManagerTest, OlderPlatformsGetTimes)
{
    // The platform kind is read when the default font name is chosen, so it too is set before
    // creation.
    HeadlessSystem().platformKind = 2;
    CreateThemeManager();
    EXPECT_EQ(Narrow(ThemeManager::GetDefaultFontName()), "Times");
}

// Each row stores one value, starts a manager and expects the same result in memory and in the
// store. A stored value out of range is replaced by the default and not moved to the nearest
// limit: margin -1 becomes 80. The setters behave differently and clamp, as a later test shows.
TEST_F(ThemeManagerTest, StoredDefaultsAreReadAndBadOnesReset)
{
    struct Case {
        const char* name;
        const char* key;
        int stored;
        int expected;  // in memory and in the store afterwards
        // The getters are static, so the table can hold them as plain function pointers before a
        // manager exists.
        int (*get)();
    };
    const Case cases[] = {
        {"good size", "ThemeManager.defaultFontSize", 20, 20, ThemeManager::GetDefaultFontSize},
        {"size 0", "ThemeManager.defaultFontSize", 0, 16, ThemeManager::GetDefaultFontSize},
        {"size 10000", "ThemeManager.defaultFontSize", 10000, 16, ThemeManager::GetDefaultFontSize},
        {"good spacing", "ThemeManager.defaultLineSpacing", 150, 150, ThemeManager::GetDefaultLineSpacing},
        {"spacing 0", "ThemeManager.defaultLineSpacing", 0, 100, ThemeManager::GetDefaultLineSpacing},
        {"spacing -100", "ThemeManager.defaultLineSpacing", -100, 100, ThemeManager::GetDefaultLineSpacing},
        {"good margin", "ThemeManager.defaultMargin", 4, 4, ThemeManager::GetDefaultMargin},
        {"margin 0", "ThemeManager.defaultMargin", 0, 0, ThemeManager::GetDefaultMargin},
        {"margin below 0", "ThemeManager.defaultMargin", -1, 80, ThemeManager::GetDefaultMargin},
        {"huge margin", "ThemeManager.defaultMargin", 1 << 30, 80, ThemeManager::GetDefaultMargin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an empty store and a new manager, because the settings are read at
        // creation and the previous row left its own values behind.
        HeadlessSettingsClearAll();
        ASSERT_TRUE(Settings::SetInt(Key(c.key), c.stored));
        CreateThemeManager();
        EXPECT_EQ(c.get(), c.expected);
        EXPECT_EQ(StoredInt(c.key), c.expected);
        DestroyThemeManager();
    }
}

TEST_F(ThemeManagerTest, ValueOfAnotherTagIsReplacedByTheDefault)
{
    const u8 raw[2] = {1, 2};
    // Two raw bytes under the bytes tag stand where an int belongs. The mismatch has to count as
    // no value, and the default is then stored as an int over the old entry.
    ASSERT_TRUE(Settings::SetBytes(Key("ThemeManager.defaultFontSize"), kSettingTagBytes, raw, 2));
    CreateThemeManager();
    EXPECT_EQ(ThemeManager::GetDefaultFontSize(), 16);
    EXPECT_EQ(StoredInt("ThemeManager.defaultFontSize"), 16);
}

// The index is a position in the built-in list and is used when no theme name is stored. Parchment
// is also the fallback for an index out of range, so the row for position 1, which gives Inverse,
// is the one that proves the index is really looked up.
TEST_F(ThemeManagerTest, LegacyThemeIndexNamesTheThemeWhenNoNameIsStored)
{
    const struct {
        const char* name;
        int index;
        const char* storedName;
        const char* expected;
    } cases[] = {
        {"position 2", 2, nullptr, "Parchment"},
        {"position 1", 1, nullptr, "Inverse"},
        {"past the list", 500, nullptr, "Parchment"},
        {"negative", -4, nullptr, "Parchment"},
        {"a stored name wins", 1, "Sky", "Sky"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSettingsClearAll();
        Settings::SetInt(Key("ThemeManager.defaultThemeIndex"), c.index);
        if (c.storedName) {
            const String name = Key(c.storedName);
            Settings::SetString(Key("ThemeManager.defaultThemeName"), &name);
        }
        CreateThemeManager();
        EXPECT_EQ(Narrow(ThemeManager::GetDefaultThemeName()), c.expected);
        EXPECT_EQ(StoredString("ThemeManager.defaultThemeName"), c.expected);
        EXPECT_EQ(StoredInt("ThemeManager.defaultThemeIndex"), c.index);  // read, never written
        // Without this the next row would not start from its own settings.
        DestroyThemeManager();
    }
}

TEST_F(ThemeManagerTest, ListsTheBuiltInThemesAndTextures)
{
    CreateThemeManager();
    const std::vector<std::string> names = ThemeNames();
    ASSERT_EQ(int(names.size()), kBuiltInThemeCount);
    for (int i = 0; i < kBuiltInThemeCount; ++i)
        EXPECT_EQ(names[size_t(i)], kBuiltInNames[i]);

    // A negative index is answered with the first theme, while an index past the end gives null.
    // The texture functions below follow the same rule.
    Theme* first = ThemeManager::GetThemeAt(-1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Narrow(first->GetName()), "Plain");
    EXPECT_TRUE(first->IsBuiltIn());
    EXPECT_EQ(Narrow(first->GetAuthor()), "Lumora (built-in)");
    EXPECT_TRUE(first->GetUrl().EndsWith(String(u"/themes"), true));
    first->Release();
    EXPECT_EQ(ThemeManager::GetThemeAt(kBuiltInThemeCount), nullptr);

    // Lookup by name ignores case, and the theme found keeps its own spelling.
    Theme* lava = ThemeManager::FindTheme(Key("molten LAVA"));
    ASSERT_NE(lava, nullptr);
    // Theme and texture positions are separate: Molten Lava is theme 17 but uses texture 15.
    EXPECT_EQ(lava->GetTextureIndex(), 15);
    EXPECT_EQ(lava->GetTextColor().Hash(), Color(255, 244, 156).Hash());
    lava->Release();
    Theme* torn = ThemeManager::FindTheme(Key("Torn Parchment"));
    EXPECT_EQ(torn->GetTexturePlacement(), kTextureStretch);
    torn->Release();
    EXPECT_EQ(ThemeManager::IndexOfTheme(Key("sky")), 16);
    EXPECT_EQ(ThemeManager::IndexOfTheme(Key("Nowhere")), -1);

    EXPECT_EQ(ThemeManager::GetTextureCount(), 16);
    EXPECT_EQ(Narrow(ThemeManager::GetTexture(-1)->Name), "Parchment");
    // The resource ids checked here lie 3 above the texture position: texture 0 has id 3 and
    // texture 15 has id 18.
    EXPECT_EQ(ThemeManager::GetTexture(-1)->ResourceId, 3);
    EXPECT_EQ(Narrow(ThemeManager::GetTexture(15)->Name), "Molten Lava");
    EXPECT_EQ(ThemeManager::GetTexture(15)->ResourceId, 18);
    EXPECT_EQ(ThemeManager::GetTexture(16), nullptr);
    EXPECT_EQ(ThemeManager::LoadTextureImage(16), nullptr);
}

// A theme takes its name from its file name, and names are compared without regard to case. Sky
// and PLAIN lose to built-in themes, Mine and MINE compete for one place, and notes.txt has
// another extension. That leaves Custom and one of the two Mines, so 18 + 2 = 20 themes are
// listed.
TEST_F(ThemeManagerTest, UserThemeFilesJoinAfterTheBuiltInOnesUnlessTheirNameIsTaken)
{
    WriteThemeFile(ThemeFileNamed("Sky.zth"), {{"Theme.TextColor", {1, 1, 1, 0}}});
    WriteThemeFile(ThemeFileNamed("PLAIN.zth"), {{"Theme.TextColor", {2, 2, 2, 0}}});
    WriteThemeFile(ThemeFileNamed("Mine.zth"), {{"Theme.TextColor", {3, 3, 3, 0}}});
    WriteThemeFile(ThemeFileNamed("MINE.zth"), {{"Theme.TextColor", {4, 4, 4, 0}}});
    WriteThemeFile(ThemeFileNamed("Custom.zth"), {{"Theme.TextColor", {5, 5, 5, 0}}});
    WriteThemeFile(ThemeFileNamed("notes.txt"), {});
    CreateThemeManager();

    const std::vector<std::string> names = ThemeNames();
    ASSERT_EQ(int(names.size()), kBuiltInThemeCount + 2);
    // Custom is the exception to the order: it goes before the built-in themes and moves Plain to
    // position 1.
    EXPECT_EQ(names.front(), "Custom");
    EXPECT_EQ(names[1], "Plain");
    // Which of the two files is met first depends on the order in which the folder is listed, so
    // either spelling is accepted.
    EXPECT_TRUE(names.back() == "Mine" || names.back() == "MINE") << names.back();

    Theme* sky = ThemeManager::FindTheme(Key("Sky"));
    EXPECT_TRUE(sky->IsBuiltIn());
    // The built-in colour shows that the file's 1, 1, 1 was not merged into the theme.
    EXPECT_EQ(sky->GetTextColor().Hash(), Color(76, 79, 182).Hash());
    sky->Release();
    Theme* plain = ThemeManager::FindTheme(Key("Plain"));
    EXPECT_TRUE(plain->IsBuiltIn());
    plain->Release();
}

// One good file is written first, and its bytes are the source for the damaged copies. The manager
// must skip each damaged file without dropping the good one, and must leave the skipped files byte
// for byte as they were.
TEST_F(ThemeManagerTest, FilesThatDoNotReadAsThemesAreLeftOutAndLeftAlone)
{
    File soundFile = ThemeFileNamed("Sound.zth");
    WriteThemeFile(soundFile, {{"Theme.TextColor", {9, 9, 9, 0}}, {"Theme.BackgroundColor", {250, 240, 200, 0}}});
    const Bytes sound = ReadBytes(soundFile);
    // Guards the slices below, which take the first 14 bytes and all but the last byte.
    ASSERT_GT(sound.size(), 20u);
    File sidecarFile = ThemeFileNamed("scratch");
    // Built under another name to obtain the bytes of a well-formed keyed record file without
    // theme keys. The file is deleted again, so those bytes reach the manager just once, as "Other
    // keys.zth".
    WriteThemeFile(sidecarFile, {{"LastWord", {0, 'a', 0, 0}}});
    const Bytes otherKeys = ReadBytes(sidecarFile);
    sidecarFile.Delete();
    struct Broken {
        const char* file;
        Bytes bytes;
    };
    const Broken broken[] = {
        {"Empty.zth", {}},
        {"Noise.zth", {0x9C, 0x41, 0x07, 0xEE, 0x13, 0x5A, 0xC8, 0x02, 0x77, 0x6B, 0xF0, 0x3D, 0x91, 0x28}},
        {"Cut in its table.zth", Bytes(sound.begin(), sound.begin() + 14)},
        {"Cut at its end.zth", Bytes(sound.begin(), sound.end() - 1)},
        {"Header alone.zth", {0, 0, 0, 2, 0, 0, 0, 0}},  // version 2, no entries
        {"Other keys.zth", otherKeys},                   // a keyed record file, but of no theme
    };
    for (const Broken& b : broken) {
        File file = ThemeFileNamed(b.file);
        ASSERT_TRUE(WriteBytes(file, b.bytes)) << b.file;
    }
    CreateThemeManager();
    std::vector<std::string> names = ThemeNames();
    ASSERT_EQ(int(names.size()), kBuiltInThemeCount + 1);
    EXPECT_EQ(names.back(), "Sound");

    // Nothing the program does later rewrites them.
    Theme* mine = ColouredTheme("Mine", 7);
    // Writing a new theme must touch that theme's own file and none of the skipped ones.
    EXPECT_EQ(ThemeManager::AddTheme(mine, ReplaceTheme::Yes, WriteThemeFile::Yes, nullptr), kThemeAdded);
    mine->Release();
    // The comparison comes after the manager is gone, so anything written during shutdown would be
    // noticed as well.
    DestroyThemeManager();
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.file);
        File file = ThemeFileNamed(b.file);
        EXPECT_TRUE(file.Exists());
        EXPECT_EQ(ReadBytes(file), b.bytes);
    }
}

// Adding a second Custom with replacement puts it in the place of the first, even though the case
// differs. The reference counts returned by Release show who still holds each theme.
TEST_F(ThemeManagerTest, CustomIsKeptFirstAndSingle)
{
    CreateThemeManager();
    Theme* first = ColouredTheme("Custom", 1);
    Theme* second = ColouredTheme("custom", 2);
    EXPECT_EQ(ThemeManager::AddTheme(first, ReplaceTheme::Yes, WriteThemeFile::No, nullptr), kThemeAdded);
    EXPECT_EQ(ThemeManager::AddTheme(second, ReplaceTheme::Yes, WriteThemeFile::No, nullptr), kThemeAdded);
    EXPECT_EQ(ThemeManager::GetThemeCount(), kBuiltInThemeCount + 1);
    Theme* head = ThemeManager::GetThemeAt(0);
    // Comparing pointers shows that the list holds the added object itself and not a copy.
    EXPECT_EQ(head, second);
    head->Release();
    EXPECT_EQ(first->Release(), 0);  // the list gave its reference back
    // The count goes from 1 at creation to 2 in the list and 3 through GetThemeAt. Releasing head
    // and second leaves 1, the reference held by the list.
    EXPECT_EQ(second->Release(), 1);

    Theme* third = ColouredTheme("Custom", 3);
    EXPECT_EQ(ThemeManager::AddTheme(third, ReplaceTheme::No, WriteThemeFile::No, nullptr), kThemeNameTaken);
    // A refused theme gains no reference from the list, so the caller's release is the last one.
    EXPECT_EQ(third->Release(), 0);
}

TEST_F(ThemeManagerTest, RemovingKeepsBuiltInThemesAndDeletesOnlyWhenAsked)
{
    CreateThemeManager();
    // A built-in theme stays where it is even when deletion of its file is requested.
    ThemeManager::RemoveTheme(Key("Plain"), DeleteThemeFile::Yes);
    EXPECT_EQ(ThemeManager::IndexOfTheme(Key("Plain")), 0);
    EXPECT_EQ(ThemeManager::GetThemeCount(), kBuiltInThemeCount);

    Theme* kept = ColouredTheme("Kept", 1);
    Theme* gone = ColouredTheme("Gone", 2);
    EXPECT_EQ(ThemeManager::AddTheme(kept, ReplaceTheme::Yes, WriteThemeFile::Yes, nullptr), kThemeAdded);
    EXPECT_EQ(ThemeManager::AddTheme(gone, ReplaceTheme::Yes, WriteThemeFile::Yes, nullptr), kThemeAdded);
    kept->Release();
    gone->Release();
    EXPECT_TRUE(ThemeFileNamed("Kept.zth").Exists());
    EXPECT_TRUE(ThemeFileNamed("Gone.zth").Exists());

    // The differing case still finds Kept. The theme leaves the list, but its file remains because
    // deletion was not asked for.
    ThemeManager::RemoveTheme(Key("kept"), DeleteThemeFile::No);
    ThemeManager::RemoveTheme(Key("Gone"), DeleteThemeFile::Yes);
    EXPECT_TRUE(ThemeFileNamed("Kept.zth").Exists());
    EXPECT_FALSE(ThemeFileNamed("Gone.zth").Exists());
    EXPECT_EQ(ThemeManager::GetThemeCount(), kBuiltInThemeCount);

    // The last node went: appending still works.
    Theme* again = ColouredTheme("Again", 3);
    ThemeManager::AddTheme(again, ReplaceTheme::No, WriteThemeFile::No, nullptr);
    again->Release();
    EXPECT_EQ(ThemeNames().back(), "Again");
}

TEST_F(ThemeManagerTest, ThemeNamesThatWouldLeaveTheThemesFolderAreRefused)
{
    // A file beside the Themes folder that a name climbing out of it would reach.
    File victim(ThemesFolder(), Key("..\\Victim.zth"));
    // Create answers 0 on success. With the extension added, the name "..\Victim" would lead to
    // exactly this file.
    ASSERT_EQ(victim.Create(0, 0), 0);
    ASSERT_TRUE(victim.Exists());
    CreateThemeManager();
    // Covers climbing out with either slash, an absolute path, a subfolder, an empty name, the two
    // dot names, a reserved device name and a wildcard. All are rejected before anything is
    // written.
    const char* const names[] = {"..\\Victim", "../Victim", "C:\\Victim", "Sub\\Theme", "", ".", "..", "CON", "a*b"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Theme* theme = ColouredTheme(name, 1);
        EXPECT_EQ(ThemeManager::AddTheme(theme, ReplaceTheme::Yes, WriteThemeFile::Yes, nullptr), kThemeNameInvalid);
        theme->Release();
        // Removal builds a path from the name too, so each refused name is also tried with
        // deletion. The victim file has to survive both calls.
        ThemeManager::RemoveTheme(Key(name), DeleteThemeFile::Yes);
    }
    EXPECT_TRUE(victim.Exists());
    EXPECT_EQ(ThemeManager::GetThemeCount(), kBuiltInThemeCount);
}

// What stays listed after a failed write is what the next start reads: nothing for
// a new theme, the file left on disk for one written before.
TEST_F(ThemeManagerTest, FailedThemeWriteIsReportedAndListsWhatIsOnDisk)
{
    // A folder that already bears the theme's file name makes the write fail without any special
    // fault setting.
    ASSERT_EQ(ThemeFileNamed("Stuck.zth").CreateFolder(), 0);
    CreateThemeManager();
    Theme* stuck = ColouredTheme("Stuck", 1);
    EXPECT_EQ(ThemeManager::AddTheme(stuck, ReplaceTheme::Yes, WriteThemeFile::Yes, nullptr), kThemeWriteFailed);
    stuck->Release();
    // The new theme has no file behind it, so it must not stay listed for this session.
    EXPECT_EQ(ThemeManager::IndexOfTheme(Key("Stuck")), -1);

    Theme* kept = ColouredTheme("Kept", 1);
    ASSERT_EQ(ThemeManager::AddTheme(kept, ReplaceTheme::Yes, WriteThemeFile::Yes, nullptr), kThemeAdded);
    kept->Release();
    // The file is written through a temporary beside it, which a folder blocks.
    ASSERT_EQ(ThemeFileNamed("Kept.zth.tmp").CreateFolder(), 0);
    Theme* changed = ColouredTheme("Kept", 2);
    EXPECT_EQ(ThemeManager::AddTheme(changed, ReplaceTheme::Yes, WriteThemeFile::Yes, nullptr), kThemeWriteFailed);
    changed->Release();
    Theme* listed = ThemeManager::FindTheme(Key("Kept"));
    ASSERT_NE(listed, nullptr);
    // Red 1 is the version written earlier. The failed replacement with red 2 must leave neither
    // the new colour nor a second entry.
    EXPECT_EQ(listed->GetTextColor().red, 1);
    listed->Release();
    EXPECT_EQ(ThemeManager::GetThemeCount(), kBuiltInThemeCount + 1);

    // The restart confirms that the list after the failures matches what is read from disk: no
    // Stuck, and Kept with red 1.
    DestroyThemeManager();
    CreateThemeManager();
    EXPECT_EQ(ThemeManager::IndexOfTheme(Key("Stuck")), -1);
    listed = ThemeManager::FindTheme(Key("Kept"));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->GetTextColor().red, 1);
    listed->Release();
}

// A theme file that cannot be deleted (its folder takes no changes) keeps its
// theme listed, as the next start will list it, and the caller is told.
TEST_F(ThemeManagerTest, AThemeWhoseFileCannotBeDeletedStaysListed)
{
    CreateThemeManager();
    Theme* kept = ColouredTheme("Kept", 1);
    ASSERT_EQ(ThemeManager::AddTheme(kept, ReplaceTheme::Yes, WriteThemeFile::Yes, nullptr), kThemeAdded);
    kept->Release();
    String folder;
    ThemesFolder().GetPath(folder);
    // Set after Kept has been written, because the fault would block that write as well.
    SetHeadlessWriteFault(folder, HeadlessWriteFault::ReadOnly);
    // The file goes first and the list follows: if deletion fails, the theme keeps its entry and
    // the result is false.
    EXPECT_FALSE(ThemeManager::RemoveTheme(Key("Kept"), DeleteThemeFile::Yes));
    EXPECT_GE(ThemeManager::IndexOfTheme(Key("Kept")), 0);
    EXPECT_TRUE(ThemeFileNamed("Kept.zth").Exists());
    // Taken off the list only, the file stays as it is.
    EXPECT_TRUE(ThemeManager::RemoveTheme(Key("Kept"), DeleteThemeFile::No));
    EXPECT_EQ(ThemeManager::IndexOfTheme(Key("Kept")), -1);
    // The fault belongs to the headless platform and not to the manager, so it must be lifted by
    // hand before the deletion below can succeed.
    SetHeadlessWriteFault(String(), HeadlessWriteFault::None);

    DestroyThemeManager();
    CreateThemeManager();
    // Taking the theme off the list lasted for that session; its file was still there, so the
    // restart lists it again.
    EXPECT_GE(ThemeManager::IndexOfTheme(Key("Kept")), 0);
    EXPECT_TRUE(ThemeManager::RemoveTheme(Key("Kept"), DeleteThemeFile::Yes));
    EXPECT_FALSE(ThemeFileNamed("Kept.zth").Exists());
    EXPECT_TRUE(ThemeManager::RemoveTheme(Key("Kept"), DeleteThemeFile::Yes)) << "a name not listed is no failure";
}

TEST_F(ThemeManagerTest, OnlyRealChangesMakeTheManagerDirty)
{
    CreateThemeManager();
    RecordingView view;
    ThemeManager::AddThemeListener(&view);
    const std::string storedName = StoredString("ThemeManager.defaultFontName");

    // These six calls set what is already in force. None may mark the manager as changed, and the
    // font name counts as equal in another case, keeping its stored spelling.
    ThemeManager::SetDefaultFontSize(ThemeManager::GetDefaultFontSize());
    ThemeManager::SetDefaultLineSpacing(100);
    ThemeManager::SetDefaultMargin(80);
    ThemeManager::SetDefaultFullJustify(true);
    ThemeManager::SetDefaultUnderlineLinks(true);
    ThemeManager::SetDefaultFontName(Key("TIMES NEW ROMAN"));
    EXPECT_FALSE(ThemeManager::IsDirty());
    // The value goes into the store behind the manager's back. Had the following call saved
    // anything, its own margin of 80 would have overwritten the 33.
    Settings::SetInt(Key("ThemeManager.defaultMargin"), 33);  // shows whether anything is stored
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    EXPECT_TRUE(view.sent.empty());
    EXPECT_EQ(StoredInt("ThemeManager.defaultMargin"), 33);
    EXPECT_EQ(Narrow(ThemeManager::GetDefaultFontName()), "Times New Roman");

    ThemeManager::SetCurrentTheme(Key("parchment"));  // already current, still a change
    EXPECT_TRUE(ThemeManager::IsDirty());
    ThemeManager::SetDefaultMargin(-20);  // clamped
    EXPECT_EQ(ThemeManager::GetDefaultMargin(), kMinMargin);
    ThemeManager::SetDefaultFontSize(0);
    EXPECT_EQ(ThemeManager::GetDefaultFontSize(), kMinFontSize);
    ThemeManager::SetDefaultLineSpacing(100000);
    EXPECT_EQ(ThemeManager::GetDefaultLineSpacing(), kMaxLineSpacing);
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    // Four setters were called since the last apply, yet listeners get a single event for all of
    // them.
    EXPECT_EQ(view.sent, std::vector<EventType>{EventThemeChanged});
    EXPECT_FALSE(ThemeManager::IsDirty());
    EXPECT_EQ(StoredInt("ThemeManager.defaultMargin"), kMinMargin);
    EXPECT_EQ(StoredInt("ThemeManager.defaultFontSize"), kMinFontSize);
    EXPECT_EQ(StoredString("ThemeManager.defaultThemeName"), "Parchment");

    // An unknown name is ignored: the current theme stays and nothing becomes dirty.
    ThemeManager::SetCurrentTheme(Key("no such theme"));
    EXPECT_FALSE(ThemeManager::IsDirty());
    ThemeManager::SetCurrentTheme(Key("deep blue SEA"));
    // The spelling of the listed theme is taken over, not that of the argument.
    EXPECT_EQ(Narrow(ThemeManager::GetDefaultThemeName()), "Deep Blue Sea");
    ThemeManager::RemoveThemeListener(&view);
}

// The stored name is a valid string, but no theme bears it, as happens when a user's theme file
// has been deleted. GetCurrentTheme must still hand out a theme and not null.
TEST_F(ThemeManagerTest, CurrentThemeFallsBackToParchment)
{
    const String stored = Key("Deleted Theme");
    Settings::SetString(Key("ThemeManager.defaultThemeName"), &stored);
    CreateThemeManager();
    Theme* current = ThemeManager::GetCurrentTheme();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(Narrow(current->GetName()), "Parchment");
    current->Release();
}

TEST_F(ThemeManagerTest, ListenersHearEachChangeOnceNewestFirst)
{
    CreateThemeManager();
    RecordingView a, b;
    ThemeListener* entry = ThemeManager::AddThemeListener(&a);
    // Registering the same view twice returns the existing entry, so the view is not told twice
    // about one change.
    EXPECT_EQ(ThemeManager::AddThemeListener(&a), entry);
    ThemeManager::AddThemeListener(&b);
    EXPECT_EQ(ThemeManager::GetThemeListenerCount(), 2);

    std::vector<const RecordingView*> order;
    a.onEvent = [&] { order.push_back(&a); };
    b.onEvent = [&] { order.push_back(&b); };
    ThemeManager::SetDefaultFullJustify(false);
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    // b registered last and is therefore called first.
    EXPECT_EQ(order, (std::vector<const RecordingView*>{&b, &a}));

    ThemeManager::SetDefaultFullJustify(true);
    // With Yes the event goes through PostEvent and not HandleEvent, which is why a's sent list
    // stays at one entry.
    ThemeManager::ApplyThemeChanges(PostThemeChange::Yes);
    EXPECT_EQ(a.posted, std::vector<EventType>{EventThemeChanged});
    EXPECT_EQ(b.posted, std::vector<EventType>{EventThemeChanged});
    EXPECT_EQ(a.sent.size(), 1u);

    ThemeManager::RemoveThemeListener(&a);
    // Removing a view that is no longer registered has no effect.
    ThemeManager::RemoveThemeListener(&a);
    ThemeManager::RemoveThemeListener(&b);
    EXPECT_EQ(ThemeManager::GetThemeListenerCount(), 0);
}

// Callbacks change the listener list while it is being walked. The walk must survive losing its
// current and its next entry, and must not reach an entry added on the way.
TEST_F(ThemeManagerTest, ListenersMayUnregisterWhileTheChangeIsAnnounced)
{
    CreateThemeManager();
    RecordingView first, second, third;
    ThemeManager::AddThemeListener(&third);
    ThemeManager::AddThemeListener(&second);
    ThemeManager::AddThemeListener(&first);  // walked first, second, third

    // The first view closes itself and the second one; the second then hears nothing.
    first.onEvent = [&] {
        ThemeManager::RemoveThemeListener(&first);
        ThemeManager::RemoveThemeListener(&second);
    };
    // The third one registers a newcomer, who is told from the next change on.
    RecordingView newcomer;
    third.onEvent = [&] { ThemeManager::AddThemeListener(&newcomer); };
    ThemeManager::SetDefaultUnderlineLinks(false);
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    EXPECT_EQ(first.sent.size(), 1u);
    EXPECT_TRUE(second.sent.empty());
    EXPECT_EQ(third.sent.size(), 1u);
    EXPECT_TRUE(newcomer.sent.empty());
    // Two were removed and one was added during the walk: 3 - 2 + 1 = 2, the third view and the
    // newcomer.
    EXPECT_EQ(ThemeManager::GetThemeListenerCount(), 2);

    // Stops the third view from registering the newcomer again, so the second round is a plain
    // announcement to the two that are left.
    third.onEvent = nullptr;
    ThemeManager::SetDefaultUnderlineLinks(true);
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    EXPECT_EQ(first.sent.size(), 1u);
    EXPECT_EQ(third.sent.size(), 2u);
    EXPECT_EQ(newcomer.sent.size(), 1u);
}

// A listener changes the margin to 90 while the change to 70 is being announced. The first apply
// has to leave that newer change pending, and the second has to store and announce it.
TEST_F(ThemeManagerTest, ChangeMadeByAListenerIsNotSwallowed)
{
    CreateThemeManager();
    RecordingView view;
    ThemeManager::AddThemeListener(&view);
    bool once = true;
    view.onEvent = [&] {
        // Without this flag the second apply would trigger another change from within its own
        // announcement.
        if (once)
            ThemeManager::SetDefaultMargin(90);
        once = false;
    };
    ThemeManager::SetDefaultMargin(70);
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    // If the dirty mark were cleared after the listeners had run, it would wipe out the one set
    // for 90, and the second apply would do nothing.
    EXPECT_TRUE(ThemeManager::IsDirty());
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    EXPECT_EQ(view.sent.size(), 2u);
    EXPECT_EQ(StoredInt("ThemeManager.defaultMargin"), 90);
    ThemeManager::RemoveThemeListener(&view);
}

// Runs without the fixture and relies on no manager being left over, which TearDown of the other
// tests sees to. Counts answer 0, lookups answer null, and setters do nothing.
TEST(ThemeManagerAbsentTest, EveryOperationAnswersNeutrally)
{
    RecordingView view;
    EXPECT_FALSE(ThemeManager::Exists());
    EXPECT_EQ(ThemeManager::GetThemeCount(), 0);
    EXPECT_EQ(ThemeManager::GetThemeAt(0), nullptr);
    EXPECT_EQ(ThemeManager::GetCurrentTheme(), nullptr);
    EXPECT_EQ(ThemeManager::GetTexture(0), nullptr);
    EXPECT_EQ(ThemeManager::LoadTextureImage(0), nullptr);
    EXPECT_EQ(ThemeManager::AddThemeListener(&view), nullptr);
    // The missing manager is reported before the null theme is looked at.
    EXPECT_EQ(ThemeManager::AddTheme(nullptr, ReplaceTheme::Yes, WriteThemeFile::Yes, nullptr), kThemeNoManager);
    ThemeManager::SetDefaultFontSize(30);
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    // The 30 set above was dropped, and the answer is 0 and not some default size.
    EXPECT_EQ(ThemeManager::GetDefaultFontSize(), 0);
}

}  // namespace
