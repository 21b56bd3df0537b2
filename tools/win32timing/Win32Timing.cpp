// Times two paths of the Win32 peers: an event posted to the application and
// delivered back through the message loop (each delivery posts the next), and a
// full repaint of a full-screen window from its back buffer (the window invalidated
// whole and painted at once). Prints microseconds per operation.
//
//     win32timing [posted events] [repaints]

#include <cstdio>
#include <cstdlib>

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"
#include "platform/win32/Win32WindowPeer.h"

#include <windows.h>

namespace {

constexpr EventType kPing = 600;

double Now()
{
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart)
        ::QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Posts the next ping from each one delivered, and ends the loop after the last.
class PingHandler : public EventHandler {
public:
    PingHandler(Application& application, int count) : m_application(application), m_left(count) {}
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        if (type != kPing)
            return false;
        if (!payload)
            std::fprintf(stderr, "win32timing: a ping came without its payload\n");
        if (--m_left > 0)
            m_application.PostEvent(kPing, new CommandEvent(1), 2);
        else
            ::PostQuitMessage(0);
        return true;
    }

private:
    Application& m_application;
    int m_left;
};

}  // namespace

int main(int argc, char** argv)
{
    const int posts = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repaints = argc > 2 ? std::atoi(argv[2]) : 200;
    if (posts < 1 || repaints < 1) {
        std::fprintf(stderr, "usage: win32timing [posted events] [repaints]\n");
        return 2;
    }
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    Application* application = new Application(&instance, String(u"Orra Timing"), String(u"1.0"),
                                                FourCC('L', 'M', 'R', 'B'), CloseOrder::LastWindow);
    application->AddHandler(new PingHandler(*application, posts), true);
    application->PostEvent(kPing, new CommandEvent(1), 2);
    double start = Now();
    application->Run();
    const double perPost = (Now() - start) / posts * 1e6;
    std::printf("posted event round trip: %.3f us (%d events)\n", perPost, posts);

    // The same loop bare, with the system's own messages only, for comparison.
    MSG bare;
    start = Now();
    for (int i = 0; i < posts; ++i) {
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP, 0, 0);
        ::GetMessageW(&bare, nullptr, 0, 0);
        ::DispatchMessageW(&bare);
    }
    std::printf("bare PostThreadMessage/GetMessage round trip: %.3f us\n", (Now() - start) / posts * 1e6);

    WindowDescription description{};
    std::snprintf(description.name, sizeof description.name, "Orra Timing");
    description.kind = kWindowMain;
    description.resizable = description.maximizable = description.liveResize = 1;
    Window* window = new Window(description);
    window->SetBounds(Rect(20, 20, 640, 480));
    window->SetVisible(true);
    window->SetFullScreen(true);
    HWND native = Win32NativeWindow(*window);
    RECT client{};
    ::GetClientRect(native, &client);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    start = Now();
    for (int i = 0; i < repaints; ++i) {
        ::InvalidateRect(native, nullptr, FALSE);
        ::UpdateWindow(native);
    }
    ::GdiFlush();
    const double perRepaint = (Now() - start) / repaints * 1e6;
    std::printf("full-screen repaint from the back buffer: %.1f us (%ld x %ld, %d repaints)\n", perRepaint,
                client.right, client.bottom, repaints);
    delete window;
    delete application;
    return 0;
}
