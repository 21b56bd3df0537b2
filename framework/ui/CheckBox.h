#pragma once
// A native check box that checks and unchecks itself when clicked; it shows the
// state of the command that bears its id (see CheckableControl).

#include "framework/ui/CheckableControl.h"

class CheckBox : public CheckableControl {
public:
    CheckBox(int id, const String& label, Component* parent);
};
