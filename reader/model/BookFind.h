#pragma once
// Find in a book: the first occurrence of a text at or after a text offset,
// searched paragraph by paragraph in the plain text (markup removed), so a match
// never spans two paragraphs; the search never wraps to the start of the book.
//
// Without case sensitivity both sides are folded to small letters through the
// character property table, accented capitals and Greek as well as A to Z; marks
// that only look alike (' and the right single quotation mark) stay apart.
// A whole-word match needs a punctuation or white-space character, by the
// character property table, on each side, or the start or end of its paragraph.

#include "foundation/Types.h"

class Book;
class String;

enum class FindCase { Insensitive, Sensitive };
enum class FindWords { Anywhere, Whole };

// True, with the text offset of the match's first character, when the pattern
// occurs at or after from. An empty pattern, a from of -1, an empty book and a
// read error find nothing.
bool FindTextInBook(Book& book, const String& pattern, u32 from, FindCase matchCase, FindWords words,
                    u32& matchStart);
