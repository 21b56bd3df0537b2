/*
 * Reads what an OLE drag carries, as file names, bytes or a picture, and can put bytes back into
 * it. A type code is first turned into a clipboard format, where 0 means there is none for it. The
 * calls that fetch data then build a local Medium, which asks the data object for that format and
 * gives the storage back when the call ends. Nothing fetched is kept between calls, so the data
 * object is asked afresh each time. FileAt builds on FileNameAt, which takes one name out of the
 * file list through DroppedName.
 */
#include "platform/win32/Win32DragDataPeer.h"

#include <new>
#include <vector>

#include <shellapi.h>

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32TransferFormats.h"

namespace {

// An lindex of -1 asks for the whole content, and the target device left null by the zero fill
// means no device in particular.
FORMATETC FormatFor(UINT format, DWORD medium)
{
    FORMATETC etc{};
    etc.cfFormat = static_cast<CLIPFORMAT>(format);
    etc.dwAspect = DVASPECT_CONTENT;
    etc.lindex = -1;
    etc.tymed = medium;
    return etc;
}

// A medium from GetData, released however the scope is left.
class Medium {
public:
    Medium(IDataObject* data, UINT format, DWORD tymed)
    {
        // A null object or format 0 leaves nothing held, so callers may pass either unchecked and
        // test Global or Bitmap instead.
        if (!data || !format)
            return;
        FORMATETC etc = FormatFor(format, tymed);
        if (data->GetData(&etc, &m_medium) != S_OK)
            return;
        // A medium of another kind than asked for is given back unread.
        m_held = true;
        if ((m_medium.tymed & tymed) == 0) {
            ::ReleaseStgMedium(&m_medium);
            m_held = false;
        }
    }
    // A copy would release the same storage a second time.
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    ~Medium()
    {
        if (m_held)
            ::ReleaseStgMedium(&m_medium);
    }
    bool Held() const { return m_held; }
    // The handles share one union in STGMEDIUM, so tymed must say which of them is set before it
    // is read.
    HGLOBAL Global() const { return m_held && m_medium.tymed == TYMED_HGLOBAL ? m_medium.hGlobal : nullptr; }
    HBITMAP Bitmap() const { return m_held && m_medium.tymed == TYMED_GDI ? m_medium.hBitmap : nullptr; }

private:
    STGMEDIUM m_medium{};
    bool m_held = false;
};

// A file name of the drop in full; false when there is none at the index.
bool DroppedName(HDROP drop, UINT index, String& name)
{
    if (IsUnicodePlatform()) {
        // Without a buffer the call answers the length less the terminator. The second call
        // therefore gets one unit more: a name of 8 units needs a buffer of 9.
        UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
        if (length == 0)
            return false;
        std::vector<wchar_t> buffer(size_t(length) + 1, L'\0');
        UINT copied = ::DragQueryFileW(drop, index, buffer.data(), length + 1);
        if (copied == 0 || copied > length)
            return false;
        name.AssignUnits(reinterpret_cast<const UniChar*>(buffer.data()), copied);
        return true;
    }
    UINT length = ::DragQueryFileA(drop, index, nullptr, 0);
    if (length == 0)
        return false;
    std::vector<char> buffer(size_t(length) + 1, '\0');
    UINT copied = ::DragQueryFileA(drop, index, buffer.data(), length + 1);
    if (copied == 0 || copied > length)
        return false;
    // The count is not handed on, so a zero has to mark the end. The check above keeps this index
    // inside the buffer.
    buffer[copied] = '\0';
    name.AssignNarrow(buffer.data(), 0);
    return true;
}

}  // namespace

DragDataPeer* CreateDragDataPeer(DragEvent*, const DragDescription& description)
{
    return new (std::nothrow) Win32DragDataPeer(description);
}

Win32DragDataPeer::Win32DragDataPeer(const DragDescription& description)
    : m_data(static_cast<IDataObject*>(description.platformData)), m_point(description.point), m_copy(description.copy)
{
    if (m_data)
        m_data->AddRef();
}

Win32DragDataPeer::~Win32DragDataPeer()
{
    if (m_data)
        m_data->Release();
}

int Win32DragDataPeer::Count()
{
    Medium medium(m_data, Win32DragFormatOfType(kTransferFileList), TYMED_HGLOBAL);
    if (!medium.Global())
        return 1;
    HDROP drop = static_cast<HDROP>(medium.Global());
    // The index 0xFFFFFFFF asks for the number of names instead of a name.
    UINT count = IsUnicodePlatform() ? ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0)
                                     : ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    return count > 0x7FFFFFFF ? 0 : int(count);
}

bool Win32DragDataPeer::FileNameAt(int index, String& path)
{
    Medium medium(m_data, Win32DragFormatOfType(kTransferFileList), TYMED_HGLOBAL);
    // A negative index must stop here: -1 as a UINT is 0xFFFFFFFF, which would ask for the count.
    return medium.Global() && index >= 0 && DroppedName(static_cast<HDROP>(medium.Global()), UINT(index), path);
}

int Win32DragDataPeer::FileAt(File*& file, int index)
{
    file = nullptr;
    String path;
    if (!FileNameAt(index, path))
        return kTransferNoData;
    file = new (std::nothrow) File(path);
    return file ? kTransferOk : kTransferNoData;
}

bool Win32DragDataPeer::HasType(u32 type)
{
    UINT format = Win32DragFormatOfType(type);
    if (!m_data || !format)
        return false;
    // A bitmap travels as a GDI handle and the other formats as a memory block. QueryGetData only
    // asks whether the format is on offer and fetches nothing.
    FORMATETC etc = FormatFor(format, format == CF_BITMAP ? TYMED_GDI : TYMED_HGLOBAL);
    return m_data->QueryGetData(&etc) == S_OK;
}

int Win32DragDataPeer::Get(u32 type, ByteArray*& bytes)
{
    bytes = nullptr;
    UINT format = Win32DragFormatOfType(type);
    // HasType may say yes to a bitmap, but it has no memory block to turn into bytes; Bitmap
    // fetches it.
    if (format == CF_BITMAP)
        return kTransferNoData;
    Medium medium(m_data, format, TYMED_HGLOBAL);
    if (!medium.Global())
        return kTransferNoData;
    // The bytes are made while the medium still holds the block, which is released on return.
    bytes = Win32BytesFromGlobal(type, medium.Global());
    return bytes ? kTransferOk : kTransferNoData;
}

int Win32DragDataPeer::Bitmap(Image*& image)
{
    image = nullptr;
    // The medium's release frees the source bitmap when it has no release owner.
    Medium medium(m_data, CF_BITMAP, TYMED_GDI);
    // Without a bitmap the image stays null under the same kTransferOk, so callers must look at
    // the image.
    if (medium.Bitmap())
        image = Win32ImageFromBitmap(medium.Bitmap());
    return kTransferOk;
}

int Win32DragDataPeer::Put(u32 type, const ByteArray& bytes)
{
    UINT format = Win32DragFormatOfType(type);
    if (!m_data || !format || format == CF_BITMAP)
        return kTransferNoData;
    GlobalMemory global(Win32GlobalFromBytes(type, bytes));
    if (!global)
        return kTransferNoData;
    FORMATETC etc = FormatFor(format, TYMED_HGLOBAL);
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = global.Get();
    // TRUE hands the block over only if the call succeeds. After a failure it is still ours, and
    // global keeps it.
    if (m_data->SetData(&etc, &medium, TRUE) != S_OK)
        return kTransferNoData;
    // The data object owns the block now.
    global.Release();
    return kTransferOk;
}
