#pragma once
// The quote a note is named by: the text of its range on one line, in double
// quotation marks, at most kNoteQuoteLength characters of it and then three full
// stops. A range that crosses a paragraph (a chapter's title and the text after
// it) or a line reads on with one space there, as the words stand on the page,
// never with the two run together nor with the line break kept.

#include "foundation/Types.h"

class String;

constexpr u32 kNoteQuoteLength = 35;

// Every paragraph or line end of the text (CR, LF, or the line and paragraph
// separators), with the blanks on either side of it, becomes one space; so does a
// run of them, as between paragraphs apart.
void JoinLines(String& text);

// The quote of a note over the plain text of its range: the lines joined,
// leading and trailing blanks removed, then quoted and cut. Replaces what quote
// held.
void NoteQuoteOf(const String& text, String& quote);
