#pragma once
// What check boxes and radio buttons share: a checked and a mixed state kept by
// the native control, and a command state that decides both. The handler that
// answers EventUpdateCommand for the control's id says whether it is checked,
// mixed and enabled; the click itself runs the command.

#include "foundation/String.h"
#include "framework/ui/Component.h"

class CheckableControl : public Component {
public:
    void SetChecked(bool checked);
    bool IsChecked();
    void SetMixed(bool mixed);
    bool IsMixed();
    // Unanswered, the control ends unchecked, not mixed and disabled.
    void UpdateCommandState() override;

protected:
    // Sets the label and realizes the control.
    CheckableControl(int id, int kind, const String& label, Component* parent);
};
