#pragma once
// Where the window and component peers meet the OLE drop targets: registering a
// native window as a drop target whose drops reach the component, and revoking it
// before the window goes.

#include <windows.h>

class Component;

// False when the window could not be registered.
bool Win32RegisterDropTarget(HWND window, Component* target);
void Win32RevokeDropTarget(HWND window);
