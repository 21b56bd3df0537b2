/*
 * Draws a button from a set of state images and ties it to a command. Painting picks the image
 * from the enabled, pressed and toggled states at that moment, so a state change only has to
 * trigger a redraw. A click sends the command, and UpdateCommandState later brings the toggled and
 * enabled states back from its handlers.
 */
#include "framework/ui/PictureButton.h"

#include <algorithm>

#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

PictureButton::PictureButton(int id, int firstImageId, Component* parent) : DrawnButton(id, parent)
{
    for (int i = 0; i < kPictureButtonImages; ++i)
        m_images[i] = Image::LoadResource(firstImageId + i);
}

PictureButton::~PictureButton()
{
    for (Image* image : m_images) {
        if (image)
            image->Release();
    }
}

void PictureButton::SetToggled(bool toggled)
{
    if (toggled == m_toggled)
        return;
    m_toggled = toggled;
    Redraw();
}

// Disabled takes precedence over pressed: a disabled, toggled button shows 4 + 1 = 5 even while
// held down.
int PictureButton::ImageIndex()
{
    const int toggled = m_toggled ? 1 : 0;
    if (!IsEnabled())
        return 4 + toggled;
    if (ShowsPressed())
        return 2 + toggled;
    return toggled;
}

void PictureButton::GetPreferredSize(Size& size)
{
    size = Size(0, 0);
    for (Image* image : m_images) {
        if (image) {
            size.width = std::max(size.width, image->Width());
            size.height = std::max(size.height, image->Height());
        }
    }
    if (SystemServices::IsDoubleSize()) {
        size.width *= 2;
        size.height *= 2;
    }
}

void PictureButton::Paint(Graphics& graphics)
{
    Size size;
    GetSize(size);
    // The image is drawn into the button's full bounds, whatever its own size.
    if (Image* image = m_images[ImageIndex()])
        graphics.DrawImage(image, Rect(0, 0, size.width, size.height), Tint::Off);
}

void PictureButton::UpdateCommandState()
{
    CommandEvent command(GetId());
    HandleEvent(EventUpdateCommand, &command);
    const bool checked = command.checked != 0;
    if (checked != m_toggled)
        SetToggled(checked);
    const bool enabled = command.enabled != 0;
    if (enabled != IsEnabled())
        SetEnabled(enabled);
}

// Does not flip m_toggled itself; that follows the checked flag at the next state update.
void PictureButton::Act()
{
    CommandEvent command(GetId());
    HandleEvent(EventCommand, &command);
}
