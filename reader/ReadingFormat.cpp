/*
 * Copies and compares reading formats and keeps the theme's reference count right. Copying,
 * assignment and destruction all change the theme through SetTheme, so each format holds its own
 * reference.
 */
#include "reader/ReadingFormat.h"

#include "themes/Theme.h"

ReadingFormat::ReadingFormat(const ReadingFormat& other)
    : face(other.face),
      size(other.size),
      smoothing(other.smoothing),
      lineSpacing(other.lineSpacing),
      margin(other.margin),
      fullJustify(other.fullJustify),
      underlineLinks(other.underlineLinks),
      pages(other.pages)
{
    SetTheme(other.m_theme);
}

ReadingFormat& ReadingFormat::operator=(const ReadingFormat& other)
{
    if (this == &other)
        return *this;
    face.Assign(other.face);
    size = other.size;
    smoothing = other.smoothing;
    lineSpacing = other.lineSpacing;
    margin = other.margin;
    fullJustify = other.fullJustify;
    underlineLinks = other.underlineLinks;
    pages = other.pages;
    SetTheme(other.m_theme);
    return *this;
}

ReadingFormat::~ReadingFormat() { SetTheme(nullptr); }

void ReadingFormat::SetTheme(Theme* theme)
{
    // Retain comes before release: setting the theme already held, with a count of 1, goes to 2
    // and back to 1 instead of touching 0.
    if (theme)
        theme->Retain();
    if (m_theme)
        m_theme->Release();
    m_theme = theme;
}

bool SameLines(const ReadingFormat& a, const ReadingFormat& b)
{
    return a.face.Compare(b.face, true) == 0 && a.size == b.size && a.smoothing == b.smoothing &&
           a.lineSpacing == b.lineSpacing && a.margin == b.margin && a.pages == b.pages;
}

bool SameLook(const ReadingFormat& a, const ReadingFormat& b)
{
    // Themes are compared by pointer, so two separate theme objects differ even with equal
    // colours.
    return a.GetTheme() == b.GetTheme() && a.fullJustify == b.fullJustify;
}
