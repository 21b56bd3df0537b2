#pragma once
// What the page layout needs of a book: its paragraphs as UTF-16 text, the markup
// parser that fits the book, its length and whether a read has failed. The book
// formats library implements it over a Book (BookLayoutText), so the layout engine
// stays below the formats in the library order.

#include "foundation/Types.h"

class ByteArray;

class LayoutText {
public:
    virtual ~LayoutText() = default;
    // True once a record of the book failed to read or decode.
    virtual bool ReadFailed() = 0;
    virtual u32 TextLength() = 0;
    // The paragraph at the position as zero-terminated UTF-16 in the array; answers
    // how many text positions it covers, 0 at or past the end.
    virtual u32 ParagraphText(u32 position, ByteArray& text) = 0;
    // The start of that paragraph, for a caller that may need only its first units:
    // with whole set false, a prefix of at most wanted units of a longer paragraph,
    // cut where its markup parses as the start of the whole paragraph's, and the
    // answer is the prefix's length, not the paragraph's coverage. Otherwise as
    // ParagraphText, with whole set true, which is all this default does.
    virtual u32 ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole)
    {
        (void)wanted;
        whole = true;
        return ParagraphText(position, text);
    }
    // Strips the markup of the paragraph in place and refills the run list, whose
    // element 0 on entry is the template of the first run; answers the line feeds
    // seen. The paragraph is the length units before the zero unit at text[length],
    // or ends at an earlier zero unit.
    virtual int ParseMarkup(ByteArray& runs, UniChar* text, u32 length) = 0;
};
