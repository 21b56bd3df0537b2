#pragma once
// A native drop-down list the user picks from but cannot type into. A change of
// selection by the user arrives as EventCommand with the list's id; setting the
// selection from the program reports nothing.

#include "foundation/String.h"
#include "framework/ui/Component.h"

class DropDownList : public Component {
public:
    DropDownList(int id, Component* parent);

    void AddItem(const String& text);
    void RemoveAll();
    // -1 when nothing is selected.
    int GetSelectedIndex();
    void SetSelectedIndex(int index);

protected:
    // For subclasses that bring a peer of their own kind; does not realize it.
    DropDownList(int id, PlatformPeer* peer, Component* parent);
};
