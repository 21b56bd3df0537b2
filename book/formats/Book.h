#pragma once
// An open book as every other part of the program sees it. Book only picks the
// decoder that fits the database's type and creator codes and forwards to it; a
// file of no known kind gets no decoder, status kBookStatusNoDecoder, and every
// query answers its neutral value.

#include "book/formats/BookStatus.h"
#include "book/formats/ReferenceCollation.h"
#include "foundation/Types.h"

class BookDecoder;
class BookInfo;
struct BookLink;
class ByteArray;
class File;
class Image;
class String;

class Book {
public:
    // Copies the File; the decoder does all the reading.
    explicit Book(const File& file);
    // A book whose whole text is a copy of the markup, without images.
    static Book* FromText(const String& markup);
    // The same, with image names looked up in imageSource, which must outlive it.
    static Book* FromTextWithImages(const String& markup, Book* imageSource);
    virtual ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    virtual int Status();
    virtual bool IsReferenceBook();
    // A new BookInfo owned by the caller, or null.
    virtual BookInfo* NewBookInfo();
    virtual void SetAlternativeText(const String& text);
    virtual int IndexCount();
    virtual i32 FindWord(const String& word, int* index);
    virtual i32 IndexWord(int index, String& word);
    // The order the index is sorted and searched in; kDefault without an index.
    virtual Collation IndexCollation();
    virtual void DefinitionText(u32 position, String& text);
    virtual void PlainTextRange(u32 start, u32 end, String& text);
    virtual u32 BookIdentity();
    virtual u32 TextLength();
    // 0 whenever the status is not kBookStatusOk.
    virtual u16 ChapterCount();
    // -1 whenever the status is not kBookStatusOk.
    virtual i16 ChapterAtPosition(u32 position);
    virtual bool Chapter(u16 n, u32* position, String& title);
    // The book file's name without its folder; empty for a book built from text.
    virtual String& FileName(String& name);

    // One reference for the caller, or null.
    Image* ImageByName(const char* name);
    u32 ParagraphText(u32 position, ByteArray& text);
    // The paragraph's first units when it is longer than wanted (whole false), else
    // ParagraphText (whole true); see LayoutText::ParagraphHead.
    u32 ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole);
    int ParseMarkup(ByteArray& runs, UniChar* text, u32 length);
    // A new link owned by the caller, or null.
    BookLink* LinkAt(u32 position);

private:
    Book() = default;

    File* m_file = nullptr;           // owned; none for a book built from text
    BookDecoder* m_decoder = nullptr;  // owned
};
