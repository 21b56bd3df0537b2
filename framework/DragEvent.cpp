/*
 * Gives handlers of a drag one peer by two routes: the DataObject for the data, direct calls for
 * copy and drop point.
 */
#include "framework/DragEvent.h"

// m_dragPeer is declared before m_data, so it is already set when m_data takes ownership of it.
DragEvent::DragEvent(const DragDescription& description)
    : m_dragPeer(CreateDragDataPeer(this, description)), m_data(m_dragPeer)
{
}

DragEvent::~DragEvent() = default;

bool DragEvent::IsCopy() const
{
    return m_dragPeer && m_dragPeer->IsCopy();
}

void DragEvent::SetCopy(bool copy)
{
    if (m_dragPeer)
        m_dragPeer->SetCopy(copy);
}

Point DragEvent::DropPoint() const
{
    return m_dragPeer ? m_dragPeer->DropPoint() : Point();
}
