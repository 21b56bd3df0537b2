/*
 * Passes each layout query straight to the borrowed Book and keeps no other state.
 */
#include "book/formats/BookLayoutText.h"

#include "book/formats/Book.h"

// Only a read error counts: kBookStatusIncomplete and kBookStatusNoDecoder both answer false.
bool BookLayoutText::ReadFailed() { return m_book.Status() == kBookStatusReadError; }

u32 BookLayoutText::TextLength() { return m_book.TextLength(); }

u32 BookLayoutText::ParagraphText(u32 position, ByteArray& text) { return m_book.ParagraphText(position, text); }

u32 BookLayoutText::ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole)
{
    return m_book.ParagraphHead(position, wanted, text, whole);
}

int BookLayoutText::ParseMarkup(ByteArray& runs, UniChar* text, u32 length)
{
    return m_book.ParseMarkup(runs, text, length);
}
