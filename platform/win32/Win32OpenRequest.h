#pragma once
// A second start of the program hands its books to the copy already running for
// the same user instead of running beside it: two copies would overwrite each
// other's sidecars, settings and list of open books. The paths travel in
// WM_COPYDATA to a main window of the running copy, which opens them through the
// application's open events as a drop does; a start without books brings that
// window forward.
//
// The request: dwData kOpenRequestTag; the data the full paths in UTF-16, each
// followed by a zero unit (no data: no books); wParam the sender's window. The
// receiver trusts none of it: the sender must be a window of this program run by
// this user, and the data must hold only such paths, within the limits below.
//
// Only the NT family has processes of several users to tell apart; on Windows 9x
// nothing is handed over and a second start runs as before.

#include <vector>

#include "foundation/String.h"
#include "foundation/Types.h"

#include <windows.h>

constexpr ULONG_PTR kOpenRequestTag = 0x4F524F42;  // "ORO" + 'B'ooks
constexpr u32 kOpenRequestMaxPaths = 256;
constexpr DWORD kOpenRequestMaxBytes = 1u << 20;

// Whether the window belongs to a process that runs this program's file under this
// process's user; the windows of this process always do.
bool Win32IsThisUsersProgram(HWND window);

// The first top-level window (front to back) of one of the classes that belongs to
// this program run by this user in another process; null when there is none.
HWND Win32FindRunningProgram(const std::vector<String>& classNames);

// Hands the paths (full paths) to the running program's window; true when it took
// them, and this start may then end.
bool Win32HandOverToRunningProgram(HWND running, const std::vector<String>& paths);

// The receiving side of WM_COPYDATA, for a main window: when the sender and the data
// pass the checks, the paths are posted to the application as one batch of
// EventOpenFile (or, without paths, the window comes forward) and the answer is
// TRUE; otherwise nothing happens and the answer is FALSE.
LRESULT Win32TakeOpenRequest(HWND receiver, WPARAM sender, LPARAM data);
