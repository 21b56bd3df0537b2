#pragma once
// The decoder of plain Doc text books: paragraphs split at line feeds, one plain
// style run per paragraph, no chapters, images, links or index.

#include "book/formats/BookDecoder.h"

class DocBookReader;
class RecordStream;

class DocBookDecoder final : public BookDecoder {
public:
    // A paragraph with no line feed in this many bytes ends at its last space
    // before them (or right there), so that a book written as one huge line is
    // still laid out a page at a time instead of converting the rest of the book
    // on every call.
    static constexpr u32 kParagraphLimit = 16384;

    DocBookDecoder(Book* owner, const File& file);
    ~DocBookDecoder() override;

    BookInfo* NewBookInfo() override;
    u16 TextRecordCount() override;
    u32 ReadTextRecord(u16 n, ByteArray& bytes) override;
    void PlainTextRange(u32 start, u32 end, String& text) override;
    u32 TextLength() override;
    u16 RecordIndexAt(u32 position) override;
    void WordBounds(u32 position, u32* start, u32* end) override;
    u32 ParagraphText(u32 position, ByteArray& text) override;
    u32 ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole) override;
    int ParseMarkup(ByteArray& runs, UniChar* text, u32 length) override;
    // Writes the whole text as "<title>.zok" in the folder. The title comes from the
    // file, so it is made a plain file name first: it can never name another folder
    // or a device.
    void ExportMarkup(const File& folder) override;

    // The file name ExportMarkup uses for a title.
    static void ExportFileName(const String& title, String& name);

private:
    // ParagraphText, or with wanted above 0 ParagraphHead.
    u32 Paragraph(u32 position, u32 wanted, ByteArray& text, bool& whole);
    // The paragraph's length in bytes, its bytes at *bytes (borrowed from the stream
    // or m_scratch until the next read); 0 on a read error.
    u32 MeasureParagraph(u32 position, const u8** bytes, bool* failed);
    // The same, the bytes read into m_scratch: for paragraphs that leave their record.
    u32 MeasureParagraphCopied(u32 position, bool* failed);

    DocBookReader* m_reader = nullptr;   // owned
    RecordStream* m_stream = nullptr;    // owned
    ByteArray* m_scratch = nullptr;      // owned
};
