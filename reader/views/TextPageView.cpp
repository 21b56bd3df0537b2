/*
 * Shows a book as one page or a spread of two, each page drawn by its own PageRenderer, and is the
 * host through which the input handlers act. Layout places the pages; a paint copies the margins
 * from a cached background and lets the renderers add the pages. A page whose successor is not
 * laid out posts a request, which the look-ahead handler answers by filling the spare buffers for
 * the next turn. Auto scroll works on the left renderer alone, driven by a timer and a handler
 * added to the chain. HoldPages and ReleasePages go in pairs.
 */
#include "reader/views/TextPageView.h"

#include <algorithm>
#include <new>

#include "book/formats/Book.h"
#include "foundation/Trace.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/views/AutoScrollSettings.h"
#include "reader/views/ReadingEvents.h"
#include "resources/ResourceIds.h"
#include "themes/Theme.h"
#include "themes/ThemeManager.h"

bool LookAheadHandler::Handle(EventType type, Event*, CommandTarget&)
{
    if (type != EventNextPageNeeded)
        return false;
    m_view.LayOutNextPages();
    return true;
}

// Takes ownership of the book, which must not be null: it is dereferenced for the other
// constructor, which by itself only borrows the book.
TextPageView::TextPageView(int id, Book* book, Component* parent) : TextPageView(id, *book, parent)
{
    m_ownedBook.reset(book);
}

TextPageView::TextPageView(int id, Book& book, Component* parent) : Panel(id, parent), m_book(&book)
{
    SetFocusable(true);
    WriteAutoScrollDefaults();
    m_renderer1.reset(new PageRenderer(*m_book, *this, true));
    m_renderer2.reset(new PageRenderer(*m_book, *this, true));
    // The right page is shown in two-page mode only, while it lies in the view.
    m_renderer2->SetShown(false);
    // The mouse handlers are made here but get no events until InstallMouseHandlers puts them in
    // the chain. The view keeps owning them.
    m_noteHandler1.reset(new NoteClickHandler(*this, *m_renderer1));
    m_noteHandler2.reset(new NoteClickHandler(*this, *m_renderer2));
    m_selectionHandler1.reset(new SelectionTracker(*this, *m_renderer1));
    m_selectionHandler2.reset(new SelectionTracker(*this, *m_renderer2));
    m_pageTurnHandler.reset(new PageTurnClickHandler(*this));
    m_linkHandler1.reset(new LinkClickHandler(*this, *m_renderer1));
    m_linkHandler2.reset(new LinkClickHandler(*this, *m_renderer2));
    // Behind every handler the subclass adds: nothing else answers the look-ahead.
    AddHandler(new (std::nothrow) LookAheadHandler(*this), true);
}

TextPageView::~TextPageView()
{
    // The chain goes first, so no handler (the ticker, the ones borrowed below) can
    // run while the renderers and the book are torn down.
    ReleaseHandlers();
    StopTimer(EventAutoScrollTick);
    StopTimer(EventSelectionDragTimer);
    delete m_background;
    if (m_divider)
        m_divider->Release();
}

void TextPageView::SetAnnotations(AnnotationStore* annotations)
{
    m_renderer1->SetAnnotations(annotations);
    m_renderer2->SetAnnotations(annotations);
}

// Unlike the mouse handlers, this one is handed over to the chain, which owns it.
void TextPageView::InstallKeyHandler() { AddHandler(new (std::nothrow) PageKeyHandler(*this), true); }

void TextPageView::InstallMouseHandlers()
{
    if (m_mouseHandlersInstalled)
        return;
    m_mouseHandlersInstalled = true;
    // The last one added is asked first, so this order gives links, then selections, then notes,
    // then page turns. A page turn handler added later would take each left press before a link
    // could see it.
    AddHandler(m_pageTurnHandler.get(), false);
    AddHandler(m_noteHandler1.get(), false);
    AddHandler(m_noteHandler2.get(), false);
    AddHandler(m_selectionHandler1.get(), false);
    AddHandler(m_selectionHandler2.get(), false);
    AddHandler(m_linkHandler1.get(), false);
    AddHandler(m_linkHandler2.get(), false);
}

void TextPageView::ApplyViewSettings()
{
    Theme* theme = ThemeManager::GetCurrentTheme();
    bool justify = ThemeManager::GetDefaultFullJustify();
    const int size = ThemeManager::GetDefaultFontSize();
    const bool smoothing = ThemeManager::GetDefaultFontSmoothing();
    const int spacing = ThemeManager::GetDefaultLineSpacing();
    String fontName;
    // The built-in font overrides the reader's choice of font and also turns full justification
    // off; size, smoothing and spacing still come from the settings.
    if (m_useBuiltInFont) {
        fontName.AssignWide(u"Corvel");
        justify = false;
    } else {
        fontName.Assign(ThemeManager::GetDefaultFontName());
    }
    if (theme) {
        SetTextFormat(fontName, size, smoothing, justify, spacing, *theme);
        theme->Release();
    } else {
        // Without a ThemeManager: black on white.
        Theme* plain = new (std::nothrow) Theme(String(u"Plain"), Theme::Kind::BuiltIn, String(), String(),
                                                Color(0, 0, 0), Color(0, 0, 255), Color(0, 0, 0), Color(255, 255, 255));
        if (plain) {
            SetTextFormat(fontName, size, smoothing, justify, spacing, *plain);
            plain->Release();
        }
    }
}

void TextPageView::SetTextFormat(const String& fontName, int size, bool smoothing, bool justify, int spacing,
                                 const Theme& theme)
{
    m_fontName.Assign(fontName);
    m_fontSize = size;
    m_fontSmoothing = smoothing;
    m_lineSpacing = spacing;
    m_dividerColour.Assign(theme.GetTextColor());
    SetBackgroundColor(&theme.GetBackgroundColor());
    Image* texture = theme.GetTextureImage();
    SetBackgroundTexture(texture, theme.GetTexturePlacement());
    if (texture)
        texture->Release();
    // The pages are laid out on the new background as they take the format.
    m_backgroundValid = false;
    // One renderer is enough to report the line height, as both get the same format.
    // AutoScrollStep uses it for scrolling by lines.
    m_renderer1->SetTextFormat(fontName, size, smoothing, justify, spacing, theme, &m_lineHeight);
    m_renderer2->SetTextFormat(fontName, size, smoothing, justify, spacing, theme, nullptr);
    Redraw(nullptr, Now::No);
}

void TextPageView::GetTextFormat(String& fontName, int& size, bool& smoothing, int& spacing) const
{
    fontName.Assign(m_fontName);
    size = m_fontSize;
    smoothing = m_fontSmoothing;
    spacing = m_lineSpacing;
}

void TextPageView::GetMargins(int& top, int& left, int& bottom, int& right) const
{
    top = m_marginTop;
    left = m_marginLeft;
    bottom = m_marginBottom;
    right = m_marginRight;
}

void TextPageView::SetMargins(int top, int left, int bottom, int right)
{
    m_marginTop = top;
    m_marginLeft = left;
    m_marginBottom = bottom;
    m_marginRight = right;
    DoLayout();
}

void TextPageView::GetTextRect(Rect& rect)
{
    Size size;
    GetSize(size);
    rect.x = m_marginLeft;
    rect.y = m_marginTop;
    // In two-page mode a page gets half the view less both margins: 1000 wide with margins 30 left
    // and 20 right gives 1000 / 2 - 20 - 30 = 450. The minimum below keeps a tiny view from
    // yielding a zero or negative size.
    rect.width = (m_twoPageMode ? size.width / 2 : size.width) - m_marginRight - m_marginLeft;
    rect.height = size.height - m_marginBottom - m_marginTop;
    if (rect.width < kMinimumTextSide)
        rect.width = kMinimumTextSide;
    if (rect.height < kMinimumTextSide)
        rect.height = kMinimumTextSide;
}

void TextPageView::SetTwoPageMode(bool on)
{
    m_twoPageMode = on;
    // The left page's spare buffer holds the next spread's left page on two pages,
    // the page after it on one.
    m_renderer1->LayOutPage();
    // Read before PlaceSecondPage overwrites it. A right page that was visible and still is gets
    // invalidated explicitly.
    const bool wasShown = m_secondPageVisible;
    PlaceSecondPage(m_renderer2->GetPageRect());
    if (wasShown && m_secondPageVisible)
        m_renderer2->InvalidateCurrent();
}

void TextPageView::PlaceSecondPage(const Rect& page)
{
    Size size;
    GetSize(size);
    const bool visible = m_twoPageMode && page.x < size.width;
    // Hidden first, so that a page leaving the view is not laid out at its new place.
    if (!visible)
        m_renderer2->SetShown(false);
    m_renderer2->SetPageRect(page);
    // The rectangle is set before the page is shown, so a page coming into view is laid out at its
    // new place.
    m_renderer2->SetShown(visible);
    m_secondPageVisible = visible;
}

void TextPageView::SetPageRange(u32 start, StyleFlags style, PageRedraw redraw)
{
    m_renderer1->SetCurrentStart(start, style);
    if (redraw == PageRedraw::Yes) {
        const Rect page = m_renderer1->GetPageRect();
        this->Redraw(&page, Now::Yes);
    }
}

void TextPageView::SetSecondPageRange(u32 start, StyleFlags style, PageRedraw redraw)
{
    m_renderer2->SetCurrentStart(start, style);
    if (redraw == PageRedraw::Yes) {
        const Rect page = m_renderer2->GetPageRect();
        this->Redraw(&page, Now::Yes);
    }
}

void TextPageView::InvalidatePages()
{
    m_renderer1->InvalidateBuffers();
    m_renderer2->InvalidateBuffers();
}

void TextPageView::SetFindRange(u32 start, u32 end)
{
    m_renderer1->SetFindRange(start, end);
    m_renderer2->SetFindRange(start, end);
}

void TextPageView::SetClickModes(int pageTurnMode, int selectionAction1, int selectionAction2)
{
    m_pageTurnMode = pageTurnMode;
    m_renderer1->SetSelectionActions(selectionAction1, selectionAction2);
    m_renderer2->SetSelectionActions(selectionAction1, selectionAction2);
}

void TextPageView::GetMinimumSize(Size& size)
{
    // The margins count for each page: with 20 left and 30 right, one page needs 158 + 50 = 208
    // and a spread 416.
    size.width = 158 + m_marginLeft + m_marginRight;
    if (m_twoPageMode)
        size.width *= 2;
    size.height = 148 + m_marginTop + m_marginBottom;
}

// In a view 1000 wide with margins 30 left and 20 right, the left page runs from 30 to 480 and the
// right one from 30 + 450 + 2 * 20 = 520 to 970. That leaves 30 at both outer edges and 20 on
// either side of the middle.
void TextPageView::DoLayout()
{
    Panel::DoLayout();
    Rect text;
    GetTextRect(text);
    m_renderer1->SetPageRect(text);
    // Mirror-symmetric spread: the right margin on both sides of the middle.
    PlaceSecondPage(Rect(text.x + text.width + 2 * m_marginRight, text.y, text.width, text.height));
}

// Keeps one picture of the background at the size of the view and redraws it only after a resize
// or when m_backgroundValid was cleared. Callers must still check m_background, which stays null
// when no surface could be made.
void TextPageView::RefreshBackground()
{
    Size size;
    GetSize(size);
    if (m_background && (m_background->Width() != size.width || m_background->Height() != size.height)) {
        delete m_background;
        m_background = nullptr;
    }
    if (!m_background) {
        m_background = CreateGraphics(-1, -1);
        m_backgroundValid = false;
    }
    if (!m_background || m_backgroundValid)
        return;
    if (m_background->Begin()) {
        // From the nearest ancestor with a background, so a texture keeps its origin
        // across the window's children.
        m_background->SetBackgroundFrom(this);
        m_background->FillBackground(0, 0, size.width, size.height);
        m_background->End();
    }
    ++m_backgroundDraws;
    m_backgroundValid = true;
}

Graphics* TextPageView::CreatePageSurface(int width, int height) { return CreateGraphics(width, height); }

void TextPageView::PreparePageBackground(const Rect& page, Graphics& surface)
{
    RefreshBackground();
    if (!m_background)
        return;
    // The piece under the page lands at the surface's origin, because a page buffer has its own
    // coordinates.
    surface.CopyFrom(*m_background, page.x, page.y, page.width, page.height, 0, 0, page.width, page.height, 0);
}

void TextPageView::PaintBackground(Graphics& graphics, const Rect& rect)
{
    RefreshBackground();
    if (m_background)
        graphics.CopyFrom(*m_background, rect.x, rect.y, rect.width, rect.height, rect.x, rect.y, rect.width,
                          rect.height, 0);
}

void TextPageView::ScreenToView(Point& point) { ScreenToLocal(point); }

// Each paint of a page whose next one is not laid out asks, and a spread asks for
// both its pages; the one answer lays out all of them, so one request waits at a
// time.
void TextPageView::PostNextPageNeeded()
{
    if (m_nextPagesPosted)
        return;
    m_nextPagesPosted = true;
    PostEvent(EventNextPageNeeded, nullptr, kPostNormal);
}

void TextPageView::PostStopAutoScroll() { PostAction(CmdStopAutoScroll, kPostNormal); }

void TextPageView::LinkActivated(LinkActivatedEvent& event) { HandleEvent(EventLinkActivated, &event); }

void TextPageView::NoteClicked(NoteClickedEvent& event) { HandleEvent(EventNoteClicked, &event); }

Size TextPageView::ViewSize()
{
    Size size;
    GetSize(size);
    return size;
}

bool TextPageView::RunCommand(int command) { return FireAction(command); }

void TextPageView::SelectionMade(SelectionEvent& selection) { HandleEvent(EventSelectionAction, &selection); }

void TextPageView::CaptureViewMouse() { CaptureMouse(); }

void TextPageView::ReleaseViewMouse() { ReleaseMouse(); }

void TextPageView::HideCursor()
{
    if (Window* window = GetWindow())
        window->HideCursor();
}

void TextPageView::StartHoldTimer(int milliseconds)
{
    StartTimer(milliseconds, milliseconds, EventSelectionDragTimer);
}

void TextPageView::StopHoldTimer() { StopTimer(EventSelectionDragTimer); }

void TextPageView::CopyBackgroundAround(Graphics& graphics, const Size& size, bool secondPage)
{
    // Every page buffer starts as the background under its page, so only the
    // margins around the pages are copied here: the page copies cover the rest.
    Rect pages[2] = {m_renderer1->GetPageRect(), m_renderer2->GetPageRect()};
    const int count = secondPage ? 2 : 1;
    int top = size.height;
    int bottom = 0;
    for (int i = 0; i < count; ++i) {
        top = std::min(top, pages[i].y);
        bottom = std::max(bottom, pages[i].y + pages[i].height);
    }
    bool sameRows = true;
    for (int i = 0; i < count; ++i)
        sameRows = sameRows && pages[i].y == top && pages[i].y + pages[i].height == bottom;
    // The bands below need pages that share the same rows and lie within the view's height. In
    // other cases the whole background is copied, which costs more but leaves no gap.
    if (!sameRows || top < 0 || bottom > size.height || top >= bottom) {
        graphics.CopyFrom(*m_background, 0, 0, size.width, size.height, 0, 0, size.width, size.height, 0);
        return;
    }
    auto copy = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            graphics.CopyFrom(*m_background, x, y, w, h, x, y, w, h, 0);
    };
    // For a view of 1000 by 700 with pages at x = 30 and 520, each 450 wide and covering rows 20
    // to 660, this copies rows 0 to 20 and 660 to 700, then between them the columns 0 to 30, 480
    // to 520 and 970 to 1000.
    copy(0, 0, size.width, top);
    copy(0, bottom, size.width, size.height - bottom);
    int x = 0;
    for (int i = 0; i < count; ++i) {
        // Clamped to the view and to where the last page ended, so overlapping pages or a page
        // past the right edge give an empty strip, which copy skips.
        const int left = std::max(x, std::min(pages[i].x, size.width));
        copy(x, top, left - x, bottom - top);
        x = std::max(left, std::min(pages[i].x + pages[i].width, size.width));
    }
    copy(x, top, size.width - x, bottom - top);
}

void TextPageView::Paint(Graphics& graphics)
{
    // The benchmarks time a page turn to the end of its paint.
    struct PaintedMark {
        // A destructor, so the mark is also set on the early return of one-page mode.
        ~PaintedMark() { TraceMark("page painted"); }
    } painted;
    if (!m_painted) {
        // Posted, so it runs once this paint is on the screen and
        // tells the application that the start-up's remaining work may follow.
        m_painted = true;
        TraceMark("first page drawn");
        if (Application* application = Application::Current())
            application->PostEvent(EventFirstPageShown, nullptr, kPostNormal);
    }
    ++m_paints;
    RefreshBackground();
    Size size;
    GetSize(size);
    const bool visible = m_twoPageMode && m_renderer2->GetPageRect().x < size.width;
    if (m_background)
        CopyBackgroundAround(graphics, size, visible);
    m_renderer1->Paint(graphics);
    if (!m_twoPageMode)
        return;
    m_renderer2->Paint(graphics);
    if (!m_dividerLoaded) {
        // Set before the attempt, so a divider that fails to load is not tried again at each
        // paint.
        m_dividerLoaded = true;
        m_divider = Image::LoadResource(kResourcePageDivider);
    }
    if (m_divider && visible) {
        graphics.SetColor(m_dividerColour);
        // Centred on the fold: a divider 20 wide in a view 1000 wide starts at 490.
        const int width = m_divider->Width();
        graphics.DrawImage(m_divider, Rect((size.width - width) / 2, 0, width, size.height), Tint::On);
    }
}

void TextPageView::LayOutNextPages()
{
    // Cleared before any early return, so that a later paint can ask again.
    m_nextPagesPosted = false;
    // StartAutoScroll has already had the renderer lay out what follows, and the spare buffer must
    // not be refilled under the scrolling.
    if (m_autoScrolling)
        return;
    if (!m_twoPageMode) {
        m_renderer1->EnsureSurfaces();
        m_renderer1->LayOutOther();
        return;
    }
    // A page turn moves by a whole spread: the left page's next buffer holds the
    // page after the right page, and the right page's the one after that.
    const PageBuffer& right = m_renderer2->CurrentBuffer();
    // Each start comes from the end of the page before it, so an invalid page ends the chain. With
    // pages 4 and 5 on show, the left spare buffer gets page 6 from the end of 5, then the right
    // one gets page 7 from the end of 6.
    if (!right.valid || !m_secondPageVisible)
        return;
    m_renderer1->EnsureSurfaces();
    m_renderer1->SetOtherStart(right.nextOffset, right.nextStyle);
    m_renderer1->LayOutOther();
    const PageBuffer& left = m_renderer1->OtherBuffer();
    if (!left.valid)
        return;
    m_renderer2->EnsureSurfaces();
    m_renderer2->SetOtherStart(left.nextOffset, left.nextStyle);
    m_renderer2->LayOutOther();
}

void TextPageView::HoldPages()
{
    // Holds nest and only the outermost one reaches the renderers: after two holds the first
    // release just counts down and the second lets the layouts go.
    if (m_pageHolds++ > 0)
        return;
    m_renderer1->HoldLayouts();
    m_renderer2->HoldLayouts();
}

void TextPageView::ReleasePages()
{
    if (m_pageHolds <= 0 || --m_pageHolds > 0)
        return;
    // A hidden window's pages wait for its show, which lays them out at its size.
    Window* window = GetWindow();
    // A view that has no window yet is treated like a visible one and lays out now.
    const auto when = window && !window->IsVisible() ? PageRenderer::LayOut::Later : PageRenderer::LayOut::Now;
    m_renderer1->ReleaseLayouts(when);
    m_renderer2->ReleaseLayouts(when);
}

void TextPageView::SetEnabled(bool enabled)
{
    if (m_pageHolds > 0)
        Container::SetEnabled(enabled);
    else
        Panel::SetEnabled(enabled);
}

void TextPageView::Redraw(const Rect* rect, Now now)
{
    // A redraw asked for during a hold is dropped, not remembered, and ReleasePages does not make
    // up for it here.
    if (m_pageHolds > 0)
        return;
    // A window draws its whole tree when it is shown: drawing into the back
    // buffer of a hidden one (while the view is built and laid out) is work
    // thrown away.
    Window* window = GetWindow();
    if (window && !window->IsVisible())
        return;
    DrawTree();
    if (rect)
        InvalidateRect(*rect);
    else
        Invalidate();
    if (now == Now::Yes)
        UpdateNow();
}

int TextPageView::GetPageDuration()
{
    // The default is put in first and stands if the settings leave the variable alone. The result
    // is clamped on reading too, as the stored value may be out of range.
    int duration = kAutoScrollDefaultDuration;
    Settings::GetInt(String(kAutoScrollPageDurationKey), duration);
    return ClampAutoScrollDuration(duration);
}

void TextPageView::SetPageDuration(int duration)
{
    Settings::SetInt(String(kAutoScrollPageDurationKey), ClampAutoScrollDuration(duration));
    if (!m_autoScrolling)
        return;
    // The running timer still has the old period, so it is started again with one worked out from
    // the saved duration.
    StopTimer(EventAutoScrollTick);
    const int period = AutoScrollPeriod();
    StartTimer(period, period, EventAutoScrollTick);
}

int TextPageView::GetScrollBy()
{
    int scrollBy = kAutoScrollDefaultScrollBy;
    Settings::GetInt(String(kAutoScrollScrollByKey), scrollBy);
    return scrollBy;
}

int TextPageView::AutoScrollStep()
{
    switch (GetScrollBy()) {
    case kScrollByTwoPixels:
        return 2;
    case kScrollByLine:
        return m_lineHeight;
    case kScrollByPage:
        return m_renderer1->GetPageRect().height;
    // The setting is not checked when read, so an unknown value scrolls by one pixel.
    default:
        return 1;
    }
}

int TextPageView::AutoScrollPeriod()
{
    const unsigned long long height = static_cast<unsigned long long>(m_renderer1->GetPageRect().height);
    if (height == 0)
        return 0;
    const unsigned long long step = static_cast<unsigned long long>(AutoScrollStep() > 0 ? AutoScrollStep() : 1);
    // The time for one page is shared out over its height, so the step does not change the speed:
    // with a duration of 60000 and a page 600 high, one pixel gives 100 and two pixels 200. The
    // product is computed in 64 bits because a step of a whole page could overflow an int.
    return static_cast<int>(step * static_cast<unsigned long long>(GetPageDuration()) / height);
}

void TextPageView::StartAutoScroll()
{
    if (m_autoScrolling)
        return;
    PageRenderer& renderer = *m_renderer1;
    renderer.EnsureSurfaces();
    renderer.LayOutFollowing();
    // The chain owns the ticker; m_ticker is kept just so that StopAutoScroll can find it. Without
    // one nothing is started, and m_autoScrolling stays false.
    m_ticker = new (std::nothrow) AutoScrollTicker(*this, renderer);
    if (!m_ticker)
        return;
    AddHandler(m_ticker, true);
    m_autoScrolling = true;
    renderer.SetScrollOffset(0);
    renderer.ResetEndOfBookStop();
    StopTimer(EventAutoScrollTick);
    const int period = AutoScrollPeriod();
    StartTimer(period, period, EventAutoScrollTick);
}

u32 TextPageView::StopAutoScroll()
{
    // The timer goes first, since without the ticker nothing would answer its ticks.
    StopTimer(EventAutoScrollTick);
    if (m_ticker) {
        AutoScrollTicker* ticker = m_ticker;
        // Forgotten before the removal, because RemoveHandler deletes the ticker and the member
        // would be left dangling.
        m_ticker = nullptr;
        RemoveHandler(ticker);
    }
    const bool was = m_autoScrolling;
    m_autoScrolling = false;
    // Calling this when nothing scrolls is harmless: the page is laid out and drawn again only if
    // auto scroll was running.
    if (was) {
        m_renderer1->LayOutPage();
        Redraw(nullptr, Now::No);
    }
    // The place in the book that the left page has reached, returned whether or not auto scroll
    // was on.
    return m_renderer1->CurrentBuffer().startOffset;
}
