#include "framework/Event.h"

#include "foundation/File.h"
#include "framework/CommandLine.h"
#include "framework/CommandTarget.h"

CommandEvent::~CommandEvent()
{
    ReleaseAndNull(m_label);
}

void CommandEvent::SetLabel(ValueObject* label)
{
    // The caller hands over a reference, so releasing the old one is right even
    // when it is the same object.
    ValueObject* old = m_label;
    m_label = label;
    if (old)
        old->Release();
}

void CommandEvent::SetLabelText(const String& text)
{
    SetLabel(new String(text));
}

CommandEvent* AsCommandEvent(Event* payload)
{
    if (!payload || payload->GetKind() != Event::kKindCommand)
        return nullptr;
    return static_cast<CommandEvent*>(payload);
}

OpenBookEvent::OpenBookEvent(File* file, int indexInBatch, int batchSize)
    : index(indexInBatch), count(batchSize), m_file(file)
{
}

OpenBookEvent::~OpenBookEvent()
{
    delete m_file;
}

DialogResultEvent::~DialogResultEvent()
{
    delete m_dialog;
}

CommandLineEvent::~CommandLineEvent()
{
    delete m_line;
}
