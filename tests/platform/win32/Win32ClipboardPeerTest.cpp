/*
 * Checks clipboard transfer in both directions against a second window that uses raw Windows
 * calls. The fixture's Put and Get go through the framework's Clipboard and open and close it
 * around each call, while OtherProgram reads and writes the global memory itself; a test stores on
 * one side and looks from the other. SetUp registers the type names that the transfers depend on.
 * Both sides share the one system clipboard, so whoever opens it must close it before the other
 * can get in.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <windows.h>

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "framework/Clipboard.h"
#include "framework/graphics/Image.h"
#include "platform/win32/Win32ClipboardPeer.h"

namespace {

using Bytes = std::vector<u8>;

constexpr u32 kNamedType = 77;
// Windows gives the same format id for the same name, which is how both sides meet on this format.
constexpr char kNamedFormat[] = "Orra Test Data";

// A missing array becomes {DE AD}, which keeps a failed read apart from an empty one. The bytes
// are copied, so the caller may release the array afterwards.
Bytes Of(const ByteArray* array)
{
    return array ? Bytes(array->Data(), array->Data() + array->ByteLength()) : Bytes{0xDE, 0xAD};
}

// Writes the low byte first, as Windows keeps UTF-16: "a" becomes 61 00. It stops at the first
// zero unit and adds no terminator.
Bytes Utf16(const char16_t* text)
{
    Bytes bytes;
    for (; *text; ++text) {
        bytes.push_back(u8(*text & 0xFF));
        bytes.push_back(u8(*text >> 8));
    }
    return bytes;
}

// Another program's side of the clipboard: raw Windows calls from a window of its
// own.
class OtherProgram {
public:
    // A message-only window is enough to own the clipboard. An owner is needed: after opening with
    // a null window, EmptyClipboard leaves no owner and SetClipboardData fails.
    OtherProgram()
        : m_window(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
    {
    }
    ~OtherProgram() { ::DestroyWindow(m_window); }
    bool Open() { return ::OpenClipboard(m_window) != FALSE; }
    void Close() { ::CloseClipboard(); }
    // Puts the bytes as they are under the format.
    bool Put(UINT format, const Bytes& bytes)
    {
        if (!Open())
            return false;
        ::EmptyClipboard();
        // The clipboard takes only moveable memory.
        HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(::GlobalLock(global), bytes.data(), bytes.size());
        ::GlobalUnlock(global);
        // Once this succeeds the system owns the block, so it is not freed here.
        bool put = ::SetClipboardData(format, global) != nullptr;
        Close();
        return put;
    }
    // What lies under the format, read as another program reads it.
    Bytes Get(UINT format)
    {
        // Stays empty both when the clipboard cannot be opened and when the format is absent.
        Bytes bytes;
        if (!Open())
            return bytes;
        // The handle remains the clipboard's: its bytes are copied before Close and it is not
        // freed.
        if (HGLOBAL global = ::GetClipboardData(format)) {
            const u8* data = static_cast<const u8*>(::GlobalLock(global));
            bytes.assign(data, data + ::GlobalSize(global));
            ::GlobalUnlock(global);
        }
        Close();
        return bytes;
    }

private:
    HWND m_window;
};

class Win32ClipboardPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Clipboard::Create());
        clipboard = Clipboard::Instance();
        clipboard->RegisterFormat(kTransferFileList, String(u"File"));
        clipboard->RegisterFormat(kTransferText, String(u"Text"));
        clipboard->RegisterFormat(kTransferUnicodeText, String(u"Unicode"));
        clipboard->RegisterFormat(kTransferBytes, String(u"Bytes"));
        clipboard->RegisterFormat(kTransferBitmap, String(u"Bitmap"));
        clipboard->RegisterFormat(kNamedType, String(u"Orra Test Data"));
    }
    void TearDown() override
    {
        // Leaves no data behind for the next test. The pointer is null when SetUp failed to create
        // the clipboard.
        if (clipboard && clipboard->Open() == kTransferOk) {
            clipboard->Empty();
            clipboard->Close();
        }
        Clipboard::Destroy();
    }

    int Put(u32 type, const Bytes& bytes)
    {
        ByteArray in;
        // The data pointer of an empty vector may be null, so nothing is appended then.
        if (!bytes.empty())
            in.AppendBytes(bytes.data(), u32(bytes.size()));
        EXPECT_EQ(clipboard->Open(), kTransferOk);
        clipboard->Empty();
        int result = clipboard->Put(type, in);
        clipboard->Close();
        return result;
    }
    // The framework bytes of the type, or {DE AD} when Get failed.
    Bytes Get(u32 type, int* result = nullptr)
    {
        ByteArray* out = nullptr;
        EXPECT_EQ(clipboard->Open(), kTransferOk);
        int answer = clipboard->Get(type, out);
        clipboard->Close();
        if (result)
            *result = answer;
        // The copy must come before the release, which may free the array.
        Bytes bytes = Of(out);
        if (out)
            out->Release();
        return bytes;
    }

    Clipboard* clipboard = nullptr;
    OtherProgram other;
};

// Each row goes out through the framework, is read raw, then comes back. Text a CR b lies on the
// clipboard as a CR LF b and a zero; three named bytes lie behind a four-byte length word, 3 0 0
// 0. Coming back, these additions are gone again.
TEST_F(Win32ClipboardPeerTest, TypesReachOtherProgramsInTheirPlatformFormAndComeBack)
{
    const UINT named = ::RegisterClipboardFormatA(kNamedFormat);
    struct Case {
        const char* name;
        u32 type;
        UINT format;
        Bytes framework;
        Bytes platform;
    };
    const Case cases[] = {
        {"text", kTransferText, CF_TEXT, {'a', '\r', 'b'}, {'a', '\r', '\n', 'b', 0}},
        {"UTF-16 text with two CRs", kTransferUnicodeText, CF_UNICODETEXT, Utf16(u"a\rb\r"),
         Utf16(u"a\r\nb\r\n\0")},
        {"bytes", kTransferBytes, ::RegisterClipboardFormatA("Bytes"), {1, 2, 3}, {1, 2, 3, 0}},
        {"named", kNamedType, named, {9, 0, 8}, {3, 0, 0, 0, 9, 0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Put(c.type, c.framework), kTransferOk) << "the peer owns what it puts";
        Bytes seen = other.Get(c.format);
        // Windows may round a block up; what counts is the start of it.
        ASSERT_GE(seen.size(), c.platform.size());
        // The size check above makes this a cut and never a growth, which would add zeros that
        // could pass for an expected terminator.
        seen.resize(c.platform.size());
        EXPECT_EQ(seen, c.platform);
        EXPECT_EQ(Get(c.type), c.framework);
    }
}

// A named block starts with its length, low byte first. Length 2 before x y z yields x y; FF FF 0
// 0 asks for 65535 bytes where one follows and is refused; a block of two bytes cannot hold the
// word at all.
TEST_F(Win32ClipboardPeerTest, DataOfOtherProgramsIsCheckedAgainstItsBlock)
{
    const UINT named = ::RegisterClipboardFormatA(kNamedFormat);
    struct Case {
        const char* name;
        u32 type;
        UINT format;
        Bytes platform;
        int result;
        Bytes framework;
    };
    const Case cases[] = {
        {"named, length within the block", kNamedType, named, {2, 0, 0, 0, 'x', 'y', 'z'}, kTransferOk, {'x', 'y'}},
        {"named, length beyond the block", kNamedType, named, {0xFF, 0xFF, 0, 0, 'x'}, kTransferNoData, {0xDE, 0xAD}},
        {"named, shorter than its length word", kNamedType, named, {1, 0}, kTransferNoData, {0xDE, 0xAD}},
        {"text cut at its terminator, LF dropped", kTransferText, CF_TEXT, {'a', '\r', '\n', 'b', 0, 'c'}, kTransferOk,
         {'a', '\r', 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(other.Put(c.format, c.platform));
        int result = -1;
        Bytes bytes = Get(c.type, &result);
        EXPECT_EQ(result, c.result);
        if (c.result == kTransferOk) {
            EXPECT_EQ(bytes, c.framework);
        }
    }
}

TEST_F(Win32ClipboardPeerTest, FailuresAnswerTheirCodes)
{
    EXPECT_EQ(Put(99, {1}), kTransferNoData) << "an unregistered type";
    EXPECT_EQ(Put(kTransferBitmap, {1, 2, 3}), kTransferNoData) << "a bitmap is no bytes";
    ByteArray some;
    some.AppendBytes("x", 1);
    // Calls the clipboard directly, because the fixture's Put would open it first.
    EXPECT_EQ(clipboard->Put(kTransferText, some), kTransferNoData) << "refused by a clipboard not opened";
    int result = -1;
    Get(99, &result);
    EXPECT_EQ(result, kTransferNoData);
    ASSERT_EQ(Put(kTransferText, {'a'}), kTransferOk);
    Get(kNamedType, &result);
    EXPECT_EQ(result, kTransferNoData) << "no data of the type";

    // An empty put changes nothing.
    ByteArray empty;
    ASSERT_EQ(clipboard->Open(), kTransferOk);
    // Empty is not called here, so the text put above is still present: HasType finds it and Count
    // answers 1.
    EXPECT_EQ(clipboard->Put(kTransferText, empty), kTransferOk);
    EXPECT_TRUE(clipboard->HasType(kTransferText));
    EXPECT_FALSE(clipboard->HasType(99));
    File* file = nullptr;
    EXPECT_EQ(clipboard->Count(), 1);
    // The answer is kTransferOk although no file comes, so a caller has to test the pointer as
    // well.
    EXPECT_EQ(clipboard->FileAt(file, 0), kTransferOk);
    EXPECT_EQ(file, nullptr) << "the clipboard gives no files";
    clipboard->Close();

    // Held by another program: 60 until it lets go.
    ASSERT_TRUE(other.Open());
    EXPECT_EQ(clipboard->Open(), kTransferCannotOpen);
    clipboard->Close();
    other.Close();
    EXPECT_EQ(clipboard->Open(), kTransferOk);
    clipboard->Close();
}

// Opens are counted: two opens and one close leave the clipboard held, and the second close lets
// it go.
TEST_F(Win32ClipboardPeerTest, NestedOpensCloseTheClipboardAtTheLast)
{
    ASSERT_EQ(clipboard->Open(), kTransferOk);
    ASSERT_EQ(clipboard->Open(), kTransferOk);
    clipboard->Close();
    EXPECT_FALSE(other.Open()) << "still ours after the inner close";
    clipboard->Close();
    EXPECT_TRUE(other.Open());
    other.Close();
}

TEST_F(Win32ClipboardPeerTest, BitmapComesAsACopy)
{
    // Width and height differ so that a swap would show. The pixels are left undefined, as only
    // the size is compared.
    HBITMAP bitmap = ::CreateBitmap(7, 5, 1, 32, nullptr);
    ASSERT_TRUE(other.Open());
    ::EmptyClipboard();
    // From here the system owns the bitmap, so the test does not delete it.
    ASSERT_NE(::SetClipboardData(CF_BITMAP, bitmap), nullptr);
    other.Close();

    Image* image = nullptr;
    ASSERT_EQ(clipboard->Open(), kTransferOk);
    EXPECT_TRUE(clipboard->HasType(kTransferBitmap));
    EXPECT_EQ(clipboard->Bitmap(image), kTransferOk);
    clipboard->Close();
    ASSERT_NE(image, nullptr);
    // Read after Close, so the image has to stand without the clipboard being open.
    EXPECT_EQ(image->Width(), 7);
    EXPECT_EQ(image->Height(), 5);
    image->Release();
}

}  // namespace
