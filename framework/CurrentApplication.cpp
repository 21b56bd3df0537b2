/*
 * Holds two borrowed pointers, set and cleared together, so a name is never kept without an
 * application.
 */
#include "framework/CurrentApplication.h"

namespace {
CommandTarget* s_application = nullptr;
const String* s_name = nullptr;
}

void SetCurrentApplication(CommandTarget* application, const String* name)
{
    s_application = application;
    s_name = application ? name : nullptr;
}

void ClearCurrentApplication(CommandTarget* application)
{
    // An application that ends after another has registered must not wipe the newer registration.
    if (s_application != application)
        return;
    s_application = nullptr;
    s_name = nullptr;
}

CommandTarget* CurrentApplication()
{
    return s_application;
}

const String* CurrentApplicationName()
{
    return s_name;
}
