#pragma once
// The platform side of a top-level Window: a PlatformPeer with a title, the
// minimized state, full screen, placement on the screen and the hidden cursor. A
// window peer owns the window's back buffer, the off-screen surface the window and
// its framework-drawn panels draw into; the screen is painted only from it.

#include "framework/ui/PlatformPeer.h"

class String;
class Window;
struct WindowDescription;

enum WindowPlacement : int {
    kPlaceStretchDown = 0,  // keep the position, reach down to the bottom of the work area
    kPlaceCentre = 1,
    kPlaceUpperThird = 2,   // centred across, one third of the free height down
};

class WindowPeer : public PlatformPeer {
public:
    virtual void GetTitle(String& title) = 0;
    virtual void SetTitle(const String& title) = 0;
    virtual void BringToTop() = 0;
    virtual void Restore() = 0;
    virtual bool IsMinimized() = 0;
    // Switching off puts the window back at its Window::GetRestoreBounds.
    virtual void SetFullScreen(bool on) = 0;
    virtual void Place(int mode) = 0;
    virtual void KeepOnScreen() = 0;
    virtual void HideCursor() = 0;
    // What the window's frame, caption and menu bar add to its client size; in full
    // screen, what they will add again when it ends.
    virtual void GetFrameExtra(Size& extra) = 0;
};

// A new hidden top-level peer for the window (not yet constructed: the peer only
// keeps the pointer). A dialog's owner (borrowed, may be null) is disabled while
// the dialog shows; a peer that needs the owner after construction asks the dialog
// (FrameworkDialog::Owner), which hides itself and lets go of an owner that closes
// first. Null when out of memory.
WindowPeer* CreateWindowPeer(const WindowDescription& description, Window* window, Window* owner);
