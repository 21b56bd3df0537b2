/*
 * Exercises IsValidThemeName and the Theme class through real files in the themes folder that
 * ThemeFixture supplies. Some tests lay down raw key values or raw bytes and load them with
 * Theme::FromFile; others build a Theme in memory, save it with its WriteThemeFile method, and
 * then inspect both the stored bytes and a second Theme read from the same file. Themes and images
 * are reference counted, so each test releases what it creates or is handed, and several
 * expectations are about those counts. The remaining tests cover writes that must be refused and
 * arguments that must be corrected at construction.
 */
#include "themes/Theme.h"

#include "foundation/ByteArray.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/graphics/Image.h"
#include "platform/headless/HeadlessResources.h"
#include "themes/ThemeManager.h"
#include "tests/themes/ThemeFixture.h"

namespace {

// Gives the four big-endian bytes in which a theme file holds an integer, so 258 becomes 0, 0, 1,
// 2. Going through u32 makes negative values wrap in two's complement: -3 becomes FF FF FF FD,
// which the reader turns back into -3.
Bytes Int32(int value)
{
    const u32 v = u32(value);
    return {u8(v >> 24), u8(v >> 16), u8(v >> 8), u8(v)};
}

// Plain aggregate, so an expected colour can stand as a braced triple in a case table.
struct Rgb {
    int r, g, b;
};

// Colours are compared as text, so one expectation covers all three channels and a failure prints
// them as numbers, such as "10,20,30". It must keep the same format as RgbText, as the two results
// are compared with each other.
std::string ColorText(const Color& c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

std::string RgbText(const Rgb& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Makes a User theme, for which the constructor also works out the file path; a name that
// IsValidThemeName refuses leaves it without a file. All twelve colour channels differ, so a
// swapped colour or channel shows up in a test. The caller owns the one reference and must release
// it.
Theme* UserTheme(const char* name)
{
    return new Theme(String(name, kCodePageHandheld), Theme::Kind::User, String(u"Ann"), String(u"http://example.com"),
                     Color(10, 20, 30), Color(40, 50, 60), Color(70, 80, 90), Color(100, 110, 120));
}

// Needs no files, hence plain TEST without the fixture. The device rule looks at the name before
// its first dot and ignores case. "COM10" passes because only four-character names are tried as
// COM or LPT plus a digit from 1 to 9, and "Console" passes because the whole name must match
// "CON", not just its start.
TEST(ThemeNameTest, RefusesNamesThatAreNotPlainFileNames)
{
    struct Case {
        const char16_t* name;
        bool valid;
    };
    const Case cases[] = {
        {u"Sepia Evening", true},
        {u"Caf\u00e9 \u00e0 deux", true},
        {u"v1.2", true},
        {u"...", true},  // only "." and ".." step through folders
        {u"COM10", true},
        {u"Console", true},
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"..\\Victim", false},
        {u"../Victim", false},
        {u"C:Victim", false},
        {u"a*b", false},
        {u"a?b", false},
        {u"say \"hi\"", false},
        {u"<b>", false},
        {u"a|b", false},
        {u"tab\there", false},
        {u"CON", false},
        {u"nul", false},
        {u"Com1", false},
        {u"LPT9", false},
    };
    for (const Case& c : cases) {
        const String name(c.name);
        // Names the failing case in the report, since all cases share the one expectation below.
        SCOPED_TRACE(Narrow(name));
        EXPECT_EQ(IsValidThemeName(name), c.valid);
    }
}

// Each malformed value must fall back alone, without disturbing the keys beside it. The defaults
// expected throughout are black text and selection, blue links, a white background, no texture,
// tiled placement and an empty author.
TEST_F(ThemeTest, ReadingKeepsTheDefaultForEveryKeyThatIsMissingOrMalformed)
{
    struct Case {
        const char* name;
        // The raw bytes to store under each key; a key left out here must be absent from the file.
        KeyValues values;
        Rgb text, link, selection, background;
        // What the getter answers after checking, not what was stored: a stored 16 is expected
        // back as kTextureNone.
        int textureIndex;
        int placement;
        const char* author;
    };
    const Case cases[] = {
        {"no keys", {}, {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, ""},
        {"link colour only",
         {{"Theme.LinkColor", {255, 0, 0, 0}}},  // red, green, blue, pad
         {0, 0, 0}, {255, 0, 0}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, ""},
        {"three bytes are a whole colour",
         {{"Theme.TextColor", {1, 2, 3}}},
         {1, 2, 3}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, ""},
        {"short colours are ignored",
         {{"Theme.TextColor", {9, 9}},     // red and green only
          {"Theme.BackgroundColor", {}}},  // empty
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, ""},
        {"built-in texture, stretched",
         {{"Theme.TextureIndex", Int32(15)}, {"Theme.TexturePlacement", Int32(kTextureStretch)}},
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, 15, kTextureStretch, ""},
        {"own texture", {{"Theme.TextureIndex", Int32(kTextureOwnImage)}},
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureOwnImage, kTextureTile, ""},
        {"texture index past the built-in ones", {{"Theme.TextureIndex", Int32(16)}},
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, ""},
        {"texture index below -2", {{"Theme.TextureIndex", Int32(-3)}},
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, ""},
        {"huge texture index", {{"Theme.TextureIndex", {0x7F, 0xFF, 0xFF, 0xFF}}},
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, ""},
        {"short texture index", {{"Theme.TextureIndex", {0, 0, 3}}},  // three of four bytes
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, ""},
        {"unknown placement", {{"Theme.TextureIndex", Int32(2)}, {"Theme.TexturePlacement", Int32(2)}},
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, 2, kTextureTile, ""},
        {"author without a zero unit",
         {{"Theme.Author", {0x00, 'A', 0x00, 'n', 0x00}}},  // "A", "n", half a unit
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, "An"},
        {"author up to its first zero unit",
         {{"Theme.Author", {0x00, 'B', 0x00, 0x00, 0x00, 'x'}}},  // "B", zero, "x"
         {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 255, 255}, kTextureNone, kTextureTile, "B"},
    };
    // All cases reuse this one file, so the fixture's WriteThemeFile has to replace what the case
    // before left there; a leftover key would break the defaults the next case expects. The name
    // "Case" checked below comes from this file name.
    const File file = ThemeFileNamed("Case.zth");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteThemeFile(file, c.values);
        Theme* theme = Theme::FromFile(file);
        // Stops the test at once on null, because the lines below call through the pointer.
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(Narrow(theme->GetName()), "Case");
        EXPECT_FALSE(theme->IsBuiltIn());
        EXPECT_EQ(ColorText(theme->GetTextColor()), RgbText(c.text));
        EXPECT_EQ(ColorText(theme->GetLinkColor()), RgbText(c.link));
        EXPECT_EQ(ColorText(theme->GetSelectionColor()), RgbText(c.selection));
        EXPECT_EQ(ColorText(theme->GetBackgroundColor()), RgbText(c.background));
        EXPECT_EQ(theme->GetTextureIndex(), c.textureIndex);
        EXPECT_EQ(theme->GetTexturePlacement(), c.placement);
        EXPECT_EQ(Narrow(theme->GetAuthor()), c.author);
        theme->Release();
    }
}

// FromFile returns a theme even when ReadThemeFile finds none of the theme keys and gives up, so
// callers get usable defaults instead of null.
TEST_F(ThemeTest, MissingOrDamagedFileLoadsAsDefaults)
{
    File garbage = ThemeFileNamed("Garbage.zth");
    ASSERT_EQ(garbage.Create(0, 0), 0);
    ASSERT_EQ(garbage.Open(kFileWrite), 0);
    // Ten bytes in all: the eight-byte table header and two bytes more, too few for even one
    // twelve-byte entry. A reader that believed the count would run far past the end.
    const u8 bytes[] = {
        0x00, 0x00, 0x00, 0x02,  // table version 2
        0x00, 0x01, 0x00, 0x00,  // 65536 entries, far more than the file holds
        0xDE, 0xAD,
    };
    ASSERT_EQ(garbage.Write(bytes, sizeof bytes), 0);
    garbage.Close();
    File missing = ThemeFileNamed("Missing.zth");
    for (File* file : {&garbage, &missing}) {
        Theme* theme = Theme::FromFile(*file);
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(ColorText(theme->GetLinkColor()), "0,0,255");
        EXPECT_EQ(ColorText(theme->GetBackgroundColor()), "255,255,255");
        EXPECT_EQ(theme->GetTextureIndex(), kTextureNone);
        // With kTextureNone the answer is null without the file being opened again.
        EXPECT_EQ(theme->GetTextureImage(), nullptr);
        theme->Release();
    }
}

// The constructor cuts four characters whatever they are, so ".ZTH" goes as well as ".zth": "Night
// Owl.ZTH" has 13 characters and keeps the first 9.
TEST_F(ThemeTest, NameIsTheFileNameLessItsLastFourCharacters)
{
    const struct {
        const char* file;
        const char* name;
    } cases[] = {{"Sepia.zth", "Sepia"}, {"Night Owl.ZTH", "Night Owl"}, {"ab.zth", "ab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // No file is written first: the name is set in the constructor, before any reading is
        // tried.
        Theme* theme = Theme::FromFile(ThemeFileNamed(c.file));
        EXPECT_EQ(Narrow(theme->GetName()), c.name);
        theme->Release();
    }
}

// A full round trip: the stored bytes are checked key by key, so a matching mistake in writer and
// reader cannot cancel out, and then a second theme reads the same file.
TEST_F(ThemeTest, WritesEveryKeyAndReadsThemBackWithAnOwnTexture)
{
    Image* texture = GreyImage(24, 16, 200);
    Image* preview = GreyImage(30, 40, 10);
    ASSERT_NE(texture, nullptr);
    Theme* theme = Theme::WithTextureImage(String(u"Mine"), Theme::Kind::User, String(u"Ann"),
                                           String(u"http://example.com/t"), Color(10, 20, 30), Color(40, 50, 60),
                                           Color(70, 80, 90), Color(100, 110, 120), texture, kTextureStretch);
    // One reference is the test's own and the other was taken by WithTextureImage.
    EXPECT_EQ(texture->References(), 2);
    ASSERT_TRUE(theme->WriteThemeFile(preview));
    // The file now holds the texture, and the theme takes it from there.
    EXPECT_EQ(texture->References(), 1);

    const File file = ThemeFileNamed("Mine.zth");
    EXPECT_EQ(ReadValue(file, "Theme.Version"), Int32(1));
    // Text is stored as big-endian UTF-16 with a closing zero unit, so three letters take eight
    // bytes.
    EXPECT_EQ(ReadValue(file, "Theme.Author"), (Bytes{0, 'A', 0, 'n', 0, 'n', 0, 0}));
    // A colour is written as four bytes, the last a zero pad, though three are enough for reading.
    EXPECT_EQ(ReadValue(file, "Theme.TextColor"), (Bytes{10, 20, 30, 0}));
    EXPECT_EQ(ReadValue(file, "Theme.LinkColor"), (Bytes{40, 50, 60, 0}));
    EXPECT_EQ(ReadValue(file, "Theme.SelectionColor"), (Bytes{70, 80, 90, 0}));
    EXPECT_EQ(ReadValue(file, "Theme.BackgroundColor"), (Bytes{100, 110, 120, 0}));
    EXPECT_EQ(ReadValue(file, "Theme.TextureIndex"), Int32(kTextureOwnImage));
    EXPECT_EQ(ReadValue(file, "Theme.TexturePlacement"), Int32(kTextureStretch));
    bool hasPreview = false;
    EXPECT_FALSE(ReadValue(file, "Theme.Preview", &hasPreview).empty());
    EXPECT_TRUE(hasPreview);

    // The theme gave up its image after the save, so both calls decode the stored PNG. Each result
    // carries a reference of its own that has to be released.
    Image* first = theme->GetTextureImage();
    Image* second = theme->GetTextureImage();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);  // decoded anew on each call
    EXPECT_EQ(first->Width(), 24);
    EXPECT_EQ(first->Height(), 16);
    first->Release();
    second->Release();

    Theme* read = Theme::FromFile(file);
    EXPECT_EQ(Narrow(read->GetName()), "Mine");
    EXPECT_EQ(Narrow(read->GetAuthor()), "Ann");
    EXPECT_EQ(Narrow(read->GetUrl()), "http://example.com/t");
    EXPECT_EQ(ColorText(read->GetTextColor()), "10,20,30");
    EXPECT_EQ(ColorText(read->GetLinkColor()), "40,50,60");
    EXPECT_EQ(ColorText(read->GetSelectionColor()), "70,80,90");
    EXPECT_EQ(ColorText(read->GetBackgroundColor()), "100,110,120");
    EXPECT_EQ(read->GetTextureIndex(), kTextureOwnImage);
    EXPECT_EQ(read->GetTexturePlacement(), kTextureStretch);
    Image* stored = read->GetTextureImage();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Width(), 24);
    stored->Release();
    read->Release();

    theme->Release();
    texture->Release();
    preview->Release();
}

// The file receives a PNG copy of the built-in texture, yet on reading the index alone decides,
// and the picture comes from ThemeManager. The copy must therefore be checked apart from
// GetTextureImage.
TEST_F(ThemeTest, BuiltInTextureIsStoredButReadBackFromTheProgram)
{
    CreateThemeManager();
    Theme* theme = Theme::WithTextureIndex(String(u"Lined"), Theme::Kind::User, String(), String(), Color(),
                                           Color(), Color(), Color(), 3, kTextureTile);
    ASSERT_TRUE(theme->WriteThemeFile(nullptr));
    const File file = ThemeFileNamed("Lined.zth");
    EXPECT_EQ(ReadValue(file, "Theme.TextureIndex"), Int32(3));
    const Bytes stored = ReadValue(file, "Theme.Texture");
    ASSERT_FALSE(stored.empty());
    ByteArray storedBytes;
    storedBytes.AppendBytes(stored.data(), u32(stored.size()));
    // Decodes the stored value directly, because asking the theme for its texture with index 3
    // would not touch these bytes.
    Image* storedImage = Image::FromBytes(nullptr, &storedBytes);
    Image* builtIn = ThemeManager::LoadTextureImage(3);
    ASSERT_NE(storedImage, nullptr);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(storedImage->Width(), builtIn->Width());
    EXPECT_EQ(storedImage->Height(), builtIn->Height());
    storedImage->Release();
    builtIn->Release();

    // Another built-in texture 3 shows that the read theme takes it from the program.
    HeadlessOverrideResource(kResourceTextureNotePaper, GreyPng(5, 7, 0));
    // The override has to come after the save, so that the file still holds the former picture; a
    // width of 5 can then be told apart from the stored copy.
    Theme* read = Theme::FromFile(file);
    Image* texture = read->GetTextureImage();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 5);
    texture->Release();
    read->Release();
    theme->Release();
}

// Saving without a preview or texture must remove the old values of both, or the file would show
// pictures of an earlier theme. Keys the theme does not know have to survive.
TEST_F(ThemeTest, RewriteReplacesOnlyItsOwnKeys)
{
    const File file = ThemeFileNamed("Old.zth");
    // This is the fixture's helper, which puts raw values into the file; the theme's method of the
    // same name is the one under test below.
    WriteThemeFile(file, {{"Theme.Preview", {1, 2, 3}},
                          {"Theme.TextureNonPNG", {4, 5, 6}},
                          {"Theme.Texture", GreyPng(2, 2, 9)},
                          {"Other.Key", {7}}});
    Theme* theme = UserTheme("Old");
    ASSERT_TRUE(theme->WriteThemeFile(nullptr));
    bool present = true;
    ReadValue(file, "Theme.Preview", &present);
    EXPECT_FALSE(present);
    ReadValue(file, "Theme.TextureNonPNG", &present);
    EXPECT_FALSE(present);
    ReadValue(file, "Theme.Texture", &present);  // the theme has no texture
    EXPECT_FALSE(present);
    // Survives because the trial on the old table succeeds, so the file is updated in place of
    // being built anew.
    EXPECT_EQ(ReadValue(file, "Other.Key"), Bytes{7});
    theme->Release();
}

// Two entries point at the same four bytes, so storing the link colour in place would turn the
// text colour into 40,50,60 too. StoreValues notices this when it reads the values back in the
// trial, and the theme then goes into a new file that replaces the damaged one.
TEST_F(ThemeTest, RewriteOfADamagedTableKeepsEveryValueItsOwn)
{
    // Appends the high byte first. The shift must be signed, since the loop ends when it drops
    // from 0 to -8.
    const auto put32 = [](Bytes& out, u32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(u8(v >> shift));
    };
    Bytes file;
    put32(file, 2);  // table version
    put32(file, 2);  // two entries
    put32(file, KeyedRecordFile::KeyHash(String(u"Theme.TextColor")));
    // Offsets count from the end of the table, so 0 is the first byte after the two entries: 8
    // bytes of header plus 2 x 12 make 32, and the whole file is 36 bytes long.
    put32(file, 0);  // offset
    put32(file, 4);  // length
    put32(file, KeyedRecordFile::KeyHash(String(u"Theme.LinkColor")));
    put32(file, 0);  // the same four bytes again
    put32(file, 4);
    file.insert(file.end(), {9, 9, 9, 0});  // the shared value
    File target = ThemeFileNamed("Shared.zth");
    ASSERT_EQ(target.Create(0, 0), 0);
    ASSERT_EQ(target.Open(kFileWrite), 0);
    ASSERT_EQ(target.Write(file.data(), u32(file.size())), 0);
    target.Close();

    Theme* theme = UserTheme("Shared");
    ASSERT_TRUE(theme->WriteThemeFile(nullptr));
    theme->Release();
    Theme* read = Theme::FromFile(target);
    EXPECT_EQ(ColorText(read->GetTextColor()), "10,20,30");
    EXPECT_EQ(ColorText(read->GetLinkColor()), "40,50,60");
    EXPECT_EQ(ColorText(read->GetBackgroundColor()), "100,110,120");
    read->Release();
    // The replacement is built under this name and then renamed over the target, so nothing may be
    // left there after a successful save.
    EXPECT_FALSE(ThemeFileNamed("Shared.zth.new").Exists());
}

// A texture that cannot be decoded whole, or is too large, must give null so that the page falls
// back to its plain background.
TEST_F(ThemeTest, HostileStoredTextureGivesNoImage)
{
    Bytes truncated = GreyPng(64, 64, 77);
    // A PNG ends in a 12-byte IEND chunk, so cutting 20 bytes reaches into the chunk before it.
    // The header stays intact, and only decoding the rows shows the damage.
    truncated.resize(truncated.size() - 20);  // the end of the pixel stream is gone
    // One pixel over the limit, to pin the boundary: a width of exactly kMaxThemeTextureSide is
    // still allowed.
    Bytes tooWide = GreyPng(kMaxThemeTextureSide + 1, 1, 0);
    Bytes absurd = GreyPng(1, 1, 0);
    // The width starts at byte 16, after the 8-byte signature, the 4-byte chunk length and the
    // 4-byte chunk type.
    absurd[16] = 0x00, absurd[17] = 0x10, absurd[18] = 0x00, absurd[19] = 0x00;  // IHDR width 1048576
    const struct {
        const char* name;
        Bytes value;
    } cases[] = {
        {"empty", {}},
        {"not an image", {'h', 'e', 'l', 'l', 'o'}},
        {"signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
        {"truncated stream", truncated},
        {"wider than a texture may be", tooWide},
        {"absurd header", absurd},
    };
    const File file = ThemeFileNamed("Hostile.zth");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The own-image index is essential: with none stored, GetTextureImage would answer null
        // without looking at the texture value, and the cases would prove nothing.
        WriteThemeFile(file, {{"Theme.TextureIndex", Int32(kTextureOwnImage)}, {"Theme.Texture", c.value}});
        Theme* theme = Theme::FromFile(file);
        // Reading checks only the index, so it stays as stored even when no image can be had for
        // it.
        EXPECT_EQ(theme->GetTextureIndex(), kTextureOwnImage);
        EXPECT_EQ(theme->GetTextureImage(), nullptr);
        theme->Release();
    }
}

// A theme may let go of its image only once the file holds it; after a failed save, the image in
// memory is the only copy.
TEST_F(ThemeTest, FailedWriteIsReportedAndTheOwnTextureKept)
{
    // A folder where the theme file should be: the new file cannot take its place.
    File blocker = ThemeFileNamed("Blocked.zth");
    ASSERT_EQ(blocker.CreateFolder(), 0);
    Image* texture = GreyImage(4, 4, 1);
    Theme* theme = Theme::WithTextureImage(String(u"Blocked"), Theme::Kind::User, String(), String(), Color(),
                                           Color(), Color(), Color(), texture, kTextureTile);
    EXPECT_FALSE(theme->WriteThemeFile(nullptr));
    Image* kept = theme->GetTextureImage();
    // The very same object, not a decoded copy, shows that the theme still holds its own
    // reference.
    EXPECT_EQ(kept, texture);
    if (kept)
        kept->Release();
    EXPECT_TRUE(blocker.IsFolder());
    EXPECT_FALSE(ThemeFileNamed("Blocked.zth.tmp").Exists());
    theme->Release();
    texture->Release();
}

// Without a file, saving and deleting must refuse. A built-in theme never gets a path, and
// ThemeFilePath answers null for a name that would step out of the themes folder.
TEST_F(ThemeTest, BuiltInAndUnnamableThemesHaveNoFile)
{
    Theme* builtIn = new Theme(String(u"Plain"), Theme::Kind::BuiltIn, String(), String(), Color(), Color(), Color(),
                               Color());
    Theme* unnamable = UserTheme("..\\Escape");
    for (Theme* theme : {builtIn, unnamable}) {
        EXPECT_EQ(theme->GetFile(), nullptr);
        EXPECT_FALSE(theme->WriteThemeFile(nullptr));
        EXPECT_FALSE(theme->DeleteThemeFile());
        theme->Release();
    }
    EXPECT_FALSE(ThemeFileNamed("Plain.zth").Exists());
    // Looks in the folder above the themes folder, where a name used unchecked would have put the
    // file.
    EXPECT_FALSE(File(ThemesFolder(), String(u"..\\Escape.zth")).Exists());
}

// Index and placement are corrected independently: {3, 7} keeps texture 3 and only its placement
// falls back to tiling.
TEST_F(ThemeTest, TextureIndexAndPlacementAreCheckedAtConstruction)
{
    const struct {
        int index, placement, expectedIndex, expectedPlacement;
    } cases[] = {
        {0, kTextureTile, 0, kTextureTile},
        {15, kTextureStretch, 15, kTextureStretch},
        {16, kTextureTile, kTextureNone, kTextureTile},
        {kTextureOwnImage, kTextureTile, kTextureNone, kTextureTile},  // no image to go with it
        {3, 7, 3, kTextureTile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Theme* theme = Theme::WithTextureIndex(String(u"T"), Theme::Kind::BuiltIn, String(), String(), Color(),
                                               Color(), Color(), Color(), c.index, c.placement);
        EXPECT_EQ(theme->GetTextureIndex(), c.expectedIndex);
        EXPECT_EQ(theme->GetTexturePlacement(), c.expectedPlacement);
        // Zero means that the factory handed over the sole reference and kept none itself.
        EXPECT_EQ(theme->Release(), 0);
    }
}

}  // namespace
