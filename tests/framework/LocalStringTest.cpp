/*
 * Checks how string tables are parsed and chosen, how access-key marks in their texts are read,
 * and where the data folders are made. The table tests turn text into bytes with TableOf and read
 * it back through Parse, where a line's position is its id. The fixture's tests go through Start,
 * which stores a preference and sets the system language before it creates the string manager,
 * because the table is chosen at creation. Settings, resources, the file root and the current
 * application are shared by the whole process, so the tests reset the ones they touch.
 */
#include "framework/LocalString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/ObjectList.h"
#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/CurrentApplication.h"
#include "framework/DataFolders.h"
#include "framework/Resources.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "platform/headless/HeadlessResources.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/PosixFilePeer.h"

namespace {

using Bytes = std::vector<u8>;

// Copies by length, so the result outlives the String. Null becomes "(null)", which keeps a null
// answer apart from an empty one when a comparison fails.
std::u16string Text(const String* s)
{
    return s ? std::u16string(s->Data(), s->Length()) : u"(null)";
}

// Copies the parsed strings out of the list, so callers can compare plain values after the list is
// gone. The index in the result is the string's id, counted from 0.
std::vector<std::u16string> Parse(const Bytes& bytes)
{
    ObjectList list;
    // An empty vector may give a null pointer here, so the parser has to accept null with a length
    // of 0; the "empty" case relies on that.
    ParseStringTable(bytes.data(), u32(bytes.size()), list);
    std::vector<std::u16string> out;
    for (u32 i = 0; i < list.Count(); ++i)
        out.push_back(Text(static_cast<const String*>(list.Get(i))));
    return out;
}

// A little-endian table with a byte-order mark.
Bytes TableOf(const std::u16string& text)
{
    // FF FE is the little-endian mark. Each unit then follows low byte first: "O" (U+004F) becomes
    // 4F 00, and U+2028 becomes 28 20.
    Bytes bytes{0xFF, 0xFE};
    for (char16_t unit : text) {
        bytes.push_back(u8(unit & 0xFF));
        bytes.push_back(u8(unit >> 8));
    }
    return bytes;
}

TEST(StringTableTest, ParsesLinesAndLineBreaks)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::u16string> expected;
    };
    // Blank lines matter to numbering: in the first case "Open" gets id 2, not 3, because the
    // empty line between it and "Cancel" is skipped. Translators' tables therefore cannot use a
    // blank line to hold an id free. The last three cases have no complete line and must give no
    // strings.
    const Case cases[] = {
        {"CR LF ends one line, a blank line takes no id", TableOf(u"OK\r\nCancel\r\n\r\nOpen\r\n"), {u"OK", u"Cancel", u"Open"}},
        {"backslash n is a line feed", TableOf(u"first\\nsecond\n"), {u"first\nsecond"}},
        {"LF, CR and U+2028 all end lines", TableOf(u"a\nb\rc\u2028"), {u"a", u"b", u"c"}},
        {"text after the last line end is dropped", TableOf(u"kept\nlost"), {u"kept"}},
        {"a backslash at the end of a line stays", TableOf(u"a\\\n"), {u"a\\"}},
        {"big-endian",
         {0xFE, 0xFF,  // mark
          0x00, 0x4F, 0x00, 0x4B, 0x00, 0x0A,  // "OK" LF
          0x67, 0x2C, 0x00, 0x0A},             // U+672C LF
         {u"OK", u"\u672C"}},
        {"odd trailing byte ignored",
         {0xFF, 0xFE, 0x61, 0x00, 0x0A, 0x00, 0x62},  // mark, "a", LF, half a unit
         {u"a"}},
        {"empty", {}, {}},
        {"one byte", {0xFF}, {}},
        {"mark only", {0xFF, 0xFE}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.bytes), c.expected);
    }
}

// Every id that the program quotes, with its English text.
struct QuotedString {
    int id;
    const char16_t* english;
};
// The ids are table positions, with gaps where an id is not quoted, so the list must not be
// indexed by id. Texts stand without access-key marks and may repeat: 8 and 129 are both "Delete".
// The highest id is 340, within the 350 strings the test expects.
const QuotedString kQuoted[] = {
    {0, u"OK"}, {1, u"Cancel"}, {2, u"Open"}, {3, u"Save"}, {4, u"Save As"}, {5, u"^1 Copy"},
    {6, u"Apply"}, {7, u"Done"}, {8, u"Delete"}, {9, u"About ^1"}, {11, u"^1 Help"}, {13, u"Add"},
    {14, u"Remove"}, {15, u"Show"}, {16, u"Find"}, {17, u"Start at current page"}, {18, u"Case sensitive"},
    {19, u"Match whole word"}, {20, u"None"}, {21, u"Title"}, {22, u"Author"}, {23, u"Publisher"},
    {24, u"Copyright"}, {25, u"ISBN"}, {26, u"Name"}, {28, u"Note"}, {29, u"Go To Page"}, {36, u"Font"},
    {37, u"Size"}, {38, u"Line Spacing"}, {39, u"Theme"}, {40, u"Text"}, {41, u"Link"}, {42, u"Selection"},
    {44, u"Background"}, {45, u"Texture"}, {46, u"Placement"}, {47, u"Theme Name"}, {48, u"Created By"},
    {49, u"URL"}, {51, u"Info"}, {52, u"Word"}, {53, u"Notes"}, {54, u"Color"}, {56, u"Other"},
    {57, u"Waiting for Page"}, {58, u"Tile"}, {59, u"Stretch"}, {60, u"Full Justification"},
    {61, u"When selecting text"}, {62, u"Ask what to do"}, {63, u"Look up selection"},
    {64, u"Highlight selection"}, {65, u"Add note to selection"}, {66, u"Get Books"}, {67, u"File name"},
    {68, u"Files of type"}, {69, u"Clicking on page turns pages"}, {74, u"Please locate a reference book."},
    {75, u"You have selected a word to be looked up in a reference book.\nPlease choose a reference book to open."},
    {78, u"New version of Orra Reader required"},
    {80, u"This book requires Orra Reader version 1.0.4 or later.\nDownload the current version from ^1"},
    {89, u"Cannot open file"}, {90, u"This file is not in a format recognized by Orra Reader."},
    {91, u"Remove Note?"}, {92, u"Are you sure you want to remove this note?\nThis action cannot be undone."},
    {93, u"Tight"}, {94, u"Normal"}, {95, u"Wide"}, {96, u"Wider"}, {97, u"Cannot overwrite theme."},
    {98, u"A built-in theme with that name already exists. You must choose a different name."},
    {99, u"A theme with that name already exists."}, {100, u"Do you wish to overwrite the existing theme?"},
    {101, u"Are you sure you want to delete this theme?"}, {102, u"This cannot be undone."},
    {103, u"Save Theme"}, {104, u"created by"}, {107, u"File"}, {109, u"Open..."}, {110, u"Open Recent"},
    {112, u"Close"}, {122, u"Exit"}, {123, u"Edit"}, {124, u"Undo"}, {126, u"Cut"}, {127, u"Copy"},
    {128, u"Paste"}, {129, u"Delete"}, {130, u"Select All"}, {132, u"Preferences..."}, {133, u"View"},
    {134, u"Book Info..."}, {135, u"Full Screen"}, {136, u"Two Pages"}, {137, u"Highlighter Pens"},
    {138, u"Pen Colors"}, {139, u"Pen 1"}, {140, u"Pen 2"}, {141, u"Pen 3"}, {142, u"Pen 4"},
    {143, u"View Settings"}, {144, u"Navigate"}, {145, u"Find..."}, {146, u"Find Next"},
    {148, u"Bookmarks..."}, {149, u"Add Bookmark"}, {150, u"Remove Bookmark"}, {151, u"Notes..."},
    {152, u"Add Note..."}, {153, u"Remove Note"}, {154, u"Go To Page..."}, {155, u"Go To Chapter..."},
    {156, u"Go To First Page"}, {157, u"Go To Last Page"}, {158, u"Back"}, {159, u"Help"},
    {162, u"Orra Reader Help..."}, {163, u"Get Books..."}, {164, u"Look Up"}, {165, u"Highlight"},
    {166, u"Edit Note..."}, {167, u"About ^1"}, {168, u"Ctrl"}, {169, u"Shift"}, {170, u"Alt"},
    {224, u"Pen Colors"}, {225, u"Reset Colors"}, {226, u"Pen ^1"}, {227, u"Reset Colors?"},
    {228, u"Are you sure you want to reset the highlighter pen colors to the default colors?\nThis action cannot be undone."},
    {229, u"Choose Color"}, {231, u"^1 Preferences"}, {232, u"Contents"}, {235, u"View Settings"},
    {236, u"Choose Bookmark"}, {243, u"Page ^1"}, {244, u"of ^1"}, {245, u"Sidebar"}, {246, u"Footnote"},
    {261, u"Language"}, {262, u"Use System Settings"}, {263, u"English"}, {264, u"Fran\u00E7ais"},
    {270, u"Language settings will take effect the next time the application is run."}, {272, u"Del"},
    {273, u"Left Arrow"}, {279, u"Using Orra Reader"}, {285, u"Export Notes..."}, {287, u"Start Auto Scroll"},
    {288, u"Stop Auto Scroll"}, {289, u"Auto Scroll Settings..."}, {290, u"Clear Menu"},
    {306, u"File Incomplete Error"}, {307, u"This file is incomplete. You should try re-downloading it."},
    {332, u"Error Reading Book"},
    {333, u"An unexpected error occurred while reading the book. It will now be closed."},
    {334, u"Auto Scroll"}, {335, u"Cannot start Auto Scroll in two page mode."},
    {336, u"To use the Auto Scroll feature, please disable two page mode from the View menu."},
    {337, u"Are you sure you want to remove this book?"},
    {338, u"This will delete the book and its associated bookmarks and notes. This cannot be undone."},
    {339, u"File not found"}, {340, u"The file has been moved or deleted."},
};

// Loads and parses one built-in table. A resource that does not load gives an empty vector, which
// the size checks in the test then report.
std::vector<std::u16string> BuiltInTable(int id)
{
    ByteArray* bytes = LoadResourceBytes(id);
    if (!bytes)
        return {};
    // The bytes are copied and parsed before Release, since the pointers into them must not be
    // used after it.
    std::vector<std::u16string> strings = Parse(Bytes(bytes->Data(), bytes->Data() + bytes->ByteLength()));
    bytes->Release();
    return strings;
}

TEST(BuiltInStringTablesTest, EnglishAndFrenchHoldTheSameIdsAndTheQuotedTexts)
{
    // Tests in the same process hide and override these resources, so the built-in tables are
    // restored before they are measured.
    HeadlessResetResources();
    std::vector<std::u16string> english = BuiltInTable(kResourceStringsEnglish);
    std::vector<std::u16string> french = BuiltInTable(kResourceStringsFrench);
    // A line added to or dropped from one language shifts the ids after it, so both tables must
    // keep the same count. Changing the number of strings means changing this figure too.
    EXPECT_EQ(english.size(), 350u);
    EXPECT_EQ(french.size(), english.size());
    for (const QuotedString& q : kQuoted) {
        SCOPED_TRACE(q.id);
        // An assertion rather than an expectation, because the next step indexes the table with
        // this id.
        ASSERT_LT(size_t(q.id), english.size());
        // A control's text marks its access key; the text is the same without the mark.
        const std::u16string& units = english[size_t(q.id)];
        const String shown = WithoutAccessKey(String(units.c_str()));
        EXPECT_EQ(std::u16string(shown.Data(), shown.Length()), q.english);
        ASSERT_LT(size_t(q.id), french.size());
        // The French wording is not compared, but a quoted id must not be blank there.
        EXPECT_FALSE(french[size_t(q.id)].empty());
    }
}

// Runs texts through AccessKeyOf and WithoutAccessKey together, so the key and the drawn text are
// checked against one reading of the marks. In "Rock && &Roll" the pair stands for one drawn
// ampersand, and the single mark after it names R, giving "Rock & Roll".
TEST(AccessKeyTest, TheFirstSingleMarkNamesTheKeyAndTheShownTextDropsIt)
{
    const struct {
        const char16_t* text;
        char16_t key;
        const char16_t* shown;
    } cases[] = {
        {u"&Find", u'F', u"Find"},
        {u"Cas&e sensitive", u'E', u"Case sensitive"},
        {u"Pen &1:", u'1', u"Pen 1:"},
        {u"T&hème", u'H', u"Thème"},
        {u"Te&xte", u'X', u"Texte"},
        {u"&étirer", u'É', u"étirer"},         // a letter outside ASCII, in upper case
        {u"Smith && Jones", 0, u"Smith & Jones"},           // a literal ampersand marks nothing
        {u"Rock && &Roll", u'R', u"Rock & Roll"},
        {u"Fish &", 0, u"Fish "},                           // a mark at the end marks nothing
        {u"&A &B", u'A', u"A B"},                           // only the first mark counts
        {u"None", 0, u"None"},
        {u"", 0, u""},
    };
    for (const auto& c : cases) {
        // Narrows unit by unit for the failure message only; a letter such as É comes out as one
        // raw byte, and the checks below use the full text.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)).c_str());
        const String text(c.text);
        EXPECT_EQ(AccessKeyOf(text), c.key);
        const String shown = WithoutAccessKey(text);
        EXPECT_EQ(std::u16string(shown.Data(), shown.Length()), c.shown);
    }
    // Text from outside the program, such as a title, has to pass through WithLiteralAmpersands
    // before it joins a marked text. Unescaped, "&Find" would name F and lose its ampersand;
    // escaped, it names no key and is still drawn as "&Find".
    for (const char16_t* data : {u"Rock & Roll", u"&&", u"&Find", u"&", u"plain"}) {
        const String literal = WithLiteralAmpersands(String(data));
        EXPECT_EQ(AccessKeyOf(literal), 0) << "outside data marks no key";
        const String shown = WithoutAccessKey(literal);
        EXPECT_EQ(std::u16string(shown.Data(), shown.Length()), data) << "and is drawn as it stands";
    }
    // The typed letter may be lower case while the key is held in upper case, and that holds for
    // letters outside ASCII as well.
    EXPECT_TRUE(IsAccessKey(u'f', u'F'));
    EXPECT_TRUE(IsAccessKey(u'é', u'É'));
    EXPECT_FALSE(IsAccessKey(u'g', u'F'));
    // AccessKeyOf answers 0 for a text without a key, so a 0 on both sides must not count as a
    // match.
    EXPECT_FALSE(IsAccessKey(0, 0)) << "no key is never pressed";
    // A null text, which a lookup gives when there is no table, is replaced by the second
    // argument.
    const String fallback = WithoutAccessKey(nullptr, u"Fallback");
    EXPECT_EQ(Text(&fallback), u"Fallback");
}

// Gives each test fresh settings, system state and resources, but no string manager: a test sets
// up its resources first and then calls Start.
class LocalStringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessSettingsClearAll();
        HeadlessSystemReset();
        HeadlessResetResources();
        SystemServices::Create();
        // Settings::Open answers false when a store is already open, so one left over from another
        // test is closed first.
        Settings::Close();
        ASSERT_TRUE(Settings::Open(&m_app));
    }
    void TearDown() override
    {
        // The manager is destroyed first, while the settings and system services it works with are
        // still there.
        DestroyLocalStringManager();
        Settings::Close();
        SystemServices::Destroy();
        HeadlessResetResources();
        HeadlessSettingsClearAll();
        HeadlessSystemReset();
    }

    // Creates the manager for one combination of preference and system language. A null preference
    // leaves the key absent, as on a first run. Both inputs must be in place before the manager is
    // created, since later changes do not switch its table.
    void Start(const char16_t* preference, int systemLanguage)
    {
        if (preference) {
            String code(preference);
            Settings::SetString(String(u"LocalStringManager.PreferredLanguage"), &code);
        }
        HeadlessSystem().uiLanguage = systemLanguage;
        CreateLocalStringManager();
    }

    // Reads the settings directly rather than asking the manager. A missing key gives an empty
    // string, never "(null)", because the address passed to Text is that of a local.
    std::u16string StoredPreference()
    {
        String code;
        Settings::GetString(String(u"LocalStringManager.PreferredLanguage"), code);
        return Text(&code);
    }

    String m_app{u"Test App"};
};

// The index reports the preference, not the table in use: "de" keeps index 3 although its texts
// come out in English. Index 0 means automatic, stored as "**", and then the system language
// decides: 2 gives French and 1 gives English.
TEST_F(LocalStringTest, TableFollowsThePreferenceOrTheSystemLanguage)
{
    struct Case {
        const char16_t* preference;  // null: no setting yet
        int systemLanguage;
        int expectedIndex;
        const char16_t* expectedSaveAs;
        const char16_t* storedAtEnd;
    };
    // "FR" with system language 2 still answers in French, but through the automatic setting: its
    // index is 0, not 2, and the stored code ends as "**".
    const Case cases[] = {
        {u"fr", 1, 2, u"Enregistrer sous", u"fr"},
        {u"**", 2, 0, u"Enregistrer sous", u"**"},
        {nullptr, 2, 0, u"Enregistrer sous", u"**"},
        {u"de", 1, 3, u"Save As", u"de"},
        {u"**", 8, 0, u"Save As", u"**"},  // no Chinese table: English
        {u"FR", 2, 0, u"Enregistrer sous", u"**"},  // codes match exactly; unknown means automatic
        {u"xx", 1, 0, u"Save As", u"**"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "system " << c.systemLanguage << " index " << c.expectedIndex);
        // Without this, the row with a null preference would find the "**" left by the row before
        // it and no longer test an absent setting.
        HeadlessSettingsClearAll();
        Start(c.preference, c.systemLanguage);
        EXPECT_EQ(GetLanguageIndex(), c.expectedIndex);
        EXPECT_EQ(Text(LocalString(4)), c.expectedSaveAs);
        // Ends this round's manager before the next Start creates another, and the stored code is
        // read only after it has gone.
        DestroyLocalStringManager();
        EXPECT_EQ(StoredPreference(), c.storedAtEnd);
    }
}

// The preference asks for French while its table cannot be loaded; the lookup must give English
// text rather than null.
TEST_F(LocalStringTest, MissingFrenchTableFallsBackToEnglish)
{
    HeadlessHideResource(kResourceStringsFrench);
    Start(u"fr", 1);
    EXPECT_EQ(Text(LocalString(4)), u"Save As");
}

// The replaced French table has two lines, so ids 0 and 1 are French. Id 4 is past its end and
// comes from the English table. Id 5000 is past both, and it and -1 give an empty string that is
// not null, so a caller can use the result without a check as long as some table was loaded.
TEST_F(LocalStringTest, IdPastTheEndOfTheChosenTableAnswersEnglishThenEmpty)
{
    HeadlessOverrideResource(kResourceStringsFrench, TableOf(u"D'accord\r\nAnnuler\r\n"));
    Start(u"fr", 1);
    EXPECT_EQ(Text(LocalString(1)), u"Annuler");
    EXPECT_EQ(Text(LocalString(4)), u"Save As");
    // Asserted before the pointer is used in the next check.
    ASSERT_NE(LocalString(5000), nullptr);
    EXPECT_TRUE(LocalString(5000)->IsEmpty());
    EXPECT_TRUE(LocalString(-1)->IsEmpty());
    // The suffix is added even to an empty text, so an unknown id shows as a bare colon.
    EXPECT_EQ(Text(LocalStringColon(5000)), u":");
}

// With neither table loaded the answer is null, not the empty string that an unknown id gives. The
// composed forms pass the null on instead of returning only their suffix, so callers must be ready
// for it.
TEST_F(LocalStringTest, NoTableAtAllAnswersNull)
{
    HeadlessHideResource(kResourceStringsEnglish);
    HeadlessHideResource(kResourceStringsFrench);
    Start(u"fr", 1);
    EXPECT_EQ(LocalString(0), nullptr);
    EXPECT_EQ(LocalStringFormat(9, &m_app), nullptr);
    EXPECT_EQ(LocalStringEllipsis(3), nullptr);
}

// The composed forms return a pointer into one shared buffer. A caller has to use or copy the text
// before it asks for the next one.
TEST_F(LocalStringTest, ComposedFormsShareOneResult)
{
    Start(u"en", 1);
    String name(u"Orra Reader");
    EXPECT_EQ(Text(LocalStringFormat(9, &name)), u"About Orra Reader");
    // A null argument counts as empty text: "of ^1" becomes "of ", with the space kept.
    EXPECT_EQ(Text(LocalStringFormat(244, nullptr)), u"of ");

    const String* colon = LocalStringColon(67);
    EXPECT_EQ(Text(colon), u"File name:");
    const String* first = LocalStringEllipsis(3);
    EXPECT_EQ(Text(first), u"Sa&ve...") << "a button's text keeps its access key";
    // This call overwrites the text behind the earlier pointer, which is why the two are equal and
    // the first now reads "&Delete...".
    const String* second = LocalStringEllipsis(8);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Text(first), u"&Delete...");
}

// The argument may be the shared result itself, so the format has to be composed from it before
// that buffer is overwritten. Otherwise "About ^1" would lose "Test App Copy" before inserting it.
// The nested call below checks the same with one id used twice.
TEST_F(LocalStringTest, FormatMayBeFedItsOwnSharedResult)
{
    Start(u"en", 1);
    const String* copyName = LocalStringFormat(5, &m_app);  // "Test App Copy"
    EXPECT_EQ(Text(LocalStringFormat(9, copyName)), u"About Test App Copy");
    EXPECT_EQ(Text(LocalStringFormat(5, LocalStringFormat(5, &m_app))), u"Test App Copy Copy");
}

// Both uses of ^1 are filled in, while ^2 and a lone caret at the end stay as they are. The table
// has a single line, so its id is 0.
TEST_F(LocalStringTest, FormatReplacesEveryPlaceholder)
{
    HeadlessOverrideResource(kResourceStringsEnglish, TableOf(u"^1 and ^1, ^2^\n"));
    Start(u"en", 1);
    String x(u"x");
    EXPECT_EQ(Text(LocalStringFormat(0, &x)), u"x and x, ^2^");
}

// The new choice is stored and reported by GetLanguageIndex straight away, with the manager still
// alive. The texts stay English until a manager is next created, so one run never mixes two
// languages.
TEST_F(LocalStringTest, PreferenceIsWrittenAtOnceAndTheTableStays)
{
    Start(u"en", 1);
    SetPreferredLanguage(2);
    EXPECT_EQ(StoredPreference(), u"fr");
    EXPECT_EQ(GetLanguageIndex(), 2);
    EXPECT_EQ(Text(LocalString(4)), u"Save As");
    SetPreferredLanguage(42);  // not a language: ignored
    EXPECT_EQ(GetLanguageIndex(), 2);
}

TEST(DataFolderTest, FoldersAreNamedAfterTheApplicationAndCreated)
{
    const char* scratch = std::getenv("ORRA_TEST_TMP");
    ASSERT_NE(scratch, nullptr) << "ORRA_TEST_TMP names the scratch folder";
    std::string root = std::string(scratch) + "/framework-data-folders";
    // Emptied first, so that the folders found later were made by GetDataFolder and not left by an
    // earlier run.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    SetHeadlessFileRoot(root.c_str());
    String name(u"Orra Reader");
    EXPECT_EQ(GetDataFolder(kDataFolderBookData), nullptr);  // no current application

    // The pointer is only an identity here and must never be followed, as there is no
    // CommandTarget behind it. ClearCurrentApplication gets the same address below.
    int standIn = 0;  // any target will do: only the name is read
    SetCurrentApplication(reinterpret_cast<CommandTarget*>(&standIn), &name);
    // Numbers outside the known folders give null even with an application set.
    EXPECT_EQ(GetDataFolder(3), nullptr);
    EXPECT_EQ(GetDataFolder(-1), nullptr);

    // The caller owns the returned File and deletes it.
    File* bookData = GetDataFolder(kDataFolderBookData);
    ASSERT_NE(bookData, nullptr);
    EXPECT_TRUE(bookData->IsFolder());
    String path;
    bookData->GetPath(path);
    // Only the end of the path is compared, as what comes before it is not part of this check.
    EXPECT_TRUE(path.EndsWith(String(u"\\LMR\\Orra Reader User Data\\Book Data"), true)) << path.NarrowText(1);
    delete bookData;

    File* themes = GetDataFolder(kDataFolderThemes);
    ASSERT_NE(themes, nullptr);
    EXPECT_TRUE(themes->IsFolder());
    themes->GetPath(path);
    EXPECT_TRUE(path.EndsWith(String(u"\\LMR\\Orra Reader User Data\\Themes"), true)) << path.NarrowText(1);
    delete themes;

    // Both are process-wide: without these calls later tests would see this application's name and
    // this scratch folder.
    ClearCurrentApplication(reinterpret_cast<CommandTarget*>(&standIn));
    SetHeadlessFileRoot(nullptr);
}

}  // namespace
