#pragma once
// A button drawn from six built-in images, one per state: normal, toggled,
// pressed, pressed and toggled, disabled, disabled and toggled (the resource ids
// first + 0 to first + 5; a missing one draws nothing). A click sends EventCommand
// with its id through its own handler chain; the command's state decides whether
// it shows toggled and enabled.

#include "framework/ui/DrawnButton.h"

class Image;

constexpr int kPictureButtonImages = 6;

class PictureButton : public DrawnButton {
public:
    PictureButton(int id, int firstImageId, Component* parent);
    ~PictureButton() override;

    bool IsToggled() const { return m_toggled; }
    // Redraws when the state changes.
    void SetToggled(bool toggled);
    // Which of the six images the button shows now.
    int ImageIndex();

    // The largest width and height among the images, doubled on a double-size
    // screen.
    void GetPreferredSize(Size& size) override;
    void Paint(Graphics& graphics) override;
    // Toggled follows the command's checked flag, enabled its enabled flag.
    void UpdateCommandState() override;

protected:
    void Act() override;

private:
    Image* m_images[kPictureButtonImages] = {};  // one reference each, or null
    bool m_toggled = false;
};
