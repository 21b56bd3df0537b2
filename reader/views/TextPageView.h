#pragma once
// The panel that shows laid-out book text as one page, or two side by side. It
// owns the book, keeps the text format, the theme's colours and background and
// four margins, and holds one PageRenderer per displayed page; it never decides
// which text its pages show: its subclass hands each renderer a page start
// (SetPageRange, SetSecondPageRange). It also carries the auto-scroll state and
// the reading input handlers, which the subclass installs.
//
// The background (a texture can be costly) is drawn once into a surface of the
// view's size and copied from then on; every page buffer starts as a copy of the
// background under its page, so a page goes to the screen as one copy.
//
// When a page on view is drawn and the page after it is not laid out yet, the
// renderers post EventNextPageNeeded; the view answers it by laying that page out
// (the next spread in two-page mode), so the next page turn only swaps buffers.

#include <memory>

#include "book/layout/TextRun.h"
#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/ui/Panel.h"
#include "reader/ReadingFormat.h"
#include "reader/views/PageRenderer.h"
#include "reader/views/ReadingInputHandlers.h"

class AnnotationStore;
class Book;
class Graphics;
class Image;
class Theme;

// Whether a new page start is drawn at once.
enum class PageRedraw { No, Yes };

class TextPageView;

// Answers EventNextPageNeeded: the view's look-ahead.
class LookAheadHandler : public EventHandler {
public:
    explicit LookAheadHandler(TextPageView& view) : m_view(view) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    TextPageView& m_view;
};

// The host of its renderers and of its reading input handlers.
class TextPageView : public Panel, public PageRendererHost, public ReadingInputHost {
public:
    static constexpr int kDefaultMargin = 80;
    // The text rect never gets smaller than this on either side.
    static constexpr int kMinimumTextSide = 50;

    // Owns the book (deleted with the view); the parent is borrowed.
    TextPageView(int id, Book* book, Component* parent);
    // Borrows the book, which outlives the view.
    TextPageView(int id, Book& book, Component* parent);
    ~TextPageView() override;

    Book& GetBook() const { return *m_book; }
    // Borrowed; may be null. Hands the store to both renderers.
    void SetAnnotations(AnnotationStore* annotations);
    // Adds a PageKeyHandler, owned.
    void InstallKeyHandler();
    // Adds the seven mouse handlers, not owned, once.
    void InstallMouseHandlers();
    void SetUseBuiltInFont(bool on) { m_useBuiltInFont = on; }
    bool UsesBuiltInFont() const { return m_useBuiltInFont; }
    void SuppressPageReady(bool on) { m_pageReadySuppressed = on; }
    bool IsPageReadySuppressed() const override { return m_pageReadySuppressed; }

    // The text format and theme of the reading format it is handed (a built-in
    // font view keeps its own face, unjustified; without a theme, black on
    // white). The margins and the page mode are its subclass's to apply.
    void SetFormat(const ReadingFormat& format);
    void SetTextFormat(const String& fontName, int size, bool smoothing, bool justify, int spacing,
                       const Theme& theme);
    void GetTextFormat(String& fontName, int& size, bool& smoothing, int& spacing) const;

    void GetMargins(int& top, int& left, int& bottom, int& right) const;
    // Stores the margins and lays the view out at once.
    void SetMargins(int top, int left, int bottom, int right);
    // The text area of the first page, in view coordinates.
    void GetTextRect(Rect& rect);
    bool IsTwoPageMode() const override { return m_twoPageMode; }
    // The caller then resizes, lays out and goes to a page.
    void SetTwoPageMode(bool on);

    // The start of renderer 1's (2's) page on view; a new start or style lays it
    // out anew. With Redraw::Yes the page is redrawn at once.
    void SetPageRange(u32 start, StyleFlags style, PageRedraw redraw);
    void SetSecondPageRange(u32 start, StyleFlags style, PageRedraw redraw);
    void InvalidatePages();
    // Equal ends clear the range; drawn by the layout engine in the selection colour.
    void SetFindRange(u32 start, u32 end);
    void SetClickModes(int pageTurnMode, int selectionAction1, int selectionAction2);
    int GetPageTurnMode() const override { return m_pageTurnMode; }

    // Auto scroll.
    void StartAutoScroll();
    // Answers the start of the page that was at the top of the view.
    u32 StopAutoScroll();
    bool IsAutoScrolling() const override { return m_autoScrolling; }
    int GetPageDuration() override;
    // Clamped to the allowed range; restarts the timer while auto scrolling.
    void SetPageDuration(int duration) override;
    int GetScrollBy();
    // Pixels of one tick for the stored scroll-by.
    int AutoScrollStep() override;
    // Milliseconds between ticks: one page height passes in the page duration.
    int AutoScrollPeriod();
    int LineHeight() const { return m_lineHeight; }

    // Component overrides.
    // Held pages are drawn once, after the hold, with the state they end with.
    void SetEnabled(bool enabled) override;
    void GetMinimumSize(Size& size) override;
    void DoLayout() override;
    void Paint(Graphics& graphics) override;

    // PageRendererHost. The page backgrounds are copies of the view's background
    // surface.
    Graphics* CreatePageSurface(int width, int height) override;
    void PreparePageBackground(const Rect& page, Graphics& surface) override;
    void PaintBackground(Graphics& graphics, const Rect& rect) override;
    void ScreenToView(Point& point) override;
    void PostNextPageNeeded() override;
    void PostStopAutoScroll() override;
    void LinkActivated(LinkActivatedEvent& event) override;
    void NoteClicked(NoteClickedEvent& event) override;

    // ReadingInputHost, besides what it shares with the renderers' host.
    Size ViewSize() override;
    bool RunCommand(int command) override;
    void SelectionMade(SelectionEvent& selection) override;
    void CaptureViewMouse() override;
    void ReleaseViewMouse() override;
    void HideCursor() override;
    void StartHoldTimer(int milliseconds) override;
    void StopHoldTimer() override;

    // The look-ahead: lays out the page (or spread) after the one on view.
    void LayOutNextPages();

    PageRenderer& Renderer1() const { return *m_renderer1; }
    PageRenderer& Renderer2() const { return *m_renderer2; }
    bool IsSecondPageVisible() const { return m_secondPageVisible; }
    // How often the background surface was drawn; for tests of its reuse.
    int BackgroundDraws() const { return m_backgroundDraws; }
    // How often the pages were painted into the window's back buffer; for tests
    // that a change draws the pages once.
    int Paints() const { return m_paints; }

    // Between these, a change of size, format or page start lays no page out and
    // draws nothing: the last release lays the pages on view out once, at what
    // they were given last, and draws nothing either, for the window's own draw
    // (or its show) follows. Nested holds count.
    void HoldPages();
    void ReleasePages();
    bool ArePagesHeld() const { return m_pageHolds > 0; }

    // Draws the tree and invalidates the rectangle (the whole view for an empty
    // one); with Now::Yes also updates at once. Nothing is drawn while the window
    // is hidden or the pages are held.
    void Redraw(const Rect* rect, Now now) override;

private:
    void RefreshBackground();
    // The right page at its place, shown while two pages are and it lies inside
    // the view.
    void PlaceSecondPage(const Rect& page);
    void CopyBackgroundAround(Graphics& graphics, const Size& size, bool secondPage);

    std::unique_ptr<Book> m_ownedBook;
    Book* m_book = nullptr;  // m_ownedBook's, or borrowed
    bool m_useBuiltInFont = false;
    String m_fontName{u"Geneva"};
    int m_fontSize = 12;
    bool m_fontSmoothing = true;
    int m_lineSpacing = 100;
    int m_marginTop = kDefaultMargin;
    int m_marginLeft = kDefaultMargin;
    int m_marginBottom = kDefaultMargin;
    int m_marginRight = kDefaultMargin;
    Color m_dividerColour{0, 0, 0};
    Image* m_divider = nullptr;  // one reference
    bool m_dividerLoaded = false;
    std::unique_ptr<PageRenderer> m_renderer1;
    std::unique_ptr<PageRenderer> m_renderer2;
    bool m_twoPageMode = false;
    // Whether the right page lies inside the view, as the last layout left it.
    bool m_secondPageVisible = false;
    Graphics* m_background = nullptr;  // owned
    bool m_backgroundValid = false;
    int m_backgroundDraws = 0;
    int m_paints = 0;
    int m_pageHolds = 0;
    bool m_nextPagesPosted = false;  // an EventNextPageNeeded waits in the queue
    AutoScrollTicker* m_ticker = nullptr;  // owned by the handler chain while it runs
    bool m_autoScrolling = false;
    bool m_pageReadySuppressed = false;
    int m_lineHeight = 1;
    std::unique_ptr<NoteClickHandler> m_noteHandler1;
    std::unique_ptr<NoteClickHandler> m_noteHandler2;
    std::unique_ptr<SelectionTracker> m_selectionHandler1;
    std::unique_ptr<SelectionTracker> m_selectionHandler2;
    std::unique_ptr<PageTurnClickHandler> m_pageTurnHandler;
    std::unique_ptr<LinkClickHandler> m_linkHandler1;
    std::unique_ptr<LinkClickHandler> m_linkHandler2;
    bool m_mouseHandlersInstalled = false;
    bool m_painted = false;
    int m_pageTurnMode = kPageTurnOff;
};
