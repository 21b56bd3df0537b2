/*
 * Implements a component as a thin layer over two objects it owns: a platform peer, which answers
 * for position, size, visibility and focus, and a HandlerChain, which takes the events. Calls go
 * on to the peer and fall back to a neutral answer or to nothing when there is none. The component
 * itself keeps its id, parent, cursor, background and the ids of its timers. Destruction has a
 * fixed order: timers stop first, then the handlers go, and the peer goes last.
 */
#include "framework/ui/Component.h"

#include <algorithm>

#include "foundation/Color.h"
#include "framework/CurrentApplication.h"
#include "framework/Event.h"
#include "framework/HandlerChain.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

bool ComponentDefaultHandler::Handle(EventType type, Event*, CommandTarget&)
{
    // Answers true for these events, which marks them as handled even if no other handler takes
    // them; the rest are reported as unhandled.
    switch (type) {
    case EventDefaultTimer:
    case EventLayout:
    case EventDragEnter:
    case EventDragLeave:
    case EventDragOver:
    case EventDrop:
        return true;
    default:
        return false;
    }
}

Component::Component(int id, PlatformPeer* peer, Component* parent) : m_id(id), m_parent(parent), m_peer(peer)
{
    // The new chain is linked to the parent's chain, not to the parent component; a component
    // without a parent is linked to the application instead. The cast gives both arms of the
    // conditional a common pointer type.
    CommandTarget* chainParent = parent ? static_cast<CommandTarget*>(parent->m_handlers) : CurrentApplication();
    m_handlers = new HandlerChain(chainParent);
    m_handlers->AddHandler(new ComponentDefaultHandler, true);
}

Component::~Component()
{
    // Every timer goes, not only the default one: a tick arriving after the
    // handlers are gone would reach a half-destroyed component.
    if (m_peer) {
        m_peer->KillTimer(EventDefaultTimer);
        for (int timerId : m_timers)
            m_peer->KillTimer(timerId);
    }
    m_timers.clear();
    // The handlers go while the peer still stands, so a handler's destructor can still reach the
    // native side through the component.
    ReleaseHandlers();
    if (m_peer)
        m_peer->ReleaseCapture();
    m_backgroundColor.reset();
    if (m_texture) {
        m_texture->Release();
        m_texture = nullptr;
    }
    delete m_peer;
    m_peer = nullptr;
}

void Component::AddHandler(EventHandler* handler, bool owned)
{
    // An owned handler is given up by the caller in either case: once the chain is gone it is
    // deleted here, as nobody else would do it.
    if (m_handlers)
        m_handlers->AddHandler(handler, owned);
    else if (owned)
        delete handler;
}

void Component::RemoveHandler(EventHandler* handler)
{
    if (m_handlers)
        m_handlers->RemoveHandler(handler);
}

bool Component::HandleEvent(EventType type, Event* payload)
{
    HandlerChain* handlers = m_handlers;
    // False once ReleaseHandlers has run, so events that arrive during the rest of the destruction
    // are dropped.
    return handlers ? handlers->HandleEvent(type, payload) : false;
}

void Component::PostEvent(EventType type, Event* payload, int mode)
{
    // The payload changes hands in both branches, so the caller must not use or delete it
    // afterwards.
    if (m_peer)
        m_peer->PostEvent(type, payload, mode);
    else
        delete payload;
}

Window* Component::GetWindow()
{
    // Climbs parent by parent; a component without a parent ends the search with null.
    return m_parent ? m_parent->GetWindow() : nullptr;
}

bool Component::IsVisible()
{
    return m_peer ? m_peer->IsShown() : false;
}

void Component::SetVisible(bool visible)
{
    if (m_peer)
        m_peer->SetShown(visible);
}

bool Component::IsEnabled()
{
    return m_peer ? m_peer->IsEnabled() : false;
}

void Component::SetEnabled(bool enabled)
{
    if (m_peer)
        m_peer->SetEnabled(enabled);
}

void Component::RequestFocus()
{
    if (m_focusable && m_peer)
        m_peer->TakeFocus();
}

bool Component::HasFocus()
{
    return m_peer ? m_peer->HasFocus() : false;
}

int Component::GetCursor()
{
    // A wait cursor coming from above beats the component's own, and since the call recurses, it
    // holds for the whole tree below. Otherwise the component's own kind wins, and kCursorInherit
    // takes the parent's answer. At the root there is nothing to inherit, so it becomes the arrow.
    if (m_parent) {
        int inherited = m_parent->GetCursor();
        if (m_cursor != kCursorInherit && inherited != kCursorWait)
            return m_cursor;
        return inherited;
    }
    return m_cursor == kCursorInherit ? kCursorArrow : m_cursor;
}

void Component::SetCursor(int kind)
{
    if (kind == m_cursor)
        return;
    m_cursor = kind;
    if (m_peer)
        m_peer->RefreshCursor();
}

void Component::GetInsets(int& top, int& left, int& bottom, int& right)
{
    // Cleared first, so the outputs are defined even without a peer; the getters below do the
    // same.
    top = left = bottom = right = 0;
    if (m_peer)
        m_peer->GetInsets(top, left, bottom, right);
}

void Component::GetInsets(Insets& insets)
{
    GetInsets(insets.top, insets.left, insets.bottom, insets.right);
}

void Component::GetLocation(Point& location)
{
    location = Point();
    if (m_peer)
        m_peer->GetPosition(location);
}

void Component::SetLocation(const Point& location)
{
    if (m_peer)
        m_peer->SetPosition(location);
}

void Component::GetSize(Size& size)
{
    size = Size();
    if (m_peer)
        m_peer->GetSize(size);
}

void Component::SetSize(const Size& size)
{
    if (m_peer)
        m_peer->SetSize(size);
}

void Component::GetBounds(Rect& bounds)
{
    bounds = Rect();
    if (m_peer)
        m_peer->GetFrame(bounds);
}

void Component::SetBounds(const Rect& bounds)
{
    if (m_peer)
        m_peer->SetFrame(bounds);
}

void Component::GetMinimumSize(Size& size)
{
    size = Size();
    if (m_peer)
        m_peer->MinimumSize(size);
}

void Component::GetPreferredSize(Size& size)
{
    size = Size();
    if (m_peer)
        m_peer->PreferredSize(size);
}

void Component::GetMaximumSize(Size& size)
{
    // -1 means unbounded, as BorderLayout reads it, so without a peer there is no upper limit,
    // while the minimum and preferred sizes fall back to an empty Size.
    size = Size(-1, -1);
    if (m_peer)
        m_peer->MaximumSize(size);
}

void Component::ScreenToLocal(Point& point)
{
    if (m_peer)
        m_peer->ScreenToClient(point);
}

bool Component::HasBackground()
{
    return m_backgroundColor || m_texture;
}

Image* Component::GetBackgroundTexture()
{
    // The caller receives a reference of its own and has to release it.
    if (m_texture)
        m_texture->Retain();
    return m_texture;
}

void Component::SetBackgroundTexture(Image* texture, int placement)
{
    // Retained before the old one is released: if both are the same image and this is its last
    // reference, the other order would destroy it before it is stored again.
    if (texture)
        texture->Retain();
    if (m_texture)
        m_texture->Release();
    m_texture = texture;
    m_texturePlacement = placement;
}

void Component::SetBackgroundColor(const Color* color)
{
    // Copy before letting the old colour go: the caller may hand back the colour
    // GetBackgroundColor gave out.
    std::unique_ptr<Color> copy(color ? new Color(*color) : nullptr);
    m_backgroundColor = std::move(copy);
}

void Component::Paint(Graphics& graphics)
{
    Size size;
    GetSize(size);
    graphics.FillBackground(0, 0, size.width, size.height);
}

void Component::Invalidate()
{
    Size size;
    GetSize(size);
    InvalidateArea(0, 0, size.width, size.height);
}

void Component::InvalidateRect(const Rect& rect)
{
    InvalidateArea(rect.x, rect.y, rect.width, rect.height);
}

void Component::InvalidateArea(int x, int y, int width, int height)
{
    if (m_peer)
        m_peer->InvalidateRect(x, y, width, height);
}

void Component::Draw(bool withChildren)
{
    if (m_peer)
        m_peer->Draw(withChildren);
}

void Component::UpdateNow()
{
    if (m_peer)
        m_peer->Update();
}

void Component::ShowPopupMenu(PopupMenu& menu, int x, int y)
{
    if (m_peer)
        m_peer->TrackPopupMenu(menu, x, y);
}

void Component::SetDropTarget(bool accept)
{
    if (m_peer)
        m_peer->SetDropTarget(accept);
}

Graphics* Component::CreateGraphics(int width, int height)
{
    if (!m_peer)
        return nullptr;
    // Each -1 is filled in on its own: (-1, 50) on a component of 200 x 80 asks for 200 x 50.
    if (width == -1 || height == -1) {
        Size size;
        GetSize(size);
        if (width == -1)
            width = size.width;
        if (height == -1)
            height = size.height;
    }
    return m_peer->NewGraphics(width, height);
}

Image* Component::Snapshot()
{
    return m_peer ? m_peer->Snapshot() : nullptr;
}

void Component::UpdateCommandState()
{
    CommandEvent command(GetId());
    // The result is not looked at: the enabled state is read from the event as the handlers left
    // it, whether or not one of them answered.
    HandleEvent(EventUpdateCommand, &command);
    bool enabled = command.enabled != 0;
    if (enabled != IsEnabled())
        SetEnabled(enabled);
    // The CommandEvent's destructor lets go of any label a handler left.
}

void Component::StartTimer(int firstDelay, int period, int timerId)
{
    if (!m_peer)
        return;
    // Each id is listed once, so restarting a timer adds no second entry but still passes the new
    // times to the peer. The destructor depends on this list to stop what is running.
    if (std::find(m_timers.begin(), m_timers.end(), timerId) == m_timers.end())
        m_timers.push_back(timerId);
    m_peer->SetTimer(firstDelay, period, timerId);
}

void Component::StartDefaultTimer(int firstDelay, int period)
{
    StartTimer(firstDelay, period, EventDefaultTimer);
}

void Component::StopTimer(int timerId)
{
    // An id that was never started erases nothing, and the peer is still told to stop it.
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), timerId), m_timers.end());
    if (m_peer)
        m_peer->KillTimer(timerId);
}

void Component::StopDefaultTimer()
{
    StopTimer(EventDefaultTimer);
}

void Component::CaptureMouse()
{
    if (m_peer)
        m_peer->SetCapture();
}

void Component::ReleaseMouse()
{
    if (m_peer)
        m_peer->ReleaseCapture();
}

int Component::UnitSize()
{
    return m_peer ? m_peer->UnitSize() : 1;
}

int Component::UnitsToPixels(int units)
{
    // Without a peer one unit counts as one pixel, in step with the 1 that UnitSize answers then.
    return m_peer ? m_peer->UnitsToPixels(units) : units;
}

void* Component::NativeHandle()
{
    return m_peer ? m_peer->NativeHandle() : nullptr;
}

void Component::RedrawForDrop()
{
    // UpdateNow comes last because it has to act on the area that Invalidate has just marked.
    DrawTree();
    Invalidate();
    UpdateNow();
}

void Component::ReleaseHandlers()
{
    HandlerChain* handlers = m_handlers;
    // Cleared before the delete, so a handler whose destructor calls back into AddHandler,
    // RemoveHandler or HandleEvent finds null instead of a chain being torn down. Calling this
    // twice does no harm, as deleting null does nothing.
    m_handlers = nullptr;
    delete handlers;
}
