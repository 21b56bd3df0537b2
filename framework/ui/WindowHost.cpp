/*
 * Keeps one borrowed pointer that a late clear by an already replaced host leaves alone.
 */
#include "framework/ui/WindowHost.h"

namespace {

WindowHost* s_host = nullptr;

}  // namespace

WindowHost* CurrentWindowHost()
{
    return s_host;
}

void SetCurrentWindowHost(WindowHost* host)
{
    s_host = host;
}

void ClearCurrentWindowHost(WindowHost* host)
{
    if (s_host == host)
        s_host = nullptr;
}
