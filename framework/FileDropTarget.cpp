/*
 * Follows one drag from enter to drop or leave and keeps the verdict in m_accepted between events.
 * Entering scans the dragged files once; moving over the target only repeats that verdict. A drop
 * scans the data again, this time keeping the matching files and posting them as open requests.
 * The drop therefore depends on an accepted enter having come first.
 */
#include "framework/FileDropTarget.h"

#include <new>
#include <vector>

#include "foundation/File.h"
#include "foundation/ObjectList.h"
#include "foundation/String.h"
#include "framework/CommandTarget.h"
#include "framework/CurrentApplication.h"
#include "framework/DragEvent.h"

FileDropTarget::FileDropTarget(DropRedrawTarget* component) : m_component(component), m_extensions(new ObjectList()) {}

FileDropTarget::~FileDropTarget()
{
    ReleaseAndNull(m_extensions);
}

void FileDropTarget::AddExtension(const String& extension)
{
    m_extensions->InsertStringCopy(0, &extension);
}

bool FileDropTarget::IsAcceptable(const File& file) const
{
    String name;
    file.GetName(name);
    for (u32 i = 0; i < m_extensions->Count(); ++i) {
        const String* extension = static_cast<const String*>(m_extensions->Get(i));
        if (extension && name.EndsWith(*extension, false))
            return true;
    }
    return false;
}

bool FileDropTarget::Handle(EventType type, Event* payload, CommandTarget&)
{
    // The cast below relies on this test, which treats the drag event types as one unbroken range.
    if (type < EventDragEnter || type > EventDrop || !payload)
        return false;
    DragEvent& drag = *static_cast<DragEvent*>(payload);
    // The verdict on arrival decides whether a drop is carried out, is the answer for everything
    // but an enter, and shows at the end whether a redraw is due.
    bool before = m_accepted;
    bool answer = before;
    switch (type) {
    case EventDragEnter: {
        bool found = false;
        DataObject& data = drag.Data();
        data.Open();
        int count = data.Count();
        // One match settles the question, so the scan stops there. The matching File is deleted
        // too, as only the yes or no is kept.
        for (int i = 0; i < count && !found; ++i) {
            File* file = nullptr;
            if (data.FileAt(file, i) == kTransferOk && file)
                found = IsAcceptable(*file);
            delete file;
        }
        data.Close();
        m_accepted = found;
        drag.accepted = found;
        answer = found;
        break;
    }
    case EventDragOver:
        drag.accepted = m_accepted;
        break;
    case EventDrop:
        if (before)
            drag.accepted = Drop(drag);
        // Cleared before the redraw below, so the component already sees the drag as over.
        m_accepted = false;
        break;
    case EventDragLeave:
        m_accepted = false;
        break;
    default:
        return false;
    }
    if (m_component && m_accepted != before)
        m_component->RedrawForDrop();
    return answer;
}

bool FileDropTarget::Drop(DragEvent& drag)
{
    std::vector<File*> files;
    DataObject& data = drag.Data();
    data.Open();
    int count = data.Count();
    for (int i = 0; i < count; ++i) {
        File* file = nullptr;
        // A matching File passes to the vector and later to its event; the others are deleted at
        // once.
        if (data.FileAt(file, i) == kTransferOk && file && IsAcceptable(*file)) {
            files.push_back(file);
            continue;
        }
        delete file;
    }
    data.Close();

    CommandTarget* target = m_target ? m_target : CurrentApplication();
    if (!target) {
        for (File* file : files)
            delete file;
        return false;
    }
    int n = int(files.size());
    EventType type = m_alternate ? EventOpenFileAlternate : EventOpenFile;
    // Each event carries its place among the accepted files, not the dragged ones: three dragged
    // files with two matches give (0, 2) and (1, 2).
    for (int i = 0; i < n; ++i)
        target->PostEvent(type, new OpenBookEvent(files[size_t(i)], i, n), kPostNormal);
    return n >= 1;
}
