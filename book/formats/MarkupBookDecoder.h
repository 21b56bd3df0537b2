#pragma once
// The decoder of e-books and reference books, and of markup text held in memory
// (link targets, dictionary entries, the theme preview). Over a book database it
// owns the EBookReader and the RecordStream and answers for the book's
// information, chapters, anchors, links, images, paragraphs and word index; over
// text it answers from the text, with pictures from another Book.
//
// The database is outside input: chapter, anchor, image and index records are
// read inside their bounds, names are cut to their limits, and a failed read turns
// the status to kBookStatusReadError while the call answers its neutral value.

#include "book/formats/BookDecoder.h"
#include "book/formats/ReferenceIndex.h"
#include "book/layout/MarkupParser.h"

#include <string>
#include <vector>

class EBookReader;
class RecordStream;

class MarkupBookDecoder final : public BookDecoder, private MarkupImageSource, private IndexRecordSource {
public:
    // Paragraphs longer than this are handed out in pieces, cut after a blank that
    // lies outside any command, so that a book written as one huge line is still
    // laid out a page at a time.
    static constexpr u32 kParagraphLimit = 16384;
    static constexpr u32 kChapterTitleLimit = 84;
    static constexpr u32 kNameLimit = 79;

    // Over a book database: status kBookStatusIncomplete, kBookStatusBadVersion or
    // kBookStatusOk; only with kBookStatusOk is there a text stream.
    MarkupBookDecoder(Book* owner, const File& file);
    // Over a copy of the markup; imageSource (may be null) must outlive this decoder.
    MarkupBookDecoder(Book* owner, const String& markup, Book* imageSource);
    ~MarkupBookDecoder() override;

    bool IsReferenceBook() override { return m_referenceBook; }
    BookInfo* NewBookInfo() override;
    Image* ImageByName(const char* name) override;
    u16 TextRecordCount() override;
    u32 ReadTextRecord(u16 n, ByteArray& bytes) override;
    void SetAlternativeText(const String& text) override;
    int IndexCount() override;
    i32 FindWord(const String& word, int* index) override;
    i32 IndexWord(int index, String& word) override;
    Collation IndexCollation() override;
    void DefinitionText(u32 position, String& text) override;
    void PlainTextRange(u32 start, u32 end, String& text) override;
    u32 BookIdentity() override;
    u32 TextLength() override;
    u16 ChapterCount() override;
    bool Chapter(u16 n, u32* position, String& title) override;
    i16 ChapterAtPosition(u32 position) override;
    u16 RecordIndexAt(u32 position) override;
    void WordBounds(u32 position, u32* start, u32* end) override;
    u32 ParagraphText(u32 position, ByteArray& text) override;
    u32 ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole) override;
    int ParseMarkup(ByteArray& runs, UniChar* text, u32 length) override;
    BookLink* LinkAt(u32 position) override;
    void ExportMarkup(const File& folder) override;

private:
    struct ChapterEntry {
        u32 position = 0;
        char title[kChapterTitleLimit + 1] = {};
    };
    struct AnchorEntry {
        u32 position = 0;
        std::string name;
    };

    // MarkupImageSource
    Image* MarkupImage(const char* name) override { return ImageByName(name); }
    // IndexRecordSource
    u16 IndexRecordCount() override;
    ByteArray* ReadIndexRecord(u16 n) override;
    u32 IndexEntryPosition(u16 recordNumber, u16 offset) override;

    void LoadChapters();
    bool ReadPositionEntry(u16 tableBase, u16 index, u32* position);
    bool LoadAnchors();
    ReferenceIndex* Index();
    void NoteIndexErrors();

    u32 AlternativeParagraph(u32 position, ByteArray& text);
    // With wanted above 0 it may give a head of the paragraph (whole false).
    u32 StreamParagraph(u32 position, ByteArray& text, u32 wanted, bool& whole);
    // The end of a paragraph that ends inside the record it begins in, found where
    // the record lies: 0 when the paragraph goes on past its record (or its first
    // chunk cannot be read, *failed then true). *data points at the paragraph's
    // bytes, borrowed until the next read.
    u32 ParagraphEndInPlace(u32 position, u32 window, const u8** data, bool* failed);
    // The end of the paragraph of up to window bytes, its bytes copied into the
    // scratch array; 0 on a read error. *terminated says whether a line feed ends it.
    u32 ParagraphEndCopied(u32 position, u32 window, bool* terminated);
    // Reads up to `length` bytes at the position into the scratch array after `have`
    // bytes; false on a read error.
    bool ReadAt(u32 position, u32 length, u32 have);
    BookLink* ImageSourceLink(u32 position);
    BookLink* CommandLink(u32 position);
    // The name after a link command, up to its closing quote, in ASCII small letters.
    bool ReadLinkName(u32 start, std::string& name);

    bool m_referenceBook = false;
    EBookReader* m_reader = nullptr;     // owned
    RecordStream* m_stream = nullptr;    // owned
    ByteArray* m_scratch = nullptr;      // owned
    String* m_alternative = nullptr;     // owned
    Book* m_imageSource = nullptr;       // not owned

    bool m_chaptersLoaded = false;
    std::vector<ChapterEntry> m_chapters;
    bool m_anchorsLoaded = false;
    bool m_anchorsComplete = false;
    std::vector<AnchorEntry> m_anchors;

    char m_cachedImageName[kNameLimit + 1] = {};
    Image* m_cachedImage = nullptr;      // one reference held

    ReferenceIndex* m_index = nullptr;   // owned; made on the first dictionary call
};
