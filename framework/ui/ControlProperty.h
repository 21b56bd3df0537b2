#pragma once
// How the native controls talk to their peers: every operation beyond Component's
// is one property call. These helpers spare each control the null-peer check (a
// control whose peer could not be made answers false and changes nothing).

#include "framework/ui/Component.h"

inline bool ControlProperty(Component& control, int code, void* argument)
{
    PlatformPeer* peer = control.Peer();
    return peer && peer->Property(code, argument);
}

// For the codes that carry their value in place of the pointer.
inline bool ControlValueProperty(Component& control, int code, int value)
{
    return ControlProperty(control, code, PeerValueArgument(value));
}

inline bool ControlIntProperty(Component& control, int code, int value)
{
    return ControlProperty(control, code, &value);
}

inline bool ControlTextProperty(Component& control, int code, const String& text)
{
    // The peer only reads a text it is given to set.
    return ControlProperty(control, code, const_cast<String*>(&text));
}
