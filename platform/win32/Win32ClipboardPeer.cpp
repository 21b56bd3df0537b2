#include "platform/win32/Win32ClipboardPeer.h"

#include <new>

#include "foundation/ByteArray.h"
#include "foundation/String.h"
#include "platform/win32/Win32TransferFormats.h"

ClipboardPeer* CreateClipboardPeer()
{
    return new (std::nothrow) Win32ClipboardPeer();
}

Win32ClipboardPeer::Win32ClipboardPeer()
{
    // A message-only window is never shown and never enumerated; STATIC needs no
    // class of ours, which does not exist yet at this point of the start.
    m_owner.Reset(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr));
    Win32RegisterTransferType(kTransferPrivate, String(kPrivateFormatName));
}

Win32ClipboardPeer::~Win32ClipboardPeer()
{
    if (m_depth > 0)
        ::CloseClipboard();
    Win32ClearTransferTypes();
}

void Win32ClipboardPeer::RegisterType(u32 type, const String& name)
{
    Win32RegisterTransferType(type, name);
}

int Win32ClipboardPeer::Open()
{
    if (m_depth == 0 && !::OpenClipboard(m_owner.Get()))
        return kTransferCannotOpen;
    ++m_depth;
    return kTransferOk;
}

void Win32ClipboardPeer::Close()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0)
        ::CloseClipboard();
}

void Win32ClipboardPeer::Empty()
{
    if (m_depth > 0)
        ::EmptyClipboard();
}

bool Win32ClipboardPeer::HasType(u32 type)
{
    UINT format = Win32FormatOfType(type);
    return format != 0 && ::IsClipboardFormatAvailable(format);
}

int Win32ClipboardPeer::Put(u32 type, const ByteArray& bytes)
{
    UINT format = Win32FormatOfType(type);
    // A bitmap on the clipboard is a GDI handle, not bytes: bytes under CF_BITMAP
    // would hand other programs a handle that names nothing.
    if (!format || format == CF_BITMAP || bytes.ByteLength() == 0)
        return kTransferNoData;
    GlobalMemory global(Win32GlobalFromBytes(type, bytes));
    if (!global || !::SetClipboardData(format, global.Get()))
        return kTransferNoData;
    // The clipboard owns the block now.
    global.Release();
    return kTransferOk;
}

int Win32ClipboardPeer::FileAt(File*& file, int)
{
    file = nullptr;
    return kTransferOk;
}

int Win32ClipboardPeer::Bitmap(Image*& image)
{
    image = nullptr;
    if (!::IsClipboardFormatAvailable(CF_BITMAP))
        return kTransferOk;
    // The handle stays the clipboard's; the image gets a copy.
    HBITMAP bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    image = Win32ImageFromBitmap(bitmap);
    return kTransferOk;
}

int Win32ClipboardPeer::Get(u32 type, ByteArray*& bytes)
{
    bytes = nullptr;
    UINT format = Win32FormatOfType(type);
    if (!format || format == CF_BITMAP)
        return kTransferNoData;
    HGLOBAL global = static_cast<HGLOBAL>(::GetClipboardData(format));
    if (!global)
        return kTransferNoData;
    bytes = Win32BytesFromGlobal(type, global);
    return bytes ? kTransferOk : kTransferNoData;
}
