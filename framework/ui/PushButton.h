#pragma once
// A native push button. Its id is the command it runs: a click (the user's, or
// Click) arrives as EventCommand with that id, and the button is enabled only
// while a handler enables that command.

#include "foundation/String.h"
#include "framework/ui/Component.h"

class PushButton : public Component {
public:
    PushButton(int id, const String& label, Component* parent);

    // Shows the button as the one Enter presses.
    void SetDefault();
    // Marks the button Escape presses; the platform needs nothing more, as Escape
    // reaches the button whose id is 2.
    void SetCancel();
    // Does nothing while the button is disabled; otherwise the button reports a
    // click exactly as if the user had pressed it.
    void Click();
};
