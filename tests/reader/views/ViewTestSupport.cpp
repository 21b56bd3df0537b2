/*
 * Sets up what a reading view test needs and drives the view with no window involved. SetUp clears
 * leftover headless state and opens settings before it creates the font cache, and TearDown closes
 * these again while the services they were opened under still exist. In between, a test builds a
 * view over a book, hands it events directly or drains the posted queue, then checks the
 * recorder's vectors or the pixels of a painted Graphics.
 */
#include "tests/reader/views/ViewTestSupport.h"

#include "book/formats/BookLink.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "framework/graphics/FontCache.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessGraphicsPeer.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "reader/ReaderEvents.h"
#include "reader/ReadingFormatKeeper.h"
#include "reader/ViewPreferences.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/annotations/PenState.h"
#include "tools/bookwriter/ProseText.h"

namespace {

const char16_t kAppName[] = u"Orra Reader";

}  // namespace

ViewRecorder::~ViewRecorder()
{
    for (SelectionEvent* selection : selections)
        delete selection;
}

// The result says whether the event was consumed: true ends it here, false leaves it to be handled
// elsewhere.
bool ViewRecorder::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventUpdateCommand:
        if (CommandEvent* command = AsCommandEvent(payload)) {
            command->enabled = 1;
            return true;
        }
        return false;
    case EventCommand:
        if (CommandEvent* command = AsCommandEvent(payload)) {
            commands.push_back(command->id);
            if (onCommand)
                onCommand(command->id);
            return true;
        }
        return false;
    case EventSelectionAction: {
        const SelectionEvent* selection = static_cast<SelectionEvent*>(payload);
        // A sender may keep its event on the stack, as SendMouse does, so a stored pointer to the
        // payload could dangle once dispatch ends.
        selections.push_back(new SelectionEvent(selection->start, selection->end, selection->point, selection->action));
        return true;
    }
    case EventNoteClicked:
        notesClicked.push_back(static_cast<NoteClickedEvent*>(payload)->index);
        return true;
    case EventLinkActivated:
        linksFollowed.push_back(static_cast<LinkActivatedEvent*>(payload)->link->target);
        return true;
    case EventNextPageNeeded:
        ++nextPageNeeded;
        return false;
    default:
        return false;
    }
}

// The recorder is a member and exists only after the base constructor has run, so it is added
// here. Bounds are set before DoLayout so that the layout has a page size to work with.
TestPageView::TestPageView(Book* book, int width, int height) : TextPageView(1200, book, nullptr)
{
    InstallKeyHandler();
    InstallMouseHandlers();
    AddHandler(&recorder, false);
    SetBounds(Rect(0, 0, width, height));
    DoLayout();
}

// C++ destroys this class's recorder before the TextPageView destructor runs, so the base must
// have let go of it by then.
TestPageView::~TestPageView()
{
    // Auto scroll's ticker and the recorder go before the view's members.
    ReleaseHandlers();
}

void ReaderViewTest::SetUp()
{
    HeadlessDiscardEvents();
    HeadlessUiReset();
    HeadlessSystemReset();
    HeadlessSettingsClearAll();
    SystemServices::Create();
    Settings::Close();
    const String name(kAppName);
    // A failure here ends SetUp and skips the test body, but googletest still runs TearDown.
    ASSERT_TRUE(Settings::Open(&name));
    FontCache::Create();
}

void ReaderViewTest::TearDown()
{
    HeadlessDiscardEvents();
    // This has to run while Settings is still open.
    SavePenSettings();
    FontCache::Destroy();
    Settings::Close();
    SystemServices::Destroy();
    HeadlessUiReset();
}

Theme* PlainTheme()
{
    // The caller gets a reference to release, as ApplyFormat does.
    return new Theme(String(u"Plain"), Theme::Kind::BuiltIn, String(), String(), Color(0, 0, 0), Color(0, 0, 200),
                     Color(250, 230, 0), Color(255, 255, 255));
}

void TellStoredSettings(CommandTarget& view)
{
    ReadingFormatEvent format(ReadingFormatKeeper::Stored());
    view.HandleEvent(EventThemeChanged, &format);
    ViewPreferencesEvent preferences(StoredViewPreferences());
    view.HandleEvent(EventViewSettingsChanged, &preferences);
}

void ApplyFormat(TextPageView& view, const char16_t* face, int size, bool smoothing, bool justify, int spacing)
{
    Theme* theme = PlainTheme();
    view.SetTextFormat(String(face), size, smoothing, justify, spacing, *theme);
    theme->Release();
}

// Just a pointer is passed on, so text after an embedded zero character would be lost.
Book* TextBook(const std::u16string& text) { return Book::FromText(String(text.c_str())); }

std::u16string Prose(std::size_t length, u32 seed)
{
    const std::string prose = ProseText(length, seed);
    // Widens byte by byte with no decoding, which is right for ASCII prose.
    return std::u16string(prose.begin(), prose.end());
}

std::unique_ptr<Graphics> PaintView(TextPageView& view)
{
    Size size;
    view.GetSize(size);
    std::unique_ptr<Graphics> out(new Graphics(nullptr, size.width, size.height));
    // EXPECT rather than ASSERT, because ASSERT can return only from a void function.
    EXPECT_TRUE(out->Begin());
    out->SetBackgroundFrom(&view);
    view.Paint(*out);
    out->End();
    return out;
}

u32 PixelAt(Graphics& graphics, int x, int y)
{
    auto* peer = static_cast<HeadlessGraphicsPeer*>(graphics.Peer());
    return peer->Surface()->At(x, y);
}

int DifferingPixels(Graphics& a, const Rect& rectInA, Graphics& b)
{
    int differing = 0;
    for (int y = 0; y < rectInA.height; ++y) {
        // With a rectangle at (10, 20) of size 3 by 2, a's (12, 21) is compared with b's (2, 1).
        // The match is exact, so one step in one channel counts as a difference.
        for (int x = 0; x < rectInA.width; ++x)
            differing += PixelAt(a, rectInA.x + x, rectInA.y + y) != PixelAt(b, x, y);
    }
    return differing;
}

bool SendMouse(TextPageView& view, int phase, int button, int x, int y)
{
    MouseEvent event(phase, button, Point(x, y), 0);
    return view.HandleEvent(EventMouse, &event);
}

bool SendKey(TextPageView& view, int keyCode)
{
    KeyEvent event(0, 0, keyCode, 0);
    return view.HandleEvent(EventKey, &event);
}

void DeliverPosted()
{
    // The cap ends the loop even if a handler posts a new event each time it runs.
    for (int i = 0; i < 1000 && HeadlessDeliverNext(); ++i) {
    }
}
