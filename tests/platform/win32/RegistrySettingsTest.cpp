#include <gtest/gtest.h>

#include <vector>

#include "foundation/String.h"
#include "framework/SettingsStore.h"
#include "platform/win32/RegistrySettings.h"
#include "platform/win32/TextBridge.h"

namespace {

// Each test works under an application name of its own and removes its key.
class RegistrySettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_name.AssignNarrow("Orra Test ", kCodePageDefault);
        m_name.AppendNarrow(info->name(), kCodePageDefault);
        DeleteKey();
    }
    void TearDown() override { DeleteKey(); }

    void DeleteKey()
    {
        RegistrySettings store(m_name);
        String subKey;
        store.SubKey(subKey);
        ::RegDeleteKeyW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(subKey.Data()));
    }

    // The value as stored, read straight from the registry.
    bool Raw(const char16_t* key, std::vector<u8>& value, DWORD* type = nullptr)
    {
        RegistrySettings store(m_name);
        String subKey;
        store.SubKey(subKey);
        HKEY opened = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(subKey.Data()), 0, KEY_READ, &opened) !=
            ERROR_SUCCESS)
            return false;
        DWORD size = 0;
        DWORD kind = 0;
        LONG asked = ::RegQueryValueExW(opened, reinterpret_cast<LPCWSTR>(key), nullptr, &kind, nullptr, &size);
        value.assign(size, 0);
        LONG read = asked == ERROR_SUCCESS ? ::RegQueryValueExW(opened, reinterpret_cast<LPCWSTR>(key), nullptr,
                                                                &kind, value.data(), &size)
                                           : asked;
        ::RegCloseKey(opened);
        if (type)
            *type = kind;
        return read == ERROR_SUCCESS;
    }

    void PutRaw(const char16_t* key, const std::vector<u8>& value, DWORD type = REG_BINARY)
    {
        RegistrySettings store(m_name);
        String subKey;
        store.SubKey(subKey);
        HKEY opened = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(subKey.Data()), 0, nullptr, 0,
                                    KEY_ALL_ACCESS, nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(opened, reinterpret_cast<LPCWSTR>(key), 0, type, value.data(), DWORD(value.size()));
        ::RegCloseKey(opened);
    }

    String m_name;
};

TEST_F(RegistrySettingsTest, EveryTagStoresItsExactBytesAndReadsBack)
{
    RegistrySettings store(m_name);
    const int number = 5;
    const bool flag = true;
    const u8 bytes[3] = {0x10, 0x20, 0x30};
    const String text(u"ab");
    struct Case {
        const char* name;
        const char16_t* key;
        u16 tag;
        const void* data;
        u32 size;
        std::vector<u8> stored;
    } cases[] = {
        // tag 01 00, then the int's four little-endian bytes
        {"int", u"PageClickingMode", kSettingTagInt, &number, 4, {0x01, 0x00, 0x05, 0x00, 0x00, 0x00}},
        // tag 04 00, then one byte 0 or 1
        {"bool", u"TwoPages", kSettingTagBool, &flag, 1, {0x04, 0x00, 0x01}},
        // tag 02 00, then the bytes as given
        {"bytes", u"HighlightWindow.Pen1", kSettingTagBytes, bytes, 3, {0x02, 0x00, 0x10, 0x20, 0x30}},
        // tag 05 00, "a", "b", and a zero unit
        {"string", u"Name", kSettingTagString, &text, 0, {0x05, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const String key(c.key);
        EXPECT_TRUE(store.Write(kSettingsScopeUser, key, c.tag, c.data, c.size));
        std::vector<u8> raw;
        DWORD type = 0;
        ASSERT_TRUE(Raw(c.key, raw, &type));
        EXPECT_EQ(type, DWORD(REG_BINARY));
        EXPECT_EQ(raw, c.stored);
        EXPECT_TRUE(store.Exists(kSettingsScopeUser, key));
    }

    int readNumber = 0;
    EXPECT_TRUE(store.Read(kSettingsScopeUser, String(u"PageClickingMode"), kSettingTagInt, &readNumber, 4));
    EXPECT_EQ(readNumber, 5);
    String readText;
    EXPECT_TRUE(store.Read(kSettingsScopeUser, String(u"Name"), kSettingTagString, &readText, 0));
    EXPECT_EQ(readText.Compare(text, true), 0);
    u8 readBytes[3] = {};
    EXPECT_TRUE(store.Read(kSettingsScopeUser, String(u"HighlightWindow.Pen1"), kSettingTagBytes, readBytes, 3));
    EXPECT_EQ(readBytes[2], 0x30);
    // A value reads back only under its own tag.
    int wrong = 77;
    EXPECT_FALSE(store.Read(kSettingsScopeUser, String(u"Name"), kSettingTagInt, &wrong, 4));
    EXPECT_EQ(wrong, 77);
    // Other scopes hold nothing.
    EXPECT_FALSE(store.Read(1, String(u"PageClickingMode"), kSettingTagInt, &readNumber, 4));
}

TEST_F(RegistrySettingsTest, AWriteReplacesAValueOfAnotherTagOfAnyLength)
{
    RegistrySettings store(m_name);
    const String key(u"Mode");
    const bool flag = true;
    const int number = 9;
    ASSERT_TRUE(store.Write(kSettingsScopeUser, key, kSettingTagBool, &flag, 1));
    // The stored bool (3 bytes) is shorter than the int: the int still replaces it.
    EXPECT_TRUE(store.Write(kSettingsScopeUser, key, kSettingTagInt, &number, 4));
    int read = 0;
    EXPECT_TRUE(store.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
    EXPECT_EQ(read, 9);
    bool readFlag = false;
    EXPECT_FALSE(store.Read(kSettingsScopeUser, key, kSettingTagBool, &readFlag, 1));
}

TEST_F(RegistrySettingsTest, MalformedValuesReadAsAbsent)
{
    RegistrySettings store(m_name);
    struct Case {
        const char* name;
        const char16_t* key;
        std::vector<u8> value;
        DWORD type;
        u16 tag;
    } cases[] = {
        // one byte: shorter than a tag
        {"shorter than its tag", u"Short", {0x01}, REG_BINARY, kSettingTagInt},
        // tag 05 00, "a" and no zero unit
        {"string without its zero unit", u"Open", {0x05, 0x00, 0x61, 0x00}, REG_BINARY, kSettingTagString},
        // tag 05 00 and half a unit
        {"string of half a unit", u"Half", {0x05, 0x00, 0x61}, REG_BINARY, kSettingTagString},
        // tag 01 00 and three bytes of an int
        {"int cut short", u"Cut", {0x01, 0x00, 0x05, 0x00, 0x00}, REG_BINARY, kSettingTagInt},
        // a well-formed int, but stored as text
        {"not binary", u"Text", {0x01, 0x00, 0x05, 0x00, 0x00, 0x00}, REG_SZ, kSettingTagInt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutRaw(c.key, c.value, c.type);
        String text(u"untouched");
        int number = 42;
        void* buffer = c.tag == kSettingTagString ? static_cast<void*>(&text) : static_cast<void*>(&number);
        EXPECT_FALSE(store.Read(kSettingsScopeUser, String(c.key), c.tag, buffer, 4));
        EXPECT_EQ(number, 42);
        EXPECT_EQ(text.Compare(String(u"untouched"), true), 0);
    }
}

TEST_F(RegistrySettingsTest, RemoveAnswersWhetherAValueWentAndCreatesNothing)
{
    RegistrySettings store(m_name);
    const String key(u"Gone");
    EXPECT_FALSE(store.Remove(kSettingsScopeUser, key));
    EXPECT_FALSE(store.Exists(kSettingsScopeUser, key));
    String subKey;
    HKEY opened = nullptr;
    EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(store.SubKey(subKey).Data()), 0, KEY_READ,
                              &opened),
              ERROR_SUCCESS);
    const int number = 1;
    ASSERT_TRUE(store.Write(kSettingsScopeUser, key, kSettingTagInt, &number, 4));
    EXPECT_TRUE(store.Remove(kSettingsScopeUser, key));
    EXPECT_FALSE(store.Exists(kSettingsScopeUser, key));
}

TEST_F(RegistrySettingsTest, BothTextFormsNameTheSameValues)
{
    RegistrySettings store(m_name);
    const int number = 3;
    const String key(u"Narrow.Key");
    const bool unicode = IsUnicodePlatform();
    SetUnicodePlatformForTesting(!unicode);
    EXPECT_TRUE(store.Write(kSettingsScopeUser, key, kSettingTagInt, &number, 4));
    SetUnicodePlatformForTesting(unicode);
    int read = 0;
    EXPECT_TRUE(store.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
    EXPECT_EQ(read, 3);
}

// The store keeps its read key open between reads; none of that may hide what is
// in the registry. Another store object stands for another process (or this one
// started again after being killed): it must see every write at once, with no
// flush, and the held key must follow the key being deleted and made anew.
TEST_F(RegistrySettingsTest, AHeldReadKeyNeverHidesTheRegistry)
{
    RegistrySettings store(m_name);
    const String key(u"PageClickingMode");
    int read = -1;
    // Read before the key exists, then written: the first write makes the key and
    // the next read finds it.
    EXPECT_FALSE(store.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
    const int one = 1;
    store.Write(kSettingsScopeUser, key, kSettingTagInt, &one, 4);
    ASSERT_TRUE(store.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
    EXPECT_EQ(read, 1);

    // Written here, read at once by a fresh store (nothing flushed, nothing closed).
    {
        RegistrySettings other(m_name);
        read = -1;
        EXPECT_TRUE(other.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
        EXPECT_EQ(read, 1);
        // Written elsewhere, read here through the held key.
        const int two = 2;
        other.Write(kSettingsScopeUser, key, kSettingTagInt, &two, 4);
    }
    ASSERT_TRUE(store.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
    EXPECT_EQ(read, 2);

    // The key deleted under the held handle: the values are gone.
    DeleteKey();
    EXPECT_FALSE(store.Exists(kSettingsScopeUser, key));
    read = -1;
    EXPECT_FALSE(store.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
    EXPECT_EQ(read, -1);

    // Deleted and made anew by someone else: the new key's values read.
    const std::vector<u8> three = {0x01, 0x00, 0x03, 0x00, 0x00, 0x00};
    EXPECT_FALSE(store.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
    PutRaw(u"PageClickingMode", three);
    ASSERT_TRUE(store.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
    EXPECT_EQ(read, 3);
    DeleteKey();
    PutRaw(u"Other", three);
    EXPECT_FALSE(store.Exists(kSettingsScopeUser, key));
    EXPECT_TRUE(store.Exists(kSettingsScopeUser, String(u"Other")));

    // Deleted, then made anew by this store's own write.
    DeleteKey();
    const int four = 4;
    store.Write(kSettingsScopeUser, key, kSettingTagInt, &four, 4);
    ASSERT_TRUE(store.Read(kSettingsScopeUser, key, kSettingTagInt, &read, 4));
    EXPECT_EQ(read, 4);
    std::vector<u8> raw;
    ASSERT_TRUE(Raw(u"PageClickingMode", raw));
    EXPECT_EQ(raw, (std::vector<u8>{0x01, 0x00, 0x04, 0x00, 0x00, 0x00}));
}

}  // namespace
