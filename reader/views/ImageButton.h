#pragma once
// A button in a reading view's margin drawn from six built-in images (off, on, off
// pressed, on pressed, disabled, disabled on) tinted with the theme's text colour:
// the bookmark, note-count and back buttons. A page control (PageControl.h): the
// view adds it to its handler chain, lays it out and paints it. A click fires its
// command on the view; a toggling button flips its on state first.

#include "foundation/Color.h"
#include "framework/EventHandler.h"
#include "framework/graphics/Geometry.h"

class Component;
class Graphics;
class Image;

enum class ButtonToggles { No, Yes };

class ImageButton : public EventHandler {
public:
    static constexpr int kImageCount = 6;
    enum ImageIndex : int { kOff = 0, kOn = 1, kOffPressed = 2, kOnPressed = 3, kDisabled = 4, kDisabledOn = 5 };

    // Loads the images firstImageId to firstImageId + 5 (a missing one draws
    // nothing). The view is borrowed and outlives the button.
    ImageButton(int commandId, int firstImageId, Component& view, ButtonToggles toggles);
    ImageButton(const ImageButton&) = delete;
    ImageButton& operator=(const ImageButton&) = delete;
    ~ImageButton() override;

    int GetCommandId() const { return m_commandId; }
    void SetBounds(int x, int y, int width, int height);
    const Rect& GetBounds() const { return m_bounds; }
    void SetTintColor(const Color& color);
    void SetOn(bool on);
    bool IsOn() const { return m_on; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    // The largest width and the largest height among the images.
    Size PreferredSize() const;
    // The image Paint draws now.
    ImageIndex CurrentImage() const;

    void Paint(Graphics& graphics);
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    int m_commandId = 0;
    Component& m_view;
    Image* m_images[kImageCount] = {};  // one reference each, or null
    bool m_on = false;
    bool m_enabled = true;
    bool m_tracking = false;
    bool m_inside = false;
    bool m_toggles = false;
    Color m_tint{0, 0, 0};
    Rect m_bounds{0, 0, 32, 32};
};
