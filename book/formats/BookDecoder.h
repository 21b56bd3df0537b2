#pragma once
// The interface behind Book: one decoder per kind of book database (and one for
// markup text held in memory). Book forwards every query to it. The base class
// answers for what a kind of book does not have: no images, no index, no chapters,
// no links, book identity 0.
//
// Every decoder holds its owner Book, a copy of the book's File, its status and its
// BookInfo. The status is set at construction and turns to kBookStatusReadError at
// the first failed read; the failing operation answers its neutral value.

#include "book/formats/BookStatus.h"
#include "book/formats/ReferenceCollation.h"
#include "foundation/Types.h"

class Book;
class BookInfo;
struct BookLink;
class ByteArray;
class File;
class Image;
class String;

class BookDecoder {
public:
    // The File is copied (null for a decoder over text in memory); the owner is borrowed.
    BookDecoder(Book* owner, const File* file);
    virtual ~BookDecoder();
    BookDecoder(const BookDecoder&) = delete;
    BookDecoder& operator=(const BookDecoder&) = delete;

    virtual int Status() const;
    virtual bool IsReferenceBook();
    // A new copy of the book's information, owned by the caller.
    virtual BookInfo* NewBookInfo() = 0;
    // One reference for the caller, or null.
    virtual Image* ImageByName(const char* name);
    virtual u16 TextRecordCount() = 0;
    // Text record n (1-based) decoded into the array; answers its length, 0 on failure.
    virtual u32 ReadTextRecord(u16 n, ByteArray& bytes) = 0;
    virtual void SetAlternativeText(const String& text);
    virtual int IndexCount();
    // The text position of the entry, or -1.
    virtual i32 FindWord(const String& word, int* index);
    virtual i32 IndexWord(int index, String& word);
    virtual Collation IndexCollation();
    virtual void DefinitionText(u32 position, String& text);
    // The text from start to end with the markup removed.
    virtual void PlainTextRange(u32 start, u32 end, String& text) = 0;
    virtual u32 BookIdentity();
    virtual u32 TextLength() = 0;
    virtual u16 ChapterCount();
    // False, with position -1 (0xFFFFFFFF) and an empty title, when there is no chapter n.
    virtual bool Chapter(u16 n, u32* position, String& title);
    virtual i16 ChapterAtPosition(u32 position);
    virtual u16 RecordIndexAt(u32 position) = 0;
    virtual void WordBounds(u32 position, u32* start, u32* end) = 0;
    // The paragraph at the position as zero-terminated UTF-16 in the array; answers
    // how many text positions it covers, 0 at or past the end.
    virtual u32 ParagraphText(u32 position, ByteArray& text) = 0;
    // Its first units when they are all a caller needs (whole false), as
    // LayoutText::ParagraphHead says; this default gives the whole paragraph.
    virtual u32 ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole);
    // Strips the markup of a zero-terminated paragraph in place and refills the run
    // list (element 0 on entry is the template of the first run); answers the line
    // feeds seen.
    // text[length] is a zero unit, as LayoutText::ParseMarkup says.
    virtual int ParseMarkup(ByteArray& runs, UniChar* text, u32 length) = 0;
    // A new link owned by the caller, or null.
    virtual BookLink* LinkAt(u32 position);
    virtual void ExportMarkup(const File& folder) = 0;

protected:
    void SetStatus(int status) { m_status = status; }
    void MarkReadError() { m_status = kBookStatusReadError; }

    Book* m_owner = nullptr;       // not owned
    File* m_file = nullptr;        // owned
    int m_status = kBookStatusOk;
    BookInfo* m_info = nullptr;    // owned
};
