/*
 * Picks the check box peer kind; CheckableControl supplies the rest.
 */
#include "framework/ui/CheckBox.h"

CheckBox::CheckBox(int id, const String& label, Component* parent) : CheckableControl(id, kPeerCheckBox, label, parent) {}
