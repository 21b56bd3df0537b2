#pragma once
// The parser of the ZOK markup: strips the backslash commands out of one
// paragraph of UTF-16 text in place and describes what is left as TextRuns.
// A book's decoder reaches it through Book::ParseMarkup; it lives apart from the
// decoder so that anything holding markup text can parse it.

#include "book/layout/TextRun.h"

// Where the pictures named by \m commands come from.
class MarkupImageSource {
public:
    virtual ~MarkupImageSource() = default;
    // The picture for an 8-bit (code page 1), zero-terminated name of at most 45
    // characters, with one reference for the caller; null when there is none.
    virtual Image* MarkupImage(const char* name) = 0;
};

// The built-in picture that marks a sidebar link.
constexpr int kSidebarMarkResource = 10001;
// Characters of a \m name that are looked up.
constexpr u32 kMarkupImageNameLimit = 45;

// On entry element 0 of the list is the template of the first run (its output
// offset, source position and style; an empty list means 0, 0 and kStyleInitial).
// The list is emptied, releasing every image it held, and refilled. The text is
// zero-terminated and rewritten in place, never growing: commands removed,
// inserted characters put in, line feeds dropped. A null text gives one empty run.
// Answers the number of line feeds seen; for text without commands, the number of
// line feeds and carriage returns removed. images may be null (no pictures).
// length is the number of units before a zero unit that the caller has put after
// them (the text still ends at an earlier zero unit); the form without it looks
// for the terminator itself.
int ParseMarkup(ByteArray& runs, UniChar* text, u32 length, MarkupImageSource* images);
int ParseMarkup(ByteArray& runs, UniChar* text, MarkupImageSource* images);
