#pragma once
// What the reading view tests share: fresh headless state, settings, system
// services and font cache per test; a TextPageView subclass that installs the
// reading handlers as a book view does and writes down the commands and reading
// events that reach it; books made from text or by the book writer; and pixel
// reads of a Graphics.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "book/layout/PageLayout.h"
#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "framework/graphics/Graphics.h"
#include "reader/views/ReadingEvents.h"
#include "reader/views/TextPageView.h"
#include "themes/Theme.h"

class AnnotationStore;

// Answers every command it is asked about and writes down the ones run, and the
// reading events' payloads.
class ViewRecorder : public EventHandler {
public:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

    std::vector<int> commands;
    std::vector<SelectionEvent*> selections;  // copies, owned
    std::vector<int> notesClicked;
    std::vector<u32> linksFollowed;
    int nextPageNeeded = 0;  // seen (and passed on)
    // Run for every command, after it was written down.
    std::function<void(int)> onCommand;
    ~ViewRecorder() override;
};

class TestPageView : public TextPageView {
public:
    // The book is owned from now on.
    TestPageView(Book* book, int width, int height);
    ~TestPageView() override;

    ViewRecorder recorder;
};

class ReaderViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A plain theme: black text, blue links, a yellow selection on white.
Theme* PlainTheme();
// Tells a reading view of what the stores hold now, as the program tells it: the
// reading format as its keeper builds it (EventThemeChanged), then the
// preferences (EventViewSettingsChanged).
void TellStoredSettings(CommandTarget& view);
void ApplyFormat(TextPageView& view, const char16_t* face, int size, bool smoothing, bool justify, int spacing);

// A book whose text is the string itself.
Book* TextBook(const std::u16string& text);
std::u16string Prose(std::size_t length, u32 seed);

// The view painted alone into a fresh surface of its size.
std::unique_ptr<Graphics> PaintView(TextPageView& view);
u32 PixelAt(Graphics& graphics, int x, int y);
// Count of pixels that differ between the rectangle of a and b at (0, 0).
int DifferingPixels(Graphics& a, const Rect& rectInA, Graphics& b);

// A mouse event at the view point (the view sits at the screen's origin).
bool SendMouse(TextPageView& view, int phase, int button, int x, int y);
bool SendKey(TextPageView& view, int keyCode);
// Delivers every posted event.
void DeliverPosted();
