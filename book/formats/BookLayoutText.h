#pragma once
// The page layout's view of a Book: paragraphs, the book's own markup parser, its
// length and its read status. The layout library sits below the book formats, so
// it reads books only through this adapter.

#include "book/layout/LayoutText.h"

class Book;

class BookLayoutText : public LayoutText {
public:
    // The book is borrowed and must outlive the adapter.
    explicit BookLayoutText(Book& book) : m_book(book) {}

    bool ReadFailed() override;
    u32 TextLength() override;
    u32 ParagraphText(u32 position, ByteArray& text) override;
    u32 ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole) override;
    int ParseMarkup(ByteArray& runs, UniChar* text, u32 length) override;

private:
    Book& m_book;
};
