/*
 * Passes each transfer call to the owned peer, and answers with a failure code, zero or false when
 * there is none. Open and Close also keep a count.
 */
#include "framework/DataObject.h"

#include "foundation/ByteArray.h"

DataObject::DataObject(TransferPeer* peer) : m_peer(peer) {}

DataObject::~DataObject()
{
    delete m_peer;
}

int DataObject::Open()
{
    if (!m_peer)
        return kTransferCannotOpen;
    // Counted before the peer answers, so the count rises whatever its result.
    ++m_lockCount;
    return m_peer->Open();
}

void DataObject::Close()
{
    // A Close beyond the number of Opens stops here and never reaches the peer.
    if (!m_peer || m_lockCount == 0)
        return;
    --m_lockCount;
    m_peer->Close();
}

void DataObject::Empty()
{
    if (m_peer)
        m_peer->Empty();
}

int DataObject::Count()
{
    return m_peer ? m_peer->Count() : 0;
}

bool DataObject::HasType(u32 type)
{
    return m_peer && m_peer->HasType(type);
}

int DataObject::Put(u32 type, const ByteArray& bytes)
{
    if (bytes.ByteLength() == 0)
        return kTransferOk;
    return m_peer ? m_peer->Put(type, bytes) : kTransferNoData;
}

int DataObject::FileAt(File*& file, int index)
{
    file = nullptr;
    // Without a peer Count is 0, so every index is refused here and the call below needs no null
    // check.
    if (index < 0 || index >= Count())
        return kTransferBadIndex;
    return m_peer->FileAt(file, index);
}

int DataObject::Bitmap(Image*& image)
{
    image = nullptr;
    return m_peer ? m_peer->Bitmap(image) : kTransferNoData;
}

int DataObject::Get(u32 type, ByteArray*& bytes)
{
    bytes = nullptr;
    return m_peer ? m_peer->Get(type, bytes) : kTransferNoData;
}
