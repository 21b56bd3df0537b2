#pragma once
// A container that paints no background of its own: the panels and controls in it
// show over whatever the containers above it painted. It never takes the keyboard
// focus: a subclass that stands for a control within passes RequestFocus on to it.

#include "framework/ui/Container.h"

class TransparentPanel : public Container {
public:
    TransparentPanel(int id, Component* parent);
};
