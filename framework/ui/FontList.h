#pragma once
// A sorted drop-down list of the installed font families, filled by the platform
// when the list is made, with the given face selected when it is among them.

#include "framework/ui/DropDownList.h"

class FontList : public DropDownList {
public:
    FontList(int id, const String& face, Component* parent);

    // Empty when nothing is selected.
    void GetSelectedText(String& face);
    // Selects the first family that begins with the text; nothing when none does.
    void SelectText(const String& face);
};
