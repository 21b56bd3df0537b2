#pragma once
// A data object as another program's drag would carry it: a file list (CF_HDROP
// in UTF-16) and optional blocks of other formats. Every medium it hands out
// carries a release object, so a test can tell that each one came back; a drop
// source that lets the drag go after a set number of looks.

#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <ole2.h>

class TestDataObject final : public IDataObject {
public:
    // One reference, the caller's.
    TestDataObject() = default;
    TestDataObject(const TestDataObject&) = delete;
    TestDataObject& operator=(const TestDataObject&) = delete;

    void SetFiles(const std::vector<std::wstring>& paths);
    // A block of raw bytes under the format.
    void SetBlock(UINT format, const std::vector<unsigned char>& bytes);

    // Mediums handed out and not yet released.
    int Outstanding() const { return m_given - m_returned; }
    int Given() const { return m_given; }
    ULONG References() const { return m_references; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** out) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    class Returner;
    ~TestDataObject();
    const std::vector<unsigned char>* Block(UINT format) const;

    ULONG m_references = 1;
    int m_given = 0;
    int m_returned = 0;
    std::vector<std::pair<UINT, std::vector<unsigned char>>> m_blocks;
};

// Lets the drag go on for the given number of looks, then drops; counts the looks.
class TestDropSource final : public IDropSource {
public:
    explicit TestDropSource(int looksBeforeDrop) : m_looksLeft(looksBeforeDrop) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

    int looks = 0;

private:
    int m_looksLeft;
};
