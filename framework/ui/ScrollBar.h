#pragma once
// A native scroll bar: a Slider's range with the amounts of an arrow click (line
// step) and of a click in the track (page step), and a visible amount shown as the
// thumb's length. Arrow, track and thumb arrive as EventCommand with a
// ScrollCommandEvent. A bar whose minimum equals its maximum stays disabled.

#include "framework/ui/Slider.h"

class ScrollBar : public Slider {
public:
    ScrollBar(int id, bool vertical, Component* parent);

    void SetLineStep(int step);
    void SetPageStep(int step);
    void SetPageSize(int size);
    bool IsVertical() const { return m_vertical; }

private:
    bool m_vertical = false;
};
