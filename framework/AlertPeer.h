#pragma once
// The platform's message box behind Alert.

class Alert;

class AlertPeer {
public:
    virtual ~AlertPeer() = default;
    // Shows the alert modally, posts the answer through Alert::PostAnswer (nothing
    // when the box gave no button answer), then deletes the Alert, and with it this
    // peer: neither is touched afterwards.
    virtual void Show() = 0;
};

// A new peer for the alert (owned by the alert), or null.
AlertPeer* CreateAlertPeer(Alert* alert);
