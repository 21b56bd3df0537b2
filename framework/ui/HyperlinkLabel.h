#pragma once
// Underlined link text, blue, red while pressed. A click fires the label's id as
// a command; when no handler takes it, the label opens its text with the shell,
// which opens web addresses only, so that a link read from a theme file can never
// start a program or open a local file.

#include "foundation/String.h"
#include "framework/ui/DrawnButton.h"

class Font;

class HyperlinkLabel : public DrawnButton {
public:
    HyperlinkLabel(int id, Component* parent);
    ~HyperlinkLabel() override;

    void GetText(String& text) const { text.Assign(m_text); }
    // Null empties it; the size is measured again.
    void SetText(const String* text);

    // 150 wide, as high as the font's ascent and descent.
    void GetPreferredSize(Size& size) override;
    void Paint(Graphics& graphics) override;

protected:
    void Act() override;

private:
    void Measure();

    String m_text;
    Font* m_font = nullptr;  // one reference
    int m_measuredHeight = -1;
    int m_measuredWidth = 150;
    int m_ascent = 0;
};
