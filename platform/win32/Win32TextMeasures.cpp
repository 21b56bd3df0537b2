/*
 * Remembers the text widths GDI reports, so that each is measured once. Narrow bytes have one
 * table; UTF-16 units have pages of 256 made on demand. AdvanceIn fills many entries with one GDI
 * call, and Sums says whether a run's width may be added up from them. Cached values are not tied
 * to the device context, so calls on one object must all bring the same font.
 */
#include "platform/win32/Win32TextMeasures.h"

#include <new>

std::array<int, 256> Win32TextMeasures::Filled()
{
    std::array<int, 256> widths;
    widths.fill(kUnknown);
    return widths;
}

const TEXTMETRICW& Win32TextMeasures::Metrics(Win32FontDc& dc)
{
    if (!m_hasMetrics && ::GetTextMetricsW(dc.FontDc(), &m_metrics))
        m_hasMetrics = true;
    return m_metrics;
}

int Win32TextMeasures::NarrowWidth(Win32FontDc& dc, char byte)
{
    // Without the cast, a byte such as 0xE9 could be a negative index where char is signed.
    int& width = m_narrow[static_cast<unsigned char>(byte)];
    if (width == kUnknown) {
        SIZE size{};
        if (!::GetTextExtentPoint32A(dc.FontDc(), &byte, 1, &size))
            return 0;
        width = size.cx;
    }
    return width;
}

int Win32TextMeasures::Advance(Win32FontDc& dc, UniChar unit)
{
    // Unit 0x4E2D is slot 0x2D of page 0x4E.
    std::unique_ptr<Page>& page = m_pages[unit >> 8];
    if (!page) {
        page.reset(new (std::nothrow) Page);
        // Without memory for a page the unit is still measured, just not remembered.
        if (!page) {
            SIZE size{};
            const WCHAR wide = WCHAR(unit);
            return ::GetTextExtentPoint32W(dc.FontDc(), &wide, 1, &size) ? size.cx : 0;
        }
        page->fill(kUnknown);
    }
    int& advance = (*page)[unit & 0xFF];
    if (advance == kUnknown) {
        SIZE size{};
        const WCHAR wide = WCHAR(unit);
        // A failed measurement answers 0 but leaves the slot unknown, so the next call tries
        // again.
        if (!::GetTextExtentPoint32W(dc.FontDc(), &wide, 1, &size))
            return 0;
        advance = size.cx;
    }
    return advance;
}

int* Win32TextMeasures::Entry(UniChar unit)
{
    std::unique_ptr<Page>& page = m_pages[unit >> 8];
    if (!page) {
        page.reset(new (std::nothrow) Page);
        if (!page)
            return nullptr;
        page->fill(kUnknown);
    }
    return &(*page)[unit & 0xFF];
}

int Win32TextMeasures::AdvanceIn(Win32FontDc& dc, const UniChar* units, u32 count, u32 at)
{
    int* entry = Entry(units[at]);
    if (entry && *entry != kUnknown)
        return *entry;
    // The window starts at the wanted unit and stops at the end of the run; at must be below
    // count, as the subtraction is unsigned.
    LearnWindow(dc, units + at, count - at < kLearnWindow ? count - at : kLearnWindow);
    // Normally a cache hit now; if learning failed, this measures the single unit.
    return Advance(dc, units[at]);
}

// GDI places each character of a run that is not kerned at the sum of the
// advances before it, the same advances it measures one character at a time.
void Win32TextMeasures::LearnWindow(Win32FontDc& dc, const UniChar* units, u32 count)
{
    WCHAR wide[kLearnWindow];
    INT ends[kLearnWindow];
    for (u32 i = 0; i < count; ++i)
        wide[i] = WCHAR(units[i]);
    SIZE size{};
    if (!::GetTextExtentExPointW(dc.FontDc(), wide, int(count), 0, nullptr, ends, &size))
        return;
    int before = 0;
    for (u32 i = 0; i < count; ++i) {
        // The ends are running totals: 7, 12, 20 give advances 7, 5 and 8.
        const int advance = ends[i] - before;
        before = ends[i];
        int* entry = Entry(units[i]);
        if (entry && *entry == kUnknown && advance >= 0)
            *entry = advance;
    }
}

bool Win32TextMeasures::Sums(Win32FontDc& dc, const UniChar* units, u32 count)
{
    // A font with an overhang (a raster face made bold or italic by GDI) adds it
    // once to a run, not once per character.
    if (Metrics(dc).tmOverhang != 0)
        return false;
    for (u32 i = 0; i < count; ++i) {
        // A surrogate pair is one character in two units, so its halves have no widths to add.
        if (units[i] >= 0xD800 && units[i] <= 0xDFFF)
            return false;
    }
    return true;
}
