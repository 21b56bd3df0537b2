#pragma once
// The drivers of the native controls: one object per kind of control, which the
// component peer asks how to make the control's window, hands every property
// code, the control's notifications and scrolls, and asks what to measure for
// the control's natural size. A driver keeps nothing of a control: it is handed
// the native window and what the peer keeps beside it, so one driver serves
// every control of its kind. The base answers as a control that knows only
// Realize and its text; each kind overrides what its control does otherwise.
// The headless layer has the same drivers under the same names.

#include <memory>

#include <windows.h>

#include "framework/EventHandler.h"
#include "platform/win32/GdiObjects.h"

class Component;
struct ControlMeasures;

// What the peer keeps beside the native window for its driver.
struct Win32ControlState {
    // A scroll bar's or slider's range and steps, answered as they were set.
    int minimum = 0;
    int maximum = 100;
    int pageSize = 10;
    int lineStep = 1;
    int pageStep = 10;
    // An icon button's icon, which must outlive the button that shows it.
    OwnedIcon icon;
    // A handler the driver put into the owner's chain at Realize (a text field's
    // Edit commands); the peer takes it out again before it goes.
    std::unique_ptr<EventHandler> ownerHandler;
};

// What a driver acts on: the control's native window, which exists, and the
// peer's kept state. The owner may be null.
struct Win32Control {
    HWND window;
    Component* owner;
    int id;
    int kind;
    HFONT font;
    Win32ControlState& state;
};

// How a kind's native window is made.
struct Win32NativeClass {
    // Null: the panel class, an empty window of ours.
    const char* className;
    // Beyond WS_CHILD and WS_VISIBLE.
    DWORD style;
    DWORD exStyle;
    // Whether the window starts with the placeholder text, or empty.
    bool placeholderText;
    // The width and height it is made with.
    int side;
};

class Win32ControlDriver {
public:
    explicit Win32ControlDriver(const Win32NativeClass& native) : m_native(native) {}
    Win32ControlDriver(const Win32ControlDriver&) = delete;
    Win32ControlDriver& operator=(const Win32ControlDriver&) = delete;
    virtual ~Win32ControlDriver() = default;

    // A property code: the text codes go to Text, every other to Property.
    bool Answer(const Win32Control& control, int code, void* argument) const;

    // The window a control of the kind is made as. Vertical: the window is made
    // again at Realize because its orientation is fixed when it is made.
    virtual Win32NativeClass NativeClass(bool vertical) const;
    // What the kind puts into a window just made.
    virtual void Created(HWND window) const;
    // Whether Realize finds a window of the wrong orientation, which the peer
    // then makes again in its place with NativeClass(true) and hands to Remade.
    virtual bool RemakeAtRealize(const Win32Control& control) const;
    virtual void Remade(const Win32Control& control) const;
    // Get and set the control's text; every kind knows them.
    virtual bool Text(const Win32Control& control, int code, void* argument) const;
    // The kind's other codes; false for a code the kind does not know.
    virtual bool Property(const Win32Control& control, int code, void* argument) const;
    // False where the kind keeps the control disabled whatever it is told.
    virtual bool MayEnable(const Win32Control& control) const;
    // The height a control of the kind is given beyond its frame (a drop-down
    // list's open list), which its frame does not report.
    virtual int ListRoom() const;
    // The control was given a new width.
    virtual void WidthChanged(const Win32Control& control) const;
    // Whether the kind's text marks an access key, which it draws without the mark.
    virtual bool ShowsAccessKey() const;
    // What the natural size needs to know of the control: the base measures its
    // text and font; a kind adds its own.
    virtual void Measure(const Win32Control& control, ControlMeasures& measures) const;
    // A WM_COMMAND notification from the control, with the control id it gave.
    virtual void Notify(const Win32Control& control, int id, int notification) const;
    // A WM_HSCROLL or WM_VSCROLL from the control (wParam as Windows gave it).
    virtual void Scroll(const Win32Control& control, WPARAM wParam) const;

private:
    Win32NativeClass m_native;
};

// The driver of a PeerKind; a kind with none gets an empty window of the panel
// class that knows only Realize and its text.
const Win32ControlDriver& Win32ControlDriverFor(int kind);
