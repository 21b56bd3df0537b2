#pragma once
// The framework's view of transferable data: a counted lock around a platform
// transfer peer. Callers bracket their reads and writes with Open and Close. The
// clipboard is one process-wide DataObject; each drag event carries another.

#include "framework/TransferPeer.h"

class DataObject {
public:
    // Takes ownership of the peer (may be null: every operation then fails).
    explicit DataObject(TransferPeer* peer);
    DataObject(const DataObject&) = delete;
    DataObject& operator=(const DataObject&) = delete;
    virtual ~DataObject();

    int Open();
    // Nothing when the object is not open.
    void Close();
    void Empty();
    int Count();
    bool HasType(u32 type);
    // Answers 0 and puts nothing when the bytes are empty.
    int Put(u32 type, const ByteArray& bytes);
    // kTransferBadIndex when the index is negative or not below Count. The caller
    // owns the File.
    int FileAt(File*& file, int index);
    int Bitmap(Image*& image);
    int Get(u32 type, ByteArray*& bytes);

    int LockCount() const { return m_lockCount; }
    TransferPeer* Peer() const { return m_peer; }

private:
    int m_lockCount = 0;
    TransferPeer* m_peer = nullptr;
};
