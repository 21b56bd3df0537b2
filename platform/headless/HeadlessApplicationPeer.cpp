/*
 * Runs the event loop over the headless queue and keeps the shared count of live application
 * peers. The destructor drops what is still queued for the application before it lowers that
 * count.
 */
#include "platform/headless/HeadlessApplicationPeer.h"

#include "framework/Event.h"
#include "framework/ui/Application.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessUiState.h"

HeadlessApplicationPeer::HeadlessApplicationPeer(Application* application) : m_application(application)
{
    ++HeadlessUi().applicationPeers;
}

HeadlessApplicationPeer::~HeadlessApplicationPeer()
{
    HeadlessForgetTarget(m_application);
    --HeadlessUi().applicationPeers;
}

int HeadlessApplicationPeer::Run()
{
    // Cleared first, so a quit granted before this Run does not end it at once.
    m_quit = false;
    for (int delivered = 0; !m_quit && delivered < kDeliveryLimit; ++delivered) {
        if (!HeadlessDeliverNext())
            break;
    }
    return 0;
}

void HeadlessApplicationPeer::RequestQuit(int exitCode)
{
    Application* current = Application::Current();
    if (!current)
        return;
    // Handlers answer through the event itself: when one leaves allowed false, the flag, the
    // request count and the last exit code all stay as they were.
    QuitRequestEvent quit;
    current->HandleEvent(EventQuitRequest, &quit);
    if (!quit.allowed)
        return;
    m_quit = true;
    HeadlessUiState& state = HeadlessUi();
    ++state.quitRequests;
    state.lastExitCode = exitCode;
}

void HeadlessApplicationPeer::PostEvent(EventType type, Event* payload, int)
{
    HeadlessPostEvent(m_application, type, payload);
}

ApplicationPeer* CreateApplicationPeer(void*, Application* application)
{
    return new HeadlessApplicationPeer(application);
}
