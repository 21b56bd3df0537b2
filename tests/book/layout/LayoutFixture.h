#pragma once
// A page of markup laid out with the headless peers: the book is made from the
// markup itself, so text positions are indexes into it, and the fonts are "Geneva"
// at a chosen size (large = 3/2 of it), whose headless metrics are exact.

#include <memory>
#include <string>

#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "book/layout/PageLayout.h"
#include "foundation/String.h"
#include "framework/graphics/Graphics.h"

class LayoutFixture {
public:
    LayoutFixture(const char16_t* markup, int width, int height, int size = 10)
        : m_markup(markup), m_book(Book::FromText(String(markup))), m_text(*m_book), m_graphics(nullptr, width, height)
    {
        layout.SetBook(&m_text);
        const String face(u"Geneva");
        layout.SetFontFaces(face, size, face, size * 3 / 2, FontAntialiasFor(false));
        layout.SetColors(Color(0, 0, 0), Color(90, 90, 90), Color(0, 0, 200), Color(250, 230, 0));
    }

    Graphics& Surface() { return m_graphics; }
    LayoutText& Text() { return m_text; }

    // Draws the page from the position and style; answers LayoutPage's result.
    int Draw(u32& position, StyleFlags& style, PageHotRegions* regions = nullptr)
    {
        return layout.LayoutPage(m_graphics, position, regions, style, false);
    }
    int Measure(u32& position, StyleFlags& style)
    {
        return layout.LayoutPage(m_graphics, position, nullptr, style, true);
    }

    // The width of the text in the font of the style.
    int Width(const char16_t* text, StyleFlags style = kStyleInitial)
    {
        layout.FontForStyle(m_graphics, style);
        return m_graphics.TextWidth(String(text));
    }
    int LineHeight(StyleFlags style = kStyleInitial)
    {
        layout.FontForStyle(m_graphics, style);
        return m_graphics.LineHeight();
    }
    int Ascent(StyleFlags style = kStyleInitial)
    {
        layout.FontForStyle(m_graphics, style);
        return m_graphics.Ascent();
    }

    // One line per drawn word: "left,top-right,bottom first-last 'text'".
    std::string Dump() const
    {
        std::string out;
        for (const LayoutLine& w : layout.Words()) {
            out += std::to_string(w.left) + "," + std::to_string(w.top) + "-" + std::to_string(w.right) + "," +
                   std::to_string(w.bottom) + " " + std::to_string(w.first) + "-" + std::to_string(w.last) + " '";
            for (u32 p = w.first; p <= w.last && p < m_markup.size(); ++p)
                out += static_cast<char>(m_markup[p]);
            out += "'\n";
        }
        return out;
    }

    PageLayout layout;

private:
    std::u16string m_markup;
    std::unique_ptr<Book> m_book;
    BookLayoutText m_text;
    Graphics m_graphics;
};
