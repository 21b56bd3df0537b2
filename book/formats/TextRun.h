#pragma once
// A stretch of parsed paragraph text with one style, as the layout engine sees it.
// Run lists are ByteArrays whose elements are TextRuns; whoever empties a list
// releases the images its runs hold.

#include "foundation/Types.h"

class Image;

using StyleFlags = u32;

// The style in force where a book's text begins: normal size.
constexpr StyleFlags kStyleStart = 0x1;

struct TextRun {
    u32 outputOffset = 0;    // first unit of the run in the stripped UTF-16 text
    u32 sourcePosition = 0;  // text position where the run starts in the book
    u32 length = 0;          // units of the run (0 for image, rule and page-break runs)
    StyleFlags style = kStyleStart;
    Image* image = nullptr;  // one reference held, or none
    u8 ruleWidth = 0;        // percent of the page width
    u8 indent = 0;           // percent of the page width
    u8 pageBreak = 0;        // 1 when the page ends before this run
    u8 marker = 0;
};
