#pragma once
// A native track bar over a range of ints. Every move arrives as EventCommand with
// a ScrollCommandEvent whose code and position do not describe the slider: the
// owner reads GetValue.

#include "framework/ui/Component.h"

class Slider : public Component {
public:
    Slider(int id, Component* parent);

    void SetMinimum(int minimum);
    void SetMaximum(int maximum);
    void SetValue(int value);
    // 0 when the peer does not answer.
    int GetValue();

protected:
    // For subclasses that bring a peer of their own kind; does not realize it.
    Slider(int id, PlatformPeer* peer, Component* parent);
};
