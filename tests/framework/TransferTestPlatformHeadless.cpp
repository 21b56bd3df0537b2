/*
 * Carries out the test platform's functions on the headless clipboard, drag data and event queue.
 * The clipboard is a table from format number to bytes, which writing and reading reach through
 * the same FormatOf, so both agree on the key. The event functions hand straight over to the
 * headless queue.
 */
#include "tests/framework/TransferTestPlatform.h"

#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessTransferPeers.h"

namespace {

// 1 and 13 are the values of CF_TEXT and CF_UNICODETEXT on Windows.
u32 FormatOf(u32 type, const char16_t* name)
{
    if (type == kTransferText)
        return 1;
    if (type == kTransferUnicodeText)
        return 13;
    return HeadlessClipboardFormat(name);
}

}  // namespace

void TestClipboardReset()
{
    HeadlessResetClipboard();
}

void TestClipboardPutRaw(u32 type, const char16_t* name, const TestBytes& bytes)
{
    // Replaces this one format and leaves the others on the clipboard.
    HeadlessClipboard().formats[FormatOf(type, name)] = bytes;
}

TestBytes TestClipboardRaw(u32 type, const char16_t* name)
{
    auto& formats = HeadlessClipboard().formats;
    auto found = formats.find(FormatOf(type, name));
    // Uses find, as indexing would add an empty format merely by reading.
    return found == formats.end() ? TestBytes{} : found->second;
}

void TestClipboardHold(bool held)
{
    HeadlessClipboard().heldByAnotherProgram = held;
}

TestDragData::TestDragData(const std::vector<std::u16string>& files, bool hasFileList)
{
    HeadlessDragData* data = new HeadlessDragData();
    data->hasFileList = hasFileList;
    data->files = files;
    m_data = data;
}

TestDragData::~TestDragData()
{
    // Cast back first, since deleting a void pointer would run no destructor.
    delete static_cast<HeadlessDragData*>(m_data);
}

DragDescription TestDragData::Description() const
{
    DragDescription description;
    description.platformData = m_data;
    return description;
}

void TestPostEvent(CommandTarget* target, EventType type, Event* payload)
{
    HeadlessPostEvent(target, type, payload);
}

int TestPumpEvents()
{
    return HeadlessPumpEvents();
}

int TestPendingEvents()
{
    return HeadlessPendingEventCount();
}

void TestDiscardEvents()
{
    HeadlessDiscardEvents();
}

void TestForgetTarget(CommandTarget* target)
{
    HeadlessForgetTarget(target);
}
