#pragma once
// An image scaled into the view's area, whole or keeping its proportions (then
// centred), over the view's background; without an image a black frame.

#include "framework/ui/Panel.h"

class Image;

class ImageView : public Panel {
public:
    // Takes over one reference of the image (may be null).
    ImageView(int id, Image* image, Component* parent);
    ~ImageView() override;

    void SetKeepAspect(bool keep) { m_keepAspect = keep; }
    // Used when both sides are set (not -1).
    void SetPreferredSize(const Size& size) { m_preferred = size; }

    // The stored size, else the image's, else 64 x 64.
    void GetPreferredSize(Size& size) override;
    void Paint(Graphics& graphics) override;
    // Where Paint puts the image in a view of that size.
    Rect Destination(const Size& view) const;

private:
    Image* m_image = nullptr;
    bool m_keepAspect = false;
    Size m_preferred{-1, -1};
};
