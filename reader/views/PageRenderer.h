#pragma once
// Draws one displayed page of a TextPageView (the view has two: the left or only
// page and the right page of a spread), reaching the view only through the
// PageRendererHost below. It keeps two page buffers, offscreen
// surfaces of the page's size that each hold one laid-out page: the page on view
// and the one after it, so the page layout engine lays a page out once and a
// repaint only copies it. Over the copied page it paints the note highlights, the
// pressed link and the selection; for the reading input handlers it turns points
// and text ranges into word boxes, and reports links and notes to its view.
//
// The buffers are laid out with the same fonts pagination measures with
// (FontAntialiasFor of the smoothing switch), so a drawn page ends where the page
// table says it does.

#include "book/formats/BookLayoutText.h"
#include "book/layout/PageHotRegions.h"
#include "book/layout/PageLayout.h"
#include "book/layout/TextRun.h"
#include "foundation/Color.h"
#include "framework/graphics/Geometry.h"

class AnnotationStore;
class Book;
class Graphics;
class LinkActivatedEvent;
class NoteClickedEvent;
class String;
class Theme;

// What a page renderer needs of the view whose page it draws. The view implements
// it, so the renderer stays below the view and can be driven without one.
class PageRendererHost {
public:
    virtual ~PageRendererHost() = default;
    // An offscreen surface that draws as the view does, owned by the caller; null
    // when there is no memory for it.
    virtual Graphics* CreatePageSurface(int width, int height) = 0;
    // Fills a page surface with the view's background under the page (view
    // coordinates).
    virtual void PreparePageBackground(const Rect& page, Graphics& surface) = 0;
    // Copies the view's background in the rectangle to the same place of the target.
    virtual void PaintBackground(Graphics& graphics, const Rect& rect) = 0;
    virtual void ScreenToView(Point& point) = 0;
    virtual bool IsAutoScrolling() const = 0;
    virtual bool IsTwoPageMode() const = 0;
    // While set, a drawn page asks for no look-ahead.
    virtual bool IsPageReadySuppressed() const = 0;
    // Both are asked for from inside a paint, so they are posted, not sent.
    virtual void PostNextPageNeeded() = 0;
    virtual void PostStopAutoScroll() = 0;
    // Sent to the view at once; the event is the caller's.
    virtual void LinkActivated(LinkActivatedEvent& event) = 0;
    virtual void NoteClicked(NoteClickedEvent& event) = 0;
};

// One laid-out page. A start of kNoTextPosition is no page: only the background
// is drawn.
struct PageBuffer {
    PageBuffer() = default;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer();

    Graphics* surface = nullptr;  // owned; the page rect's size
    bool valid = false;
    u32 startOffset = 0;
    u32 nextOffset = 0;  // after a layout: the following page's start, or kNoTextPosition
    StyleFlags startStyle = kStyleInitial;
    StyleFlags nextStyle = kStyleInitial;
    PageHotRegions* hotRegions = nullptr;  // owned, made by the first layout
    // False until a layout drew words: the word list of an empty page is stale.
    bool hasWords = false;
    PageLayout layout;
};

class PageRenderer {
public:
    // Selection pen values besides the pens 0 to 3.
    static constexpr int kNoSelection = -2;
    static constexpr int kSelectionColour = -1;

    // Both are borrowed: the host owns the renderer and the book.
    PageRenderer(Book& book, PageRendererHost& host, bool lookAhead);
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;
    ~PageRenderer();

    // Borrowed; may be null. The view clears it before the store goes.
    void SetAnnotations(AnnotationStore* annotations) { m_annotations = annotations; }
    AnnotationStore* Annotations() const { return m_annotations; }

    // Gives both buffers' layouts the fonts, justification, colours and spacing and
    // marks them for new layout. With a line height asked for, answers the normal
    // font's line height with the spacing applied.
    void SetTextFormat(const String& fontName, int size, bool smoothing, bool justify, int spacing,
                       const Theme& theme, int* lineHeight);

    // Draws the page as it was laid out into the view's graphics at the page rect:
    // every change that moves the page, its format or its rect lays it out at
    // once, so a paint only copies and marks it.
    void Paint(Graphics& graphics);
    // Brings the page on view up to date while it is shown: the surfaces of the
    // page's size, the page laid out (taken from the buffer not on view when that
    // one holds it) and, on one page or while scrolling, the buffer not on view
    // given the page after it; while scrolling that one is laid out too.
    void LayOutPage();
    // Whether the view shows this page at all (the right page only in two-page
    // mode, inside the view): a page not shown, or before its text format is
    // set, is not laid out, and one shown again is laid out anew. Shown from the
    // start.
    void SetShown(bool shown);
    // Scrolls the page on by the step: pages scrolled off give way to the ones
    // after, each laid out before it comes into view.
    void ScrollBy(int step);
    // Lays out buffer 0 or 1 when it has a surface and is not valid.
    void LayOutBuffer(int index, bool draw);

    // Paints a text range given by its first and last word boxes (page-relative) as
    // one to three translucent rectangles; null colour means the selection colour.
    void SelectionRects(Graphics& graphics, const Rect& firstBox, const Rect& lastBox, const Color* colour,
                        bool frame);
    // Paints every note overlapping [pageStart, pageEnd) in its pen's colour.
    void PaintNoteHighlights(Graphics& graphics, u32 pageStart, u32 pageEnd);
    // The word boxes of a range on the current page; false when there are none.
    bool NoteRangeRects(u32 start, u32 end, Rect& firstBox, Rect& lastBox);
    // The whole words between two page-relative points; false (nothing shown) when
    // both lie in the same gap or the page has no words.
    bool SetSelection(const Point& press, const Point& current, int pen);
    // Hands the host the link at the target, if any.
    void FollowLink(u32 target);
    // Hands the host the note under a screen point (index -1 for none).
    void NoteAtPoint(const Point& screenPoint);

    // Page starts, as the view hands them on.
    // Answers whether the buffer was marked for new layout.
    bool SetCurrentStart(u32 offset, StyleFlags style);
    void SetOtherStart(u32 offset, StyleFlags style);
    void InvalidateBuffers();
    void InvalidateCurrent();
    void SetFindRange(u32 start, u32 end);
    // Makes the buffers' surfaces the page rect's size (surfaces of another size are
    // dropped and their buffers marked for new layout).
    void EnsureSurfaces();
    // The look-ahead: lays out the buffer not on view when it is not valid.
    void LayOutOther() { LayOutBuffer(Other(), true); }
    // Lays out the page on view, then the page right after it in the buffer not
    // on view. That buffer may hold another page (the next spread's left page, in
    // two-page mode), which scrolling must not bring in.
    void LayOutFollowing();

    const PageBuffer& CurrentBuffer() const { return m_buffers[m_current]; }
    const PageBuffer& OtherBuffer() const { return m_buffers[Other()]; }
    // The hot regions of the page on view, or null when it has none.
    const PageHotRegions* CurrentHotRegions() const;

    const Rect& GetPageRect() const { return m_pageRect; }
    void SetPageRect(const Rect& rect);
    int ScrollOffset() const { return m_scrollOffset; }
    void SetScrollOffset(int offset) { m_scrollOffset = offset; }
    // Set when auto scroll starts: the stop at the book's end is asked for once.
    void ResetEndOfBookStop() { m_stopPosted = false; }
    int PressedLink() const { return m_pressedLink; }
    void SetPressedLink(int index) { m_pressedLink = index; }
    int SelectionAction(int button) const { return button == 2 ? m_selectionAction2 : m_selectionAction1; }
    void SetSelectionActions(int button1, int button2)
    {
        m_selectionAction1 = button1;
        m_selectionAction2 = button2;
    }
    int SelectionPen() const { return m_selectionPen; }
    void SetSelectionPen(int pen) { m_selectionPen = pen; }
    u32 SelectionStart() const { return m_selectionStart; }
    u32 SelectionEnd() const { return m_selectionEnd; }  // inclusive
    // How often a page was laid out into either buffer; for tests that a change
    // costs one layout.
    int Layouts() const { return m_layouts; }
    // While held, what would lay the page on view out only marks it for a layout;
    // a release with LayOut::Now lays it out once, at the size and format it was
    // given last, and one with LayOut::Later leaves it to the next change.
    enum class LayOut { Now, Later };
    void HoldLayouts();
    void ReleaseLayouts(LayOut when);

private:
    int Other() const { return (m_current + 1) % 2; }
    // Makes the current buffer hold its page: the buffer not on view when that one
    // already holds it, else by a layout.
    void LayOutCurrent();
    // The buffer not on view becomes the current one; the old current one is given
    // the start of the page after the new current one.
    void Advance();
    // The layout of the page on view when it has words to hit, else null.
    const PageLayout* HitLayout() const;

    PageRendererHost& m_host;
    Book& m_book;
    BookLayoutText m_text;
    AnnotationStore* m_annotations = nullptr;
    Rect m_pageRect{0, 0, 50, 50};
    Graphics* m_measuring = nullptr;  // owned; 1 x 1, for the line height
    bool m_lookAhead = true;
    bool m_shown = true;
    bool m_formatted = false;
    int m_current = 0;
    PageBuffer m_buffers[2];
    int m_scrollOffset = 0;
    bool m_stopPosted = false;
    int m_layouts = 0;
    bool m_held = false;
    int m_pressedLink = -1;
    int m_selectionAction1 = 0;
    int m_selectionAction2 = 0;
    int m_selectionPen = kNoSelection;
    Color m_selectionColour{0, 0, 0};
    Rect m_selectionFirstBox;
    Rect m_selectionLastBox;
    u32 m_selectionStart = 0;
    u32 m_selectionEnd = 0;
    int m_lineSpacing = 100;
};
