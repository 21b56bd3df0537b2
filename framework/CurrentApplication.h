#pragma once
// The services' view of the application singleton: the default target of alerts,
// file dialogs and drops, and the name behind the user-data folders. The
// application registers itself here when it becomes current and clears itself
// when it ends; until then the services fall back as their headers say.

class CommandTarget;
class String;

// Both are borrowed and must stay valid until cleared; the name may be null.
void SetCurrentApplication(CommandTarget* application, const String* name);
// Clears the registration when it is still this application's.
void ClearCurrentApplication(CommandTarget* application);
// Null when no application is current.
CommandTarget* CurrentApplication();
// Borrowed; null when no application is current or it has no name.
const String* CurrentApplicationName();
