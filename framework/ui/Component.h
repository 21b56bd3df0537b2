#pragma once
// The base of every element of the user interface: controls, panels, containers
// and top-level windows. A component is a command target with its own handler
// chain (whose parent is the parent component's chain, or the application's) and
// a platform peer that does the showing, sizing, drawing and timing; the component
// keeps only what the portable layer decides: its id, parent, focusability,
// background, cursor kind and handlers.
//
// A component without a peer (its factory ran out of memory) still routes events;
// every peer operation then does nothing and answers 0, false or null.

#include <memory>
#include <vector>

#include "framework/CommandTarget.h"
#include "framework/EventHandler.h"
#include "framework/FileDropTarget.h"
#include "framework/SystemServices.h"
#include "framework/graphics/BackgroundSource.h"
#include "framework/Geometry.h"
#include "framework/ui/PlatformPeer.h"

class Color;
class Graphics;
class HandlerChain;
class Image;
class PopupMenu;
class Window;

// Consumes the events that must stop at the component that receives them: the
// default timer, layout and the drag events. A component's own handlers, added
// later, still see them first.
class ComponentDefaultHandler : public EventHandler {
public:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
};

class Component : public CommandTarget, public BackgroundSource, public DropRedrawTarget {
public:
    // The peer (owned; may be null) was made for this component; the parent is
    // borrowed and must outlive it (a Container deletes its children first).
    Component(int id, PlatformPeer* peer, Component* parent);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // Forwarded to the handler chain; nothing once the handlers were released.
    void AddHandler(EventHandler* handler, bool owned) override;
    void RemoveHandler(EventHandler* handler) override;
    // Runs the chain now; false once the handlers were released. The component may
    // be deleted by a handler: the caller must not touch it afterwards unless it
    // knows better.
    bool HandleEvent(EventType type, Event* payload) override;
    // Queued on the peer; delivered later to HandleEvent, the payload deleted after.
    void PostEvent(EventType type, Event* payload, int mode) override;

    virtual int GetId() { return m_id; }
    virtual bool IsContainer() { return false; }
    virtual bool IsChild() { return true; }
    Component* GetParent() override { return m_parent; }
    // The top-level window holding the component; null when it has none.
    virtual Window* GetWindow();
    virtual bool IsVisible();
    virtual void SetVisible(bool visible);
    virtual bool IsEnabled();
    virtual void SetEnabled(bool enabled);
    virtual bool IsFocusable() { return m_focusable; }
    virtual void SetFocusable(bool focusable) { m_focusable = focusable; }
    virtual void RequestFocus();
    virtual bool HasFocus();
    // The kind shown: a wait cursor above wins over every kind set below it, and an
    // inheriting component takes its parent's; the top answers the arrow for inherit.
    virtual int GetCursor();
    virtual void SetCursor(int kind);
    virtual void GetInsets(int& top, int& left, int& bottom, int& right);
    virtual void GetInsets(Insets& insets);
    virtual void GetLocation(Point& location);
    virtual void SetLocation(const Point& location);
    virtual void GetSize(Size& size);
    virtual void SetSize(const Size& size);
    void GetBounds(Rect& bounds) override;
    virtual void SetBounds(const Rect& bounds);
    virtual void GetMinimumSize(Size& size);
    virtual void GetPreferredSize(Size& size);
    virtual void GetMaximumSize(Size& size);
    virtual void ScreenToLocal(Point& point);
    bool HasBackground() override;
    // Borrowed; null when none is set.
    Color* GetBackgroundColor() override { return m_backgroundColor.get(); }
    // Retained for the caller; null when none is set.
    Image* GetBackgroundTexture() override;
    int GetTexturePlacement() override { return m_texturePlacement; }
    // Retains the new image (may be null) and releases the old one.
    virtual void SetBackgroundTexture(Image* texture, int placement);
    // Keeps a private copy (null clears). The component's own colour may be passed.
    virtual void SetBackgroundColor(const Color* color);
    // Fills the component with its background; subclasses draw themselves.
    virtual void Paint(Graphics& graphics);
    virtual void Invalidate();
    virtual void InvalidateRect(const Rect& rect);
    virtual void InvalidateArea(int x, int y, int width, int height);
    virtual void Draw(bool withChildren);
    virtual void DrawTree() { Draw(true); }
    virtual void UpdateNow();
    // x and y in the component's coordinates.
    virtual void ShowPopupMenu(PopupMenu& menu, int x, int y);
    virtual void SetDropTarget(bool accept);
    // -1 for either side stands for the component's current width or height. Owned
    // by the caller; null when it cannot be made.
    virtual Graphics* CreateGraphics(int width, int height);
    // Owned by the caller; null when it cannot be made.
    virtual Image* Snapshot();
    // Takes the enabled state of the command that bears this component's id: a
    // component whose id no handler answers ends disabled.
    virtual void UpdateCommandState();
    virtual void StartTimer(int firstDelay, int period, int timerId);
    virtual void StartDefaultTimer(int firstDelay, int period);
    virtual void StopTimer(int timerId);
    virtual void StopDefaultTimer();
    virtual void CaptureMouse();
    virtual void ReleaseMouse();
    virtual int UnitSize();
    virtual int UnitsToPixels(int units);
    PlatformPeer* Peer() const { return m_peer; }
    void* NativeHandle();

    // A drop target's redraw: the tree is drawn, invalidated and painted at once.
    void RedrawForDrop() override;

    // Deletes the handler chain ahead of the destructor, so no handler runs while
    // the component is torn down; the handler operations then do nothing.
    void ReleaseHandlers();
    // Borrowed; null once released. Children and tests build on it.
    HandlerChain* Handlers() const { return m_handlers; }

private:
    int m_id = 0;
    Component* m_parent = nullptr;
    bool m_focusable = true;
    std::unique_ptr<Color> m_backgroundColor;
    Image* m_texture = nullptr;
    int m_texturePlacement = kTextureTile;
    int m_cursor = kCursorInherit;
    HandlerChain* m_handlers = nullptr;
    PlatformPeer* m_peer = nullptr;
    // Every timer id started and not stopped, so that none outlives the component.
    std::vector<int> m_timers;
};
