/*
 * Moves typed data through a clipboard or a drag, keeping it in platform form and converting at
 * the edges: Put converts before it stores, Get converts what it finds. Raw bytes placed by a test
 * therefore take the same way in as the program's own. The clipboard peer turns a transfer type
 * into a format number first, so a type must be registered before Put, Get or HasType can succeed.
 * Drag data is keyed by the transfer type itself. Clipboard contents live in shared state and
 * outlast the peers.
 */
#include "platform/headless/HeadlessTransferPeers.h"

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/TransferFormat.h"

namespace {

constexpr u32 kFormatText = 1;
constexpr u32 kFormatBitmap = 2;
constexpr u32 kFormatUnicodeText = 13;
constexpr u32 kFormatFileList = 15;
constexpr u32 kFirstNamedFormat = 0xC000;

std::map<std::u16string, u32>& NamedFormats()
{
    static std::map<std::u16string, u32> formats;
    return formats;
}

// The new ByteArray belongs to the caller; when the conversion fails it is released here and null
// is returned.
ByteArray* NewBytes(u32 type, const std::vector<u8>& platform)
{
    ByteArray* bytes = new ByteArray();
    if (!TransferBytesAfterGet(type, platform.data(), u32(platform.size()), *bytes)) {
        bytes->Release();
        return nullptr;
    }
    return bytes;
}

bool PlatformForm(u32 type, const ByteArray& bytes, std::vector<u8>& platform)
{
    ByteArray converted;
    if (!TransferBytesForPut(type, bytes, converted))
        return false;
    platform.assign(converted.Data(), converted.Data() + converted.ByteLength());
    return true;
}

}  // namespace

HeadlessClipboardState& HeadlessClipboard()
{
    static HeadlessClipboardState state;
    return state;
}

void HeadlessResetClipboard()
{
    // The contents and the held flag go back to their defaults, but NamedFormats stays, so numbers
    // that existing peers have cached still match their names.
    HeadlessClipboard() = HeadlessClipboardState();
}

u32 HeadlessClipboardFormat(const std::u16string& name)
{
    std::map<std::u16string, u32>& formats = NamedFormats();
    auto found = formats.find(name);
    if (found != formats.end())
        return found->second;
    // Names are not removed, so the map's size gives the next free number: the first name gets
    // 0xC000, the second 0xC001.
    u32 format = kFirstNamedFormat + u32(formats.size());
    formats[name] = format;
    return format;
}

ClipboardPeer* CreateClipboardPeer()
{
    return new HeadlessClipboardPeer();
}

DragDataPeer* CreateDragDataPeer(DragEvent*, const DragDescription& description)
{
    return new HeadlessDragDataPeer(description);
}

HeadlessClipboardPeer::HeadlessClipboardPeer()
{
    m_formats[kTransferPrivate] = HeadlessClipboardFormat(kPrivateFormatName);
}

u32 HeadlessClipboardPeer::FormatOf(u32 type) const
{
    auto found = m_formats.find(type);
    // 0 stands for an unregistered type; it cannot clash, since no number registered here is 0.
    return found == m_formats.end() ? 0 : found->second;
}

void HeadlessClipboardPeer::RegisterType(u32 type, const String& name)
{
    // The first registration wins: a repeat, even under another name, changes nothing. This also
    // protects the private format set by the constructor.
    if (m_formats.count(type))
        return;
    u32 format;
    switch (type) {
    case kTransferText:
        format = kFormatText;
        break;
    case kTransferUnicodeText:
        format = kFormatUnicodeText;
        break;
    case kTransferFileList:
        format = kFormatFileList;
        break;
    case kTransferBitmap:
        format = kFormatBitmap;
        break;
    default:
        // Other types get their number by name, so two peers that register the same name share the
        // data even if their type values differ.
        format = HeadlessClipboardFormat(std::u16string(name.Data(), name.Length()));
        break;
    }
    m_formats[type] = format;
}

int HeadlessClipboardPeer::Open()
{
    // Nothing is acquired here, so Close has nothing to give back, and the other calls do not
    // check that Open succeeded.
    return HeadlessClipboard().heldByAnotherProgram ? kTransferCannotOpen : kTransferOk;
}

void HeadlessClipboardPeer::Close() {}

void HeadlessClipboardPeer::Empty()
{
    HeadlessClipboard().formats.clear();
}

int HeadlessClipboardPeer::Count()
{
    // One item is reported even when the clipboard is empty; HasType tells what is there.
    return 1;
}

bool HeadlessClipboardPeer::HasType(u32 type)
{
    u32 format = FormatOf(type);
    return format != 0 && HeadlessClipboard().formats.count(format) > 0;
}

int HeadlessClipboardPeer::Put(u32 type, const ByteArray& bytes)
{
    u32 format = FormatOf(type);
    std::vector<u8> platform;
    // All refusals come before the store is touched, so a failed Put keeps the format's earlier
    // bytes.
    if (format == 0 || bytes.ByteLength() == 0 || !PlatformForm(type, bytes, platform))
        return kTransferNoData;
    HeadlessClipboard().formats[format] = platform;
    return kTransferOk;
}

int HeadlessClipboardPeer::FileAt(File*& file, int)
{
    // Success comes with a null file, so a caller has to test the pointer as well as the result.
    file = nullptr;
    return kTransferOk;
}

int HeadlessClipboardPeer::Bitmap(Image*& image)
{
    image = nullptr;
    return kTransferOk;
}

int HeadlessClipboardPeer::Get(u32 type, ByteArray*& bytes)
{
    bytes = nullptr;
    u32 format = FormatOf(type);
    std::map<u32, std::vector<u8>>& formats = HeadlessClipboard().formats;
    auto found = formats.find(format);
    if (format == 0 || found == formats.end())
        return kTransferNoData;
    bytes = NewBytes(type, found->second);
    // Bytes that fail to convert are reported just like absent data.
    return bytes ? kTransferOk : kTransferNoData;
}

// The cast is unchecked: platformData must be null or point to a HeadlessDragData that outlives
// the peer.
HeadlessDragDataPeer::HeadlessDragDataPeer(const DragDescription& description)
    : m_data(static_cast<HeadlessDragData*>(description.platformData)), m_point(description.point), m_copy(description.copy)
{
}

int HeadlessDragDataPeer::Open()
{
    return kTransferOk;
}

void HeadlessDragDataPeer::Close() {}

void HeadlessDragDataPeer::Empty() {}

int HeadlessDragDataPeer::Count()
{
    // Without a file list the drag counts as one item; with a list it is the number of paths,
    // which may be 0.
    if (!m_data || !m_data->hasFileList)
        return 1;
    return int(m_data->files.size());
}

bool HeadlessDragDataPeer::HasType(u32 type)
{
    if (!m_data)
        return false;
    // The file list has its own flag, while Get looks in typed alone, so a drag can have this type
    // and still give no bytes for it.
    if (type == kTransferFileList)
        return m_data->hasFileList;
    return m_data->typed.count(type) > 0;
}

int HeadlessDragDataPeer::Put(u32 type, const ByteArray& bytes)
{
    std::vector<u8> platform;
    if (!m_data || !PlatformForm(type, bytes, platform))
        return kTransferNoData;
    // This writes into the test's own object, so the bytes can be read after the peer is gone.
    m_data->typed[type] = platform;
    return kTransferOk;
}

int HeadlessDragDataPeer::FileAt(File*& file, int index)
{
    file = nullptr;
    if (!m_data || !m_data->hasFileList)
        return kTransferNoData;
    // With two files, indexes 0 and 1 are valid and 2 or -1 is refused.
    if (index < 0 || size_t(index) >= m_data->files.size())
        return kTransferBadIndex;
    const std::u16string& path = m_data->files[size_t(index)];
    String text;
    text.AssignUnits(path.data(), u32(path.size()));
    // Each call makes a new File, which passes to the caller.
    file = new File(text);
    return kTransferOk;
}

int HeadlessDragDataPeer::Bitmap(Image*& image)
{
    image = nullptr;
    return kTransferOk;
}

int HeadlessDragDataPeer::Get(u32 type, ByteArray*& bytes)
{
    bytes = nullptr;
    if (!m_data)
        return kTransferNoData;
    auto found = m_data->typed.find(type);
    if (found == m_data->typed.end())
        return kTransferNoData;
    bytes = NewBytes(type, found->second);
    return bytes ? kTransferOk : kTransferNoData;
}

Point HeadlessDragDataPeer::DropPoint()
{
    return m_point;
}

bool HeadlessDragDataPeer::IsCopy()
{
    return m_copy;
}

void HeadlessDragDataPeer::SetCopy(bool copy)
{
    // Changes this peer's flag alone; the description it came from is not updated.
    m_copy = copy;
}
