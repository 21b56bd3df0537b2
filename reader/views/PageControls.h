#pragma once
// The controls a book view draws in its margins: the page slider, a header strip
// over each page, each page's bookmark and note-count buttons, the back button
// and the battery gauge. They are not components: the view paints them inside its
// own paint and passes them its events through its handler chain; this part
// makes them, places them for the view's size and page mode, gives them the
// theme's colours and shows on them what the open book holds.

#include <memory>

#include "foundation/String.h"
#include "framework/graphics/Geometry.h"
#include "reader/ReaderCommands.h"

class BatteryGauge;
class Color;
class Component;
class Font;
class Graphics;
class HeaderStrip;
class ImageButton;
class NoteCountButton;
class OpenBook;
class PageSlider;
struct Insets;

class PageControls {
public:
    // Ids of the controls that are no command of their own: the event or
    // command each one fires.
    static constexpr int kSliderId = CmdPageSlider;
    static constexpr int kHeaderLeftId = 122;
    static constexpr int kHeaderRightId = 123;
    static constexpr int kBatteryGaugeId = 124;

    // The view is borrowed and outlives the controls.
    explicit PageControls(Component& view);
    ~PageControls();
    PageControls(const PageControls&) = delete;
    PageControls& operator=(const PageControls&) = delete;

    // Adds every control to the view's handler chain, not owned.
    void AddHandlersTo(Component& view);
    // The font may be null; it is not kept by the caller's reference.
    void ApplyColors(const Color& text, const Color& background, const Color& selection, Font* font);
    void Place(Size view, const Insets& margins, bool twoPages);
    // The right page's controls only with two pages.
    void Paint(Graphics& graphics, bool twoPages);

    // What the controls show besides the open book.
    struct Shown {
        bool twoPages = false;
        bool fullScreen = false;
        bool backEnabled = false;
    };
    void Refresh(const OpenBook& book, const Shown& shown);

    PageSlider& Slider() const { return *m_slider; }
    HeaderStrip& LeftHeader() const { return *m_headerLeft; }
    HeaderStrip& RightHeader() const { return *m_headerRight; }
    ImageButton& LeftBookmarkButton() const { return *m_bookmarkLeft; }
    ImageButton& RightBookmarkButton() const { return *m_bookmarkRight; }
    NoteCountButton& LeftNoteButton() const { return *m_noteLeft; }
    NoteCountButton& RightNoteButton() const { return *m_noteRight; }
    ImageButton& BackButton() const { return *m_back; }
    BatteryGauge& Gauge() const { return *m_gauge; }

private:
    void RefreshSlider(const OpenBook& book);
    void RefreshHeaders(const OpenBook& book, const Shown& shown);
    void RefreshButtons(const OpenBook& book, const Shown& shown);

    std::unique_ptr<PageSlider> m_slider;
    std::unique_ptr<HeaderStrip> m_headerLeft;
    std::unique_ptr<HeaderStrip> m_headerRight;
    std::unique_ptr<ImageButton> m_bookmarkLeft;
    std::unique_ptr<ImageButton> m_bookmarkRight;
    std::unique_ptr<NoteCountButton> m_noteLeft;
    std::unique_ptr<NoteCountButton> m_noteRight;
    std::unique_ptr<ImageButton> m_back;
    std::unique_ptr<BatteryGauge> m_gauge;
};
