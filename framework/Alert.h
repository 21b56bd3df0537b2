#pragma once
// The framework's message box: title, text, optional detail, an icon and a button
// set. It is shown modally by the platform and its answer comes back later as a
// posted event typed by the alert's command id, whose CommandEvent carries the
// chosen button as its id; the code that raised the alert does not wait.
//
// Made with new, shown, and forgotten: Show hands the Alert to the platform, which
// deletes it when done.

#include "foundation/String.h"
#include "framework/EventTypes.h"

class AlertPeer;
class CommandTarget;

class Alert {
public:
    enum Icon : int {
        kIconInformation = 0,
        kIconWarning = 1,
        kIconError = 2,
    };
    enum Buttons : int {
        kButtonsOk = 0,
        kButtonsOkCancel = 1,
        kButtonsYesNoCancel = 2,
    };
    enum Answer : int {
        kAnswerOk = 1,  // OK or Yes
        kAnswerCancel = 2,
        kAnswerNo = 3,
    };

    // Texts may be null (empty). A null target sends the answer to the current
    // application; the target as given is also the owner of the message box.
    Alert(EventType commandId, const String* title, const String* text, const String* detail, int icon, int buttons,
          CommandTarget* target);
    Alert(const Alert&) = delete;
    Alert& operator=(const Alert&) = delete;
    virtual ~Alert();

    // Changes where the answer goes; the owner stays.
    void SetTarget(CommandTarget* target);
    // Shows the alert; the Alert no longer exists when this returns. Without a
    // peer nothing is shown, no answer comes, and the Alert is deleted all the same.
    void Show();
    // Posts the answer (1-3) to the target as the event of the alert's command id.
    void PostAnswer(int answer);

    const String& Title() const { return m_title; }
    const String& Text() const { return m_text; }
    const String& Detail() const { return m_detail; }
    int IconKind() const { return m_icon; }
    int ButtonSet() const { return m_buttons; }
    EventType CommandId() const { return m_commandId; }
    CommandTarget* Target() const { return m_target; }
    CommandTarget* Owner() const { return m_owner; }

    // What the platforms show: the text followed by two line feeds when it is not
    // empty, then the detail; and the title, or the application's name when the
    // title is empty.
    String& ComposeMessage(String& message) const;
    String& ComposeCaption(String& caption) const;

private:
    AlertPeer* m_peer = nullptr;
    int m_icon = kIconInformation;
    int m_buttons = kButtonsOk;
    CommandTarget* m_target = nullptr;
    CommandTarget* m_owner = nullptr;
    String m_title;
    String m_text;
    String m_detail;
    EventType m_commandId = 0;
};
