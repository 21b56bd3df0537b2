/*
 * Serves byte blocks kept per clipboard format as global memory and keeps count of what it lends.
 * SetFiles lays out a file list and stores it through SetBlock; QueryGetData, GetData and
 * EnumFormatEtc read the same list of blocks. GetData hands out a fresh copy with a Returner
 * attached, whose last Release raises m_returned, so given minus returned is what receivers still
 * hold. Each Returner also keeps a reference on the data object, which therefore outlives its
 * mediums.
 */
#include "tests/platform/win32/TestDataObject.h"

#include <cstring>

#include <shlobj.h>

// Counts the mediums that come back: ReleaseStgMedium calls Release on the release
// object instead of freeing the memory, which stays the data object's.
class TestDataObject::Returner final : public IUnknown {
public:
    explicit Returner(TestDataObject* owner) : m_owner(owner) { m_owner->AddRef(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --m_references;
        if (left == 0) {
            // The count goes up before the owner is released, since that release may delete the
            // owner. Deleting this object comes last because the steps before it read its members.
            ++m_owner->m_returned;
            if (m_global)
                ::GlobalFree(m_global);
            m_owner->Release();
            delete this;
        }
        return left;
    }
    HGLOBAL m_global = nullptr;

private:
    ULONG m_references = 1;
    TestDataObject* m_owner;
};

TestDataObject::~TestDataObject() = default;

void TestDataObject::SetFiles(const std::vector<std::wstring>& paths)
{
    std::vector<unsigned char> bytes(sizeof(DROPFILES), 0);
    DROPFILES header{};
    // The offset from the start of the block to the first name: the names begin right behind the
    // header.
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(bytes.data(), &header, sizeof header);
    for (const std::wstring& path : paths) {
        const unsigned char* units = reinterpret_cast<const unsigned char*>(path.c_str());
        // The extra unit takes the terminator along: a path of 4 units adds (4 + 1) * 2 = 10
        // bytes.
        bytes.insert(bytes.end(), units, units + (path.size() + 1) * sizeof(wchar_t));
    }
    // Two zero bytes are one empty UTF-16 unit, which ends the list after the last name's own
    // terminator.
    bytes.push_back(0);
    bytes.push_back(0);
    SetBlock(CF_HDROP, bytes);
}

void TestDataObject::SetBlock(UINT format, const std::vector<unsigned char>& bytes)
{
    for (auto& block : m_blocks) {
        // Replacing in place keeps one block for a format, at its old position in the enumeration.
        if (block.first == format) {
            block.second = bytes;
            return;
        }
    }
    m_blocks.emplace_back(format, bytes);
}

// The pointer leads into m_blocks, so a later SetBlock can invalidate it. Null means the format is
// absent; a block that is present may still be empty.
const std::vector<unsigned char>* TestDataObject::Block(UINT format) const
{
    for (const auto& block : m_blocks) {
        if (block.first == format)
            return &block.second;
    }
    return nullptr;
}

HRESULT TestDataObject::QueryInterface(REFIID iid, void** object)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TestDataObject::Release()
{
    ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TestDataObject::QueryGetData(FORMATETC* format)
{
    if (!format || !(format->tymed & TYMED_HGLOBAL) || !Block(format->cfFormat))
        return DV_E_FORMATETC;
    return S_OK;
}

HRESULT TestDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    const std::vector<unsigned char>* block = Block(format->cfFormat);
    if (!block || !(format->tymed & TYMED_HGLOBAL))
        return DV_E_FORMATETC;
    // A moveable allocation of zero bytes gives a discarded block that cannot be locked, so an
    // empty block gets one byte.
    HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, block->size() ? block->size() : 1);
    if (!global)
        return E_OUTOFMEMORY;
    void* target = ::GlobalLock(global);
    if (!block->empty())
        std::memcpy(target, block->data(), block->size());
    ::GlobalUnlock(global);
    // It starts with one reference, which passes to the medium; the receiver gives it up through
    // ReleaseStgMedium.
    Returner* returner = new Returner(this);
    returner->m_global = global;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = global;
    medium->pUnkForRelease = returner;
    ++m_given;
    return S_OK;
}

HRESULT TestDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
{
    if (out)
        out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT TestDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium || medium->tymed != TYMED_HGLOBAL)
        return DV_E_TYMED;
    SIZE_T size = ::GlobalSize(medium->hGlobal);
    const unsigned char* data = static_cast<const unsigned char*>(::GlobalLock(medium->hGlobal));
    SetBlock(format->cfFormat, std::vector<unsigned char>(data, data + size));
    ::GlobalUnlock(medium->hGlobal);
    // With release set the medium is this object's to free, which must wait until its bytes are
    // copied. A refused medium stays the caller's.
    if (release)
        ::ReleaseStgMedium(medium);
    return S_OK;
}

HRESULT TestDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (const auto& block : m_blocks) {
        FORMATETC etc{};
        etc.cfFormat = static_cast<CLIPFORMAT>(block.first);
        etc.dwAspect = DVASPECT_CONTENT;
        etc.lindex = -1;
        etc.tymed = TYMED_HGLOBAL;
        formats.push_back(etc);
    }
    return ::SHCreateStdEnumFmtEtc(UINT(formats.size()), formats.data(), out);
}

// No reference is counted: AddRef and Release answer constants, and the source lives as long as
// the scope that declares it.
HRESULT TestDropSource::QueryInterface(REFIID iid, void** object)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
        *object = static_cast<IDropSource*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT TestDropSource::QueryContinueDrag(BOOL escape, DWORD)
{
    ++looks;
    if (escape)
        return DRAGDROP_S_CANCEL;
    // With 2 looks left, the first two calls let the drag go on and the third drops, leaving looks
    // at 3. Escape is tested first and uses up none of them.
    if (m_looksLeft-- > 0)
        return S_OK;
    return DRAGDROP_S_DROP;
}
