/*
 * Plays a top-level window in memory and counts what happened to it for tests to read. m_frame is
 * the base of it all: its corner is the window's place on screen and its size is the client size,
 * while WindowRect adds the frame extra where the whole window matters. Showing sets the flag,
 * notes the frame, builds the back buffer and, for a dialog, places it and blocks its owner;
 * hiding or destroying takes that block back. Painting goes through BackBuffer, which makes the
 * surface and its Graphics when they are missing or have the wrong size.
 */
#include "platform/headless/HeadlessWindowPeer.h"

#include <algorithm>

#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/Application.h"
#include "framework/ui/FrameworkDialog.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowList.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessSurface.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"

namespace {

// The start of a span kept inside the area's span; a span longer than the area
// starts where the area does.
int ClampInto(int start, int length, int areaStart, int areaLength)
{
    // The sum is made in 64 bits so that large coordinates cannot overflow. In an area from 0 of
    // length 1024, start 900 with length 300 gives last = 724 and the result 724; length 1200
    // gives last = -176, and the outer max brings it back to 0.
    const long long last = static_cast<long long>(areaStart) + areaLength - length;
    return int(std::max<long long>(std::min<long long>(start, last), areaStart));
}

// Where a window appears before anyone places it.
constexpr int kDefaultLeft = 20;
constexpr int kDefaultTop = 20;
constexpr int kDefaultSide = 300;

Size Screen() { return HeadlessSystem().screen; }

Rect WorkArea()
{
    Rect area;
    SystemServices::WorkArea(area);
    // A work area that comes back empty would squeeze every placement to one point, so the whole
    // screen takes its place.
    if (area.IsEmpty())
        area = Rect(0, 0, Screen().width, Screen().height);
    return area;
}

}  // namespace

HeadlessWindowPeer::HeadlessWindowPeer(const WindowDescription& description, Window* window, Window*)
    : HeadlessElement<WindowPeer>(window, nullptr, 0, -1), m_description(description), m_window(window)
{
    m_shown = false;
    m_frame = Rect(kDefaultLeft, kDefaultTop, kDefaultSide, kDefaultSide);
    // The name is ended at the array's last byte before it is read as a C string. This touches the
    // peer's own copy of the description, not the caller's.
    m_description.name[sizeof m_description.name - 1] = 0;
    m_title.AssignNarrow(m_description.name, 0);
}

HeadlessWindowPeer::~HeadlessWindowPeer()
{
    // A dialog destroyed while it shows would otherwise leave its owner blocked, or stay counted
    // in blockingDialogs for good.
    if (m_shown)
        Block(false);
    m_backBuffer.reset();
}

void HeadlessWindowPeer::SetShown(bool shown)
{
    // Repeated calls stop here, which keeps blocking and unblocking in pairs and the count of
    // ownerless dialogs right.
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown) {
        Block(false);
        return;
    }
    m_shownOnce = true;
    // m_shown has to be set by now, as NoteFrame records nothing for a hidden window. For a dialog
    // this notes the frame before placement, and Place then adds the new one if it differs.
    NoteFrame();
    RebuildBackBuffer();
    if (m_description.kind == kWindowDialog) {
        Place(kPlaceUpperThird);
        Block(true);
    }
    ++m_broughtToTop;
}

// A dialog blocks its owner; one without owner blocks every main window. The owner
// is read from the dialog when it shows, as a closing owner lets its dialogs go
// (hiding them first), and the blocked owner is remembered for the unblocking.
void HeadlessWindowPeer::Block(bool blocked)
{
    if (m_description.kind != kWindowDialog)
        return;
    if (blocked) {
        FrameworkDialog* dialog = dynamic_cast<FrameworkDialog*>(m_window);
        // A window described as a dialog that is no FrameworkDialog counts as ownerless and blocks
        // the main windows.
        m_blockedOwner = dialog ? dialog->Owner() : nullptr;
        m_blockedAll = !m_blockedOwner;
    }
    if (m_blockedOwner) {
        if (HeadlessWindowPeer* peer = HeadlessPeerOf(*m_blockedOwner))
            peer->m_blocked = blocked;
    } else if (m_blockedAll) {
        // Hiding one of two ownerless dialogs leaves the main windows blocked.
        int& blocking = HeadlessUi().blockingDialogs;
        blocking += blocked ? 1 : -1;
        // With two ownerless dialogs the count is 2: hiding the first makes it 1 and returns here,
        // hiding the second makes it 0 and goes on to unblock the windows.
        if (!blocked && blocking > 0) {
            m_blockedAll = false;
            return;
        }
        if (blocking < 0)
            blocking = 0;
        Application* application = Application::Current();
        WindowList* windows = application ? application->Windows() : nullptr;
        WindowListIterator* iterator = windows ? windows->Begin() : nullptr;
        if (iterator) {
            while (Window* main = windows->Next(*iterator)) {
                if (HeadlessWindowPeer* peer = HeadlessPeerOf(*main))
                    peer->m_blocked = blocked;
            }
            // The iterator from Begin belongs to this code once the walk is over.
            delete iterator;
        }
    }
    if (!blocked) {
        m_blockedOwner = nullptr;
        m_blockedAll = false;
    }
}

void HeadlessWindowPeer::NoteFrame()
{
    if (!m_shown)
        return;
    const Rect rect = WindowRect();
    if (!m_framesShown.empty()) {
        const Rect& last = m_framesShown.back();
        // Only the last entry is compared, so a window going from A to B and back to A leaves
        // three entries.
        if (last.x == rect.x && last.y == rect.y && last.width == rect.width && last.height == rect.height)
            return;
    }
    m_framesShown.push_back(rect);
}

void HeadlessWindowPeer::FrameChanged()
{
    NoteFrame();
    if (!m_shownOnce || !m_description.liveResize || m_minimized)
        return;
    // The comparison is with the size last built, not the previous frame, so a change that was
    // skipped while minimized still counts at the next call.
    if (m_frame.width == m_builtSize.width && m_frame.height == m_builtSize.height)
        return;
    RebuildBackBuffer();
}

void HeadlessWindowPeer::RebuildBackBuffer()
{
    // Noted before the layout event, so that a FrameChanged with the same size during that event
    // does not start a second rebuild.
    m_builtSize = Size(m_frame.width, m_frame.height);
    // The Graphics holds a plain pointer to the surface and has to go first.
    m_backBuffer.reset();
    m_surface.reset();
    ++m_rebuilds;
    BackBuffer();
    m_window->HandleEvent(EventLayout, nullptr);
    m_window->DrawTree();
    m_window->Invalidate();
}

Graphics* HeadlessWindowPeer::BackBuffer()
{
    if (!m_surface)
        m_surface.reset(new HeadlessSurface(Screen().width, Screen().height, 0xFFFFFF));
    // The surface is as large as the screen, so a new client size needs only a new Graphics over
    // it and the pixels stay.
    if (m_backBuffer && (m_backBuffer->Width() != m_frame.width || m_backBuffer->Height() != m_frame.height)) {
        m_backBuffer.reset();
    }
    if (!m_backBuffer) {
        m_backBuffer = std::make_unique<Graphics>(m_surface.get(), m_frame.width, m_frame.height);
        m_backBuffer->SetBackgroundFrom(m_window);
    }
    return m_backBuffer.get();
}

void HeadlessWindowPeer::Draw(bool withChildren)
{
    Graphics* back = BackBuffer();
    if (!back || !back->Begin())
        return;
    back->SetBackgroundFrom(m_window);
    m_window->Paint(*back);
    // The window's own painting is closed before the descendants draw, as they paint into the same
    // back buffer.
    back->End();
    ++m_draws;
    if (withChildren)
        HeadlessDrawFrameworkDescendants(*m_window);
}

Image* HeadlessWindowPeer::Snapshot()
{
    if (!m_surface || m_frame.width <= 0 || m_frame.height <= 0)
        return nullptr;
    HeadlessSurface* copy = new HeadlessSurface(m_frame.width, m_frame.height, 0);
    // Both sizes bound the copy: a client 1200 wide on a screen 1024 wide copies columns 0 to
    // 1023, and the rest keep the fill value.
    for (int y = 0; y < copy->Height() && y < m_surface->Height(); ++y) {
        for (int x = 0; x < copy->Width() && x < m_surface->Width(); ++x)
            copy->At(x, y) = m_surface->At(x, y);
    }
    return Image::FromPlatformImage(copy);
}

void HeadlessWindowPeer::GetTitle(String& title)
{
    title.Assign(m_title);
}

void HeadlessWindowPeer::SetTitle(const String& title)
{
    m_title.Assign(title);
}

void HeadlessWindowPeer::SetFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    // Set before NoteFrame, because WindowRect leaves out the frame extra in full screen.
    m_fullScreen = on;
    ++m_fullScreenSwitches;
    if (on) {
        m_frame = Rect(0, 0, Screen().width, Screen().height);
    } else {
        Rect restore;
        m_window->GetRestoreBounds(restore);
        m_frame = restore;
    }
    NoteFrame();
}

void HeadlessWindowPeer::GetFrameExtra(Size& extra) { extra = HeadlessSystem().frameExtra; }

Rect HeadlessWindowPeer::WindowRect() const
{
    Rect rect = m_frame;
    if (!m_fullScreen) {
        rect.width += HeadlessSystem().frameExtra.width;
        rect.height += HeadlessSystem().frameExtra.height;
    }
    return rect;
}

void HeadlessWindowPeer::Place(int mode)
{
    // Placement works on the whole window. A client of 300 x 300 with a frame extra of 6 x 28 is
    // 306 x 328; in an area of 1024 x 740 at the origin, left is 359 and the free height 412, so
    // top is 206 centred or 137 in the upper third.
    const Rect outer = WindowRect();
    int width = outer.width < 5 ? 300 : outer.width;
    int height = outer.height < 5 ? 300 : outer.height;
    Rect work = WorkArea();
    Rect area = work;
    FrameworkDialog* dialog = dynamic_cast<FrameworkDialog*>(m_window);
    if (Window* owner = dialog ? dialog->Owner() : nullptr) {
        // Over the owner's whole frame, as the dialog's own size is its frame's.
        owner->GetBounds(area);
        Size frame;
        owner->GetFrameExtra(frame);
        area.width += frame.width;
        area.height += frame.height;
    }
    int left = m_frame.x;
    int top = m_frame.y;
    if (mode == kPlaceStretchDown) {
        height = work.height - top;
    } else if (mode == kPlaceCentre || mode == kPlaceUpperThird) {
        left = area.x + (area.width - width) / 2;
        int free = area.height - height;
        top = area.y + (mode == kPlaceCentre ? free / 2 : free / 3);
    }
    // As on Windows: a window that would stand partly off the screen is moved
    // inside the work area, its top left corner first.
    left = ClampInto(left, width, work.x, work.width);
    top = ClampInto(top, height, work.y, work.height);
    // The frame extra is taken off again, 306 - 6 = 300 in width. The frame is written directly,
    // without FrameChanged, so a changed size reaches the Graphics at the next BackBuffer call.
    m_frame = Rect(left, top, width - (outer.width - m_frame.width), height - (outer.height - m_frame.height));
    NoteFrame();
}

void HeadlessWindowPeer::KeepOnScreen()
{
    const Point kept = KeptOnScreen(WindowRect(), WorkArea());
    m_frame.x = kept.x;
    m_frame.y = kept.y;
    NoteFrame();
}

HeadlessWindowPeer* HeadlessPeerOf(Window& window)
{
    // A window without a peer, or with one of another kind, gives null, which callers have to
    // check.
    return dynamic_cast<HeadlessWindowPeer*>(window.Peer());
}

void HeadlessPostClose(Window& window, HeadlessClose close)
{
    if (close == HeadlessClose::ByHand)
        HeadlessPostEvent(&window, EventCloseWindow, nullptr);
    else
        HeadlessPostCall(&window, [](CommandTarget& target) { static_cast<Window&>(target).CloseFromOutside(); });
}

// The constructor ignores the owner given here; a dialog's owner is looked up when it shows.
WindowPeer* CreateWindowPeer(const WindowDescription& description, Window* window, Window* owner)
{
    return new HeadlessWindowPeer(description, window, owner);
}
