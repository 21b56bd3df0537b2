#pragma once
// The platform side of a Component: the native element that shows it, takes its
// input and runs its timers. Components never call the operating system; every
// operation below is what a component forwards. A peer belongs to the component
// that asked for it and dies with it; deleting a peer destroys the native element
// and stops every timer it still runs.

#include "framework/EventTypes.h"
#include "framework/Geometry.h"

class Component;
class Event;
class Graphics;
class Image;
class PopupMenu;

// The code that selects a component's native element.
enum PeerKind : int {
    kPeerPushButton = 0,
    kPeerCheckBox = 1,
    kPeerRadioButton = 2,
    kPeerLabel = 3,
    kPeerTextField = 4,
    kPeerListBox = 5,
    kPeerScrollBar = 7,
    kPeerDropDownList = 10,
    kPeerPanel = 11,
    kPeerSlider = 12,
    kPeerTransparentPanel = 13,
    kPeerFontList = 14,
    kPeerTextView = 16,
    kPeerSeparator = 17,
    kPeerIconButton = 18,
};

// The property codes through which every native control is driven. The codes that
// take a value (SetNumeric, SetInputKind, SetMaxLength) carry it in place of the
// pointer (PeerValueArgument); Realize, SetDefault, SetCancel, Click, EndAdding and
// RemoveAll carry nothing. SetTabStop (a value, 1 on, 0 off) makes a framework-drawn
// element that takes the focus one of its window's tab stops, as a native button is.
enum PeerProperty : int {
    kPropertyRealize = 0,
    kPropertyGetText = 1,
    kPropertySetText = 2,
    kPropertyGetMinimum = 3,
    kPropertySetMinimum = 4,
    kPropertyGetValue = 5,
    kPropertySetValue = 6,
    kPropertyGetMaximum = 7,
    kPropertySetMaximum = 8,
    kPropertyGetLineStep = 9,
    kPropertySetLineStep = 10,
    kPropertyGetPageStep = 11,
    kPropertySetPageStep = 12,
    kPropertyGetPageSize = 13,
    kPropertySetPageSize = 14,
    kPropertySetDefault = 15,
    kPropertySetCancel = 16,
    kPropertyClick = 17,
    kPropertyGetSelection = 18,
    kPropertySetSelection = 19,
    kPropertySetNumeric = 20,
    kPropertySetInputKind = 21,
    kPropertySetMaxLength = 22,
    kPropertyAddItem = 23,
    kPropertyEndAdding = 24,
    kPropertyRemoveAll = 25,
    kPropertyGetSelectedIndex = 26,
    kPropertySetSelectedIndex = 27,
    kPropertySetChecked = 28,
    kPropertyIsChecked = 29,
    kPropertySetMixed = 30,
    kPropertyIsMixed = 31,
    kPropertyGetSelectedText = 32,
    kPropertySelectText = 33,
    kPropertySetTabStop = 34,
};

// The pointer form of a value-carrying property argument, and back.
inline void* PeerValueArgument(int value)
{
    return reinterpret_cast<void*>(static_cast<long long>(value));
}
inline int PeerValueFromArgument(void* argument)
{
    return static_cast<int>(reinterpret_cast<long long>(argument));
}

class PlatformPeer {
public:
    virtual ~PlatformPeer() = default;

    virtual bool IsShown() = 0;
    virtual void SetShown(bool shown) = 0;
    virtual bool IsEnabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void TakeFocus() = 0;
    virtual bool HasFocus() { return false; }
    virtual void GetInsets(int& top, int& left, int& bottom, int& right) = 0;
    // Position in the parent (a top-level window: on the screen).
    virtual void GetPosition(Point& position) = 0;
    virtual void SetPosition(const Point& position) = 0;
    virtual void GetSize(Size& size) = 0;
    virtual void SetSize(const Size& size) = 0;
    virtual void GetFrame(Rect& frame) = 0;
    virtual void SetFrame(const Rect& frame) = 0;
    virtual void MinimumSize(Size& size) = 0;
    virtual void PreferredSize(Size& size) = 0;
    // -1 for a side that is unbounded.
    virtual void MaximumSize(Size& size) = 0;
    virtual void ScreenToClient(Point& point) = 0;
    virtual void InvalidateRect(int x, int y, int width, int height) = 0;
    // Draws now into the top-level window's back buffer.
    virtual void Draw(bool withChildren) = 0;
    virtual void Update() = 0;
    // Shows the menu at (x, y) of the element and sends the chosen command to the
    // component at once; a cancelled menu sends command 0, which nothing enables.
    virtual void TrackPopupMenu(PopupMenu& menu, int x, int y) = 0;
    virtual void SetDropTarget(bool accept) = 0;
    // A new context of that size for this element, owned by the caller; null when
    // it cannot be made.
    virtual Graphics* NewGraphics(int width, int height) = 0;
    // A new image of the element's current appearance, owned by the caller, or null.
    virtual Image* Snapshot() = 0;
    // Takes the payload (heap, may be null) in every case; it is delivered later to
    // the component's HandleEvent and then deleted, or deleted undelivered when the
    // element goes first.
    virtual void PostEvent(EventType type, Event* payload, int mode) = 0;
    // Gets or sets a control property; false when the peer does not know the code
    // for its kind.
    virtual bool Property(int code, void* argument) = 0;
    virtual void RefreshCursor() {}
    // A repeating timer: every tick is sent to the component as the event whose type
    // is the timer id, every period from the start, only while the element is
    // visible. A first delay of 0 only adds a repaint at once. Starting an id that
    // runs already restarts it.
    virtual void SetTimer(int firstDelay, int period, int timerId) = 0;
    virtual void KillTimer(int timerId) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // Pixels of one layout unit (half the average character width of the UI font),
    // at least 1.
    virtual int UnitSize() = 0;
    virtual int UnitsToPixels(int units) = 0;
    // The native element, opaque to portable code.
    virtual void* NativeHandle() = 0;
};

// A new peer of that kind for the component (not yet constructed: the peer only
// keeps the pointer), inside the parent's native element; null when out of memory.
PlatformPeer* CreateComponentPeer(int id, int kind, Component* owner, Component* parent);
