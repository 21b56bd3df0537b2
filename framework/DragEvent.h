#pragma once
// The payload of the drag events 30 to 33: the dragged data as a DataObject over
// the platform's drag data, and whether a handler accepts the drag.

#include "framework/DataObject.h"
#include "framework/Event.h"

class DragEvent : public Event {
public:
    explicit DragEvent(const DragDescription& description);
    // Deletes the DataObject and so the peer.
    ~DragEvent() override;

    DataObject& Data() { return m_data; }
    // The drag asks for a copy (the platform sets this from the Ctrl key); a handler
    // may choose between copy and move.
    bool IsCopy() const;
    void SetCopy(bool copy);
    // Screen coordinates; (0, 0) without platform data.
    Point DropPoint() const;

    u8 accepted = 0;

private:
    DragDataPeer* m_dragPeer = nullptr;
    DataObject m_data;
};
