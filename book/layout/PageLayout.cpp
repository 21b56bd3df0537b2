#include "book/layout/PageLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "book/layout/BookImages.h"
#include "book/layout/GlyphSubstitutionTable.h"
#include "book/layout/UnitScan.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace {

constexpr UniChar kSpace = u' ';
constexpr UniChar kSoftHyphen = 0xAD;
constexpr StyleFlags kFontSelectMask = 0x30E07F;
constexpr int kLinkedImageMark = 10007;

// Text whose width is the indent of lines styled kStyleIndented.
const UniChar kIndentText[] = u"LBH";

bool IsBreakUnit(UniChar c) { return c == kSpace || c == u'-' || c == u'_'; }

TextRun RunAt(const ByteArray& runs, u32 i)
{
    TextRun run;
    std::memcpy(&run, runs.At(i), sizeof run);
    return run;
}

u32 PositionOf(const TextRun& run, u32 unit) { return run.sourcePosition + (unit - run.outputOffset); }

// Control characters have no glyph in any book face: the C0 ones (tabs and line
// feeds never reach a page as such), DEL and the C1 ones. A plain text file holds
// form feeds between its pages, and bells or escapes, which the page must not show.
bool IsControlUnit(UniChar c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool HasControlUnit(const UniChar* units, u32 n)
{
    u32 i = 0;
#if ORRA_UNIT_SCAN
    for (; n - i >= 8; i += 8) {
        const unitscan::Block v = unitscan::Load(units + i);
        if (unitscan::AtMost(v, 0x1F) | unitscan::InRange(v, 0x7F, 0x9F))
            return true;
    }
#endif
    for (; i < n; ++i) {
        if (IsControlUnit(units[i]))
            return true;
    }
    return false;
}

// A text run is placed as pieces measured and drawn whole, so each control unit
// becomes a run of its own, which the page places without width or ink: a line of
// only a form feed stays a blank line, and positions still map one to one.
void SplitControlRuns(ByteArray& runs, const UniChar* units, u32 unitCount)
{
    const u32 count = runs.Count();
    bool any = false;
    for (u32 i = 0; i < count && !any; ++i) {
        const TextRun run = RunAt(runs, i);
        any = run.length > 0 && run.outputOffset <= unitCount && run.length <= unitCount - run.outputOffset &&
              HasControlUnit(units + run.outputOffset, run.length);
    }
    if (!any)
        return;
    std::vector<TextRun> split;
    split.reserve(count + 8);
    for (u32 i = 0; i < count; ++i) {
        const TextRun run = RunAt(runs, i);
        if (run.length == 0 || run.image || run.outputOffset > unitCount || run.length > unitCount - run.outputOffset ||
            !HasControlUnit(units + run.outputOffset, run.length)) {
            split.push_back(run);
            continue;
        }
        const u32 end = run.outputOffset + run.length;
        for (u32 u = run.outputOffset; u < end;) {
            u32 stop = u + 1;
            if (!IsControlUnit(units[u])) {
                while (stop < end && !IsControlUnit(units[stop]))
                    ++stop;
            }
            TextRun part = run;
            part.outputOffset = u;
            part.sourcePosition = PositionOf(run, u);
            part.length = stop - u;
            // What happens where the run begins happens once, before its first part.
            if (u != run.outputOffset) {
                part.indent = 0;
                part.pageBreak = 0;
                part.marker = 0;
            }
            split.push_back(part);
            u = stop;
        }
    }
    // The runs move to the new list with the images they hold.
    runs.SetByteLength(0, false);
    for (const TextRun& run : split)
        runs.Append(&run);
}

int Scaled(int value, u32 percent)
{
    const long long scaled = static_cast<long long>(value) * percent / 100;
    return scaled > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(scaled);
}

// Vertical positions stay far below int overflow whatever spacing and line feeds
// a book or setting asks for; a page ends long before.
int AddClamped(int a, long long b)
{
    const long long sum = static_cast<long long>(a) + b;
    return sum > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(sum);
}

bool SameFont(const Font* a, const Font* b)
{
    return a && b && a->Size() == b->Size() && a->Antialias() == b->Antialias() && a->Face().Compare(b->Face(), true) == 0;
}

}  // namespace

// Everything one LayoutPage call keeps about the page it builds. top is the top of
// the line being built; the line's baseline is top + its ascent.
struct PageLayout::PageState {
    int width = 0;
    int height = 0;
    bool measureOnly = true;
    PageHotRegions* regions = nullptr;
    const UniChar* units = nullptr;
    const ByteArray* runs = nullptr;
    StyleFlags style = kStyleInitial;  // the style in force, as the runs give it
    int top = 0;
    int x = 0;
    int lineHeight = 0;
    int lineAscent = 0;
    u32 linesFinished = 0;
    bool pageEmpty = true;
    int indentWidth = 0;
    // Metrics of the font of the current style.
    int ascent = 0;
    int descent = 0;
    int fontLineHeight = 0;
    int lineStep = 0;  // fontLineHeight with the line spacing
    int colorIsLink = -1;
    struct KnownFont {
        StyleFlags style;
        StyleFlags fontStyle;  // the style FontForStyle chose the font by
        Font* font;
        int ascent;
        int descent;
        int lineHeight;
        int lineStep;
    };
    static constexpr u32 kKnownFonts = 8;
    KnownFont known[kKnownFonts];
    u32 knownCount = 0;
    u32 knownFontsMade = 0;
    // The paragraph being placed: its units and runs, the style it began in, and
    // the run being placed with how many of its units are placed already.
    u32 unitCount = 0;
    u32 runCount = 0;
    StyleFlags paragraphStyle = kStyleInitial;
    u32 run = 0;
    u32 from = 0;
    // Where the next page starts, once this one has ended.
    bool ended = false;
    u32 next = kNoTextPosition;
    StyleFlags nextStyle = kStyleInitial;

    void End(u32 at, StyleFlags in);
    void NextRun();
};

PageLayout::PageLayout()
{
    PrepareTextRunList(m_runs);
    m_runs.Reserve(32 * sizeof(TextRun));
    m_pending.reserve(32);
    m_paragraph.Reserve(4097 * 2);
    m_words.reserve(32);
}

PageLayout::~PageLayout()
{
    ClearPending();
    ClearTextRuns(m_runs);
    ReleaseSlots();
}

void PageLayout::ReleaseSlots()
{
    for (Font*& font : m_slots) {
        if (font)
            font->Release();
        font = nullptr;
    }
    for (auto& fonts : m_earlierWork) {
        for (Font*& font : fonts) {
            if (font)
                font->Release();
            font = nullptr;
        }
    }
}

FontCache& PageLayout::Cache()
{
    if (FontCache* shared = FontCache::Instance())
        return *shared;
    if (!m_ownCache)
        m_ownCache.reset(new FontCache());
    return *m_ownCache;
}

Font* PageLayout::Acquire(const String& face, int size, int style, int antialias)
{
    return Cache().Acquire(face, size, style, antialias);
}

bool PageLayout::SetFonts(Font* normal, Font* large)
{
    if (!normal || !large)
        return false;
    if (SameFont(m_slots[kNormal], normal) && SameFont(m_slots[kLarge], large))
        return false;
    ReleaseSlots();
    m_slots[kNormal] = Acquire(normal->Face(), normal->Size(), 0, normal->Antialias());
    m_slots[kWorkNormal] = Acquire(normal->Face(), normal->Size(), 0, normal->Antialias());
    m_slots[kBold] = Acquire(normal->Face(), normal->Size(), kFontBold, normal->Antialias());
    m_slots[kItalic] = Acquire(normal->Face(), normal->Size(), kFontItalic, normal->Antialias());
    m_slots[kUnderline] = Acquire(normal->Face(), normal->Size(), kFontUnderline, normal->Antialias());
    m_slots[kLarge] = Acquire(large->Face(), large->Size(), 0, large->Antialias());
    m_slots[kWorkLarge] = Acquire(large->Face(), large->Size(), 0, large->Antialias());
    for (Font* font : m_slots) {
        if (!font) {
            // Out of memory: no layout rather than a half-filled set of slots.
            ReleaseSlots();
            break;
        }
    }
    return true;
}

bool PageLayout::SetFontFaces(const String& normalFace, int normalSize, const String& largeFace, int largeSize,
                              int antialias)
{
    Font* normal = Acquire(normalFace, normalSize, 0, antialias);
    Font* large = Acquire(largeFace, largeSize, 0, antialias);
    const bool changed = SetFonts(normal, large);
    if (normal)
        normal->Release();
    if (large)
        large->Release();
    return changed;
}

void PageLayout::SetColors(const Color& text, const Color& second, const Color& link, const Color& highlight)
{
    m_textColor.Set(text.red, text.green, text.blue);
    m_secondColor.Set(second.red, second.green, second.blue);
    m_linkColor.Set(link.red, link.green, link.blue);
    m_highlightColor.Set(highlight.red, highlight.green, highlight.blue);
}

void PageLayout::SetSelection(u32 a, u32 b)
{
    if (a == b) {
        m_selectionStart = kNoTextPosition;
        m_selectionEnd = kNoTextPosition;
        return;
    }
    m_selectionStart = std::min(a, b);
    m_selectionEnd = std::max(a, b);
}

void PageLayout::SetStyleColor(Graphics& graphics, StyleFlags style, int* colorIsLink)
{
    const int link = (style & kStyleLink) ? 1 : 0;
    if (!colorIsLink || *colorIsLink != link) {
        graphics.SetColor(link ? m_linkColor : m_textColor);
        if (colorIsLink)
            *colorIsLink = link;
    }
}

Font* PageLayout::FontForStyle(Graphics& graphics, StyleFlags style, int* colorIsLink)
{
    SetStyleColor(graphics, style, colorIsLink);
    if (style & kStyleLink)
        style = (style & ~kStyleLink) | kStyleUnderline;
    m_style = style;
    if (!m_slots[kNormal])
        return nullptr;
    Font* font = nullptr;
    switch (style & kFontSelectMask) {
    case 0:
    case kStyleNormalSize:
        font = m_slots[kNormal];
        break;
    case kStyleLargeSize:
        font = m_slots[kLarge];
        break;
    case kStyleBold:
    case kStyleBold | kStyleNormalSize:
    case kStyleBoldSecond:
    case kStyleBoldSecond | kStyleNormalSize:
        font = m_slots[kBold];
        break;
    case kStyleItalic:
    case kStyleItalic | kStyleNormalSize:
        font = m_slots[kItalic];
        break;
    case kStyleUnderline:
    case kStyleUnderline | kStyleNormalSize:
        font = m_slots[kUnderline];
        break;
    default: {
        int bits = 0;
        if (style & (kStyleBold | kStyleBoldSecond))
            bits |= kFontBold;
        if (style & kStyleItalic)
            bits |= kFontItalic;
        if (style & kStyleUnderline)
            bits |= kFontUnderline;
        if (style & kStyleOverstrike)
            bits |= kFontStrikeout;
        const int slot = (style & kStyleNormalSize) ? kWorkNormal : kWorkLarge;
        const Font* base = m_slots[(style & kStyleNormalSize) ? kNormal : kLarge];
        int size = base->Size();
        if (style & (kStyleSubscript | kStyleSuperscript))
            size = size * 2 / 3;
        if (style & kStyleSmallCaps)
            size = size * 4 / 5;
        font = WorkFont(slot, *base, size, bits);
        break;
    }
    }
    graphics.SetFont(font);
    return font;
}

// The working slot holds the combination last asked for, which is the common case
// of a styled stretch spanning runs; the few before it wait beside it, so that
// styles that alternate (bold, then italic, then bold again) find their fonts
// without going back to the cache.
Font* PageLayout::WorkFont(int slot, const Font& base, int size, int bits)
{
    const int wanted = std::max(size, FontCache::kMinimumSize);
    auto matches = [&](const Font* font) { return font && font->Size() == wanted && font->Style() == bits; };
    Font*& work = m_slots[slot];
    if (matches(work))
        return work;
    Font** earlier = m_earlierWork[slot == kWorkNormal ? 0 : 1];
    for (int i = 0; i < kEarlierWorkFonts; ++i) {
        if (matches(earlier[i])) {
            std::swap(earlier[i], work);
            return work;
        }
    }
    Font* made = Acquire(base.Face(), size, bits, base.Antialias());
    if (!made)
        return work;
    ++m_workFontsMade;
    // The oldest waiting font makes room for the one the slot gives up.
    if (earlier[kEarlierWorkFonts - 1])
        earlier[kEarlierWorkFonts - 1]->Release();
    for (int i = kEarlierWorkFonts - 1; i > 0; --i)
        earlier[i] = earlier[i - 1];
    earlier[0] = work;
    work = made;
    return work;
}

void PageLayout::ScaleImage(int& w, int& h, int pageWidth, int pageHeight, int ascent)
{
    long long sw = w;
    long long sh = h;
    if (w > 24 || h > 24) {
        const long long side = std::min(pageWidth, pageHeight);
        sw = sw * side / 158;
        sh = sh * side / 158;
    } else {
        sw = sw * ascent / 12;
        sh = sh * ascent / 12;
    }
    if ((sw > pageWidth || sh > pageHeight) && pageWidth > 0 && pageHeight > 0) {
        const float byWidth = static_cast<float>(sw) / static_cast<float>(pageWidth);
        const float byHeight = static_cast<float>(sh) / static_cast<float>(pageHeight);
        const float factor = std::max(byWidth, byHeight);
        sw = static_cast<long long>(static_cast<float>(sw) / factor);
        sh = static_cast<long long>(static_cast<float>(sh) / factor);
    }
    w = static_cast<int>(std::max(0LL, std::min(sw, 0x3FFFFFFFLL)));
    h = static_cast<int>(std::max(0LL, std::min(sh, 0x3FFFFFFFLL)));
}

u32 PageLayout::BreakPosition(const UniChar* text, u32 n, u32 length)
{
    if (n == 0 || !text)
        return 0;
    n = std::min(n, length);
    if (text[n - 1] == kSpace) {
        u32 end = n - 1;
        while (end < length && text[end] == kSpace)
            ++end;
        return end;
    }
    u32 i = n;
#if ORRA_UNIT_SCAN
    // The break is usually a few units back: one look at the eight before n finds
    // it without a loop whose end is never where the last one was.
    for (; i >= 8; i -= 8) {
        const unitscan::Block v = unitscan::Load(text + i - 8);
        if (const int breaks = unitscan::Equal(v, kSpace) | unitscan::Equal(v, u'-') | unitscan::Equal(v, u'_'))
            return i - 8 + unitscan::Last(breaks) + 1;
    }
#endif
    while (i-- > 0) {
        if (IsBreakUnit(text[i]))
            return i + 1;
    }
    return 0;
}

// ---- Measuring and drawing with glyph substitution ----

// The glyph is measured and drawn in its companion face at the current font's
// size, style and antialias flag (or in the current font, for glyphs of kind 0),
// and the current font is set again afterwards.
int PageLayout::SubstitutedGlyph(Graphics& graphics, const GlyphSubstitution& entry, const Point* drawAt)
{
    const UniChar glyph = entry.glyph;
    auto use = [&]() {
        m_scratch.AssignUnits(&glyph, 1);
        if (!drawAt)
            return graphics.TextWidth(m_scratch);
        graphics.DrawText(m_scratch, *drawAt);
        return 0;
    };
    Font* current = graphics.CurrentFont();
    const char* face = GlyphSubstitutionTable::FaceFor(entry.fontKind);
    if (!face || !current)
        return use();
    current->Retain();
    Font* companion =
        Acquire(String(face, kCodePageHandheld), current->Size(), current->Style(), current->Antialias());
    graphics.SetFont(companion);
    const int width = use();
    graphics.SetFont(current);
    current->Release();
    if (companion)
        companion->Release();
    return width;
}

int PageLayout::MeasureUnits(Graphics& graphics, const UniChar* units, u32 count)
{
    if (count == 1) {
        if (const GlyphSubstitution* entry = GlyphSubstitutionTable::Find(units[0]))
            return SubstitutedGlyph(graphics, *entry, nullptr);
    }
    // Fonts without a width table measure exactly as Graphics::TextWidth would, by
    // the peer, which takes the units where they are instead of a copy in a String.
    const Font* font = graphics.CurrentFont();
    if (GraphicsPeer* peer = graphics.Peer()) {
        if (font && !font->IsInHouse())
            return peer->RunWidth(units, count);
    }
    m_scratch.AssignUnits(units, count);
    return graphics.TextWidth(m_scratch);
}

u32 PageLayout::FitUnits(Graphics& graphics, const UniChar* units, u32 count, int width, int* wholeWidth)
{
    if (width <= 0 || count == 0)
        return 0;
    if (count == 1 && GlyphSubstitutionTable::Find(units[0]))
        return MeasureUnits(graphics, units, 1) <= width ? 1 : 0;
    const Font* font = graphics.CurrentFont();
    if (GraphicsPeer* peer = graphics.Peer()) {
        if (font && !font->IsInHouse()) {
            const int fit = peer->FitRunWidth(units, count, width, wholeWidth);
            return fit < 0 ? 0 : std::min(static_cast<u32>(fit), count);
        }
    }
    // A line holds a few dozen units of a run that may be thousands long: measure a
    // window that grows only while all of it fits, so that laying out a long
    // paragraph line by line does not copy its rest once per line.
    u32 window = std::min<u32>(count, 128);
    for (;;) {
        m_scratch.AssignUnits(units, window);
        const int fit = graphics.FitChars(m_scratch, width);
        const u32 fitted = fit < 0 ? 0 : std::min(static_cast<u32>(fit), window);
        if (fitted < window || window == count)
            return fitted;
        window = count - window < window ? count : window * 2;
    }
}

void PageLayout::DrawUnits(Graphics& graphics, const UniChar* units, u32 count, int x, int baseline)
{
    if (count == 1) {
        if (const GlyphSubstitution* entry = GlyphSubstitutionTable::Find(units[0])) {
            const Point at(x, baseline);
            SubstitutedGlyph(graphics, *entry, &at);
            return;
        }
    }
    m_scratch.AssignUnits(units, count);
    graphics.DrawText(m_scratch, Point(x, baseline));
}

// ---- Lines ----

// A page's runs take turns between a few styles: the font each chose, and that
// font's metrics, are kept for the page (while no working font is made, which may
// free one). The font is still selected each time, as the platform needs.
void PageLayout::SetCurrentFont(Graphics& graphics, PageState& page, StyleFlags style)
{
    page.style = style;
    // Nothing is drawn while only measuring, so the colour this layout last set is
    // still the graphics' colour.
    int* colorIsLink = page.measureOnly ? &page.colorIsLink : nullptr;
    if (page.knownFontsMade != m_workFontsMade) {
        page.knownCount = 0;
        page.knownFontsMade = m_workFontsMade;
    }
    for (u32 i = 0; i < page.knownCount; ++i) {
        const PageState::KnownFont& known = page.known[i];
        if (known.style != style)
            continue;
        SetStyleColor(graphics, style, colorIsLink);
        m_style = known.fontStyle;
        graphics.SetFont(known.font);
        page.ascent = known.ascent;
        page.descent = known.descent;
        page.fontLineHeight = known.lineHeight;
        page.lineStep = known.lineStep;
        return;
    }
    Font* font = FontForStyle(graphics, style, colorIsLink);
    page.ascent = graphics.Ascent();
    page.descent = graphics.Descent();
    // What Graphics::LineHeight adds up, without asking the peer twice.
    page.fontLineHeight = page.ascent + page.descent + graphics.Leading();
    page.lineStep = Scaled(page.fontLineHeight, m_lineSpacing);
    if (font && page.knownCount < PageState::kKnownFonts) {
        page.known[page.knownCount++] = {style,       m_style,      font, page.ascent, page.descent,
                                         page.fontLineHeight, page.lineStep};
    }
}

void PageLayout::Place(PageState& page, const PendingItem& item, int lineHeight, int ascent)
{
    if (m_pending.empty()) {
        page.lineHeight = lineHeight;
        page.lineAscent = ascent;
    } else {
        page.lineHeight = std::max(page.lineHeight, lineHeight);
        page.lineAscent = std::max(page.lineAscent, ascent);
    }
    m_pending.push_back(item);
    if (item.image)
        RetainBookImage(item.image);
}

void PageLayout::ClearPending()
{
    for (PendingItem& item : m_pending) {
        if (item.image)
            ReleaseBookImage(item.image);
    }
    m_pending.clear();
}

void PageLayout::FinishLine(Graphics& graphics, PageState& page, bool justify)
{
    if (m_pending.empty())
        return;
    if (!page.measureOnly)
        DrawLine(graphics, page, justify);
    ClearPending();
    page.top = AddClamped(page.top, page.lineHeight);
    page.x = 0;
    page.pageEmpty = false;
    ++page.linesFinished;
}

bool PageLayout::NextLineFits(const PageState& page) const
{
    return static_cast<long long>(page.top) + page.ascent <= static_cast<long long>(page.height) - page.descent;
}

void PageLayout::DrawLine(Graphics& graphics, PageState& page, bool justify)
{
    int freeSpace = page.width - page.x;
    std::vector<PendingItem> pieces;
    pieces.reserve(m_pending.size() + 4);

    // Trailing spaces hang: they neither take room nor get justification gaps.
    std::vector<PendingItem> items = m_pending;
    PendingItem& last = items.back();
    if (last.kind == PendingItem::kText) {
        u32 trailing = 0;
        while (trailing < last.count && page.units[last.textStart + last.count - 1 - trailing] == kSpace)
            ++trailing;
        if (trailing > 0) {
            FontForStyle(graphics, last.style);
            freeSpace += MeasureUnits(graphics, page.units + last.textStart + last.count - trailing, trailing);
            last.count -= trailing;
        }
        if (last.count == 1 && page.units[last.textStart] == kSoftHyphen) {
            FontForStyle(graphics, last.style);
            const int hyphen = MeasureUnits(graphics, page.units + last.textStart, 1);
            if (freeSpace != 2 * hyphen)
                freeSpace -= 2 * hyphen;
        }
    }
    int shift = 0;
    if (last.style & kStyleRightAligned) {
        shift = freeSpace;
        justify = false;
    } else if (last.style & kStyleCentred) {
        shift = freeSpace / 2;
        justify = false;
    }

    // The selection splits pieces at its ends; the parts wholly inside it are
    // highlighted like \Z text.
    for (const PendingItem& item : items) {
        if (item.kind != PendingItem::kText || m_selectionStart == kNoTextPosition || item.count == 0) {
            pieces.push_back(item);
            continue;
        }
        u32 cuts[4] = {0, 0, 0, item.count};
        u32 cutCount = 1;
        for (u32 bound : {m_selectionStart, m_selectionEnd}) {
            if (bound > item.sourcePosition && bound < item.sourcePosition + item.count)
                cuts[cutCount++] = bound - item.sourcePosition;
        }
        cuts[cutCount++] = item.count;
        FontForStyle(graphics, item.style);
        int x = item.x;
        for (u32 c = 0; c + 1 < cutCount; ++c) {
            PendingItem part = item;
            part.textStart = item.textStart + cuts[c];
            part.sourcePosition = item.sourcePosition + cuts[c];
            part.count = cuts[c + 1] - cuts[c];
            part.x = x;
            if (part.count == 0)
                continue;
            part.width = MeasureUnits(graphics, page.units + part.textStart, part.count);
            x += part.width;
            if (part.sourcePosition >= m_selectionStart && part.sourcePosition + part.count <= m_selectionEnd)
                part.style |= kStyleHighlightBox;
            pieces.push_back(part);
        }
    }
    DrawPieces(graphics, page, pieces, shift, freeSpace, justify);
    SetCurrentFont(graphics, page, page.style);
}

void PageLayout::DrawPieces(Graphics& graphics, PageState& page, const std::vector<PendingItem>& pieces, int shift,
                            int freeSpace, bool justify)
{
    const int lineTop = page.top;
    const int lineBottom = page.top + page.lineHeight;
    const int baseline = page.top + page.lineAscent;

    int spacesLeft = 0;
    if (justify && freeSpace > 0) {
        for (const PendingItem& item : pieces) {
            if (item.kind != PendingItem::kText)
                continue;
            for (u32 i = 0; i < item.count; ++i)
                spacesLeft += page.units[item.textStart + i] == kSpace;
        }
    }
    if (!justify || freeSpace < 0)
        freeSpace = 0;
    int added = 0;  // justification pixels given to the spaces so far

    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const PendingItem& item = pieces[p];
        const bool lastPiece = p + 1 == pieces.size();
        const int itemX = item.x + shift + added;
        if (item.kind == PendingItem::kImage) {
            if (!item.image)
                continue;
            const Rect into(itemX, lineBottom - item.height, item.width, item.height);
            graphics.DrawImage(item.image, into, Tint::Off);
            const bool linked = (item.style & kStyleLink) != 0;
            const bool sidebar = (item.style & kStyleSidebarLink) != 0;
            if (linked && !sidebar) {
                graphics.SetColor(m_linkColor);
                graphics.FrameRect(into.x, into.y, into.width, into.height);
                graphics.FrameRect(into.x + 1, into.y + 1, into.width - 2, into.height - 2);
                if (Image* mark = Image::LoadResource(kLinkedImageMark)) {
                    graphics.DrawImage(mark, Point(into.x + into.width - mark->Width(), into.y + into.height - mark->Height()),
                                       Tint::Off);
                    mark->Release();
                }
            }
            if (linked && page.regions) {
                HotRegion region;
                region.x = itemX;
                region.y = lineTop;
                region.width = item.width;
                region.height = page.lineHeight;
                region.target = sidebar ? item.sourcePosition : item.sourcePosition + 4;
                page.regions->Add(region);
            }
            continue;
        }
        if (item.kind == PendingItem::kRule) {
            FontForStyle(graphics, item.style);
            const int ascent = graphics.Ascent();
            const int indent = (item.style & kStyleIndented) ? page.indentWidth : 0;
            const int room = std::max(0, page.width - indent);
            const int length = static_cast<int>(static_cast<long long>(item.count) * room / 100);
            const int x = indent + (room - length) / 2;
            const int middle = lineTop + page.lineHeight / 2;
            const int strokes = std::max(1, ascent / 9);
            for (int s = 0; s < strokes; ++s)
                graphics.DrawLine(x, middle + s, x + length - 1, middle + s);
            continue;
        }
        if (item.count == 0)
            continue;
        const UniChar* units = page.units + item.textStart;
        if (item.count == 1 && ((units[0] == kSoftHyphen && !lastPiece) || IsControlUnit(units[0])))
            continue;
        Font* font = FontForStyle(graphics, item.style);
        if (!font)
            continue;
        const int fontAscent = graphics.Ascent();
        const int fontDescent = graphics.Descent();
        const int fontLineHeight = graphics.LineHeight();
        int wordBaseline = baseline;
        if (item.style & kStyleSuperscript)
            wordBaseline -= fontAscent * 2 / 3;
        else if (item.style & kStyleSubscript)
            wordBaseline += fontDescent * 2 / 3;
        const bool filled = (item.style & (kStyleLink | kStyleUnderline)) != 0;
        const int spaceWidth = filled ? MeasureUnits(graphics, &kSpace, 1) : 0;

        int x = itemX;
        u32 i = 0;
        while (i < item.count) {
            const u32 wordStart = i;
            while (i < item.count && units[i] != kSpace)
                ++i;
            const u32 wordEnd = i;
            while (i < item.count && units[i] == kSpace)
                ++i;
            const u32 spaces = i - wordEnd;
            const int wordWidth = wordEnd > wordStart ? MeasureUnits(graphics, units + wordStart, wordEnd - wordStart) : 0;
            const int spacesWidth = spaces ? MeasureUnits(graphics, units + wordEnd, spaces) : 0;
            int gap = 0;
            for (u32 s = 0; s < spaces && spacesLeft > 0; ++s) {
                const int give = freeSpace >= spacesLeft ? freeSpace / spacesLeft : (freeSpace > 0 ? 1 : 0);
                gap += give;
                freeSpace -= give;
                --spacesLeft;
            }
            const int boxWidth = wordWidth + spacesWidth + gap;
            if (item.style & kStyleHighlightBox) {
                graphics.SetColor(m_highlightColor);
                graphics.HighlightRect(x, lineTop, boxWidth, std::max(page.lineHeight, fontLineHeight));
                FontForStyle(graphics, item.style);
            }
            if (wordEnd > wordStart)
                DrawUnits(graphics, units + wordStart, wordEnd - wordStart, x, wordBaseline);
            if (spaces)
                DrawUnits(graphics, units + wordEnd, spaces, x + wordWidth, wordBaseline);
            if (filled && gap > 0 && spaceWidth > 0) {
                // Extra spaces in the widened gap carry the underline across it.
                const int gapStart = x + wordWidth + spacesWidth;
                for (int g = 0; g < gap; g += spaceWidth)
                    DrawUnits(graphics, &kSpace, 1, std::min(gapStart + g, gapStart + gap - spaceWidth), wordBaseline);
            }
            LayoutLine word;
            word.left = x;
            word.top = lineTop;
            word.right = x + boxWidth;
            word.bottom = lineBottom;
            word.first = item.sourcePosition + wordStart;
            word.last = item.sourcePosition + i - 1;
            m_words.push_back(word);
            if ((item.style & kStyleLink) && page.regions) {
                HotRegion region;
                region.x = x;
                region.y = lineTop;
                region.width = boxWidth;
                region.height = page.lineHeight;
                region.target = item.sourcePosition;
                page.regions->Add(region);
            }
            x += boxWidth;
            added += gap;
        }
    }
}

// ---- The page ----

void PageLayout::PageState::End(u32 at, StyleFlags in)
{
    next = at;
    nextStyle = in;
    ended = true;
}

void PageLayout::PageState::NextRun()
{
    ++run;
    from = 0;
}

bool PageLayout::FinishLineAndFit(Graphics& graphics, PageState& page, bool justify)
{
    FinishLine(graphics, page, justify);
    return NextLineFits(page);
}

// A break that sits at its command (a chapter title) starts the next page on that
// command, which must then be read in the style before it: the break run's own
// style already holds the command's toggle, and reading it twice would undo it. On
// a page that is still empty the break is passed over.
void PageLayout::BreakPage(Graphics& graphics, PageState& page, const TextRun& run)
{
    if (page.pageEmpty && m_pending.empty()) {
        ++page.run;
        return;
    }
    StyleFlags breakStyle = run.style;
    if (page.run + 1 < page.runCount && RunAt(m_runs, page.run + 1).sourcePosition > run.sourcePosition)
        breakStyle = page.run > 0 ? RunAt(m_runs, page.run - 1).style : page.paragraphStyle;
    FinishLine(graphics, page, false);
    page.End(run.sourcePosition, breakStyle);
}

// A rule takes a line of its own, after the line that holds anything.
void PageLayout::PlaceRule(Graphics& graphics, PageState& page, const TextRun& run)
{
    if (!m_pending.empty() && !FinishLineAndFit(graphics, page, false)) {
        page.End(run.sourcePosition, run.style);
        return;
    }
    PendingItem rule;
    rule.kind = PendingItem::kRule;
    rule.count = run.ruleWidth;
    rule.style = run.style;
    rule.sourcePosition = run.sourcePosition;
    rule.run = page.run;
    rule.width = page.width;
    Place(page, rule, page.lineStep, page.ascent);
    page.x = page.width;
    ++page.run;
}

// An image too wide for the room left starts a new line, and one too tall for the
// rest of the page starts a new page, unless the page holds nothing yet.
void PageLayout::PlaceImage(Graphics& graphics, PageState& page, const TextRun& run)
{
    int w = run.image->Width();
    int h = run.image->Height();
    ScaleImage(w, h, page.width, page.height, page.ascent);
    if (w > 0 && h > 0) {
        if (page.x + w > page.width && !m_pending.empty() && !FinishLineAndFit(graphics, page, m_justify)) {
            page.End(run.sourcePosition, run.style);
            return;
        }
        const bool pageEmpty = page.pageEmpty && m_pending.empty();
        if (h > page.height - page.top && !pageEmpty) {
            FinishLine(graphics, page, false);
            page.End(run.sourcePosition, run.style);
            return;
        }
        PendingItem picture;
        picture.kind = PendingItem::kImage;
        picture.style = run.style;
        if (w < run.image->Width() || h < run.image->Height())
            picture.style |= kStyleLink;
        picture.x = page.x;
        picture.width = w;
        picture.height = h;
        picture.sourcePosition = run.sourcePosition;
        picture.run = page.run;
        picture.image = run.image;
        const int lineHeight = page.lineStep;
        Place(page, picture, std::max(lineHeight, h), std::max(page.ascent, h - page.descent));
        page.x += w;
    }
    ++page.run;
}

// The run from unit u offers no break that fits on a line already holding pieces.
// The line then ends at the last break point among those pieces, and what follows
// it is carried to the next line; true when so, with page.run and page.from the
// place to go on from. Without such a point (or right after a soft hyphen, which
// ends its line there) the line ends before u: false.
bool PageLayout::BreakBack(Graphics& graphics, PageState& page, const TextRun& run, u32 u)
{
    const UniChar* units = page.units;
    const PendingItem& previous = m_pending.back();
    const bool afterSoftHyphen = previous.kind == PendingItem::kText && previous.count == 1 &&
                                 units[previous.textStart] == kSoftHyphen && previous.textStart + 1 == u;
    std::size_t breakItem = m_pending.size();
    u32 breakUnit = 0;
    if (!afterSoftHyphen) {
        for (std::size_t k = m_pending.size(); k-- > 0 && breakItem == m_pending.size();) {
            const PendingItem& item = m_pending[k];
            if (item.kind != PendingItem::kText)
                continue;
            for (u32 j = item.count; j-- > 0;) {
                if (IsBreakUnit(units[item.textStart + j]) && !(k == 0 && j == 0)) {
                    breakItem = k;
                    breakUnit = item.textStart + j + 1;
                    break;
                }
            }
        }
    }
    if (breakItem == m_pending.size()) {
        if (!FinishLineAndFit(graphics, page, m_justify))
            page.End(PositionOf(run, u), run.style);
        return false;
    }
    PendingItem& kept = m_pending[breakItem];
    const u32 keptRun = kept.run;
    // Spaces after the break point hang on this line too.
    const TextRun owner = RunAt(m_runs, keptRun);
    const u32 ownerEnd = owner.outputOffset + owner.length;
    const u32 itemEnd = std::min(ownerEnd, kept.textStart + kept.count);
    while (breakUnit < itemEnd && units[breakUnit] == kSpace)
        ++breakUnit;
    kept.count = breakUnit - kept.textStart;
    for (std::size_t k = breakItem + 1; k < m_pending.size(); ++k)
        ReleaseBookImage(m_pending[k].image);
    m_pending.resize(breakItem + 1);
    if (!FinishLineAndFit(graphics, page, m_justify)) {
        page.End(PositionOf(owner, breakUnit), owner.style);
        return true;
    }
    page.run = keptRun;
    page.from = breakUnit - owner.outputOffset;
    return true;
}

// Places the text run's units from page.from on as many lines as they need, until
// they are placed, the page ends, or a break back carries the line's end to the
// next line and the run to go on from changes.
void PageLayout::PlaceText(Graphics& graphics, PageState& page, const TextRun& run)
{
    const UniChar* units = page.units;
    const u32 runEnd = run.outputOffset + run.length;
    u32 u = run.outputOffset + page.from;
    while (u < runEnd) {
        if (page.x >= page.width && !m_pending.empty() && !FinishLineAndFit(graphics, page, m_justify)) {
            page.End(PositionOf(run, u), run.style);
            return;
        }
        if (m_pending.empty() && (run.style & kStyleIndented))
            page.x = std::max(page.x, page.indentWidth);
        const u32 remaining = runEnd - u;
        PendingItem piece;
        piece.style = run.style;
        piece.x = page.x;
        piece.textStart = u;
        piece.sourcePosition = PositionOf(run, u);
        piece.run = page.run;
        const int lineHeight = page.lineStep;
        if (remaining == 1 && (units[u] == kSoftHyphen || IsControlUnit(units[u]))) {
            piece.count = 1;
            Place(page, piece, lineHeight, page.ascent);
            break;
        }
        // Fitting gives the width of a rest that fits whole as it goes, where the
        // platform can, so such a rest is measured once.
        const int room = page.width - page.x;
        int wholeWidth = -1;
        const u32 fit = FitUnits(graphics, units + u, remaining, room, &wholeWidth);
        if (fit >= remaining) {
            piece.count = remaining;
            piece.width = wholeWidth >= 0 ? wholeWidth : MeasureUnits(graphics, units + u, remaining);
            Place(page, piece, lineHeight, page.ascent);
            page.x += piece.width;
            break;
        }
        u32 cut = BreakPosition(units + u, fit, remaining);
        if (cut == 0) {
            if (!m_pending.empty()) {
                if (BreakBack(graphics, page, run, u)) {
                    if (!page.ended) {
                        const TextRun owner = RunAt(m_runs, page.run);
                        SetCurrentFont(graphics, page, owner.style);
                        if (page.from >= owner.length)
                            page.NextRun();
                    }
                    return;
                }
                if (page.ended)
                    return;
                continue;
            }
            // Nothing fits on an empty line: place at least one unit, so a huge font
            // on a narrow page still moves on.
            cut = std::max<u32>(fit, 1);
        }
        piece.count = cut;
        // The line ends with this piece, so only drawing needs its width (for the
        // free space of justification and alignment).
        piece.width = page.measureOnly ? 0 : MeasureUnits(graphics, units + u, cut);
        Place(page, piece, lineHeight, page.ascent);
        page.x += piece.width;
        u += cut;
        if (!FinishLineAndFit(graphics, page, m_justify)) {
            if (u < runEnd) {
                page.End(PositionOf(run, u), run.style);
                return;
            }
            if (page.run + 1 < page.runCount) {
                const TextRun following = RunAt(m_runs, page.run + 1);
                page.End(following.sourcePosition, following.style);
                return;
            }
            // At the paragraph's end its own check ends the page.
            break;
        }
    }
    page.NextRun();
}

// Places the paragraph's runs, one step per kind, until all are placed or the page
// ends.
void PageLayout::PlaceRuns(Graphics& graphics, PageState& page)
{
    page.run = 0;
    page.from = 0;
    while (page.run < page.runCount && !page.ended) {
        const TextRun run = RunAt(m_runs, page.run);
        if (run.outputOffset > page.unitCount || run.length > page.unitCount - run.outputOffset) {
            page.NextRun();
            continue;
        }
        SetCurrentFont(graphics, page, run.style);
        if (page.from == 0) {
            if (run.pageBreak) {
                BreakPage(graphics, page, run);
                continue;
            }
            if (run.indent) {
                const int at = static_cast<int>(static_cast<long long>(page.width) * run.indent / 100);
                page.x = std::max(page.x, at);
            }
            if (run.ruleWidth) {
                PlaceRule(graphics, page, run);
                continue;
            }
            if (run.image) {
                PlaceImage(graphics, page, run);
                continue;
            }
        }
        if ((run.style & kStyleInvisible) || run.length == 0 || page.from >= run.length) {
            page.NextRun();
            continue;
        }
        PlaceText(graphics, page, run);
    }
}

// Measuring reads a long paragraph by its head only: a page holds a few hundred
// units of a paragraph that may be thousands long, and the head's runs are the
// first runs of the whole paragraph. A page that reaches the end of a head, or
// that places nothing, is measured again with whole paragraphs. Heads follow the
// length of the pages measured, with room to spare, so that such a second pass
// stays rare.
int PageLayout::LayoutPage(Graphics& graphics, u32& position, PageHotRegions* regions, StyleFlags& style,
                           bool measureOnly)
{
    if (measureOnly) {
        const u32 start = position;
        bool needsWhole = false;
        const int result = LayoutPageWith(graphics, position, regions, style, measureOnly, m_headUnits, &needsWhole);
        if (!needsWhole) {
            if (result == 0 && position != kNoTextPosition && position > start) {
                const u32 spanned = std::min(position - start, kMaxHeadUnits);
                m_headUnits = std::max(kMinHeadUnits, std::min(kMaxHeadUnits, spanned + spanned / 2 + 64));
            }
            return result;
        }
        m_headUnits = std::min<u32>(m_headUnits * 2, kMaxHeadUnits);
    }
    return LayoutPageWith(graphics, position, regions, style, measureOnly, 0, nullptr);
}

// A paragraph that begins down the page needs a head only for the room left: the
// rest of it is read again by the next page, so a head sized for a whole page
// would convert and parse most of that rest twice.
u32 PageLayout::HeadForRoom(const PageState& page, u32 headUnits)
{
    if (page.top <= 0 || page.top >= page.height)
        return headUnits;
    using Wide = std::uint64_t;
    const Wide room = Wide(headUnits) * Wide(page.height - page.top) / Wide(page.height);
    return u32(std::min<Wide>(headUnits, room + kRoomHeadSpare));
}

int PageLayout::LayoutPageWith(Graphics& graphics, u32& position, PageHotRegions* regions, StyleFlags& style,
                               bool measureOnly, u32 headUnits, bool* needsWhole)
{
    // Without fonts or a book nothing can be laid out; answering success here would
    // let pagination count pages that were never measured.
    if (!m_slots[kNormal] || !m_text)
        return -1;
    PageState page;
    page.width = graphics.Width();
    page.height = graphics.Height();
    if (page.width <= 0 || page.height <= 0 || m_text->ReadFailed())
        return -1;
    const u32 textLength = m_text->TextLength();
    if (position == kNoTextPosition || position >= textLength) {
        position = kNoTextPosition;
        return 0;
    }
    page.measureOnly = measureOnly;
    page.regions = measureOnly ? nullptr : regions;
    if (!measureOnly) {
        m_words.clear();
        if (regions)
            regions->Clear();
    }
    FontForStyle(graphics, kStyleInitial);
    m_scratch.AssignUnits(kIndentText, 3);
    page.indentWidth = graphics.TextWidth(m_scratch);
    SetCurrentFont(graphics, page, style);
    page.nextStyle = style;

    const u32 start = position;
    u32 paragraphStart = start;
    u32 firstCovered = 0;
    bool failed = false;
    while (!page.ended) {
        bool whole = true;
        const u32 wanted = headUnits ? HeadForRoom(page, headUnits) : 0;
        const u32 covered = wanted ? m_text->ParagraphHead(paragraphStart, wanted, m_paragraph, whole)
                                   : m_text->ParagraphText(paragraphStart, m_paragraph);
        if (m_text->ReadFailed()) {
            failed = true;
            break;
        }
        if (covered == 0 || m_paragraph.ByteLength() < 2) {
            FinishLine(graphics, page, false);
            page.End(kNoTextPosition, page.style);
            break;
        }
        if (firstCovered == 0)
            firstCovered = covered;
        UniChar* units = reinterpret_cast<UniChar*>(m_paragraph.Data());
        units[m_paragraph.ByteLength() / 2 - 1] = 0;
        ClearTextRuns(m_runs);
        TextRun first;
        first.sourcePosition = paragraphStart;
        first.style = page.style;
        page.paragraphStyle = page.style;
        m_runs.Append(&first);
        const int lineFeeds = m_text->ParseMarkup(m_runs, units, m_paragraph.ByteLength() / 2 - 1);
        if (m_text->ReadFailed()) {
            failed = true;
            break;
        }
        SplitControlRuns(m_runs, units, m_paragraph.ByteLength() / 2 - 1);
        page.units = units;
        page.runs = &m_runs;
        page.runCount = m_runs.Count();
        page.unitCount = m_paragraph.ByteLength() / 2 - 1;
        const u32 linesBefore = page.linesFinished;
        PlaceRuns(graphics, page);
        if (!whole && (!page.ended || page.next <= start)) {
            *needsWhole = true;
            ClearPending();
            ClearTextRuns(m_runs);
            return 0;
        }
        if (page.ended)
            break;

        // The end of the paragraph: its last line, then one blank line per line feed
        // after the first. The last line may already be finished, when the spaces
        // that end it did not fit.
        const bool placedAny = !m_pending.empty() || page.linesFinished != linesBefore;
        FinishLine(graphics, page, false);
        if (placedAny && lineFeeds > 1 && !page.pageEmpty)
            page.top = AddClamped(page.top, static_cast<long long>(page.lineStep) *
                                                std::min(lineFeeds - 1, 0x10000));
        if (covered > 0xFFFFFFFFu - paragraphStart) {
            page.End(kNoTextPosition, page.style);
            break;
        }
        paragraphStart += covered;
        if (paragraphStart >= textLength) {
            page.End(kNoTextPosition, page.style);
            break;
        }
        if (!page.pageEmpty && !NextLineFits(page)) {
            page.End(paragraphStart, page.style);
            break;
        }
    }

    ClearPending();
    ClearTextRuns(m_runs);
    if (failed)
        return -1;
    u32 next = page.next;
    if (next != kNoTextPosition && next >= textLength)
        next = kNoTextPosition;
    // Every page moves on: should a page place nothing, the next one starts after
    // the paragraph it began in.
    if (next != kNoTextPosition && next <= start) {
        next = firstCovered > 0 && firstCovered <= 0xFFFFFFFFu - start ? start + firstCovered : kNoTextPosition;
        if (next != kNoTextPosition && next >= textLength)
            next = kNoTextPosition;
    }
    position = next;
    style = page.nextStyle;
    return 0;
}

// ---- Hit testing on the drawn page ----

namespace {

void FillHit(const std::vector<LayoutLine>& words, std::size_t i, LineHit& hit)
{
    const LayoutLine& w = words[i];
    hit.x = w.left;
    hit.y = w.top;
    hit.width = w.right - w.left;
    hit.height = w.bottom - w.top;
    hit.first = w.first;
    hit.last = w.last;
    if (i + 1 < words.size()) {
        const LayoutLine& n = words[i + 1];
        hit.nextX = n.left;
        hit.nextY = n.top;
        hit.nextWidth = n.right - n.left;
        hit.nextHeight = n.bottom - n.top;
        hit.nextFirst = n.first;
        hit.nextLast = n.last;
    } else {
        hit.nextX = hit.nextY = hit.nextWidth = hit.nextHeight = 0;
        hit.nextFirst = hit.nextLast = 0;
    }
}

}  // namespace

int PageLayout::LineAtOffset(u32 position, LineHit& hit) const
{
    if (m_words.empty())
        return 0;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        const LayoutLine& w = m_words[i];
        const bool inside = (position > w.first && position < w.last) || (i == 0 && position < w.last);
        if (inside) {
            FillHit(m_words, i, hit);
            hit.flag = 0;
            return static_cast<int>(position);
        }
        if (position >= w.last && (i + 1 >= m_words.size() || position <= m_words[i + 1].first)) {
            if (i + 1 < m_words.size()) {
                FillHit(m_words, i, hit);
                hit.flag = 1;
                return static_cast<int>(position);
            }
        }
    }
    FillHit(m_words, m_words.size() - 1, hit);
    hit.flag = 0;
    return static_cast<int>(m_words.size()) - 1;
}

int PageLayout::LineAtPoint(int x, int y, LineHit& hit) const
{
    if (m_words.empty())
        return 0;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        const LayoutLine& w = m_words[i];
        if (x >= w.left && x < w.right && y >= w.top && y < w.bottom) {
            FillHit(m_words, i, hit);
            hit.flag = 0;
            return static_cast<int>(i);
        }
        if (i + 1 < m_words.size()) {
            const LayoutLine& n = m_words[i + 1];
            const bool afterThis = y >= w.bottom || (y >= w.top && x >= w.right);
            const bool beforeNext = y < n.top || (y < n.bottom && x < n.left);
            if (afterThis && beforeNext) {
                FillHit(m_words, i, hit);
                hit.flag = 1;
                return static_cast<int>(i);
            }
        }
    }
    FillHit(m_words, m_words.size() - 1, hit);
    hit.flag = 0;
    return static_cast<int>(m_words.size()) - 1;
}
