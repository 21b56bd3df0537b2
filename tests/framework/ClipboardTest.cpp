/*
 * Checks how Clipboard converts between the framework's bytes and their form on the platform's
 * clipboard, and how it answers absent or malformed data. The fixture creates the single Clipboard
 * and registers the formats; a test then brackets its Put and Get calls with Open and Close. The
 * TestClipboard functions work beneath the class, so a test can inspect what Put left, plant data
 * as another program would, or hold the clipboard busy. An array that Get hands out is released by
 * the test.
 */
#include "framework/Clipboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/TransferFormat.h"
#include "tests/framework/TransferTestPlatform.h"

namespace {

using Bytes = std::vector<u8>;

// A null array becomes the marker DE AD, which no test expects, so a missing result cannot pass
// for an empty one.
Bytes Of(const ByteArray* array)
{
    return array ? Bytes(array->Data(), array->Data() + array->ByteLength()) : Bytes{0xDE, 0xAD};
}

// The caller owns the one reference of the new array and must release it.
ByteArray* Make(const Bytes& bytes)
{
    ByteArray* array = new ByteArray();
    if (!bytes.empty())
        array->AppendBytes(bytes.data(), u32(bytes.size()));
    return array;
}

// A type of the tests' own. On the platform's side it is found by its registered name, not by this
// number.
constexpr u32 kNamedType = 77;

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestClipboardReset();
        // Create fails while another Clipboard exists. A fatal failure in SetUp skips the test
        // body, so no test runs on a null Instance.
        ASSERT_TRUE(Clipboard::Create());
        Clipboard::Instance()->RegisterFormat(kTransferFileList, String(u"File"));
        Clipboard::Instance()->RegisterFormat(kTransferText, String(u"Text"));
        Clipboard::Instance()->RegisterFormat(kTransferUnicodeText, String(u"Unicode"));
        Clipboard::Instance()->RegisterFormat(kTransferBytes, String(u"Bytes"));
        Clipboard::Instance()->RegisterFormat(kNamedType, String(u"Orra Test Data"));
    }
    void TearDown() override
    {
        // The Clipboard goes before the platform state beneath it is reset, the reverse of SetUp.
        Clipboard::Destroy();
        TestClipboardReset();
    }

    // Puts and gets back through the clipboard, bracketed as callers do.
    Bytes RoundTrip(u32 type, const Bytes& bytes, Bytes* platform)
    {
        Clipboard& clipboard = *Clipboard::Instance();
        ByteArray* in = Make(bytes);
        EXPECT_EQ(clipboard.Open(), kTransferOk);
        // Removes earlier contents, so what is read back can only come from this Put.
        clipboard.Empty();
        EXPECT_EQ(clipboard.Put(type, *in), kTransferOk);
        clipboard.Close();
        // Released before the read, so the result must come from the clipboard and not from the
        // caller's array.
        in->Release();
        if (platform)
            *platform = PlatformBytes(type);
        ByteArray* out = nullptr;
        clipboard.Open();
        EXPECT_TRUE(clipboard.HasType(type));
        EXPECT_EQ(clipboard.Get(type, out), kTransferOk);
        clipboard.Close();
        // Copies the bytes out while the array is still held; the reference is given up just
        // after.
        Bytes result = Of(out);
        if (out)
            out->Release();
        return result;
    }

    // What lies on the platform's clipboard for a text or the named type.
    Bytes PlatformBytes(u32 type) { return TestClipboardRaw(IsNamed(type) ? 0 : type, u"Orra Test Data"); }
    static bool IsNamed(u32 type) { return type == kNamedType; }
};

TEST_F(ClipboardTest, TypesKeepTheirBytesAcrossThePlatformForm)
{
    struct Case {
        const char* name;
        u32 type;
        Bytes framework;
        Bytes platform;
    };
    // Each zero terminator and added LF exists on the platform's side only. For UTF-16 the three
    // units CR, x, CR grow to six, from 6 bytes to 12. The named type carries its length as four
    // bytes, low byte first, so 3 is stored as 3, 0, 0, 0.
    const Case cases[] = {
        {"text: CR becomes CR LF and a zero ends it", kTransferText, {'a', 0x0D, 'b'}, {'a', 0x0D, 0x0A, 'b', 0}},
        {"UTF-16 text: two CRs", kTransferUnicodeText,
         {0x0D, 0, 'x', 0, 0x0D, 0},
         {0x0D, 0, 0x0A, 0, 'x', 0, 0x0D, 0, 0x0A, 0, 0, 0}},
        {"named type: length first", kNamedType, {9, 8, 7}, {3, 0, 0, 0, 9, 8, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes platform;
        EXPECT_EQ(RoundTrip(c.type, c.framework, &platform), c.framework);
        EXPECT_EQ(platform, c.platform);
    }
}

TEST_F(ClipboardTest, EmptyPutAnswersOkAndChangesNothing)
{
    Clipboard& clipboard = *Clipboard::Instance();
    RoundTrip(kTransferText, {'k', 'e', 'e', 'p'}, nullptr);
    ByteArray empty;
    // Empty is not called here, so the earlier text could be lost only through Put itself.
    clipboard.Open();
    EXPECT_EQ(clipboard.Put(kTransferText, empty), kTransferOk);
    clipboard.Close();
    EXPECT_EQ(PlatformBytes(kTransferText), (Bytes{'k', 'e', 'e', 'p', 0}));
}

TEST_F(ClipboardTest, UnregisteredOrAbsentTypesAnswer61)
{
    Clipboard& clipboard = *Clipboard::Instance();
    ByteArray* bytes = Make({1, 2});
    clipboard.Open();
    EXPECT_EQ(clipboard.Put(123456, *bytes), kTransferNoData);
    ByteArray* out = nullptr;
    // This type is registered but has no data, unlike 123456, which was never registered; both
    // give the same answer, and out stays null.
    EXPECT_EQ(clipboard.Get(kTransferUnicodeText, out), kTransferNoData);
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(clipboard.HasType(123456));
    clipboard.Close();
    bytes->Release();
}

TEST_F(ClipboardTest, ClipboardHeldElsewhereCannotBeOpened)
{
    TestClipboardHold(true);
    EXPECT_EQ(Clipboard::Instance()->Open(), kTransferCannotOpen);
    // Close after a failed Open must do no harm: once the hold ends, the next Open has to succeed.
    Clipboard::Instance()->Close();
    TestClipboardHold(false);
    EXPECT_EQ(Clipboard::Instance()->Open(), kTransferOk);
    Clipboard::Instance()->Close();
}

// Data another program left on the clipboard under our named format.
TEST_F(ClipboardTest, NamedDataFromElsewhereIsCheckedAgainstItsLength)
{
    struct Case {
        const char* name;
        Bytes platform;
        bool ok;
        Bytes expected;
    };
    // The leading length may be smaller than the data that follows, but not larger: 1 before three
    // bytes gives one byte, 9 before one byte gives no data. The 4 GB case catches a sum that
    // wraps: 0xFFFFFFFF plus the 4 length bytes is 3 in 32 bits, which would seem to fit the 5
    // bytes present.
    const Case cases[] = {
        {"exact", {2, 0, 0, 0, 'a', 'b'}, true, {'a', 'b'}},
        {"padding after the data is cut", {1, 0, 0, 0, 'a', 'b', 'c'}, true, {'a'}},
        {"claims more than there is", {9, 0, 0, 0, 'a'}, false, {}},
        {"claims 4 GB", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, false, {}},
        {"shorter than the length word", {2, 0}, false, {}},
        {"nothing at all", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClipboardPutRaw(0, u"Orra Test Data", c.platform);
        ByteArray* out = nullptr;
        Clipboard::Instance()->Open();
        int error = Clipboard::Instance()->Get(kNamedType, out);
        Clipboard::Instance()->Close();
        EXPECT_EQ(error, c.ok ? kTransferOk : kTransferNoData);
        if (c.ok)
            EXPECT_EQ(Of(out), c.expected);
        else
            EXPECT_EQ(out, nullptr);
        if (out)
            out->Release();
    }
}

TEST_F(ClipboardTest, TextFromElsewhereStopsAtItsTerminator)
{
    // Of these 11 bytes 7 come back: CR LF shrinks to CR, and the zero and what follows it are
    // cut.
    TestClipboardPutRaw(kTransferText, nullptr, {'o', 'n', 'e', 0x0D, 0x0A, 't', 'w', 'o', 0, 'x', 'x'});
    ByteArray* out = nullptr;
    Clipboard::Instance()->Open();
    EXPECT_EQ(Clipboard::Instance()->Get(kTransferText, out), kTransferOk);
    Clipboard::Instance()->Close();
    EXPECT_EQ(Of(out), (Bytes{'o', 'n', 'e', 0x0D, 't', 'w', 'o'}));
    out->Release();

    // UTF-16 text of an odd byte length: the half unit is dropped.
    TestClipboardPutRaw(kTransferUnicodeText, nullptr, {'h', 0, 'i', 0, 'x'});
    Clipboard::Instance()->Open();
    EXPECT_EQ(Clipboard::Instance()->Get(kTransferUnicodeText, out), kTransferOk);
    Clipboard::Instance()->Close();
    // No zero unit ends this text, so the end of the data does: 5 bytes hold two whole units, 4
    // bytes.
    EXPECT_EQ(Of(out), (Bytes{'h', 0, 'i', 0}));
    out->Release();
}

TEST_F(ClipboardTest, ClipboardGivesNoFiles)
{
    Clipboard& clipboard = *Clipboard::Instance();
    File* file = nullptr;
    clipboard.Open();
    // The clipboard counts as one item, so index 0 is valid and answers OK with a null file, while
    // 1 and -1 are out of range.
    EXPECT_EQ(clipboard.Count(), 1);
    EXPECT_EQ(clipboard.FileAt(file, 0), kTransferOk);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(clipboard.FileAt(file, 1), kTransferBadIndex);
    EXPECT_EQ(clipboard.FileAt(file, -1), kTransferBadIndex);
    clipboard.Close();
}

// Stands outside the fixture, whose SetUp would already have created the one instance. A refused
// second Create leaves the first in place, as the calls after it show.
TEST(ClipboardLifetimeTest, OneClipboardAtATime)
{
    EXPECT_EQ(Clipboard::Instance(), nullptr);
    ASSERT_TRUE(Clipboard::Create());
    EXPECT_FALSE(Clipboard::Create());
    Clipboard::Instance()->Close();  // never opened: the lock stays at zero
    EXPECT_EQ(Clipboard::Instance()->LockCount(), 0);
    Clipboard::Destroy();
    EXPECT_EQ(Clipboard::Instance(), nullptr);
}

}  // namespace
