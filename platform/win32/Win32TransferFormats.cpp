/*
 * Maps framework transfer types to Windows clipboard formats and carries their data across as
 * bytes or images. Registration and both lookups share the list in Formats, which stores only
 * non-zero formats, so 0 can stand for an unmapped type. Bytes pass through TransferBytesAfterGet
 * on the way in and TransferBytesForPut on the way out. Bitmaps need the maker function set
 * beforehand.
 */
#include "platform/win32/Win32TransferFormats.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/String.h"
#include "framework/TransferFormat.h"
#include "framework/TransferPeer.h"
#include "platform/win32/GdiObjects.h"

namespace {

Win32BitmapImageMaker s_imageMaker = nullptr;

std::vector<std::pair<u32, UINT>>& Formats()
{
    static std::vector<std::pair<u32, UINT>> formats;
    return formats;
}

UINT StandardFormat(u32 type)
{
    switch (type) {
    case kTransferText:
        return CF_TEXT;
    case kTransferUnicodeText:
        return CF_UNICODETEXT;
    case kTransferFileList:
        return CF_HDROP;
    case kTransferBitmap:
        return CF_BITMAP;
    default:
        return 0;
    }
}

}  // namespace

UINT Win32FormatOfType(u32 type)
{
    for (const auto& pair : Formats()) {
        if (pair.first == type)
            return pair.second;
    }
    return 0;
}

UINT Win32DragFormatOfType(u32 type)
{
    UINT format = Win32FormatOfType(type);
    return format ? format : StandardFormat(type);
}

void Win32RegisterTransferType(u32 type, const String& name)
{
    if (Win32FormatOfType(type))
        return;
    UINT format = StandardFormat(type);
    // Format names are 8-bit on every system; the handheld set keeps them the same
    // on both families.
    if (!format && !name.IsEmpty())
        format = ::RegisterClipboardFormatA(name.NarrowText(0));
    // A failed registration or an empty name leaves 0, which is not stored, so a later call for
    // the type can try again.
    if (format)
        Formats().emplace_back(type, format);
}

void Win32ClearTransferTypes()
{
    Formats().clear();
}

ByteArray* Win32BytesFromGlobal(u32 type, HGLOBAL global)
{
    if (!global)
        return nullptr;
    SIZE_T size = ::GlobalSize(global);
    // The length is narrowed to u32 below: a block of 0x100000000 bytes would otherwise pass as 0.
    if (size > 0xFFFFFFFFu)
        return nullptr;
    const u8* data = static_cast<const u8*>(::GlobalLock(global));
    // An empty block may give no pointer; it goes on with length 0, and the conversion decides
    // whether that is valid.
    if (!data && size > 0)
        return nullptr;
    ByteArray* bytes = new (std::nothrow) ByteArray();
    bool ok = bytes && TransferBytesAfterGet(type, data, u32(size), *bytes);
    if (data)
        ::GlobalUnlock(global);
    if (!ok && bytes) {
        bytes->Release();
        bytes = nullptr;
    }
    return bytes;
}

HGLOBAL Win32GlobalFromBytes(u32 type, const ByteArray& bytes)
{
    ByteArray platform;
    if (!TransferBytesForPut(type, bytes, platform) || platform.ByteLength() == 0)
        return nullptr;
    // Movable memory, as SetClipboardData and OLE's global mediums ask for: the
    // receiver locks it to read it.
    GlobalMemory global(::GlobalAlloc(GMEM_MOVEABLE, platform.ByteLength()));
    void* target = global ? ::GlobalLock(global.Get()) : nullptr;
    if (!target)
        return nullptr;
    std::memcpy(target, platform.Data(), platform.ByteLength());
    ::GlobalUnlock(global.Get());
    return global.Release();
}

void Win32SetBitmapImageMaker(Win32BitmapImageMaker maker)
{
    s_imageMaker = maker;
}

Image* Win32ImageFromBitmap(HBITMAP bitmap)
{
    BITMAP info{};
    if (!s_imageMaker || !bitmap || !::GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0)
        return nullptr;
    int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    ScreenDc screen;
    // Made from the screen's context, because a fresh memory context holds a monochrome bitmap and
    // would give a monochrome copy.
    GdiBitmap copy(::CreateCompatibleBitmap(screen.Get(), info.bmWidth, height));
    {
        // GDI lets a bitmap be selected into one context at a time, so both selections end with
        // this block, before the maker gets the copy.
        MemoryDc from(screen.Get());
        MemoryDc to(screen.Get());
        if (copy && from && to) {
            SelectionGuard source(from.Get(), bitmap);
            SelectionGuard target(to.Get(), copy.Get());
            if (!::BitBlt(to.Get(), 0, 0, info.bmWidth, height, from.Get(), 0, 0, SRCCOPY))
                copy.Reset(nullptr);
        } else {
            copy.Reset(nullptr);
        }
    }
    if (!copy)
        return nullptr;
    Image* image = s_imageMaker(copy.Get());
    // Ownership moves only when an image was made; otherwise the copy is still held here.
    if (image)
        copy.Release();
    return image;
}
