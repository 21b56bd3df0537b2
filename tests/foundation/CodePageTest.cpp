/*
 * Checks a sorted table of character records, each with a code point, its case partners, its byte
 * in two code pages and class bits, and the conversions between bytes and UTF-16 units. From unit
 * to byte the expected results follow the records; from byte to unit they are spelled out, and a
 * round trip ties the two directions together. The remaining tests cover text ended by a zero,
 * counted text, unknown code pages and lowering in place.
 */
#include "foundation/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(CharacterPropertyTableTest, HoldsTheSortedRecords)
{
    const CharacterProperties* table = CharacterPropertyTable();
    ASSERT_EQ(CharacterPropertyCount(), 374u);
    // The first 256 records sit at the index equal to their code point, so table[0xE9] is the
    // record of U+00E9. Beyond them index and code point part.
    for (u32 i = 0; i < 256; ++i)
        ASSERT_EQ(table[i].codePoint, i);
    // Strictly rising code points rule out duplicates as well as disorder, and a binary search
    // depends on both.
    for (u32 i = 1; i < CharacterPropertyCount(); ++i)
        ASSERT_LT(table[i - 1].codePoint, table[i].codePoint) << "record " << i;
    EXPECT_EQ(table[CharacterPropertyCount() - 1].codePoint, 0xFB02);
}

TEST(CharacterPropertyTableTest, TellingRows)
{
    constexpr u16 kPunct = CharClassPunctuation;
    constexpr u16 kWhite = CharClassWhiteSpace;
    // A byte of 0x00 means that the code page has no byte for the character, except in the row of
    // U+0000 itself. U+2663, for example, is 0x8E in the handheld set and has none in Mac OS
    // Roman.
    const CharacterProperties rows[] = {
        // code point, upper, lower, handheld, Mac OS Roman, class
        {0x0041, 0x0041, 0x0061, 0x41, 0x41, 0},
        {0x0061, 0x0041, 0x0061, 0x61, 0x61, 0},
        {0x00E9, 0x00C9, 0x00E9, 0xE9, 0x8E, 0},
        {0x0178, 0x0178, 0x00FF, 0x9F, 0xD9, 0},
        {0x00FF, 0x0178, 0x00FF, 0xFF, 0xD8, 0},
        {0x00A0, 0x00A0, 0x00A0, 0xA0, 0xCA, kWhite},
        {0x20AC, 0x20AC, 0x20AC, 0x80, 0xDB, kPunct},
        {0x2028, 0x2028, 0x2028, 0x0D, 0x0D, kWhite},
        {0x0192, 0x0192, 0x0192, 0x83, 0xC4, 0},
        // No upper-case partner in the table, though Unicode gives them an upper case.
        {0x00B5, 0x00B5, 0x00B5, 0xB5, 0xB5, 0},
        {0x0131, 0x0131, 0x0131, 0x00, 0xF5, 0},
        {0x00DF, 0x00DF, 0x00DF, 0xDF, 0xA7, 0},
        // Greek pairs, and letters whose handheld bytes the handheld's own symbols took.
        {0x03A3, 0x03A3, 0x03C3, 0x00, 0x00, 0},
        {0x03C3, 0x03A3, 0x03C3, 0x00, 0x00, 0},
        {0x017D, 0x017D, 0x017E, 0x00, 0x00, 0},
        {0x017E, 0x017D, 0x017E, 0x00, 0x00, 0},
        {0x0152, 0x0152, 0x0153, 0x8C, 0xCE, 0},
        {0x2663, 0x2663, 0x2663, 0x8E, 0x00, 0},
        // Near forms.
        {0x2011, 0x2011, 0x2011, 0x2D, 0x2D, kPunct},
        {0x00D7, 0x00D7, 0x00D7, 0xD7, 0x2A, kPunct},
        {0x00AD, 0x00AD, 0x00AD, 0xAD, 0x2D, kPunct},
        {0x00B2, 0x00B2, 0x00B2, 0xB2, 0x32, kPunct},
        {0x00A6, 0x00A6, 0x00A6, 0xA6, 0x7C, kPunct},
        // Class edges.
        {0x0000, 0x0000, 0x0000, 0x00, 0x00, kWhite},
        {0x0020, 0x0020, 0x0020, 0x20, 0x20, kWhite},
        {0x007F, 0x007F, 0x007F, 0x7F, 0x7F, kWhite},
        {0x0030, 0x0030, 0x0030, 0x30, 0x30, 0},
        {0x0060, 0x0060, 0x0060, 0x60, 0x60, kPunct},
        {0x00F7, 0x00F7, 0x00F7, 0xF7, 0xD6, kPunct},
        {0x2038, 0x2038, 0x2038, 0x00, 0x00, kPunct},
        {0xFB02, 0xFB02, 0xFB02, 0x00, 0xDF, 0},
    };
    for (const CharacterProperties& row : rows) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << row.codePoint);
        const CharacterProperties* record = GetCharacterProperties(row.codePoint);
        // This one is an ASSERT because the lines below read through the pointer.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->codePoint, row.codePoint);
        EXPECT_EQ(record->upper, row.upper);
        EXPECT_EQ(record->lower, row.lower);
        EXPECT_EQ(record->handheldByte, row.handheldByte);
        EXPECT_EQ(record->macRomanByte, row.macRomanByte);
        EXPECT_EQ(record->classBits, row.classBits);
    }
}

TEST(CharacterPropertyTableTest, UnitsWithoutARecord)
{
    // Some of these lie right beside units that do have a record, such as 0x03C2 before 0x03C3 and
    // 0x2012 after 0x2011, so a search that settles for the nearest record would fail. 0xFFFF lies
    // past the last one.
    const UniChar units[] = {0x0104, 0x03A2, 0x03C2, 0x2012, 0x4E00, 0xF8FF, 0xFFFD, 0xFFFF};
    for (UniChar unit : units) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << unsigned(unit));
        EXPECT_EQ(GetCharacterProperties(unit), nullptr);
        EXPECT_EQ(ToUpperChar(unit), unit);
        EXPECT_EQ(ToLowerChar(unit), unit);
    }
}

TEST(CharacterPropertyTableTest, CasePartnersPointAtEachOther)
{
    const CharacterProperties* table = CharacterPropertyTable();
    for (u32 i = 0; i < CharacterPropertyCount(); ++i) {
        const CharacterProperties& record = table[i];
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << record.codePoint);
        // A character that is its own upper case has nothing to check here. For U+00FF the upper
        // case is U+0178, and lowering that must lead back to U+00FF.
        if (record.upper != record.codePoint) {
            EXPECT_EQ(ToLowerChar(record.upper), record.codePoint);
        }
        if (record.lower != record.codePoint) {
            EXPECT_EQ(ToUpperChar(record.lower), record.codePoint);
        }
    }
    EXPECT_EQ(ToUpperChar(u'a'), u'A');
    EXPECT_EQ(ToLowerChar(u'Z'), u'z');
    EXPECT_EQ(ToUpperChar(0x03C9), 0x03A9);
}

TEST(CodePageTest, HandheldBytes)
{
    struct Case {
        u8 byte;
        UniChar unit;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x0D, 0x000D}, {0x1F, 0x001F}, {0x41, 0x0041}, {0x7F, 0x007F},
        {0x80, 0x20AC}, {0x81, 0xFFFD}, {0x8A, 0x0160}, {0x8D, 0x2662}, {0x8E, 0x2663},
        {0x8F, 0x2661}, {0x90, 0x2660}, {0x9D, 0xFFFD}, {0x9E, 0xFFFD}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
        EXPECT_EQ(ByteToUnicode(c.byte, kCodePageHandheld), c.unit);
        // The default code page must give the same units as the handheld one, replacements
        // included.
        EXPECT_EQ(ByteToUnicode(c.byte, kCodePageDefault), c.unit);
    }
}

TEST(CodePageTest, MacRomanBytes)
{
    struct Case {
        u8 byte;
        UniChar unit;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x00C4}, {0x8E, 0x00E9},
        {0xA5, 0x2022}, {0xBD, 0x03A9}, {0xCA, 0x00A0}, {0xD9, 0x0178}, {0xDB, 0x20AC},
        {0xDF, 0xFB02}, {0xF0, 0xF8FF}, {0xFF, 0x02C7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
        EXPECT_EQ(ByteToUnicode(c.byte, kCodePageMacRoman), c.unit);
    }
    // An unknown code page gives 0, unlike an unassigned byte of the handheld set, which gives
    // U+FFFD.
    EXPECT_EQ(ByteToUnicode(0x41, 3), 0);
    EXPECT_EQ(ByteToUnicode(0x41, -1), 0);
}

// Only the way from byte to unit and back is exact. From unit to byte several characters may share
// one: U+2011 becomes 0x2D, and 0x2D comes back as U+002D.
TEST(CodePageTest, EveryByteWithARecordComesBackToItself)
{
    struct Case {
        const char* name;
        int codePage;
    };
    const Case cases[] = {{"handheld", kCodePageHandheld}, {"Mac OS Roman", kCodePageMacRoman}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero is left out because 0x00 in a record can also mean that there is no byte.
        for (u32 byte = 1; byte < 256; ++byte) {
            UniChar unit = ByteToUnicode(u8(byte), c.codePage);
            const CharacterProperties* record = GetCharacterProperties(unit);
            // Some bytes lead to a unit outside the table, such as 0xF0 in Mac OS Roman, which
            // gives U+F8FF. They have no way back to check.
            if (!record)
                continue;
            u8 back = c.codePage == kCodePageMacRoman ? record->macRomanByte : record->handheldByte;
            EXPECT_EQ(back, byte) << "U+" << std::hex << unsigned(unit);
        }
    }
    // In the handheld set only its three replacement bytes have no record.
    for (u32 byte = 0; byte < 256; ++byte) {
        bool replaced = byte == 0x81 || byte == 0x9D || byte == 0x9E;
        EXPECT_EQ(GetCharacterProperties(ByteToUnicode(u8(byte), kCodePageHandheld)) == nullptr, replaced)
            << "byte " << byte;
    }
}

TEST(CodePageTest, UnicodeToBytesUsesTheReplacementForUnitsWithoutAByte)
{
    // a, euro, capital delta (a record without bytes), a CJK unit (no record), zero, no-break hyphen
    const UniChar units[] = {0x0061, 0x20AC, 0x0394, 0x4E00, 0x0000, 0x2011};
    struct Case {
        const char* name;
        int codePage;
        u32 count;
        u8 expected[6];
    };
    const Case cases[] = {
        {"handheld", kCodePageHandheld, 6, {0x61, 0x80, '?', '?', 0x00, 0x2D}},
        {"default", kCodePageDefault, 6, {0x61, 0x80, '?', '?', 0x00, 0x2D}},
        {"Mac OS Roman", kCodePageMacRoman, 6, {0x61, 0xDB, '?', '?', 0x00, 0x2D}},
        {"unknown", 7, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u8 out[6] = {};
        u32 count = 99;
        // Each unit gives one byte, so six units fill out exactly. U+0000 must come out as 0x00
        // and not as the replacement, although a zero byte in other records means none. An unknown
        // code page sets the count to 0, which is why it starts at 99.
        UnicodeToBytes(units, 6, out, &count, '?', c.codePage);
        ASSERT_EQ(count, c.count);
        EXPECT_EQ(std::memcmp(out, c.expected, c.count), 0);
    }
}

TEST(CodePageTest, ZeroTerminatedForms)
{
    UniChar units[8];
    // The count returned leaves out the terminating zero, which is still written, here to
    // units[3].
    EXPECT_EQ(TextToUnicode("a\x8E\x80", units, kCodePageHandheld), 3u);
    EXPECT_EQ(units[0], 0x61);
    EXPECT_EQ(units[1], 0x2663);
    EXPECT_EQ(units[2], 0x20AC);
    EXPECT_EQ(units[3], 0);
    EXPECT_EQ(TextToUnicode("\x8E", units, kCodePageMacRoman), 1u);
    EXPECT_EQ(units[0], 0x00E9);
    // A nonzero value is put in first so that the check can see the terminator being written even
    // when the code page is unknown.
    units[0] = 0x41;
    EXPECT_EQ(TextToUnicode("abc", units, 3), 0u);
    EXPECT_EQ(units[0], 0);

    const UniChar text[] = {0x00E9, 0x0394, 0x2028, 0};
    char bytes[8];
    UnicodeToText(text, bytes, '-', kCodePageHandheld);
    // U+0394 has a record but no handheld byte and becomes '-', while U+2028 becomes a carriage
    // return.
    EXPECT_STREQ(bytes, "\xE9-\x0D");
    UnicodeToText(text, bytes, '-', kCodePageMacRoman);
    EXPECT_STREQ(bytes, "\x8E-\x0D");
    UnicodeToText(text, bytes, '-', 5);
    EXPECT_STREQ(bytes, "");

    u32 count = 99;
    BytesToUnicode(reinterpret_cast<const u8*>("ab"), 2, units, &count, 9);
    EXPECT_EQ(count, 0u);
    // The counted form goes by the length alone, so a zero byte in the middle is converted like
    // the others and does not end the text.
    BytesToUnicode(reinterpret_cast<const u8*>("a\0b"), 3, units, &count, kCodePageHandheld);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(units[1], 0);
    EXPECT_EQ(units[2], u'b');
}

TEST(CodePageTest, BytesToUnicodeAgreesWithByteToUnicodeAtEveryOffset)
{
    // Runs of ASCII are widened eight bytes at a time: every code page must keep
    // those bytes as they are, and every stretch, wherever it starts and ends, must
    // convert as byte by byte.
    std::vector<u8> bytes;
    // Bytes 3, 10, 17 and so on are high and the rest are ASCII. Byte 3, for instance, is 0x80 +
    // 111 = 0xEF, since 3 * 37 = 111.
    for (u32 i = 0; i < 600; ++i)
        bytes.push_back(u8(i % 7 == 3 ? 0x80 + (i * 37) % 128 : (i * 13) % 128));
    for (int codePage : {kCodePageHandheld, kCodePageMacRoman}) {
        SCOPED_TRACE(codePage);
        for (u32 b = 0; b < 128; ++b)
            EXPECT_EQ(ByteToUnicode(u8(b), codePage), UniChar(b));
        for (u32 start : {0u, 1u, 5u, 8u, 13u}) {
            // The longest stretch from the last start ends exactly at the end of the data: 13 +
            // 587 = 600.
            for (u32 length : {0u, 7u, 8u, 9u, 64u, 65u, 587u}) {
                // One unit more than needed is allocated and set to 0xFFFF. It must still hold
                // that afterwards, which shows that this form writes no terminator and does not
                // run over.
                std::vector<UniChar> units(length + 1, 0xFFFF);
                u32 count = 0;
                BytesToUnicode(bytes.data() + start, length, units.data(), &count, codePage);
                ASSERT_EQ(count, length);
                for (u32 i = 0; i < length; ++i)
                    ASSERT_EQ(units[i], ByteToUnicode(bytes[start + i], codePage)) << start << " " << i;
                EXPECT_EQ(units[length], 0xFFFF);
            }
        }
    }
}

TEST(CodePageTest, LowerUnitsInPlace)
{
    // The last three must stay as they are: a digit, a unit without a record and a letter that is
    // its own lower case.
    UniChar units[] = {u'A', 0x00C9, 0x0178, 0x03A3, 0x0152, u'1', 0x4E00, 0x0131};
    const UniChar lowered[] = {u'a', 0x00E9, 0x00FF, 0x03C3, 0x0153, u'1', 0x4E00, 0x0131};
    LowerUnits(units, 8);
    EXPECT_EQ(std::memcmp(units, lowered, sizeof(units)), 0);
}

} // namespace
