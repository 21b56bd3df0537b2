/*
 * Keeps the state of user interface elements in memory and paints framework-drawn ones into their
 * window's back buffer. The element template handles geometry, focus, capture, timers and
 * properties, and every frame change passes through SetFrame to the FrameChanged hook. The
 * component peer adds layout and drawing, both of which wait until the window has been shown once.
 * Focus, capture and the drop-target count live in the state returned by HeadlessUi, which all
 * elements share.
 */
#include "platform/headless/HeadlessComponentPeer.h"

#include "framework/Event.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/Container.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PopupMenuPeer.h"
#include "framework/ui/Window.h"
#include "platform/headless/HeadlessControlPeer.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessMenuPeers.h"
#include "platform/headless/HeadlessSurface.h"
#include "platform/headless/HeadlessUiState.h"
#include "platform/headless/HeadlessWindowPeer.h"

template <class Interface>
HeadlessElement<Interface>::HeadlessElement(Component* owner, Component* parent, int id, int kind)
    : m_owner(owner), m_parent(parent), m_id(id), m_kind(kind)
{
}

// Withdraws the element from all shared state. Focus and capture are plain pointers that would
// dangle if they still named this element, and its timers and its owner's queued events must not
// outlive it.
template <class Interface>
HeadlessElement<Interface>::~HeadlessElement()
{
    HeadlessUiState& state = HeadlessUi();
    HeadlessStopAllTimers(this);
    if (state.focused == this)
        state.focused = nullptr;
    if (state.capture == this)
        state.capture = nullptr;
    if (m_dropTarget) {
        --state.dropTargets;
        // An element still registered after the last application peer has gone is counted as a
        // late revoke, which lets a test notice a wrong order of teardown.
        if (state.applicationPeers == 0)
            ++state.lateDropTargetRevokes;
    }
    HeadlessForgetTarget(m_owner);
}

template <class Interface>
void HeadlessElement<Interface>::SetShown(bool shown)
{
    m_shown = shown;
}

// An owner that is not focusable leaves the focus with its present holder. No focus event is sent
// from here.
template <class Interface>
void HeadlessElement<Interface>::TakeFocus()
{
    if (m_owner->IsFocusable())
        HeadlessUi().focused = this;
}

template <class Interface>
bool HeadlessElement<Interface>::HasFocus()
{
    return HeadlessUi().focused == this;
}

template <class Interface>
void HeadlessElement<Interface>::GetInsets(int& top, int& left, int& bottom, int& right)
{
    top = left = bottom = right = 0;
}

template <class Interface>
void HeadlessElement<Interface>::GetPosition(Point& position)
{
    position = Point(m_frame.x, m_frame.y);
}

// Goes through SetFrame with the size unchanged, so a move gets the same no-change test and
// FrameChanged call as a resize.
template <class Interface>
void HeadlessElement<Interface>::SetPosition(const Point& position)
{
    SetFrame(Rect(position.x, position.y, m_frame.width, m_frame.height));
}

template <class Interface>
void HeadlessElement<Interface>::GetSize(Size& size)
{
    size = Size(m_frame.width, m_frame.height);
}

template <class Interface>
void HeadlessElement<Interface>::SetSize(const Size& size)
{
    SetFrame(Rect(m_frame.x, m_frame.y, size.width, size.height));
}

template <class Interface>
void HeadlessElement<Interface>::GetFrame(Rect& frame)
{
    frame = m_frame;
}

template <class Interface>
void HeadlessElement<Interface>::SetFrame(const Rect& frame)
{
    // An unchanged frame stops here, so a layout handler that sets the same bounds again does not
    // start another round of layout.
    if (frame.x == m_frame.x && frame.y == m_frame.y && frame.width == m_frame.width &&
        frame.height == m_frame.height)
        return;
    // Stored before the hook runs, because a layout handler may ask for the new bounds.
    m_frame = frame;
    FrameChanged();
}

template <class Interface>
void HeadlessElement<Interface>::ScreenToClient(Point& point)
{
    Point origin = ScreenOrigin();
    point.x -= origin.x;
    point.y -= origin.y;
}

template <class Interface>
void HeadlessElement<Interface>::InvalidateRect(int x, int y, int width, int height)
{
    // Areas are recorded as given, neither merged nor clipped, and nothing is painted in response.
    m_invalidations.push_back(Rect(x, y, width, height));
}

template <class Interface>
void HeadlessElement<Interface>::TrackPopupMenu(PopupMenu& menu, int, int)
{
    HeadlessUiState& state = HeadlessUi();
    // Must come before the items are copied, so that the recorded menu and the greyed-item test
    // below see the current states.
    menu.UpdateStates(*m_owner);
    std::vector<HeadlessShownPopupItem> shown;
    if (HeadlessPopupMenuPeer* peer = static_cast<HeadlessPopupMenuPeer*>(menu.Peer()))
        shown = peer->Items();
    state.shownPopups.push_back(shown);
    int chosen = 0;
    // Each popup uses up one queued choice, and an empty queue means 0. The command is sent in
    // either case: if 5 is queued but item 5 is greyed, the owner receives command 0.
    if (!state.popupChoices.empty()) {
        chosen = state.popupChoices.front();
        state.popupChoices.pop_front();
    }
    // A greyed item cannot be chosen: the user's click on it does nothing.
    for (const HeadlessShownPopupItem& item : shown) {
        if (item.commandId == chosen && !item.separator && !item.enabled)
            chosen = 0;
    }
    CommandEvent command(chosen);
    m_owner->HandleEvent(EventCommand, &command);
}

template <class Interface>
void HeadlessElement<Interface>::SetDropTarget(bool accept)
{
    // With no application peer, turning a target off is ignored as well, so the flag and the count
    // stay in step until the destructor settles them.
    HeadlessUiState& state = HeadlessUi();
    // Drag and drop exists only while the platform application is up.
    if (accept == m_dropTarget || state.applicationPeers == 0)
        return;
    m_dropTarget = accept;
    state.dropTargets += accept ? 1 : -1;
}

template <class Interface>
bool HeadlessElement<Interface>::HasCapture() const
{
    return HeadlessUi().capture == this;
}

template <class Interface>
Graphics* HeadlessElement<Interface>::NewGraphics(int width, int height)
{
    return new Graphics(nullptr, width, height);
}

template <class Interface>
void HeadlessElement<Interface>::PostEvent(EventType type, Event* payload, int)
{
    HeadlessPostEvent(m_owner, type, payload);
}

// Returns whether the code is known, not whether anything changed: a known code with a null
// argument still gives true. Numbers are kept in one map under the code that reads them back, so
// each setter has to translate its own code to that key.
template <class Interface>
bool HeadlessElement<Interface>::Property(int code, void* argument)
{
    switch (code) {
    case kPropertyRealize:
    case kPropertySetDefault:
    case kPropertySetCancel:
    case kPropertyClick:
    case kPropertyEndAdding:
        return true;
    case kPropertyGetText:
    case kPropertyGetSelectedText:
        if (argument)
            static_cast<String*>(argument)->AssignUnits(m_text.data(), u32(m_text.size()));
        return true;
    case kPropertySetText:
    case kPropertySelectText:
        if (argument) {
            const String* text = static_cast<const String*>(argument);
            m_text.assign(text->Data(), text->Length());
        }
        return true;
    case kPropertyAddItem:
        if (argument) {
            const String* text = static_cast<const String*>(argument);
            m_items.emplace_back(text->Data(), text->Length());
        }
        return true;
    case kPropertyRemoveAll:
        m_items.clear();
        return true;
    case kPropertySetNumeric:
    case kPropertySetInputKind:
    case kPropertySetMaxLength:
    case kPropertySetTabStop:
        m_ints[code] = PeerValueFromArgument(argument);
        return true;
    case kPropertySetChecked:
    case kPropertySetMixed:
        // The value goes under code + 1, the key that the matching query below looks up.
        if (argument)
            m_ints[code + 1] = *static_cast<bool*>(argument) ? 1 : 0;
        return true;
    case kPropertyIsChecked:
    case kPropertyIsMixed:
        if (argument)
            *static_cast<bool*>(argument) = IntProperty(code) != 0;
        return true;
    case kPropertyGetSelectedIndex:
        if (argument) {
            // An index that was never set reads as -1 here, not as the 0 of IntProperty, because 0
            // would name the first item.
            auto found = m_ints.find(code);
            *static_cast<int*>(argument) = found == m_ints.end() ? -1 : found->second;
        }
        return true;
    case kPropertySetSelectedIndex:
        if (argument)
            m_ints[kPropertyGetSelectedIndex] = *static_cast<int*>(argument);
        return true;
    default:
        break;
    }
    if (code >= kPropertyGetMinimum && code <= kPropertySetPageSize) {
        // Odd codes get, the even code after each sets.
        bool get = (code % 2) == 1;
        if (!argument)
            return true;
        // A set writes under code - 1, so the get code just before it finds the value.
        if (get)
            *static_cast<int*>(argument) = IntProperty(code);
        else
            m_ints[code - 1] = *static_cast<int*>(argument);
        return true;
    }
    return false;
}

template <class Interface>
int HeadlessElement<Interface>::IntProperty(int getCode) const
{
    // Uses find rather than the index operator, which would insert an entry and is not allowed in
    // a const method.
    auto found = m_ints.find(getCode);
    return found == m_ints.end() ? 0 : found->second;
}

template <class Interface>
void HeadlessElement<Interface>::SetTimer(int firstDelay, int period, int timerId)
{
    // A first delay of zero draws at once, inside this call, before the timer is started. Any
    // other first delay has no effect, as only the period is passed on.
    if (firstDelay == 0) {
        ++m_immediateRepaints;
        this->Draw(true);
    }
    HeadlessStartTimer(this, m_owner, timerId, period);
}

template <class Interface>
void HeadlessElement<Interface>::KillTimer(int timerId)
{
    HeadlessStopTimer(this, timerId);
}

template <class Interface>
void HeadlessElement<Interface>::SetCapture()
{
    HeadlessUi().capture = this;
}

template <class Interface>
void HeadlessElement<Interface>::ReleaseCapture()
{
    HeadlessUiState& state = HeadlessUi();
    // Only the holder can release, so a late call from one element does not take the capture from
    // another.
    if (state.capture == this)
        state.capture = nullptr;
}

// The template's bodies are in this source file, so these two instantiations are the ones other
// sources can link against.
template class HeadlessElement<PlatformPeer>;
template class HeadlessElement<WindowPeer>;

namespace {

// Separators count here although CreateComponentPeer gives them a HeadlessControlPeer, which is
// why drawing tests the kind and not the class.
bool IsFrameworkDrawn(int kind)
{
    return kind == kPeerPanel || kind == kPeerTransparentPanel || kind == kPeerSeparator;
}

}  // namespace

HeadlessComponentPeer::HeadlessComponentPeer(int id, int kind, Component* owner, Component* parent)
    : HeadlessElement<PlatformPeer>(owner, parent, id, kind)
{
}

bool HeadlessComponentPeer::IsShown()
{
    return m_shown && (!m_parent || m_parent->IsVisible());
}

void HeadlessComponentPeer::PreferredSize(Size& size)
{
    // The current frame is passed along for kinds whose natural size is the size they already
    // have.
    ControlMeasures measures;
    measures.frame = Size(m_frame.width, m_frame.height);
    size = ControlNaturalSize(m_kind, m_owner, measures);
}

HeadlessWindowPeer* HeadlessComponentPeer::WindowPeerOf()
{
    Window* window = m_owner->GetWindow();
    return window ? HeadlessPeerOf(*window) : nullptr;
}

// Adds up locations through the parents and stops at the first that is not a child, the top-level
// window. A frame at (5, 5) in a panel at (10, 20) directly in the window gives (15, 25).
Point HeadlessComponentPeer::WindowOrigin()
{
    Point origin(m_frame.x, m_frame.y);
    for (Component* up = m_parent; up && up->IsChild(); up = up->GetParent()) {
        Point location;
        up->GetLocation(location);
        origin.x += location.x;
        origin.y += location.y;
    }
    return origin;
}

Point HeadlessComponentPeer::ScreenOrigin()
{
    Point origin = WindowOrigin();
    if (Window* window = m_owner->GetWindow()) {
        Point at;
        window->GetLocation(at);
        origin.x += at.x;
        origin.y += at.y;
    }
    return origin;
}

// Only containers have children to lay out, and before the first showing a frame change is stored
// without a layout event.
void HeadlessComponentPeer::FrameChanged()
{
    if (!m_owner->IsContainer())
        return;
    HeadlessWindowPeer* window = WindowPeerOf();
    if (window && window->ShownOnce())
        m_owner->HandleEvent(EventLayout, nullptr);
}

void HeadlessComponentPeer::DrawSelf()
{
    HeadlessWindowPeer* window = WindowPeerOf();
    if (!IsShown() || !window || !window->ShownOnce() || m_kind == kPeerTransparentPanel)
        return;
    Graphics* back = window->BackBuffer();
    if (!back || m_frame.width <= 0 || m_frame.height <= 0)
        return;
    // The owner paints into a surface of its own size with (0, 0) at its corner, so it cannot
    // paint over its neighbours. The result is copied to the window position only after End.
    Graphics own(nullptr, m_frame.width, m_frame.height);
    if (!own.Begin())
        return;
    own.SetBackgroundFrom(m_owner);
    m_owner->Paint(own);
    own.End();
    Point origin = WindowOrigin();
    back->CopyFrom(own, 0, 0, m_frame.width, m_frame.height, origin.x, origin.y, m_frame.width, m_frame.height, 0);
    // Counts finished paints only; each early return above leaves it alone.
    ++m_draws;
}

void HeadlessComponentPeer::Draw(bool withChildren)
{
    if (IsFrameworkDrawn(m_kind))
        DrawSelf();
    // Descendants are drawn after the element, so they land on top of it, and also when the
    // element itself painted nothing.
    if (withChildren)
        HeadlessDrawFrameworkDescendants(*m_owner);
}

Image* HeadlessComponentPeer::Snapshot()
{
    HeadlessWindowPeer* window = WindowPeerOf();
    HeadlessSurface* back = window ? window->BackBufferSurface() : nullptr;
    if (!back || m_frame.width <= 0 || m_frame.height <= 0)
        return nullptr;
    HeadlessSurface* copy = new HeadlessSurface(m_frame.width, m_frame.height, 0);
    Point origin = WindowOrigin();
    for (int y = 0; y < copy->Height(); ++y) {
        for (int x = 0; x < copy->Width(); ++x) {
            int sx = origin.x + x;
            int sy = origin.y + y;
            // Pixels outside the back buffer are skipped, so an element partly beyond the window's
            // edge still gives an image of its full size.
            if (sx >= 0 && sy >= 0 && sx < back->Width() && sy < back->Height())
                copy->At(x, y) = back->At(sx, sy);
        }
    }
    return Image::FromPlatformImage(copy);
}

void HeadlessDrawFrameworkDescendants(Component& root)
{
    if (!root.IsContainer())
        return;
    Container& container = static_cast<Container&>(root);
    for (int i = 0; i < container.ChildCount(); ++i) {
        Component* child = container.ChildAt(i);
        if (!child)
            continue;
        if (HeadlessComponentPeer* peer = HeadlessPeerOf(*child)) {
            if (IsFrameworkDrawn(peer->Kind()))
                peer->DrawSelf();
        }
        // Goes down even when the child was not drawn, so a panel inside some other kind of
        // container is still reached.
        HeadlessDrawFrameworkDescendants(*child);
    }
}

bool HeadlessClickPanel(Component& panel, const Point& at)
{
    HeadlessComponentPeer* peer = HeadlessPeerOf(panel);
    if (!peer || !IsFrameworkDrawn(peer->Kind()) || !peer->IsShown())
        return false;
    peer->TakeFocus();
    Point screen(at.x, at.y);
    Point origin(0, 0);
    // Converting the screen's (0, 0) gives the negated position of the panel, and subtracting it
    // turns a local point into a screen point. For a panel at (100, 50) the origin becomes (-100,
    // -50), so (5, 5) becomes (105, 55).
    panel.ScreenToLocal(origin);
    screen.x -= origin.x;
    screen.y -= origin.y;
    MouseEvent press(MouseEvent::kPress, MouseEvent::kLeftButton, screen, 0);
    panel.HandleEvent(EventMouse, &press);
    MouseEvent release(MouseEvent::kRelease, MouseEvent::kLeftButton, screen, 0);
    panel.HandleEvent(EventMouse, &release);
    return true;
}

HeadlessComponentPeer* HeadlessPeerOf(Component& component)
{
    // The cast gives null both for a component without a peer and for a peer of another class,
    // such as a window's.
    return dynamic_cast<HeadlessComponentPeer*>(component.Peer());
}

PlatformPeer* CreateComponentPeer(int id, int kind, Component* owner, Component* parent)
{
    if (kind != kPeerPanel && kind != kPeerTransparentPanel)
        return new HeadlessControlPeer(id, kind, owner, parent);
    return new HeadlessComponentPeer(id, kind, owner, parent);
}
