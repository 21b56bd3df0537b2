/*
 * Keeps the five texts as Strings of its own and copies them on the way in and out. A decoder
 * fills its object through the setters, and the copying constructor makes the one a caller may
 * delete.
 */
#include "book/formats/BookInfo.h"

BookInfo::BookInfo(Book* book)
    : m_book(book)
{
}

// The book comes from the argument, not from other, so GetBook on the copy can differ from the
// source's.
BookInfo::BookInfo(Book* book, const BookInfo& other)
    : m_book(book)
{
    m_title.Assign(other.m_title);
    m_author.Assign(other.m_author);
    m_publisher.Assign(other.m_publisher);
    m_isbn.Assign(other.m_isbn);
    m_copyright.Assign(other.m_copyright);
}

String& BookInfo::GetTitle(String& out) const
{
    // Whatever out held is replaced, and returning out lets the call stand inside an expression.
    out.Assign(m_title);
    return out;
}

String& BookInfo::GetAuthor(String& out) const
{
    out.Assign(m_author);
    return out;
}

String& BookInfo::GetPublisher(String& out) const
{
    out.Assign(m_publisher);
    return out;
}

String& BookInfo::GetISBN(String& out) const
{
    out.Assign(m_isbn);
    return out;
}

String& BookInfo::GetCopyright(String& out) const
{
    out.Assign(m_copyright);
    return out;
}

void BookInfo::SetField(String& field, const String* value)
{
    if (value)
        field.Assign(*value);
    else
        field.AssignWide(u"");
}

void BookInfo::SetTitle(const String* value) { SetField(m_title, value); }
void BookInfo::SetAuthor(const String* value) { SetField(m_author, value); }
void BookInfo::SetPublisher(const String* value) { SetField(m_publisher, value); }
void BookInfo::SetISBN(const String* value) { SetField(m_isbn, value); }
void BookInfo::SetCopyright(const String* value) { SetField(m_copyright, value); }
