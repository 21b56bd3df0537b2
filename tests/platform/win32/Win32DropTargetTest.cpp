/*
 * Checks a window's drop target by calling its methods directly, by real drags onto a bare window,
 * and by a real drag onto a framework Window with an Application. A TestDataObject supplies the
 * dragged data. Watch handlers see the events and let them pass, and a FileDropTarget turns
 * dropped files into open events, which an OpenRecorder or the application receives. In the
 * fixture OLE must run before the target is registered, and the target is revoked before its
 * component and window go. TearDown also checks that the mediums handed out came back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>
#include <ole2.h>

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "framework/CommandTarget.h"
#include "framework/DragEvent.h"
#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "framework/FileDropTarget.h"
#include "framework/ui/Application.h"
#include "framework/ui/Component.h"
#include "framework/ui/Window.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32DragDataPeer.h"
#include "platform/win32/Win32DropTarget.h"
#include "platform/win32/Win32DropTargets.h"
#include "platform/win32/Win32TransferFormats.h"
#include "tests/platform/win32/TestDataObject.h"
#include "tests/platform/win32/Win32UiDriver.h"

namespace {

// wchar_t has 16 bits on Windows, so the units carry over unchanged, and the explicit length needs
// no terminator.
std::wstring Wide(const String& text)
{
    return std::wstring(reinterpret_cast<const wchar_t*>(text.Data()), text.Length());
}

std::wstring Path(const File& file)
{
    String path;
    file.GetPath(path);
    return Wide(path);
}

// Takes the posted open events, as the application would.
class OpenRecorder : public CommandTarget {
public:
    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    bool HandleEvent(EventType, Event*) override { return false; }
    void PostEvent(EventType type, Event* payload, int) override
    {
        // Other payloads are not recorded but are still deleted below, since a posted payload
        // belongs to its receiver.
        if (auto* open = dynamic_cast<OpenBookEvent*>(payload)) {
            types.push_back(type);
            // An event without a file adds an empty path, so that the four lists stay in step and
            // one index reads the same event in each.
            paths.push_back(open->GetFile() ? Path(*open->GetFile()) : L"");
            indexes.push_back(open->index);
            counts.push_back(open->count);
        }
        delete payload;
    }

    std::vector<EventType> types;
    std::vector<std::wstring> paths;
    std::vector<int> indexes;
    std::vector<int> counts;
};

// Runs the test's function for every event and lets it pass.
class Watch : public EventHandler {
public:
    explicit Watch(std::function<void(EventType, Event*)> function) : m_function(std::move(function)) {}
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        m_function(type, payload);
        // False lets the event go on to the handlers behind this one.
        return false;
    }

private:
    std::function<void(EventType, Event*)> m_function;
};

// Three dragged files: a name beyond the handheld character set, a path longer
// than MAX_PATH, and one the reader does not open.
std::vector<std::wstring> ThreeFiles()
{
    std::wstring deep = L"C:\\Books";
    // From 8 units, steps of 26 stop at 320 after 12 rounds; with the file name the path has 329,
    // past the 260 of MAX_PATH.
    while (deep.size() < 300)
        deep += L"\\a folder with a long name";
    // The second name ends in .ZDB while the tests register .zdb, so matching has to ignore case.
    return {L"C:\\Books\\\u00C9mile Zola \u2013 Th\u00E9r\u00E8se \u0416.zdb", deep + L"\\Long.ZDB",
            L"C:\\Books\\notes.txt"};
}

class Win32DropTargetTest : public ::testing::Test {
protected:
    // OLE once for the suite: Wine takes seconds to end it.
    static void SetUpTestSuite() { s_ole = ::OleInitialize(nullptr) == S_OK; }
    static void TearDownTestSuite()
    {
        if (s_ole)
            ::OleUninitialize();
        s_ole = false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_ole);
        // Topmost, so that a real drag at the cursor finds this window and not one above it.
        // SS_NOTIFY matters too: without it a static control answers hit tests as transparent. The
        // points used below, 120 and 150, lie inside its 100 to 400 by 100 to 300.
        window = ::CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"Drop here", WS_POPUP | WS_VISIBLE | WS_BORDER | SS_NOTIFY, 100,
                                   100, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        component = new Component(0, nullptr, nullptr);
        ASSERT_TRUE(Win32RegisterDropTarget(window, component));
        target = Win32RegisteredDropTarget(window);
        ASSERT_NE(target, nullptr);
        // Created last, so it is still null when an earlier step fails; TearDown tests for that.
        data = new TestDataObject();
    }
    void TearDown() override
    {
        if (data) {
            // Read before the release, which may delete the object.
            EXPECT_EQ(data->Outstanding(), 0) << "every medium handed out came back";
            data->Release();
        }
        // The target refers to the component, so it is detached before the component is deleted. A
        // test that has already deleted its component leaves null here, which delete accepts.
        Win32RevokeDropTarget(window);
        delete component;
        if (window)
            ::DestroyWindow(window);
    }

    // Writes down every event that reaches the component's chain this far: added
    // last, it sees them before the handlers added earlier.
    void RecordEvents()
    {
        component->AddHandler(new Watch([this](EventType type, Event*) { seen.push_back(type); }), true);
    }

    // Adds a FileDropTarget for ".zdb" whose opens go to the recorder.
    FileDropTarget* AddFileDropTarget()
    {
        FileDropTarget* files = new FileDropTarget(nullptr);
        files->AddExtension(String(u".zdb"));
        // The recorder is a member of the fixture and so outlives the component, which TearDown
        // deletes.
        files->SetTarget(&opens);
        component->AddHandler(files, true);
        return files;
    }

    HWND window = nullptr;
    Component* component = nullptr;
    Win32DropTarget* target = nullptr;
    TestDataObject* data = nullptr;
    OpenRecorder opens;
    std::vector<EventType> seen;

private:
    static bool s_ole;
};

bool Win32DropTargetTest::s_ole = false;

TEST_F(Win32DropTargetTest, DroppedFilesArriveWholeAndTheDragEndsWithDropThenLeave)
{
    const std::vector<std::wstring> files = ThreeFiles();
    data->SetFiles(files);
    std::vector<std::wstring> listed;
    std::vector<std::wstring> asFiles;
    int count = -1;
    AddFileDropTarget();
    // Reads the data from within the enter event, as a component would during a drag. Added after
    // the FileDropTarget, it sees the event first and passes it on.
    component->AddHandler(new Watch([&](EventType type, Event* payload) {
                              if (type != EventDragEnter)
                                  return;
                              DataObject& dragged = static_cast<DragEvent*>(payload)->Data();
                              dragged.Open();
                              count = dragged.Count();
                              // FileNameAt belongs to the Windows peer, hence the cast; it gives
                              // the plain name to compare with the path of the File made from the
                              // same entry.
                              auto* peer = static_cast<Win32DragDataPeer*>(dragged.Peer());
                              for (int i = 0; i < count; ++i) {
                                  String path;
                                  if (peer->FileNameAt(i, path))
                                      listed.push_back(Wide(path));
                                  File* file = nullptr;
                                  EXPECT_EQ(dragged.FileAt(file, i), kTransferOk);
                                  if (file)
                                      asFiles.push_back(Path(*file));
                                  // FileAt hands the File over, so it is deleted here; null does
                                  // no harm.
                                  delete file;
                              }
                              dragged.Close();
                          }),
                          true);
    RecordEvents();

    POINTL at{150, 150};
    // The effect goes in as what the source allows and comes out as what the target chose, so it
    // is set anew before each call.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragEnter(data, 0, at, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY)) << "a copy whenever the source allows one";
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(0, at, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(data, 0, at, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));

    EXPECT_EQ(count, 3);
    EXPECT_EQ(listed, files) << "names beyond MAX_PATH and the handheld set come back exact";
    EXPECT_EQ(asFiles, files) << "a path beyond MAX_PATH is a File all the same";
    // Drop alone sends the last two events; the test never calls DragLeave.
    EXPECT_EQ(seen, (std::vector<EventType>{EventDragEnter, EventDragOver, EventDrop, EventDragLeave}));
    EXPECT_EQ(opens.paths, (std::vector<std::wstring>{files[0], files[1]}));
    EXPECT_EQ(opens.indexes, (std::vector<int>{0, 1}));
    // The count covers the files that are opened, not those dragged: notes.txt is left out, so
    // both events say 2 and the indexes run 0, 1.
    EXPECT_EQ(opens.counts, (std::vector<int>{2, 2}));
    // The one reference left is the test's own.
    EXPECT_EQ(data->References(), 1u) << "the target let go of the data";
}

// Runs each row through enter, over and drop, with the same allowed effects going in each time. In
// these rows the result is a copy or nothing: a source that offers only move or link gets
// DROPEFFECT_NONE even when the component would accept.
TEST_F(Win32DropTargetTest, EffectFollowsWhatTheSourceAllows)
{
    struct Case {
        const char* name;
        DWORD allowed;
        DWORD keys;
        bool accept;
        DWORD effect;
    };
    const Case cases[] = {
        {"copy or move", DROPEFFECT_COPY | DROPEFFECT_MOVE, 0, true, DROPEFFECT_COPY},
        {"copy or move, Ctrl", DROPEFFECT_COPY | DROPEFFECT_MOVE, MK_CONTROL, true, DROPEFFECT_COPY},
        {"copy only", DROPEFFECT_COPY, 0, true, DROPEFFECT_COPY},
        // The program only reads the book: a shell that may only move it would
        // delete it from under the open window.
        {"move only", DROPEFFECT_MOVE, 0, true, DROPEFFECT_NONE},
        {"move only, Shift as a shell's move", DROPEFFECT_MOVE, MK_SHIFT, true, DROPEFFECT_NONE},
        {"move only, Ctrl asks for a copy", DROPEFFECT_MOVE, MK_CONTROL, true, DROPEFFECT_NONE},
        {"move or link", DROPEFFECT_MOVE | DROPEFFECT_LINK, 0, true, DROPEFFECT_NONE},
        {"link only", DROPEFFECT_LINK, 0, true, DROPEFFECT_NONE},
        {"refused", DROPEFFECT_COPY | DROPEFFECT_MOVE, 0, false, DROPEFFECT_NONE},
    };
    // Shared with the handler by reference: it reads accept and writes the other two, and the loop
    // sets all three anew for each row.
    bool accept = false;
    bool copySeen = false;
    int drops = 0;
    component->AddHandler(new Watch([&](EventType type, Event* payload) {
                              // Leaves before the cast, so the payload of this event is never read
                              // as a DragEvent.
                              if (type == EventDragLeave)
                                  return;
                              if (type == EventDrop)
                                  ++drops;
                              auto* drag = static_cast<DragEvent*>(payload);
                              copySeen = drag->IsCopy();
                              // Written on enter, over and drop alike, so each of the three calls
                              // gets its answer from the current row.
                              drag->accepted = accept;
                          }),
                          true);
    data->SetFiles({L"C:\\a.zdb"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool copyAllowed = (c.allowed & DROPEFFECT_COPY) != 0;
        accept = c.accept;
        copySeen = false;
        drops = 0;
        POINTL at{120, 120};
        DWORD effect = c.allowed;
        ASSERT_EQ(target->DragEnter(data, c.keys, at, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        // The flag is checked just where a copy is allowed, because otherwise the component need
        // not be asked at all.
        if (copyAllowed) {
            EXPECT_EQ(copySeen, (c.keys & MK_CONTROL) != 0) << "Ctrl sets the copy flag";
        }
        effect = c.allowed;
        ASSERT_EQ(target->DragOver(c.keys, at, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        effect = c.allowed;
        // Drop fails when nothing was taken. The refused row shows the difference from a drop that
        // is not offered: the component sees it, so drops is 1, yet the effect is DROPEFFECT_NONE
        // and the answer E_FAIL.
        EXPECT_EQ(target->Drop(data, c.keys, at, &effect), c.effect ? S_OK : E_FAIL);
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(drops, copyAllowed ? 1 : 0) << "a drop that cannot be a copy never reaches the component";
    }
}

TEST_F(Win32DropTargetTest, DragWithoutFilesCountsOneItemAndReadsItsData)
{
    const char16_t text[] = u"a\r\nb";
    // The size of the array includes the terminator: 5 units, 10 bytes.
    data->SetBlock(CF_UNICODETEXT, std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(text),
                                                                reinterpret_cast<const unsigned char*>(text) + sizeof text));
    const UINT named = ::RegisterClipboardFormatA("Orra Test Data");
    // The length word says 0x40, or 64 bytes, but a single byte follows it.
    data->SetBlock(named, {0x40, 0, 0, 0, 'x'});
    // Ties type 77 to the named format for this test. The tie is not part of the fixture, so it is
    // cleared by hand below.
    Win32RegisterTransferType(77, String(u"Orra Test Data"));
    int count = -1;
    int fileAnswer = -1;
    int namedAnswer = -1;
    std::u16string got;
    component->AddHandler(new Watch([&](EventType type, Event* payload) {
                              if (type != EventDragEnter)
                                  return;
                              DataObject& dragged = static_cast<DragEvent*>(payload)->Data();
                              count = dragged.Count();
                              File* file = nullptr;
                              fileAnswer = dragged.FileAt(file, 0);
                              delete file;
                              EXPECT_TRUE(dragged.HasType(kTransferUnicodeText));
                              EXPECT_FALSE(dragged.HasType(kTransferFileList));
                              ByteArray* bytes = nullptr;
                              if (dragged.Get(kTransferUnicodeText, bytes) == kTransferOk && bytes) {
                                  // The length is in bytes, so half of it is the number of units.
                                  got.assign(reinterpret_cast<const char16_t*>(bytes->Data()),
                                             bytes->ByteLength() / 2);
                                  bytes->Release();
                              }
                              // The first array has been released. Without the reset, a Get that
                              // leaves the pointer alone would lead to a second release.
                              bytes = nullptr;
                              namedAnswer = dragged.Get(77, bytes);
                              if (bytes)
                                  bytes->Release();
                          }),
                          true);
    POINTL at{120, 120};
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(target->DragEnter(data, 0, at, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "nobody accepted";
    // Ends the drag without a drop, so the target can let go of the data before TearDown counts.
    target->DragLeave();
    Win32ClearTransferTypes();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(fileAnswer, kTransferNoData);
    // Five units went in and three came out: the LF after the CR and the terminator are gone.
    EXPECT_EQ(got, u"a\rb");
    EXPECT_EQ(namedAnswer, kTransferNoData) << "a length word beyond the block";
}

TEST_F(Win32DropTargetTest, ComponentDeletedWhileItTakesTheDropIsNotTouchedAgain)
{
    data->SetFiles({L"C:\\a.zdb"});
    // The revoke inside the handler gives up the registration's hold while Drop is still running.
    // This reference keeps the target alive until the checks are done, and the Release at the end
    // balances it.
    target->AddRef();  // as OLE holds it during a drag
    int afterDrop = 0;
    component->AddHandler(new Watch([&](EventType type, Event* payload) {
                              if (type == EventDrop) {
                                  static_cast<DragEvent*>(payload)->accepted = 1;
                                  // What the component's peer does as it goes.
                                  Win32RevokeDropTarget(window);
                                  Component* gone = component;
                                  // Cleared before the delete, so that events arriving during or
                                  // after it are counted in afterDrop, and TearDown does not
                                  // delete the component again.
                                  component = nullptr;
                                  delete gone;
                              } else if (!component) {
                                  ++afterDrop;
                              }
                          }),
                          true);
    POINTL at{120, 120};
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(target->DragEnter(data, 0, at, &effect), S_OK);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->Drop(data, 0, at, &effect), S_OK);
    // The handler accepted before it deleted the component, and that answer still counts.
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(target->Target(), nullptr);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(data, 0, at, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "a detached target takes nothing";
    EXPECT_EQ(afterDrop, 0);
    target->Release();
    // The pointer must not be used after the release, which may have freed the target.
    target = nullptr;
}

TEST_F(Win32DropTargetTest, RealDragAndDropInTheProcess)
{
    struct Case {
        const char* name;
        DWORD allowed;
    };
    const Case cases[] = {{"copy-only source", DROPEFFECT_COPY}, {"copy or move", DROPEFFECT_COPY | DROPEFFECT_MOVE}};
    const std::vector<std::wstring> files = ThreeFiles();
    data->SetFiles(files);
    AddFileDropTarget();
    RecordEvents();
    RECT frame{};
    ::GetWindowRect(window, &frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        opens.paths.clear();
        // DoDragDrop looks for a target under the cursor, so the cursor goes to the middle of the
        // window first.
        ASSERT_TRUE(::SetCursorPos((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
        // Two looks let the drag go on, and the third drops.
        TestDropSource source(2);

        DWORD effect = 0;
        // Returns only when the drag is over, so the events can be checked straight away.
        HRESULT result = ::DoDragDrop(data, &source, c.allowed, &effect);
        EXPECT_EQ(result, DRAGDROP_S_DROP);

        EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), EventDragEnter);
        EXPECT_EQ(seen.back(), EventDragLeave);
        // How many times the drag moves over the window is up to OLE, so the test fixes the first
        // and last event and the single drop, not the whole list.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), EventDrop), 1);
        EXPECT_EQ(opens.paths, (std::vector<std::wstring>{files[0], files[1]}));
    }
}

// The whole way on a framework window: its peer registers the drop target once
// the application has OLE, and the books of a real drag reach the application as
// one batch of open events.
TEST(Win32WindowDrop, BooksDraggedOntoAWindowReachTheApplication)
{
    Win32ResetQueue();
    std::unique_ptr<Application> app(new Application(nullptr, String(u"Orra Reader"), String(u"1.0"),
                                                     FourCC('L', 'M', 'R', 'T'), CloseOrder::LastWindow));
    std::vector<std::wstring> opened;
    app->AddHandler(new Watch([&](EventType type, Event* payload) {
                        // The type is tested before the cast, since the application receives other
                        // events too.
                        if (type != EventOpenFile)
                            return;
                        auto* open = static_cast<OpenBookEvent*>(payload);
                        opened.push_back(open->GetFile() ? Path(*open->GetFile()) : L"");
                    }),
                    true);
    WindowDescription description{};
    std::snprintf(description.name, sizeof description.name, "%s", "Orra Drop Test");
    description.kind = kWindowMain;
    Window* window = new Window(description);
    // Unlike the fixture's, this one gets no target set, and its open events arrive at the
    // application.
    FileDropTarget* files = new FileDropTarget(nullptr);
    files->AddExtension(String(u".zdb"));
    window->AddHandler(files, true);
    window->SetBounds(Rect(80, 80, 300, 200));
    window->SetVisible(true);
    window->SetDropTarget(true);
    Win32PumpUntilIdle();
    HWND handle = Win32HandleOf(*window);
    // The window must lie on top at the cursor, or the drag would reach whatever covers it.
    ASSERT_TRUE(Win32BringForward(handle));
    ASSERT_NE(Win32RegisteredDropTarget(handle), nullptr) << "registered by the window's peer";

    TestDataObject* data = new TestDataObject();
    data->SetFiles({L"C:\\Books\\One.zdb", L"C:\\Books\\notes.txt", L"C:\\Books\\Two.zdb"});
    RECT frame{};
    ::GetWindowRect(handle, &frame);
    ASSERT_TRUE(::SetCursorPos((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
    TestDropSource source(2);
    DWORD effect = 0;
    EXPECT_EQ(::DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    // The open events are posted rather than sent, so they reach the application's handler only
    // when the queue is pumped.
    Win32PumpUntilIdle();
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"C:\\Books\\One.zdb", L"C:\\Books\\Two.zdb"}));
    EXPECT_EQ(data->Outstanding(), 0);

    delete window;
    // The handle was copied out earlier and is just a key for the lookup here, after its window
    // has gone.
    EXPECT_EQ(Win32RegisteredDropTarget(handle), nullptr) << "revoked as the window went";
    data->Release();
    app.reset();
    Win32ResetQueue();
}

// OLE may already run on the thread (a shell extension, a host): the answer is then
// S_FALSE, which still counts as an initialisation to balance.
TEST(Win32WindowDrop, AnApplicationStartedWhereOleRunsAlreadyTakesDropsAndBalancesOle)
{
    // Must be S_OK and not S_FALSE: the test has to be the first to start OLE on this thread, or
    // the balance at the end would prove nothing.
    ASSERT_EQ(::OleInitialize(nullptr), S_OK);
    Win32ResetQueue();
    std::unique_ptr<Application> app(new Application(nullptr, String(u"Orra Reader"), String(u"1.0"),
                                                     FourCC('L', 'M', 'R', 'T'), CloseOrder::LastWindow));
    ASSERT_NE(Win32ApplicationPeer::Current(), nullptr);
    // OLE is ready although the application's own start of it was the second on the thread.
    EXPECT_TRUE(Win32ApplicationPeer::Current()->IsOleReady());
    WindowDescription description{};
    std::snprintf(description.name, sizeof description.name, "%s", "Orra Drop Test");
    description.kind = kWindowMain;
    Window* window = new Window(description);
    window->SetBounds(Rect(80, 80, 300, 200));
    window->SetVisible(true);
    window->SetDropTarget(true);
    EXPECT_NE(Win32RegisteredDropTarget(Win32HandleOf(*window)), nullptr);
    // The order undoes the start: the window with its registration, then the application with its
    // OLE count, then the test's own count.
    delete window;
    app.reset();
    Win32ResetQueue();
    ::OleUninitialize();
    // The count went from 1 for the test to 2 with the application and back to 0, so this start is
    // a first one again. An initialisation left over would make it S_FALSE.
    EXPECT_EQ(::OleInitialize(nullptr), S_OK) << "with both ends balanced, OLE had ended for the thread";
    ::OleUninitialize();
}

}  // namespace
