/*
 * Fills an owner-drawn list with the indexes of the book's notes and turns an index into page
 * text, quote and pen colour at the moment its row is painted. Refill stores the numbers, RowText
 * looks the note up and words the row, and DrawRow paints the result in the font that
 * MeasureRowHeight measured with. Since a row holds no more than an index, Refill must run again
 * when notes come or go, or rows are missing or stay blank.
 */
#include "reader/dialogs/NotesList.h"

#include <cstring>
#include <new>

#include "book/layout/PaginationCache.h"
#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/annotations/NoteQuote.h"
#include "reader/annotations/PenState.h"
#include "reader/model/OpenBook.h"

namespace {

// The caller owns the returned font and releases it once the graphics has it. Null means memory
// ran out, and the graphics then keeps the font it had.
Font* ListFont()
{
    return new (std::nothrow) Font(kStockFontUI);
}

}  // namespace

NotesList::NotesList(const OpenBook& book, Component* parent) : OwnerDrawnList(kId, sizeof(int), parent), m_book(book)
{
    SetVisibleRows(12);
    Refill();
}

NotesList::~NotesList()
{
    Clear(false);
}

void NotesList::Refill()
{
    Clear(false);
    const int count = m_book.Annotations().NoteCount();
    for (int i = 0; i < count; ++i)
        AppendItem(&i);
    // Framework-drawn: drawn into the window's back buffer first, then shown.
    DrawTree();
    Invalidate();
}

bool NotesList::RowText(int index, String& text, int& pen) const
{
    u32 start = 0;
    u32 end = 0;
    String quote;
    String note;
    if (!m_book.Annotations().GetNote(index, start, end, pen, quote, note))
        return false;
    const PaginationCache& pages = m_book.Pagination();
    // Pages count from 0 in the cache: a note within page 11 reads "p. 12: ", one running on into
    // page 12 reads "pp. 12-13: ".
    const int first = int(pages.PageForOffset(start)) + 1;
    const int last = int(pages.PageForOffset(end)) + 1;
    if (first == last)
        text.FormatWide(u"p. %d: ", first);
    else
        text.FormatWide(u"pp. %d-%d: ", first, last);
    // A quote across paragraphs (an earlier version's) holds line breaks, which one
    // row cannot show.
    JoinLines(quote);
    String shown;
    for (u32 i = 0; i < quote.Length(); ++i) {
        const UniChar unit = quote.Data()[i] < 0x20 ? UniChar(' ') : quote.Data()[i];
        shown.AppendUnits(&unit, 1);
    }
    text.Append(shown);
    return true;
}

int NotesList::MeasureRowHeight(Graphics& graphics)
{
    Font* font = ListFont();
    if (font) {
        graphics.SetFont(font);
        font->Release();
    }
    // Two pixels above the text and two below, which DrawRow's offsets rely on.
    return graphics.LineHeight() + 4;
}

void NotesList::DrawRow(int, const void* item, bool selected, const Rect& rect, Graphics& graphics)
{
    if (const Color* fill = SystemServices::SystemColor(selected ? kColorHighlight : kColorWindow)) {
        graphics.SetColor(*fill);
        graphics.FillRect(rect);
    }
    if (!item)
        return;
    int index = 0;
    std::memcpy(&index, item, sizeof index);
    int pen = 0;
    String row;
    if (!RowText(index, row, pen))
        return;

    // In a row 20 high the swatch is 16 square, spans x + 2 to x + 18, and the text begins at x +
    // 20.
    const int side = rect.height - 4;
    const Rect swatch(rect.x + 2, rect.y + 2, side, side);
    graphics.SetColor(GetPenColor(pen));
    graphics.FillRect(swatch);
    graphics.SetColor(Color(0, 0, 0));
    graphics.FrameRect(swatch);

    Font* font = ListFont();
    if (font) {
        graphics.SetFont(font);
        font->Release();
    }
    if (const Color* ink = SystemServices::SystemColor(selected ? kColorHighlightText : kColorWindowText))
        graphics.SetColor(*ink);
    graphics.DrawText(row, Point(rect.x + rect.height, rect.y + 2 + graphics.Ascent()));
}

void NotesList::ReleaseItem(void*) {}
