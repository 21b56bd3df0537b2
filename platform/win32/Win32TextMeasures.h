#pragma once
// What one GDI font measures, learnt from GDI once and kept with the font: its
// text metrics, the width of each character code of the 8-bit (ANSI) form, and
// the advance of each UTF-16 unit. Any device context with the font selected
// gives the same answers, so the graphics peers that select the font share them.
//
// A run's width is the sum of its units' advances, which is what GDI itself adds
// up for text that is not kerned; the units that do not stand for one glyph of
// their own (the halves of a surrogate pair) and fonts that add an overhang to a
// whole run make a run that must still be measured by GDI (Sums answers false).
//
// Under Wine selecting a font into a device context costs more than measuring
// with it (the font is looked up anew, its file checked): text set in a few fonts
// by turns is measured from what is learnt, and the font is only selected when
// something is not known yet. So each operation is handed where the device
// context comes from rather than the context itself.

#include <windows.h>

#include <array>
#include <memory>

#include "foundation/Types.h"

// The device context with the font of the measures selected, selected when it is
// asked for.
class Win32FontDc {
public:
    virtual HDC FontDc() = 0;

protected:
    ~Win32FontDc() = default;
};

class Win32TextMeasures {
public:
    // The font's metrics, read from the DC the first time.
    const TEXTMETRICW& Metrics(Win32FontDc& dc);
    // GetTextExtentPoint32A of the one byte, measured once per byte.
    int NarrowWidth(Win32FontDc& dc, char byte);
    // GetTextExtentPoint32W of the one unit, measured once per unit; 0 when GDI
    // cannot measure it.
    int Advance(Win32FontDc& dc, UniChar unit);
    // The advance of units[at] in a run that Sums: a unit not known yet is learnt
    // with the units after it, a window of the run at a time, from the positions
    // one GetTextExtentExPointW gives, so a new page of text costs a few calls to
    // GDI rather than one per character.
    int AdvanceIn(Win32FontDc& dc, const UniChar* units, u32 count, u32 at);
    // Whether the run's width is the sum of its units' advances.
    bool Sums(Win32FontDc& dc, const UniChar* units, u32 count);

private:
    static constexpr int kUnknown = -1;
    static constexpr u32 kLearnWindow = 128;
    using Page = std::array<int, 256>;

    TEXTMETRICW m_metrics{};
    bool m_hasMetrics = false;
    std::array<int, 256> m_narrow = Filled();
    // One page of 256 units at a time, made when one of its units is first asked
    // about: a book's text keeps to a few pages.
    std::array<std::unique_ptr<Page>, 256> m_pages;

    static std::array<int, 256> Filled();
    // The entry of the unit, its page made when missing; null when no memory.
    int* Entry(UniChar unit);
    void LearnWindow(Win32FontDc& dc, const UniChar* units, u32 count);
};
