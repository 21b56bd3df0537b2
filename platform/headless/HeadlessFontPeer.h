#pragma once
// The headless FontPeer: a font whose metrics are simple functions of its face,
// size and style, so tests can compute every width and every drawn glyph box.
// With p the size in pixels (the point size, kept within 1 to 2048):
//   ascent = p - p / 4, descent = p / 4 + 1, leading = p / 8;
//   advance of unit u = max(1, p * (4 + u % 5) / 8) + (1 when bold) + (face length % 2);
//   fixed-pitch stock font: every unit advances max(1, p * 6 / 8).
// Units below U+0020 (a tab, a line end) have no glyph of their own: like a
// Windows font, the font measures and draws them as its missing-glyph box.
// A character's width (CharWidth) is the advance of its low byte; runs and strings
// measure and draw each UTF-16 unit by its own advance.

#include "framework/graphics/FontPeer.h"

class HeadlessFontPeer : public FontPeer {
public:
    HeadlessFontPeer(int pixelSize, int style, int faceLength, bool fixedPitch);

    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int Leading() const { return m_leading; }
    int Style() const { return m_style; }
    int PixelSize() const { return m_pixelSize; }
    int Advance(UniChar unit) const;
    int AverageAdvance() const;

    // Stock fonts: the user-interface font is 11 pixels, the large one 14, the
    // fixed-pitch system font 12.
    static constexpr int kStockUIPixels = 11;
    static constexpr int kStockUILargePixels = 14;
    static constexpr int kStockFixedPixels = 12;

private:
    int m_pixelSize;
    int m_style;
    int m_faceBias;
    bool m_fixedPitch;
    int m_ascent;
    int m_descent;
    int m_leading;
};
