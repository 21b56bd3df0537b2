/*
 * Carries out the test platform's functions on the real Windows clipboard, a COM data object and a
 * queue of its own. A hidden window plays the other program, and s_held tells the clipboard
 * functions whether it already has the clipboard open. Events wait in Queue() with their payloads,
 * which the queue owns until they are delivered or discarded.
 */
#include "tests/framework/TransferTestPlatform.h"

#include <cstring>
#include <deque>

#include <windows.h>

#include "framework/CommandTarget.h"
#include "framework/Event.h"
#include "tests/platform/win32/TestDataObject.h"

namespace {

// The other program's window: a clipboard opened without one cannot be written.
HWND OtherWindow()
{
    // Created on first use and kept, so each opening names the same window.
    static HWND window =
        ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return window;
}

UINT FormatOf(u32 type, const char16_t* name)
{
    if (type == kTransferText)
        return CF_TEXT;
    if (type == kTransferUnicodeText)
        return CF_UNICODETEXT;
    // Windows gives one number per name, so a read finds what was written under the same name. The
    // cast relies on wchar_t being 16 bits wide, as it is on Windows.
    return ::RegisterClipboardFormatW(reinterpret_cast<const wchar_t*>(name));
}

// True while TestClipboardHold keeps the clipboard open; reads and writes then neither open nor
// close it.
bool s_held = false;

struct Posted {
    CommandTarget* target;
    EventType type;
    Event* payload;
};

std::deque<Posted>& Queue()
{
    static std::deque<Posted> queue;
    return queue;
}

}  // namespace

void TestClipboardReset()
{
    // Lets go first, so the open and close below stay paired.
    TestClipboardHold(false);
    if (::OpenClipboard(OtherWindow())) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

void TestClipboardPutRaw(u32 type, const char16_t* name, const TestBytes& bytes)
{
    if (!s_held && !::OpenClipboard(OtherWindow()))
        return;
    ::EmptyClipboard();
    // SetClipboardData wants movable memory. With no bytes there is nothing to lock or copy, hence
    // the test below.
    HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (global && !bytes.empty()) {
        std::memcpy(::GlobalLock(global), bytes.data(), bytes.size());
        ::GlobalUnlock(global);
    }
    // Once accepted, the memory belongs to the system, so it is freed here only on failure.
    if (global && !::SetClipboardData(FormatOf(type, name), global))
        ::GlobalFree(global);
    if (!s_held)
        ::CloseClipboard();
}

TestBytes TestClipboardRaw(u32 type, const char16_t* name)
{
    TestBytes bytes;
    if (!s_held && !::OpenClipboard(OtherWindow()))
        return bytes;
    if (HGLOBAL global = ::GetClipboardData(FormatOf(type, name))) {
        const u8* data = static_cast<const u8*>(::GlobalLock(global));
        // GlobalSize may exceed the size asked for, so the result can have extra bytes at its end.
        // The handle stays the clipboard's and is not freed.
        if (data)
            bytes.assign(data, data + ::GlobalSize(global));
        ::GlobalUnlock(global);
    }
    if (!s_held)
        ::CloseClipboard();
    return bytes;
}

void TestClipboardHold(bool held)
{
    // A repeated call changes nothing, which keeps openings and closings paired.
    if (held == s_held)
        return;
    if (held)
        s_held = ::OpenClipboard(OtherWindow()) != FALSE;
    else {
        ::CloseClipboard();
        s_held = false;
    }
}

TestDragData::TestDragData(const std::vector<std::u16string>& files, bool hasFileList)
{
    TestDataObject* data = new TestDataObject();
    if (hasFileList) {
        std::vector<std::wstring> paths;
        for (const std::u16string& file : files)
            paths.emplace_back(file.begin(), file.end());
        data->SetFiles(paths);
    }
    m_data = data;
}

TestDragData::~TestDragData()
{
    // Gives up this object's reference; the data lives on if someone else still holds one.
    static_cast<TestDataObject*>(m_data)->Release();
}

DragDescription TestDragData::Description() const
{
    DragDescription description;
    // The void pointer must first return to the type it was stored as; only then can the compiler
    // find the IDataObject base, which may lie at another address.
    description.platformData = static_cast<IDataObject*>(static_cast<TestDataObject*>(m_data));
    return description;
}

void TestPostEvent(CommandTarget* target, EventType type, Event* payload)
{
    Queue().push_back(Posted{target, type, payload});
}

int TestPumpEvents()
{
    int delivered = 0;
    while (!Queue().empty()) {
        // Copied and removed before delivery, because the handler may itself post or forget
        // events. What it posts is delivered and counted in this same call.
        Posted posted = Queue().front();
        Queue().pop_front();
        if (posted.target)
            posted.target->HandleEvent(posted.type, posted.payload);
        delete posted.payload;
        ++delivered;
    }
    return delivered;
}

int TestPendingEvents()
{
    return int(Queue().size());
}

void TestDiscardEvents()
{
    for (const Posted& posted : Queue())
        delete posted.payload;
    Queue().clear();
}

void TestForgetTarget(CommandTarget* target)
{
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->target == target) {
            delete it->payload;
            // erase returns the next entry, so only the other branch advances.
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
}
