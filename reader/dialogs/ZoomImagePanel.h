#pragma once
// The View Image dialog's picture: a scroll pane over the image drawn at a zoom of
// 1/4, 1/2, 1, 2 or 4, which keeps the point at the centre of the view in place
// when the zoom changes. Without a picture it shows a crossed box.

#include "framework/Geometry.h"
#include "framework/ui/ScrollPane.h"

class Image;

class ZoomImagePanel : public ScrollPane {
public:
    static constexpr int kNoImageSide = 320;
    static constexpr int kContentOrigin = 20;

    // Keeps its own reference of the image (may be null).
    ZoomImagePanel(int id, Image* image, Component* parent);
    ~ZoomImagePanel() override;

    int Numerator() const { return m_numerator; }
    int Denominator() const { return m_denominator; }
    void SetZoom(int numerator, int denominator);
    // Sizes the content to the zoom, the view's centre kept on the same picture point.
    void Rezoom();
    // Moves the view over the picture by that many pixels, as far as it goes.
    void ScrollBy(int dx, int dy);
    // What shows the picture whole at its own size.
    void GetPreferredSize(Size& size) override;

    void DrawContent(Graphics& graphics, const Rect& view, const Rect& content) override;

private:
    Size BaseSize() const;

    Image* m_image = nullptr;
    int m_numerator = 1;
    int m_denominator = 1;
};

// The content rectangle at the new size that keeps the picture point at the
// view's centre where it is. A content of no width or height keeps its origin.
Rect RezoomedContent(const Rect& view, const Rect& content, int width, int height);
