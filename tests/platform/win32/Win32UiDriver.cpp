/*
 * Plays the user and the message loop on the test's own thread. Keys and clicks are built as INPUT
 * records, handed to SendInput and then pumped, so their effects have normally been handled when
 * the call returns. Pumping goes through DispatchOne, which takes one message at a time, offers it
 * to the accelerators and then dispatches it. It leaves WM_QUIT in the queue, where a test can
 * still look for it; Win32ResetQueue removes it between tests.
 */
#include "Win32UiDriver.h"

#include <vector>

#include "GraphicsPng.h"
#include "foundation/ByteArray.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/Component.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32GraphicsPeer.h"

namespace {

// Ends a pump whose messages keep producing new ones, such as a window invalidated in its own
// paint, so that the test goes on instead of hanging.
constexpr int kPumpLimit = 100000;

// Runs on for the whole process; Win32PumpPostedEvents reads it before and after a pump and
// answers the difference.
int s_postedDispatched = 0;

// True when a message was taken off and handled, false when none came or WM_QUIT is next. A wait
// lasts at most 20 ms, so the caller looks at its condition and its time bound again even when
// nothing arrives.
bool DispatchOne(bool wait)
{
    MSG message;
    // A message already seen by a look without removing it is no longer new input,
    // so the wait asks for any input available, not only new.
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && wait) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
            return false;
    }
    if (message.message == WM_QUIT || !::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
        return false;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    if (message.message == kPostedEventMessage)
        ++s_postedDispatched;
    // Accelerators come before translation: a key that is a command must not become a character
    // too.
    Win32ApplicationPeer* application = Win32ApplicationPeer::Current();
    if (application && application->TranslateAccelerator(message))
        return true;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    return true;
}

void AddKey(std::vector<INPUT>& inputs, WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
}

void Send(std::vector<INPUT>& inputs)
{
    if (!inputs.empty())
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // The input reaches the queue through the system: let it arrive, then handle it.
    Win32PumpUntil([] { return false; }, 150);
    Win32PumpUntilIdle();
}

}  // namespace

int Win32PumpPostedEvents()
{
    const int before = s_postedDispatched;
    Win32PumpUntilIdle();
    return s_postedDispatched - before;
}

int Win32PumpUntilIdle()
{
    int count = 0;
    while (count < kPumpLimit && DispatchOne(false))
        ++count;
    return count;
}

bool Win32PumpUntil(const std::function<bool()>& done, DWORD bound)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 0x20, or 32 ms.
        if (::GetTickCount() - start > bound)
            return false;
        DispatchOne(true);
    }
    return true;
}

void Win32ResetQueue()
{
    Win32DrainPostedEvents(nullptr);
    MSG message;
    while (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

bool Win32QuitQueued(int* exitCode)
{
    MSG message;
    if (!::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
        return false;
    if (exitCode)
        *exitCode = static_cast<int>(message.wParam);
    return true;
}

void Win32PressKey(WORD virtualKey, int modifiers)
{
    // Modifiers go down as Shift, Ctrl, Alt and up in reverse, in one SendInput call so that other
    // input cannot come between. 'O' with 2 makes four records: Ctrl down, O down, O up, Ctrl up.
    std::vector<INPUT> inputs;
    if (modifiers & 1)
        AddKey(inputs, VK_SHIFT, false);
    if (modifiers & 2)
        AddKey(inputs, VK_CONTROL, false);
    if (modifiers & 0x10)
        AddKey(inputs, VK_MENU, false);
    AddKey(inputs, virtualKey, false);
    AddKey(inputs, virtualKey, true);
    if (modifiers & 0x10)
        AddKey(inputs, VK_MENU, true);
    if (modifiers & 2)
        AddKey(inputs, VK_CONTROL, true);
    if (modifiers & 1)
        AddKey(inputs, VK_SHIFT, true);
    Send(inputs);
}

void Win32TypeText(const wchar_t* text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t* at = text; *at; ++at) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        // The UTF-16 unit travels in the scan code with no virtual key, so the text does not
        // depend on the keyboard layout.
        input.ki.wScan = *at;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    Send(inputs);
}

void Win32ClickWindow(HWND window)
{
    RECT rect;
    ::GetClientRect(window, &rect);
    Win32ClickAt(window, rect.right / 2, rect.bottom / 2);
}

namespace {

// Mouse input at a point of the window's client area, one entry per flag.
std::vector<INPUT> MouseInputs(HWND window, int clientX, int clientY, const std::vector<DWORD>& flags)
{
    POINT at{clientX, clientY};
    ::ClientToScreen(window, &at);
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> inputs(flags.size());
    for (size_t i = 0; i < flags.size(); ++i) {
        inputs[i].type = INPUT_MOUSE;
        // Absolute positions run from 0 to 65535 over the primary screen: on one 1024 wide, x =
        // 1023 gives 65535.
        inputs[i].mi.dx = static_cast<LONG>((at.x * 65535LL) / (width - 1));
        inputs[i].mi.dy = static_cast<LONG>((at.y * 65535LL) / (height - 1));
        inputs[i].mi.dwFlags = flags[i] | MOUSEEVENTF_ABSOLUTE;
    }
    return inputs;
}

}  // namespace

void Win32ClickAt(HWND window, int clientX, int clientY)
{
    std::vector<INPUT> inputs =
        MouseInputs(window, clientX, clientY, {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
    Send(inputs);
}

bool Win32HoldMouseUntil(HWND window, int clientX, int clientY, const std::function<bool()>& done, DWORD bound)
{
    // Sent without the pause in Send, so the condition is watched from the first message on.
    std::vector<INPUT> press = MouseInputs(window, clientX, clientY, {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN});
    ::SendInput(static_cast<UINT>(press.size()), press.data(), sizeof(INPUT));
    const bool held = Win32PumpUntil(done, bound);
    // Released even when the condition failed, or the button would stay down for the next test.
    std::vector<INPUT> release = MouseInputs(window, clientX, clientY, {MOUSEEVENTF_LEFTUP});
    Send(release);
    return held;
}

bool Win32BringForward(HWND window)
{
    HWND top = ::GetAncestor(window, GA_ROOT);
    ::ShowWindow(top, SW_SHOW);
    ::SetForegroundWindow(top);
    ::SetActiveWindow(top);
    Win32PumpUntil([top] { return ::GetForegroundWindow() == top; }, 2000);
    Win32PumpUntilIdle();
    return ::GetForegroundWindow() == top;
}

HWND Win32HandleOf(Component& component)
{
    return static_cast<HWND>(component.NativeHandle());
}

bool Win32WriteScreenshot(HWND window, const char* path)
{
    // The pixels are copied from the screen itself, so pending paints have to be done first.
    Win32PumpUntilIdle();
    RECT rect;
    ::GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return false;
    Graphics shot(nullptr, width, height);
    auto* peer = static_cast<Win32GraphicsPeer*>(shot.Peer());
    HDC screen = ::GetDC(nullptr);
    if (!peer || !peer->DeviceContext() || !screen)
        return false;
    ::BitBlt(peer->DeviceContext(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    ByteArray* png = SurfaceToPng(shot);
    const bool written = png && WritePngFile(*png, path);
    if (png)
        png->Release();
    return written;
}
