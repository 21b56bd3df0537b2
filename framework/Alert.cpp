/*
 * Copies an alert's texts, has a peer show them and posts the answer to the target as a
 * CommandEvent under the command id given at construction.
 */
#include "framework/Alert.h"

#include "framework/AlertPeer.h"
#include "framework/CommandTarget.h"
#include "framework/CurrentApplication.h"
#include "framework/Event.h"

Alert::Alert(EventType commandId, const String* title, const String* text, const String* detail, int icon, int buttons,
             CommandTarget* target)
    : m_icon(icon),
      m_buttons(buttons),
      m_target(target ? target : CurrentApplication()),
      m_owner(target),
      m_commandId(commandId)
{
    if (title)
        m_title.Assign(*title);
    if (text)
        m_text.Assign(*text);
    if (detail)
        m_detail.Assign(*detail);
    // Created last, so the peer receives an alert whose texts are already set.
    m_peer = CreateAlertPeer(this);
}

Alert::~Alert()
{
    delete m_peer;
}

void Alert::SetTarget(CommandTarget* target)
{
    m_target = target;
}

void Alert::Show()
{
    if (!m_peer) {
        // Without a peer the alert deletes itself, so it must come from new and must not be used
        // after Show.
        delete this;
        return;
    }
    m_peer->Show();
}

void Alert::PostAnswer(int answer)
{
    if (!m_target)
        return;
    m_target->PostEvent(m_commandId, new CommandEvent(answer), kPostNormal);
}

String& Alert::ComposeMessage(String& message) const
{
    message.Assign(m_text);
    // The blank line follows only a non-empty text, so a detail alone starts at the top.
    if (!m_text.IsEmpty())
        message.AppendWide(u"\n\n");
    message.Append(m_detail);
    return message;
}

String& Alert::ComposeCaption(String& caption) const
{
    if (!m_title.IsEmpty()) {
        caption.Assign(m_title);
    } else if (const String* name = CurrentApplicationName()) {
        caption.Assign(*name);
    } else {
        caption.AssignWide(u"");
    }
    return caption;
}
