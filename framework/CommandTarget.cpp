#include "framework/CommandTarget.h"

#include <new>

#include "framework/Event.h"

bool CommandTarget::FireAction(int commandId)
{
    CommandEvent command(commandId);
    return HandleEvent(EventCommand, &command);
}

void CommandTarget::PostAction(int commandId, int mode)
{
    PostEvent(EventCommand, new (std::nothrow) CommandEvent(commandId), mode);
}
