/*
 * Gives one interface to books of several formats by choosing a decoder at construction and
 * passing each question on to it. A book made from a file picks the decoder from the type and
 * creator stored in the file; one made from markup text gets a text decoder and has no file. When
 * no decoder fits, the book still exists and its methods give neutral answers such as 0, -1 or
 * null, so callers can ask for the status instead of handling a failed construction.
 */
#include "book/formats/Book.h"

#include "book/formats/BookDecoder.h"
#include "book/formats/DocBookDecoder.h"
#include "book/formats/MarkupDecoderHooks.h"
#include "foundation/File.h"
#include "foundation/String.h"

Book::Book(const File& file)
    : m_file(new File(file))
{
    // These zeros stand when the file cannot be opened, which leaves the book without a decoder.
    u32 type = 0;
    u32 creator = 0;
    if (m_file->Open(kFileRead) == 0) {
        // Type and creator are the eight bytes from offset 60. If either read fails both are
        // cleared, so half a header is never matched.
        if (m_file->Seek(60) != 0 || m_file->ReadU32BE(type) != 0 || m_file->ReadU32BE(creator) != 0) {
            type = 0;
            creator = 0;
        }
        m_file->Close();
    }
    if (creator == kCreatorEBook && (type == kTypeEBook || type == kTypeReferenceBook))
        m_decoder = NewMarkupBookDecoder(this, *m_file);
    else if (creator == kCreatorDocBook && type == kTypeDocBook)
        m_decoder = new DocBookDecoder(this, *m_file);
}

Book* Book::FromText(const String& markup)
{
    return FromTextWithImages(markup, nullptr);
}

// The caller owns the returned book. The image source may be null, as it is for plain text.
Book* Book::FromTextWithImages(const String& markup, Book* imageSource)
{
    Book* book = new Book();
    book->m_decoder = NewTextBookDecoder(book, markup, imageSource);
    return book;
}

Book::~Book()
{
    // The decoder goes first because it was built on the file object.
    delete m_decoder;
    delete m_file;
}

int Book::Status()
{
    return m_decoder ? m_decoder->Status() : kBookStatusNoDecoder;
}

bool Book::IsReferenceBook()
{
    return m_decoder ? m_decoder->IsReferenceBook() : false;
}

BookInfo* Book::NewBookInfo()
{
    return m_decoder ? m_decoder->NewBookInfo() : nullptr;
}

void Book::SetAlternativeText(const String& text)
{
    if (m_decoder)
        m_decoder->SetAlternativeText(text);
}

int Book::IndexCount()
{
    return m_decoder ? m_decoder->IndexCount() : 0;
}

i32 Book::FindWord(const String& word, int* index)
{
    // Without a decoder the index is left unwritten, so check the result before using it.
    return m_decoder ? m_decoder->FindWord(word, index) : -1;
}

i32 Book::IndexWord(int index, String& word)
{
    return m_decoder ? m_decoder->IndexWord(index, word) : -1;
}

Collation Book::IndexCollation()
{
    return m_decoder ? m_decoder->IndexCollation() : Collation::kDefault;
}

void Book::DefinitionText(u32 position, String& text)
{
    if (m_decoder)
        m_decoder->DefinitionText(position, text);
}

void Book::PlainTextRange(u32 start, u32 end, String& text)
{
    if (m_decoder)
        m_decoder->PlainTextRange(start, end, text);
}

u32 Book::BookIdentity()
{
    return m_decoder ? m_decoder->BookIdentity() : 0;
}

u32 Book::TextLength()
{
    return m_decoder ? m_decoder->TextLength() : 0;
}

u16 Book::ChapterCount()
{
    // The decoder's chapters are asked for only when its status is good; a book that failed to
    // open counts as having none.
    if (!m_decoder || m_decoder->Status() != kBookStatusOk)
        return 0;
    return m_decoder->ChapterCount();
}

i16 Book::ChapterAtPosition(u32 position)
{
    if (!m_decoder || m_decoder->Status() != kBookStatusOk)
        return -1;
    return m_decoder->ChapterAtPosition(position);
}

bool Book::Chapter(u16 n, u32* position, String& title)
{
    // Both outputs are set even without a decoder, so the caller does not read stale values.
    if (!m_decoder) {
        *position = 0xFFFFFFFFu;
        title.AssignWide(u"");
        return false;
    }
    return m_decoder->Chapter(n, position, title);
}

String& Book::FileName(String& name)
{
    // The result is the caller's own string, filled in; a book made from text gets an empty name.
    if (m_file)
        return m_file->GetName(name);
    name.AssignWide(u"");
    return name;
}

Image* Book::ImageByName(const char* name)
{
    return m_decoder ? m_decoder->ImageByName(name) : nullptr;
}

u32 Book::ParagraphText(u32 position, ByteArray& text)
{
    return m_decoder ? m_decoder->ParagraphText(position, text) : 0;
}

u32 Book::ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole)
{
    // Set before the call so that without a decoder the caller sees zero length and nothing more
    // to fetch; a decoder may overwrite it.
    whole = true;
    return m_decoder ? m_decoder->ParagraphHead(position, wanted, text, whole) : 0;
}

int Book::ParseMarkup(ByteArray& runs, UniChar* text, u32 length)
{
    return m_decoder ? m_decoder->ParseMarkup(runs, text, length) : 0;
}

BookLink* Book::LinkAt(u32 position)
{
    return m_decoder ? m_decoder->LinkAt(position) : nullptr;
}
