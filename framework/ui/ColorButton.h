#pragma once
// A bevelled colour swatch over a soft shadow frame (built-in art, tinted black),
// used to show and pick the pen and theme colours. A click sends EventCommand with
// the button's id through its own handler chain. It is a tab stop, marks the focus
// with a dotted rectangle inside the swatch, and Space acts as a click (Enter comes
// from the platform as the button's command, as for a native button).

#include "foundation/Color.h"
#include "framework/ui/DrawnButton.h"

class Image;

// The shadow frame behind the swatch, grey PNG drawn tinted.
enum : int { kResourceColorButtonFrame = 10000 };

class ColorButton : public DrawnButton {
public:
    ColorButton(int id, const Color& color, Component* parent);
    ~ColorButton() override;

    void GetColor(Color& color) const;
    // Redraws.
    void SetColor(const Color& color);

    // 64 x 24.
    void GetPreferredSize(Size& size) override;
    void Paint(Graphics& graphics) override;

protected:
    void Act() override;

private:
    friend class ColorButtonKeys;

    Image* m_frame = nullptr;  // one reference, from the first paint on
    bool m_frameLoaded = false;
    u8 m_red = 0;
    u8 m_green = 0;
    u8 m_blue = 0;
};
