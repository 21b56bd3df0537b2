#pragma once
// A book's title, author, publisher, ISBN and copyright; each empty when unknown.
// Decoders keep their own; callers get copies that they delete.

#include "foundation/String.h"

class Book;

class BookInfo {
public:
    explicit BookInfo(Book* book);
    BookInfo(Book* book, const BookInfo& other);
    BookInfo(const BookInfo&) = delete;
    BookInfo& operator=(const BookInfo&) = delete;

    Book* GetBook() const { return m_book; }

    // Each fills the out String with a copy of the field and answers it.
    String& GetTitle(String& out) const;
    String& GetAuthor(String& out) const;
    String& GetPublisher(String& out) const;
    String& GetISBN(String& out) const;
    String& GetCopyright(String& out) const;

    // Null empties the field.
    void SetTitle(const String* value);
    void SetAuthor(const String* value);
    void SetPublisher(const String* value);
    void SetISBN(const String* value);
    void SetCopyright(const String* value);

private:
    static void SetField(String& field, const String* value);

    Book* m_book = nullptr;  // not owned
    String m_title;
    String m_author;
    String m_publisher;
    String m_isbn;
    String m_copyright;
};
