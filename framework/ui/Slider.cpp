/*
 * Passes range and value to the native peer and asks it for the value each time, so no copy here
 * can go stale.
 */
#include "framework/ui/Slider.h"

#include "framework/ui/ControlProperty.h"

Slider::Slider(int id, Component* parent) : Component(id, CreateComponentPeer(id, kPeerSlider, this, parent), parent)
{
    ControlProperty(*this, kPropertyRealize, nullptr);
}

// Left unrealized so that a subclass can first set what its peer reads then, as ScrollBar does
// with its direction.
Slider::Slider(int id, PlatformPeer* peer, Component* parent) : Component(id, peer, parent) {}

void Slider::SetMinimum(int minimum)
{
    ControlIntProperty(*this, kPropertySetMinimum, minimum);
}

void Slider::SetMaximum(int maximum)
{
    ControlIntProperty(*this, kPropertySetMaximum, maximum);
}

void Slider::SetValue(int value)
{
    ControlIntProperty(*this, kPropertySetValue, value);
}

int Slider::GetValue()
{
    int value = 0;
    if (!ControlProperty(*this, kPropertyGetValue, &value))
        return 0;
    return value;
}
