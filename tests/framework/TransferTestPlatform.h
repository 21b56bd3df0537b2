#pragma once
// What the clipboard, drag and drop-target tests need of the platform under the
// framework, in a headless and a Win32 form (TransferTestPlatformHeadless.cpp,
// TransferTestPlatformWin32.cpp, chosen by CMake): the clipboard as another
// program sees it, the data of another program's drag, and the queue of events
// posted to the stand-in application.

#include <string>
#include <vector>

#include "foundation/Types.h"
#include "framework/EventTypes.h"
#include "framework/TransferPeer.h"

class CommandTarget;
class Event;

using TestBytes = std::vector<u8>;

// Empties the clipboard and lets go of it.
void TestClipboardReset();
// Another program puts bytes as they are under the platform format of the text
// types (kTransferText, kTransferUnicodeText), or of the named format (type 0).
void TestClipboardPutRaw(u32 type, const char16_t* name, const TestBytes& bytes);
// What another program reads there; empty when there is nothing.
TestBytes TestClipboardRaw(u32 type, const char16_t* name);
// Another program holds the clipboard open, or lets go.
void TestClipboardHold(bool held);

// Another program's drag: a file list (unless there is none) of Windows paths.
class TestDragData {
public:
    TestDragData(const std::vector<std::u16string>& files, bool hasFileList);
    TestDragData(const TestDragData&) = delete;
    TestDragData& operator=(const TestDragData&) = delete;
    ~TestDragData();
    // Valid while this lives.
    DragDescription Description() const;

private:
    void* m_data = nullptr;
};

// The events the stand-in application posts, delivered by TestPumpEvents.
void TestPostEvent(CommandTarget* target, EventType type, Event* payload);
int TestPumpEvents();
int TestPendingEvents();
// Deletes what is queued, undelivered.
void TestDiscardEvents();
// Queued events of a target that goes are deleted undelivered.
void TestForgetTarget(CommandTarget* target);
