/*
 * Checks that a command event really carries a CommandEvent before the dialog sees it, then
 * answers whatever the dialog answered.
 */
#include "reader/RouteDialogEvent.h"

#include "framework/Event.h"

bool RouteDialogEvent::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type != EventCommand && type != EventUpdateCommand)
        return false;
    CommandEvent* command = AsCommandEvent(payload);
    if (!command)
        return false;
    return type == EventCommand ? m_dialog.OnCommand(*command) : m_dialog.OnUpdateCommand(*command);
}
