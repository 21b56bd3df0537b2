#pragma once
// The listener every reader dialog adds to its own handler chain: commands and
// command-state queries go to the dialog's two command operations, and every
// other event passes on. The dialog keeps its command code in one place and its
// handler chain stays the framework's.

#include "framework/EventHandler.h"

class CommandEvent;

// What a dialog implements to be routed.
class DialogCommandTarget {
public:
    virtual ~DialogCommandTarget() = default;
    // Each answers whether it took the id.
    virtual bool OnCommand(CommandEvent& command) = 0;
    virtual bool OnUpdateCommand(CommandEvent& command) = 0;
};

class RouteDialogEvent final : public EventHandler {
public:
    // The dialog is borrowed and must outlive the listener: add the listener owned
    // to the dialog's own chain.
    explicit RouteDialogEvent(DialogCommandTarget& dialog) : m_dialog(dialog) {}

    // EventCommand to OnCommand, EventUpdateCommand to OnUpdateCommand; a command
    // event without a CommandEvent payload, and every other event, is not handled.
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    DialogCommandTarget& m_dialog;
};
