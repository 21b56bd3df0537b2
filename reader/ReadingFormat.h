#pragma once
// The reading format: everything that decides how a book's text is laid out and
// drawn (the font, its size and smoothing, the line spacing, the margin, full
// justification, link underlining, one page or two) and the theme it is drawn in.
// It is one value: its keeper (ReadingFormatKeeper) builds it from the stored text
// settings and the current theme and hands it down with every change, so that a
// view lays its pages out from what it was told, once, and never reads a store
// back at a moment of its own.

#include "foundation/String.h"
#include "framework/Event.h"
#include "themes/ThemeManager.h"  // EventThemeChanged, the event that carries a format

class Theme;

enum class PageMode { One, Two };

class ReadingFormat {
public:
    ReadingFormat() = default;
    ReadingFormat(const ReadingFormat& other);
    ReadingFormat& operator=(const ReadingFormat& other);
    ~ReadingFormat();

    // Borrowed from the format, which holds one reference; null when no theme is
    // listed (the views then draw black on white).
    Theme* GetTheme() const { return m_theme; }
    // Takes a reference of its own (the theme may be null).
    void SetTheme(Theme* theme);
    bool TwoPages() const { return pages == PageMode::Two; }

    String face;
    int size = 12;
    bool smoothing = false;
    int lineSpacing = 100;  // percent
    int margin = 80;        // pixels, every side of a page
    bool fullJustify = true;
    bool underlineLinks = true;
    PageMode pages = PageMode::One;

private:
    Theme* m_theme = nullptr;
};

// Whether the text breaks into the same lines and pages under both: only then
// does a change need no new page table. Justification spreads the words of a
// line it has already broken, and colours move nothing.
bool SameLines(const ReadingFormat& a, const ReadingFormat& b);
// Whether the pages also look the same: the same theme and justification.
bool SameLook(const ReadingFormat& a, const ReadingFormat& b);

// The payload of EventThemeChanged (posted or sent by the keeper): the format
// every reading view is to show from now on.
class ReadingFormatEvent : public Event {
public:
    explicit ReadingFormatEvent(const ReadingFormat& changed) : format(changed) {}

    ReadingFormat format;
};
