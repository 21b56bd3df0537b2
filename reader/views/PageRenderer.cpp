#include "reader/views/PageRenderer.h"

#include <algorithm>
#include <new>

#include "book/formats/Book.h"
#include "book/formats/BookLink.h"
#include "foundation/String.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Region.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/annotations/PenState.h"
#include "reader/views/ReadingEvents.h"
#include "themes/Theme.h"

namespace {

Rect BoxOf(const LineHit& hit) { return Rect(hit.x, hit.y, hit.width, hit.height); }
Rect NextBoxOf(const LineHit& hit) { return Rect(hit.nextX, hit.nextY, hit.nextWidth, hit.nextHeight); }

// Where a hit lies in reading order: on its box, or in the gap after it.
bool HitBefore(const LineHit& a, const LineHit& b)
{
    if (a.first != b.first)
        return a.first < b.first;
    return a.flag < b.flag;
}

bool SameGap(const LineHit& a, const LineHit& b) { return a.flag && b.flag && a.first == b.first; }

}  // namespace

PageBuffer::~PageBuffer()
{
    delete surface;
    delete hotRegions;
}

PageRenderer::PageRenderer(Book& book, PageRendererHost& host, bool lookAhead)
    : m_host(host), m_book(book), m_text(book), m_lookAhead(lookAhead)
{
    for (PageBuffer& buffer : m_buffers)
        buffer.layout.SetBook(&m_text);
}

PageRenderer::~PageRenderer() { delete m_measuring; }

void PageRenderer::SetTextFormat(const String& fontName, int size, bool smoothing, bool justify, int spacing,
                                 const Theme& theme, int* lineHeight)
{
    // Pagination asks the cache for the same faces with the same flag; any other
    // quality would break lines differently from the counted pages.
    const int antialias = FontAntialiasFor(smoothing);
    Font* normal = FontCache::Get(fontName, size, 0, antialias);
    Font* large = FontCache::Get(fontName, size * 3 / 2, 0, antialias);
    m_selectionColour.Assign(theme.GetSelectionColor());
    m_lineSpacing = spacing;
    for (PageBuffer& buffer : m_buffers) {
        buffer.layout.SetJustify(justify);
        if (normal && large)
            buffer.layout.SetFonts(normal, large);
        else
            buffer.layout.SetFontFaces(fontName, size, fontName, size * 3 / 2, antialias);
        buffer.layout.SetColors(theme.GetTextColor(), theme.GetBackgroundColor(), theme.GetLinkColor(),
                                theme.GetSelectionColor());
        buffer.layout.SetLineSpacing(static_cast<u32>(spacing));
        buffer.valid = false;
    }
    if (normal)
        normal->Release();
    if (large)
        large->Release();
    if (lineHeight) {
        if (!m_measuring)
            m_measuring = m_host.CreatePageSurface(1, 1);
        if (m_measuring) {
            m_buffers[0].layout.FontForStyle(*m_measuring, kStyleInitial);
            *lineHeight = std::max(1, spacing * m_measuring->LineHeight() / 100);
        }
    }
    m_formatted = true;
    LayOutPage();
}

void PageRenderer::EnsureSurfaces()
{
    const int w = m_pageRect.width;
    const int h = m_pageRect.height;
    for (PageBuffer& buffer : m_buffers) {
        if (buffer.surface && (buffer.surface->Width() != w || buffer.surface->Height() != h)) {
            delete buffer.surface;
            buffer.surface = nullptr;
        }
        if (!buffer.surface) {
            buffer.surface = m_host.CreatePageSurface(w, h);
            buffer.valid = false;
        }
    }
}

void PageRenderer::LayOutBuffer(int index, bool draw)
{
    PageBuffer& buffer = m_buffers[index & 1];
    if (!buffer.surface || buffer.valid)
        return;
    ++m_layouts;
    buffer.nextOffset = buffer.startOffset;
    buffer.nextStyle = buffer.startStyle;
    if (!buffer.hotRegions)
        buffer.hotRegions = new (std::nothrow) PageHotRegions();
    if (buffer.hotRegions)
        buffer.hotRegions->Clear();
    bool begun = false;
    if (draw) {
        begun = buffer.surface->Begin();
        m_host.PreparePageBackground(m_pageRect, *buffer.surface);
    }
    const int result =
        buffer.layout.LayoutPage(*buffer.surface, buffer.nextOffset, buffer.hotRegions, buffer.nextStyle, !draw);
    if (begun)
        buffer.surface->End();
    // A page the book could not give ends the book here: a next page equal to this
    // one would have the look-ahead and auto scroll show it again and again.
    if (result != 0) {
        buffer.nextOffset = kNoTextPosition;
        if (buffer.hotRegions)
            buffer.hotRegions->Clear();
    }
    buffer.hasWords = draw && result == 0 && buffer.startOffset != kNoTextPosition &&
                      buffer.startOffset < m_text.TextLength() && !buffer.layout.Words().empty();
    buffer.valid = true;
}

void PageRenderer::LayOutCurrent()
{
    PageBuffer& current = m_buffers[m_current];
    if (current.valid)
        return;
    const PageBuffer& other = m_buffers[Other()];
    if (m_lookAhead && other.valid && other.startOffset == current.startOffset &&
        other.startStyle == current.startStyle) {
        Advance();
    } else {
        LayOutBuffer(m_current, true);
        SetOtherStart(current.nextOffset, current.nextStyle);
    }
}

void PageRenderer::LayOutFollowing()
{
    LayOutCurrent();
    const PageBuffer& current = m_buffers[m_current];
    SetOtherStart(current.nextOffset, current.nextStyle);
    LayOutOther();
}

void PageRenderer::Advance()
{
    const int o = Other();
    PageBuffer& next = m_buffers[o];
    PageBuffer& old = m_buffers[m_current];
    m_current = o;
    if (old.startOffset != next.nextOffset || old.startStyle != next.nextStyle) {
        old.startOffset = next.nextOffset;
        old.startStyle = next.nextStyle;
        old.valid = false;
    }
}

void PageRenderer::LayOutPage()
{
    // Before its text format is set a page would be laid out only to be laid out
    // again.
    if (!m_shown || !m_formatted || m_held)
        return;
    EnsureSurfaces();
    LayOutCurrent();
    const bool scrolling = m_host.IsAutoScrolling();
    const PageBuffer& shown = m_buffers[m_current];
    // Only a spread keeps another page there (the next spread's left page): on one
    // page, and while scrolling, the buffer not on view is for the page after.
    if (scrolling || !m_host.IsTwoPageMode())
        SetOtherStart(shown.nextOffset, shown.nextStyle);
    if (scrolling && m_lookAhead)
        LayOutBuffer(Other(), true);
}

void PageRenderer::SetShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown)
        return;
    // A page coming (back) into view is laid out anew.
    m_buffers[m_current].valid = false;
    LayOutPage();
}

void PageRenderer::ScrollBy(int step)
{
    m_scrollOffset += step;
    const int h = m_pageRect.height;
    if (h > 0) {
        // A step can be larger than a page (one line of a large font on a small page):
        // move on page by page, each following page laid out before it is needed.
        while (m_scrollOffset >= h) {
            EnsureSurfaces();
            LayOutFollowing();
            if (m_buffers[m_current].nextOffset == kNoTextPosition) {
                m_scrollOffset = h - 1;
                break;
            }
            m_scrollOffset -= h;
            Advance();
        }
    }
    LayOutPage();
}

void PageRenderer::Paint(Graphics& graphics)
{
    const int x = m_pageRect.x;
    const int y = m_pageRect.y;
    const int w = m_pageRect.width;
    const int h = m_pageRect.height;
    const bool scrolling = m_host.IsAutoScrolling();
    const PageBuffer& shown = m_buffers[m_current];
    const PageBuffer& following = m_buffers[Other()];
    // A drawn page is the time to lay out the one after it, for the page turn.
    if (m_lookAhead && !following.valid && !scrolling && !m_host.IsPageReadySuppressed())
        m_host.PostNextPageNeeded();

    if (!shown.surface || !shown.valid) {
        // No page laid out (no memory for it, or no text format yet): the view
        // copied no background under it.
        m_host.PaintBackground(graphics, m_pageRect);
        return;
    }
    if (scrolling) {
        const int s = std::max(0, std::min(m_scrollOffset, h));
        if (h - s > 0)
            graphics.CopyFrom(*shown.surface, 0, s, w, h - s, x, y, w, h - s, 0);
        if (s > 0 && following.surface)
            graphics.CopyFrom(*following.surface, 0, 0, w, s, x, y + h - s, w, s, 0);
        // Stopping repaints the view: asked for from inside a paint it would nest
        // one paint in another, so the stop is posted, once.
        if (shown.nextOffset == kNoTextPosition && !m_stopPosted) {
            m_stopPosted = true;
            m_host.PostStopAutoScroll();
        }
        return;
    }
    graphics.CopyFrom(*shown.surface, 0, 0, w, h, x, y, w, h, 0);
    PaintNoteHighlights(graphics, shown.startOffset, shown.nextOffset);
    if (m_pressedLink >= 0 && shown.hotRegions && static_cast<u32>(m_pressedLink) < shown.hotRegions->Count()) {
        HotRegion region;
        shown.hotRegions->Get(static_cast<u32>(m_pressedLink), region);
        graphics.InvertRect(Rect(region.x + x, region.y + y, region.width, region.height));
    }
    if (m_selectionPen != kNoSelection) {
        const Color* colour = m_selectionPen >= 0 ? &GetPenColor(m_selectionPen) : nullptr;
        SelectionRects(graphics, m_selectionFirstBox, m_selectionLastBox, colour, true);
    }
}

void PageRenderer::SelectionRects(Graphics& graphics, const Rect& firstBox, const Rect& lastBox,
                                  const Color* colour, bool frame)
{
    const int x0 = m_pageRect.x;
    const int y0 = m_pageRect.y;
    const int width = m_pageRect.width;
    Rect rects[3];
    int count = 0;
    if (firstBox.y == lastBox.y) {
        const int left = std::min(firstBox.x, lastBox.x);
        const int right = std::max(firstBox.x + firstBox.width, lastBox.x + lastBox.width);
        const int bottom = std::max(firstBox.y + firstBox.height, lastBox.y + lastBox.height);
        rects[count++] = Rect(left, lastBox.y, right - left, bottom - lastBox.y);
    } else {
        const Rect& upper = firstBox.y < lastBox.y ? firstBox : lastBox;
        const Rect& lower = firstBox.y < lastBox.y ? lastBox : firstBox;
        Rect r1(upper.x, upper.y, width - upper.x, upper.height);
        Rect r2(0, lower.y, lower.x + lower.width, lower.height);
        // Tight lines can make the two boxes overlap, which would blend their common
        // pixels twice. Only then are they cut to the spacing: the layout's word boxes
        // are as high as the spaced line, and cutting boxes that do not overlap would
        // open a gap that the full-width middle band fills, shading beside the range.
        const int spacing = m_lineSpacing;
        const bool overlap = r1.y + r1.height > r2.y && r1.x < r2.x + r2.width;
        if (spacing < 100 && overlap) {
            r1.height = spacing * r1.height / 100;
            const int bottom2 = r2.y + r2.height;
            r2.height = spacing * r2.height / 100;
            r2.y = bottom2 - r2.height;
        }
        rects[count++] = r1;
        rects[count++] = r2;
        if (r1.y + r1.height < r2.y)
            rects[count++] = Rect(0, r1.y + r1.height, width, r2.y - (r1.y + r1.height));
    }
    graphics.SetColor(colour ? *colour : m_selectionColour);
    Region region;
    for (int i = 0; i < count; ++i) {
        Rect r(rects[i].x + x0, rects[i].y + y0, rects[i].width, rects[i].height);
        graphics.HighlightRect(r);
        region.AddRect(r);
    }
    if (frame)
        graphics.FrameRegion(region);
}

void PageRenderer::PaintNoteHighlights(Graphics& graphics, u32 pageStart, u32 pageEnd)
{
    if (!m_annotations || !HitLayout())
        return;
    int first = 0;
    int last = -1;
    if (!m_annotations->FindNotesInRange(pageStart, pageEnd, first, last))
        return;
    String quote;
    String text;
    for (int i = first; i <= last; ++i) {
        u32 start = 0;
        u32 end = 0;
        int pen = 0;
        if (!m_annotations->GetNote(i, start, end, pen, quote, text) || end < pageStart)
            continue;
        start = std::max(start, pageStart);
        end = std::min(end, pageEnd);
        Rect firstBox;
        Rect lastBox;
        if (NoteRangeRects(start, end, firstBox, lastBox))
            SelectionRects(graphics, firstBox, lastBox, &GetPenColor(pen), false);
    }
}

bool PageRenderer::NoteRangeRects(u32 start, u32 end, Rect& firstBox, Rect& lastBox)
{
    const PageLayout* layout = HitLayout();
    if (!layout)
        return false;
    if (start > end)
        std::swap(start, end);
    // The range holds its last character, so one of a single character (a word of
    // one letter that ends a line) has start = end. A word box holds its word and
    // the blanks after it: the range shades the boxes that hold one of its
    // characters, none when it lies wholly between two boxes (a line end).
    const std::vector<LayoutLine>& words = layout->Words();
    const LayoutLine* first = nullptr;
    const LayoutLine* last = nullptr;
    for (const LayoutLine& word : words) {
        if (!first && word.last >= start)
            first = &word;
        if (word.first <= end)
            last = &word;
    }
    if (!first || !last || first > last)
        return false;
    firstBox = Rect(first->left, first->top, first->right - first->left, first->bottom - first->top);
    lastBox = Rect(last->left, last->top, last->right - last->left, last->bottom - last->top);
    return true;
}

bool PageRenderer::SetSelection(const Point& press, const Point& current, int pen)
{
    const PageLayout* layout = HitLayout();
    if (!layout) {
        m_selectionPen = kNoSelection;
        return false;
    }
    LineHit p;
    LineHit c;
    layout->LineAtPoint(press.x, press.y, p);
    layout->LineAtPoint(current.x, current.y, c);
    if (SameGap(p, c)) {
        m_selectionPen = kNoSelection;
        return false;
    }
    m_selectionPen = pen;
    // Ordered by where each point lies in the text, a point in a gap counting as
    // after the box before it, so an upward drag covers the words a downward drag
    // over the same two points covers.
    const bool currentFirst = HitBefore(c, p);
    const LineHit& from = currentFirst ? c : p;
    const LineHit& to = currentFirst ? p : c;
    if (from.flag) {
        m_selectionFirstBox = NextBoxOf(from);
        m_selectionStart = from.nextFirst;
    } else {
        m_selectionFirstBox = BoxOf(from);
        m_selectionStart = from.first;
    }
    m_selectionLastBox = BoxOf(to);
    m_selectionEnd = to.last;
    return true;
}

void PageRenderer::FollowLink(u32 target)
{
    BookLink* link = m_book.LinkAt(target);
    if (!link)
        return;
    LinkActivatedEvent event(link);
    m_host.LinkActivated(event);
    delete link;
}

void PageRenderer::NoteAtPoint(const Point& screenPoint)
{
    Point point = screenPoint;
    m_host.ScreenToView(point);
    point.x -= m_pageRect.x;
    point.y -= m_pageRect.y;
    int index = -1;
    const PageLayout* layout = HitLayout();
    if (layout && m_annotations) {
        LineHit hit;
        layout->LineAtPoint(point.x, point.y, hit);
        const u32 rangeStart = hit.flag ? hit.last : hit.first;
        const u32 rangeEnd = hit.flag ? hit.nextFirst : hit.last;
        int first = 0;
        int last = -1;
        const u32 below = rangeEnd == kNoTextPosition ? rangeEnd : rangeEnd + 1;
        if (m_annotations->FindNotesInRange(rangeStart, below, first, last)) {
            String quote;
            String text;
            // The first note that covers the whole word, not only the first that
            // touches it: a short note beside a longer one must not hide it.
            for (int i = first; i <= last && index < 0; ++i) {
                u32 start = 0;
                u32 end = 0;
                int pen = 0;
                if (m_annotations->GetNote(i, start, end, pen, quote, text) && start <= rangeStart &&
                    end >= rangeEnd)
                    index = i;
            }
        }
    }
    NoteClickedEvent event(index, screenPoint);
    m_host.NoteClicked(event);
}

bool PageRenderer::SetCurrentStart(u32 offset, StyleFlags style)
{
    PageBuffer& buffer = m_buffers[m_current];
    if (buffer.startOffset == offset && buffer.startStyle == style)
        return false;
    buffer.startOffset = offset;
    buffer.startStyle = style;
    buffer.valid = false;
    LayOutPage();
    return true;
}

void PageRenderer::SetOtherStart(u32 offset, StyleFlags style)
{
    PageBuffer& buffer = m_buffers[Other()];
    if (buffer.startOffset == offset && buffer.startStyle == style)
        return;
    buffer.startOffset = offset;
    buffer.startStyle = style;
    buffer.valid = false;
}

void PageRenderer::InvalidateBuffers()
{
    for (PageBuffer& buffer : m_buffers)
        buffer.valid = false;
    LayOutPage();
}

void PageRenderer::InvalidateCurrent()
{
    m_buffers[m_current].valid = false;
    LayOutPage();
}

void PageRenderer::SetPageRect(const Rect& rect)
{
    if (rect.x == m_pageRect.x && rect.y == m_pageRect.y && rect.width == m_pageRect.width &&
        rect.height == m_pageRect.height)
        return;
    m_pageRect = rect;
    LayOutPage();
}

void PageRenderer::HoldLayouts() { m_held = true; }

void PageRenderer::ReleaseLayouts(LayOut when)
{
    if (!m_held)
        return;
    m_held = false;
    if (when == LayOut::Now)
        LayOutPage();
}

void PageRenderer::SetFindRange(u32 start, u32 end)
{
    for (PageBuffer& buffer : m_buffers) {
        buffer.layout.SetSelection(start, end);
        buffer.valid = false;
    }
    LayOutPage();
}

const PageHotRegions* PageRenderer::CurrentHotRegions() const
{
    const PageBuffer& buffer = m_buffers[m_current];
    if (!buffer.valid || !buffer.hotRegions || buffer.hotRegions->Count() == 0)
        return nullptr;
    return buffer.hotRegions;
}

const PageLayout* PageRenderer::HitLayout() const
{
    const PageBuffer& buffer = m_buffers[m_current];
    return buffer.valid && buffer.hasWords ? &buffer.layout : nullptr;
}
