/*
 * Wraps a command id in a CommandEvent: on the stack for sending, on the heap for posting.
 */
#include "framework/CommandTarget.h"

#include "framework/Event.h"

bool CommandTarget::FireAction(int commandId)
{
    CommandEvent command(commandId);
    return HandleEvent(EventCommand, &command);
}

void CommandTarget::PostAction(int commandId, int mode)
{
    PostEvent(EventCommand, new CommandEvent(commandId), mode);
}
