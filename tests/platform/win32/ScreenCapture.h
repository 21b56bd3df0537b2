#pragma once
// What the screen shows of a window, read back for the end-to-end tests of the
// reader program (which runs as a process of its own, so its pixels are only
// reachable through the screen), and written out as PNG for looking at.

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/Types.h"

struct Capture {
    int width = 0;
    int height = 0;
    std::vector<u8> rgb;  // rows from the top
    bool operator==(const Capture& other) const
    {
        return width == other.width && height == other.height && rgb == other.rgb;
    }
};

// A rectangle of the screen; false when it is empty, lies wholly off the screen
// or cannot be read. What lies off the screen is black.
bool CaptureScreen(const RECT& area, Capture& capture);
// The window's client area as the screen shows it.
bool CaptureClient(HWND window, Capture& capture);
// The whole window as the screen shows it, frame included.
bool CaptureWindow(HWND window, Capture& capture);
bool SavePng(const Capture& capture, const std::string& path);
