#include "reader/views/ThemePreviewView.h"

#include "book/formats/Book.h"
#include "foundation/String.h"
#include "framework/LocalString.h"
#include "framework/graphics/Graphics.h"
#include "reader/ReaderStrings.h"

namespace {

Book* SampleBook()
{
    const String* sample = LocalString(StrThemePreviewSample);
    return Book::FromText(sample ? *sample : String());
}

}  // namespace

ThemePreviewView::ThemePreviewView(int id, Component* parent) : TextPageView(id, SampleBook(), parent)
{
    // Not focusable and without handlers: a picture of the settings, not a page
    // to read. The first renderer's page start stays 0.
    SetFocusable(false);
    SetMargins(kMargin, kMargin, kMargin, kMargin);
}

ThemePreviewView::~ThemePreviewView() = default;

void ThemePreviewView::Paint(Graphics& graphics)
{
    TextPageView::Paint(graphics);
    Size size;
    GetSize(size);
    graphics.SetColor(Color(0, 0, 0));
    graphics.FrameRect(0, 0, size.width, size.height);
}
