#pragma once
// The data of an OLE drag as a TransferPeer: the dragged data object (one
// reference held for the peer's life), the drop point and the copy flag. Every
// medium GetData hands out is released before the call returns; file names come
// whole in UTF-16 on the NT family, however long.

#include "framework/TransferPeer.h"

#include <windows.h>
#include <ole2.h>

class Win32DragDataPeer final : public DragDataPeer {
public:
    // The description's platform data is the IDataObject (may be null).
    explicit Win32DragDataPeer(const DragDescription& description);
    Win32DragDataPeer(const Win32DragDataPeer&) = delete;
    Win32DragDataPeer& operator=(const Win32DragDataPeer&) = delete;
    ~Win32DragDataPeer() override;

    int Open() override { return kTransferOk; }
    void Close() override {}
    void Empty() override {}
    // The number of files of the file list; 1 without a file list.
    int Count() override;
    bool HasType(u32 type) override;
    int Put(u32 type, const ByteArray& bytes) override;
    // kTransferNoData without a file list or a name at that index. A path that
    // Win32File cannot name (beyond the limit of its form) gives a File that names
    // nothing.
    int FileAt(File*& file, int index) override;
    // The dropped path in full, however long; false without a file list or a name
    // at that index.
    bool FileNameAt(int index, String& path);
    int Bitmap(Image*& image) override;
    int Get(u32 type, ByteArray*& bytes) override;
    Point DropPoint() override { return m_point; }
    bool IsCopy() override { return m_copy; }
    void SetCopy(bool copy) override { m_copy = copy; }

private:
    IDataObject* m_data = nullptr;
    Point m_point;
    bool m_copy = false;
};
