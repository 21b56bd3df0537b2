#pragma once
// The platform side of the Application: the run loop, the end of it, and the
// queue of events posted to the application. Making the peer starts what the
// platform needs for windows and drag and drop; deleting it ends that again, so
// the application deletes its windows first.

#include "framework/EventTypes.h"

class Application;
class Event;

class ApplicationPeer {
public:
    virtual ~ApplicationPeer() = default;
    // Delivers events until the platform quits; answers 0.
    virtual int Run() = 0;
    // Sends EventQuitRequest to the current application and ends the loop only when
    // a handler allowed it.
    virtual void RequestQuit(int exitCode) = 0;
    // Takes the payload (heap, may be null) in every case; delivered later to the
    // application's HandleEvent and then deleted.
    virtual void PostEvent(EventType type, Event* payload, int mode) = 0;
};

// A new peer (not yet constructed application: the peer only keeps the pointer),
// or null. The platform arguments are passed through untouched.
ApplicationPeer* CreateApplicationPeer(void* platformArguments, Application* application);
