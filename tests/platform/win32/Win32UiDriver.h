#pragma once
// Plays the user and the message loop for the window tests under Wine: pumping
// until nothing is left to do, waiting for timer ticks, real keys and clicks
// through SendInput, and a reset that takes whatever is still queued (posted
// events with their payloads, WM_QUIT) off the queue.

#include <functional>

#include <windows.h>

class Component;

// Dispatches what is queued now, accelerators first, as the loop does; answers the
// count. Stops at WM_QUIT, which it leaves queued.
int Win32PumpUntilIdle();
// The same, answering how many posted events it delivered.
int Win32PumpPostedEvents();
// Pumps, waiting for messages, until the condition holds or the bound of real time
// passes (milliseconds); answers whether it held. Only for what needs the system's
// clock to move: timers.
bool Win32PumpUntil(const std::function<bool()>& done, DWORD bound = 5000);
// Drains every posted event (deleting payloads) and WM_QUIT.
void Win32ResetQueue();
// Whether WM_QUIT waits in the queue (left there).
bool Win32QuitQueued(int* exitCode = nullptr);

// Real input. Keys go to whichever window has the focus; the virtual key is pressed
// with the modifiers (1 Shift, 2 Ctrl, 0x10 Alt) held around it.
void Win32PressKey(WORD virtualKey, int modifiers = 0);
void Win32TypeText(const wchar_t* text);
// A left click at the centre of the native window, or at a point of its client area.
void Win32ClickWindow(HWND window);
void Win32ClickAt(HWND window, int x, int y);
// The left button pressed at a point of the client area and held there while the
// loop runs until the condition holds or the bound passes, then released; true
// when the condition held.
bool Win32HoldMouseUntil(HWND window, int x, int y, const std::function<bool()>& done, DWORD bound = 10000);
// Makes the top-level window the foreground window, so that input reaches it.
bool Win32BringForward(HWND window);
// The native window of a component.
HWND Win32HandleOf(Component& component);
// Writes what the screen shows of the window (frame included) as a PNG file.
bool Win32WriteScreenshot(HWND window, const char* path);
