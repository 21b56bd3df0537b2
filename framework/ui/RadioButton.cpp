/*
 * Only hands its peer kind to CheckableControl, adding no behaviour.
 */
#include "framework/ui/RadioButton.h"

RadioButton::RadioButton(int id, const String& label, Component* parent)
    : CheckableControl(id, kPeerRadioButton, label, parent)
{
}
