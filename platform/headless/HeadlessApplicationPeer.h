#pragma once
// The headless application peer: the run loop delivers the headless event queue
// until a quit is allowed or nothing is left to deliver (a test then pumps on or
// stops), and drag and drop counts as up while the peer lives.

#include "framework/ui/ApplicationPeer.h"

class HeadlessApplicationPeer final : public ApplicationPeer {
public:
    // The most deliveries one Run makes, so a handler that re-posts forever cannot
    // hang a test.
    static constexpr int kDeliveryLimit = 1000000;

    explicit HeadlessApplicationPeer(Application* application);
    HeadlessApplicationPeer(const HeadlessApplicationPeer&) = delete;
    HeadlessApplicationPeer& operator=(const HeadlessApplicationPeer&) = delete;
    ~HeadlessApplicationPeer() override;

    int Run() override;
    void RequestQuit(int exitCode) override;
    void PostEvent(EventType type, Event* payload, int mode) override;

    bool QuitPending() const { return m_quit; }

private:
    Application* m_application = nullptr;
    bool m_quit = false;
};
