#pragma once
// What the book view tests share: a fresh reader world per test (scratch file
// root with the "Book Data" folder, a stand-in application, settings, UI strings,
// themes and pens on headless peers, a work area of 1280 x 738), books written by
// the book writer under C:\Books, and a reader window of the real window's shape
// that owns one book view, which opens its dialogs through a recording shell
// unless a test names another. The pagination clock of each view advances 10 ms
// per reading, so a 50 ms slice lays out 4 pages and a 150 ms slice 14.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/String.h"
#include "reader/views/BookView.h"
#include "reader/views/BookWindow.h"
#include "tests/framework/ScratchRoot.h"
#include "tests/framework/StandInApplication.h"
#include "tests/reader/RecordingShell.h"
#include "tests/reader/views/ViewTestSupport.h"
#include "tools/bookwriter/BookWriter.h"

// The reader window's id for its view.
constexpr int kBookViewId = 121;

// The reader window as far as the view needs it: the book window, without the
// reader window's menus and its calls to the application.
class TestReaderWindow : public BookWindow {
public:
    TestReaderWindow();
    ~TestReaderWindow() override;
    // Run as the window is deleted, before its view goes.
    std::function<void()> onDelete;
};

// The stand-in application, which also writes down the file of EventDeleteBookFile.
class ReaderStandIn : public StandInApplication {
public:
    bool HandleEvent(EventType type, Event* payload) override;
};

class BookViewTest : public ReaderViewTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A book of the given paragraphs (each ends with a line feed) under C:\Books.
    File WriteBook(const char* name, const EBookSource& source);
    // The default book: about 60 pages of prose with three chapters and a title.
    File WriteProseBook(const char* name = "Novel.zdb");
    // Opens the book in a new shown window (deleted by CloseWindow or TearDown).
    BookView& Open(const File& book);
    // Closes the window as the reader does (the reading state saved first).
    void CloseWindow();
    // Runs the virtual clock in steps of one timer period until pagination is done.
    void PaginateAll();
    // Delivers every posted event.
    void Pump();
    std::u16string Header(HeaderStrip& strip, int part);
    File SidecarOf(const File& book);

    ScratchRoot root{"bookview"};
    ReaderStandIn app;
    // What the views opened write down here.
    RecordingShell recorder;
    // The shell of the views Open makes.
    ReaderShell* shell = &recorder;
    TestReaderWindow* window = nullptr;
    BookView* view = nullptr;
    u32 clockNow = 1000;
    int clockReads = 0;
    std::string prose;
};
