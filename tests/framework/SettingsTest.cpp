/*
 * Checks how typed values are written to and read from the settings store. A stored value is a
 * two-byte tag, low byte first, followed by its data, and a getter accepts it only if tag and size
 * fit. Some tests go through Settings alone; others read or plant raw bytes through the headless
 * store to check the layout and the handling of malformed values. Settings holds one open store
 * for the process, so the fixture closes and reopens it around each test.
 */
#include "framework/Settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/String.h"
#include "framework/SettingsStore.h"
#include "platform/headless/HeadlessSettingsStore.h"

namespace {

using Bytes = std::vector<u8>;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Open refuses when a store is already open, so a leftover one is closed before the values
        // are cleared.
        Settings::Close();
        HeadlessSettingsClearAll();
        ASSERT_TRUE(Settings::Open(&m_app));
    }
    void TearDown() override
    {
        Settings::Close();
        HeadlessSettingsClearAll();
    }

    // Reads the bytes past Settings, by application name, so a layout mistake made alike in
    // writing and reading cannot hide.
    Bytes Raw(const char16_t* key)
    {
        Bytes value;
        HeadlessSettingsGetRaw(m_app, String(key), value);
        return value;
    }

    String m_app{u"Test App"};
};

// The int 5 becomes 01 00, then 05 00 00 00. The string "ab" is stored with its zero terminator, a
// bool takes one data byte, and raw bytes follow tag 2 unchanged. Values stored by earlier runs
// use this layout, so changing it would make them unreadable.
TEST_F(SettingsTest, ValuesAreStoredAsTagThenData)
{
    String ab(u"ab");
    Settings::SetInt(String(u"PageClickingMode"), 5);
    Settings::SetString(String(u"Name"), &ab);
    Settings::SetBool(String(u"TwoPages"), true);
    const u8 rgb[3] = {0x10, 0x20, 0x30};
    Settings::SetBytes(String(u"HighlightWindow.Pen1"), kSettingTagBytes, rgb, 3);

    EXPECT_EQ(Raw(u"PageClickingMode"), (Bytes{0x01, 0x00, 0x05, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Raw(u"Name"), (Bytes{0x05, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Raw(u"TwoPages"), (Bytes{0x04, 0x00, 0x01}));
    EXPECT_EQ(Raw(u"HighlightWindow.Pen1"), (Bytes{0x02, 0x00, 0x10, 0x20, 0x30}));
}

// A value under another tag counts as absent. A failed read leaves the caller's variable alone, so
// callers can set a default first and ignore the result.
TEST_F(SettingsTest, ValuesReadBackOnlyUnderTheirOwnTag)
{
    String key(u"Mode");
    ASSERT_TRUE(Settings::SetInt(key, -7));
    int number = 0;
    EXPECT_TRUE(Settings::GetInt(key, number));
    EXPECT_EQ(number, -7);

    bool flag = true;
    String text(u"preset");
    EXPECT_FALSE(Settings::GetBool(key, flag));
    EXPECT_FALSE(Settings::GetString(key, text));
    EXPECT_TRUE(flag);
    EXPECT_EQ(text.Compare(String(u"preset"), true), 0);

    int untouched = 42;
    EXPECT_FALSE(Settings::GetInt(String(u"Missing"), untouched));
    EXPECT_EQ(untouched, 42);
}

// A plain write replaces whatever the key held, even when tag and size differ: a bool has one data
// byte and an int has four.
TEST_F(SettingsTest, WriteReplacesAValueOfAnotherTagAndSaysSo)
{
    String key(u"TwoPages");
    ASSERT_TRUE(Settings::SetBool(key, true));
    EXPECT_TRUE(Settings::SetInt(key, 3));  // an int is not lost over a shorter bool
    int number = 0;
    EXPECT_TRUE(Settings::GetInt(key, number));
    EXPECT_EQ(number, 3);
    EXPECT_TRUE(Settings::SetBool(key, false));
    bool flag = true;
    EXPECT_TRUE(Settings::GetBool(key, flag));
    EXPECT_FALSE(flag);
}

// Presence alone decides, not the tag: the int and the string are both refused because a bool is
// there, and its bytes stay unchanged.
TEST_F(SettingsTest, SetIfAbsentNeverReplacesAnyValue)
{
    String key(u"TwoPages");
    Settings::SetBool(key, true);
    String text(u"x");
    EXPECT_FALSE(Settings::SetIntIfAbsent(key, 0));
    EXPECT_FALSE(Settings::SetStringIfAbsent(key, &text));
    EXPECT_EQ(Raw(u"TwoPages"), (Bytes{0x04, 0x00, 0x01}));

    EXPECT_TRUE(Settings::SetIntIfAbsent(String(u"Fresh"), 9));
    int number = 0;
    EXPECT_TRUE(Settings::GetInt(String(u"Fresh"), number));
    EXPECT_EQ(number, 9);
}

// Null is not stored as an empty string; the key stays absent.
TEST_F(SettingsTest, NullStringWritesNothing)
{
    EXPECT_FALSE(Settings::SetString(String(u"Name"), nullptr));
    EXPECT_FALSE(Settings::SetStringIfAbsent(String(u"Name"), nullptr));
    EXPECT_FALSE(Settings::Exists(String(u"Name")));
}

TEST_F(SettingsTest, RemoveAnswersWhetherAValueWent)
{
    String key(u"Mode");
    EXPECT_FALSE(Settings::Remove(key));
    Settings::SetInt(key, 1);
    EXPECT_TRUE(Settings::Remove(key));
    EXPECT_FALSE(Settings::Exists(key));
}

// With the store closed, reads, writes, removal and Flush answer false rather than fail. The value
// 12 written meanwhile is dropped, not kept for later: after reopening, the key still holds 11.
TEST_F(SettingsTest, ClosedStoreAnswersFalseUntilOpenedAgain)
{
    String key(u"Mode");
    Settings::SetInt(key, 11);
    EXPECT_FALSE(Settings::Open(&m_app));  // already open
    Settings::Close();

    int number = 0;
    bool flag = false;
    String text;
    EXPECT_FALSE(Settings::Exists(key));
    EXPECT_FALSE(Settings::GetInt(key, number));
    EXPECT_FALSE(Settings::SetInt(key, 12));
    EXPECT_FALSE(Settings::SetBoolIfAbsent(key, true));
    EXPECT_FALSE(Settings::GetBool(key, flag));
    EXPECT_FALSE(Settings::GetString(key, text));
    EXPECT_FALSE(Settings::Remove(key));
    EXPECT_FALSE(Settings::Flush());
    EXPECT_FALSE(Settings::Open(nullptr));

    ASSERT_TRUE(Settings::Open(&m_app));
    EXPECT_TRUE(Settings::GetInt(key, number));
    EXPECT_EQ(number, 11);
}

// Stored values come from earlier runs or from anyone editing the store: each is
// checked against the tag and size it claims.
TEST_F(SettingsTest, MalformedStoredValuesReadAsAbsent)
{
    struct Case {
        const char* name;
        Bytes stored;
    };
    // An int needs exactly four data bytes. Two are too few and five too many; the value is
    // refused, not padded or cut.
    const Case cases[] = {
        {"empty value", {}},
        {"half a tag", {0x01}},
        {"int tag, no data", {0x01, 0x00}},
        {"int tag, 2 data bytes", {0x01, 0x00, 0x05, 0x00}},
        {"int tag, 5 data bytes", {0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00}},
        {"unknown tag 3", {0x03, 0x00, 0x05, 0x00, 0x00, 0x00}},
    };
    String key(u"Mode");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSettingsPutRaw(m_app, key, c.stored);
        int number = 1234;
        EXPECT_FALSE(Settings::GetInt(key, number));
        EXPECT_EQ(number, 1234);
    }
}

TEST_F(SettingsTest, StoredStringsAndBoolsAreDecodedSafely)
{
    struct Case {
        const char* name;
        Bytes stored;
        const char16_t* expected;
    };
    // Strings are read more leniently than ints: the terminator may be missing, and half a unit at
    // the end is dropped, so 61 00 62 reads as "a". A tag without data is a valid empty string,
    // which replaces the preset text.
    const Case cases[] = {
        {"terminated", {0x05, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00}, u"ab"},
        {"no terminator", {0x05, 0x00, 0x61, 0x00, 0x62, 0x00}, u"ab"},
        {"odd trailing byte", {0x05, 0x00, 0x61, 0x00, 0x62}, u"a"},
        {"stops at the first zero unit", {0x05, 0x00, 0x61, 0x00, 0x00, 0x00, 0x62, 0x00}, u"a"},
        {"tag only", {0x05, 0x00}, u""},
        {"non-Latin unit", {0x05, 0x00, 0x2C, 0x67, 0x00, 0x00}, u"\u672C"},
    };
    String key(u"Name");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSettingsPutRaw(m_app, key, c.stored);
        String text(u"preset");
        EXPECT_TRUE(Settings::GetString(key, text));
        EXPECT_EQ(text.Compare(String(c.expected), true), 0);
    }

    // A nonzero data byte such as 07 reads as true, but the size must be exactly one byte, so the
    // two-byte value below is refused.
    HeadlessSettingsPutRaw(m_app, String(u"Flag"), Bytes{0x04, 0x00, 0x07});
    bool flag = false;
    EXPECT_TRUE(Settings::GetBool(String(u"Flag"), flag));
    EXPECT_TRUE(flag);
    HeadlessSettingsPutRaw(m_app, String(u"Flag"), Bytes{0x04, 0x00, 0x01, 0x01});
    EXPECT_FALSE(Settings::GetBool(String(u"Flag"), flag));
}

// The stored value has five data bytes and the buffer takes three. The call succeeds with the
// first three, so a true result does not mean that the whole value was copied.
TEST_F(SettingsTest, RawBytesCopyAtMostTheBufferSize)
{
    HeadlessSettingsPutRaw(m_app, String(u"Pen"), Bytes{0x02, 0x00, 1, 2, 3, 4, 5});
    u8 rgb[3] = {0, 0, 0};
    EXPECT_TRUE(Settings::GetBytes(String(u"Pen"), kSettingTagBytes, rgb, 3));
    EXPECT_EQ(rgb[0], 1);
    EXPECT_EQ(rgb[2], 3);
}

}  // namespace
