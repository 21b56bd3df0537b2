/*
 * Builds and frees the state that decoders share, and gives the fallback answers that stand
 * wherever a derived decoder overrides nothing.
 */
#include "book/formats/BookDecoder.h"

#include "book/formats/BookInfo.h"
#include "foundation/File.h"

// With a null file m_file stays null, so a decoder over text in memory must not dereference it.
BookDecoder::BookDecoder(Book* owner, const File* file)
    : m_owner(owner)
    , m_file(file ? new File(*file) : nullptr)
    , m_info(new BookInfo(owner))
{
}

BookDecoder::~BookDecoder()
{
    // The derived destructor has already run, so what a decoder built from m_file goes before the
    // File does.
    delete m_info;
    delete m_file;
}

int BookDecoder::Status() const { return m_status; }
bool BookDecoder::IsReferenceBook() { return false; }
Image* BookDecoder::ImageByName(const char*) { return nullptr; }
void BookDecoder::SetAlternativeText(const String&) {}
int BookDecoder::IndexCount() { return 0; }
i32 BookDecoder::FindWord(const String&, int*) { return -1; }
i32 BookDecoder::IndexWord(int, String&) { return -1; }
Collation BookDecoder::IndexCollation() { return Collation::kDefault; }
void BookDecoder::DefinitionText(u32, String&) {}
u32 BookDecoder::BookIdentity() { return 0; }
u16 BookDecoder::ChapterCount() { return 0; }

bool BookDecoder::Chapter(u16, u32* position, String& title)
{
    *position = 0xFFFFFFFFu;
    title.AssignWide(u"");
    return false;
}

i16 BookDecoder::ChapterAtPosition(u32) { return 0; }

u32 BookDecoder::ParagraphHead(u32 position, u32, ByteArray& text, bool& whole)
{
    // The wanted length is ignored: the virtual call reaches the derived decoder's ParagraphText,
    // and nothing is cut.
    whole = true;
    return ParagraphText(position, text);
}
BookLink* BookDecoder::LinkAt(u32) { return nullptr; }
