#pragma once
// A native radio button that checks itself when clicked; it shows the state of the
// command that bears its id (see CheckableControl).

#include "framework/ui/CheckableControl.h"

class RadioButton : public CheckableControl {
public:
    RadioButton(int id, const String& label, Component* parent);
};
