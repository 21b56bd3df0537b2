#pragma once
// The Windows AlertPeer: an Alert shown as a standard message box. Windows runs
// its own message loop while the box is up, so posted events, timers and painting
// go on. The box itself can be replaced for tests that cannot answer a modal box.

#include "foundation/String.h"
#include "framework/AlertPeer.h"

#include <windows.h>

class Alert;

class Win32AlertPeer final : public AlertPeer {
public:
    using MessageBoxFunction = int (*)(HWND owner, const String& text, const String& caption, UINT type);

    explicit Win32AlertPeer(Alert* alert) : m_alert(alert) {}
    void Show() override;

    // The message-box type: the icon of the alert's kind and its buttons.
    static UINT BoxType(int icon, int buttons);
    // The alert answer (1 OK or Yes, 2 Cancel, 3 No) for what the box answered, or 0
    // to post nothing (the box failed). A box with OK alone has no Cancel to
    // choose: Escape or the close box there mean OK, whatever the system reports.
    static int AnswerFor(int boxResult, int buttons);

    // Null restores the real message box.
    static void SetMessageBoxForTesting(MessageBoxFunction function);

private:
    Alert* m_alert;
};
