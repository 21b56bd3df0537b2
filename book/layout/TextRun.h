#pragma once
// The parsed form of a paragraph: the layout engine never sees markup commands,
// only runs of stripped UTF-16 text, each with one StyleFlags value and, where a
// command asked for it, a picture, a rule, an indent or a page break. Each run
// remembers where it starts in the book text, so positions found on a page map
// back to text positions.

#include "foundation/Types.h"

class ByteArray;
class Image;

// The style bits. Most commands toggle their bit, so one command both opens and
// closes a style.
using StyleFlags = u32;

enum StyleFlag : u32 {
    kStyleNormalSize = 0x1,
    kStyleReservedSize = 0x2,  // cleared by the size commands, never set
    kStyleLargeSize = 0x4,
    kStyleBold = 0x8,
    kStyleItalic = 0x10,
    kStyleUnderline = 0x20,
    kStyleOverstrike = 0x40,
    kStyleInvisible = 0x80,  // the text is not laid out
    kStyleCentred = 0x200,
    kStyleRightAligned = 0x400,
    kStyleIndented = 0x800,
    kStyleHighlightBox = 0x1000,
    kStyleLink = 0x2000,
    kStyleSubscript = 0x4000,
    kStyleSuperscript = 0x8000,
    kStyleSidebarLink = 0x10000,
    kStyleChapterTitle = 0x80000,
    kStyleBoldSecond = 0x100000,
    kStyleSmallCaps = 0x200000,  // letters upper-cased and set smaller
};

// The style in force where a book's text begins.
constexpr StyleFlags kStyleInitial = kStyleNormalSize;

// An element of a run list (a ByteArray whose element size is sizeof(TextRun)).
// Plain data: copied bytewise in and out of the list. The image reference is the
// run's own, so whoever empties a list releases them (ClearTextRuns).
struct TextRun {
    u32 outputOffset = 0;    // index in the stripped text where the run starts
    u32 sourcePosition = 0;  // text position in the book where the run starts
    u32 length = 0;          // units of stripped text; 0 for image, rule and page-break runs
    StyleFlags style = kStyleInitial;
    Image* image = nullptr;  // one reference held, or none
    u8 ruleWidth = 0;        // 0, or a horizontal rule's width in percent of the page
    u8 indent = 0;           // 0, or where the run starts, in percent of the page width
    u8 pageBreak = 0;        // 1 when the page ends before this run
    u8 marker = 0;           // 1 for the run after a \d command; no meaning for layout
};

// Gives the list TextRun elements, keeping its element 0 when it already had them.
void PrepareTextRunList(ByteArray& runs);
// Releases the images the runs hold and empties the list.
void ClearTextRuns(ByteArray& runs);
