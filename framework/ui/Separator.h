#pragma once
// An etched horizontal line across the component's width, drawn by the platform
// layer into the window's back buffer.

#include "framework/ui/Component.h"

class Separator : public Component {
public:
    Separator(int id, Component* parent);

    bool IsVertical() const { return m_vertical; }

private:
    bool m_vertical = false;
};
