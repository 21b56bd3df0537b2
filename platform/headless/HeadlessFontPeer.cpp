/*
 * Computes font metrics by integer arithmetic alone, so measuring and drawing agree on every
 * machine; the factories differ only in the size, face length and pitch they pass.
 */
#include "platform/headless/HeadlessFontPeer.h"

#include <algorithm>

#include "framework/graphics/Font.h"

namespace {
constexpr int kMaxPixels = 2048;
}

// The other metrics read m_pixelSize, so it must stay declared before them. Size 0 becomes 1,
// giving ascent 1, descent 1 and leading 0.
HeadlessFontPeer::HeadlessFontPeer(int pixelSize, int style, int faceLength, bool fixedPitch)
    : m_pixelSize(std::clamp(pixelSize, 1, kMaxPixels)),
      m_style(style),
      m_faceBias(faceLength % 2),
      m_fixedPitch(fixedPitch),
      m_ascent(m_pixelSize - m_pixelSize / 4),
      m_descent(m_pixelSize / 4 + 1),
      m_leading(m_pixelSize / 8)
{
}

int HeadlessFontPeer::Advance(UniChar unit) const
{
    if (m_fixedPitch)
        return std::max(1, m_pixelSize * 6 / 8);
    const int bold = (m_style & kFontBold) ? 1 : 0;
    // At 11 pixels, 'x' (120, remainder 0) advances 11 * 4 / 8 = 5, or 6 in bold.
    return std::max(1, m_pixelSize * (4 + unit % 5) / 8) + bold + m_faceBias;
}

int HeadlessFontPeer::AverageAdvance() const { return Advance(u'x'); }

FontPeer* CreateFontPeer(Font*, const String& face, int size, int style, int)
{
    return new HeadlessFontPeer(size, style, static_cast<int>(face.Length()), false);
}

FontPeer* CreateStockFontPeer(int kind, int style)
{
    switch (kind) {
    case kStockFontUILarge:
        return new HeadlessFontPeer(HeadlessFontPeer::kStockUILargePixels, style, 0, false);
    case kStockFontFixed:
        return new HeadlessFontPeer(HeadlessFontPeer::kStockFixedPixels, style, 0, true);
    default:
        return new HeadlessFontPeer(HeadlessFontPeer::kStockUIPixels, style, 0, false);
    }
}
