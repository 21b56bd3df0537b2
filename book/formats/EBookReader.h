#pragma once
// Reader of the e-book database (e-books 'Zvtn' and reference books 'Yrmx'):
// record 0 names, by header version, where each section starts; the reader hands
// out section records by number, decodes text records through a two-record cache,
// finds images by name and assembles footnote and sidebar texts.
//
// The database is outside input. Every section record is checked against its
// section's count and the database's record count, and a record that cannot be
// had reads as null or an error code; nothing here reads outside a record.

#include "book/formats/TextRecordSource.h"

#include <memory>
#include <string>
#include <vector>

class ByteArray;
class String;
class ZdbFile;

struct ImageIndexEntry {
    u16 number = 0;  // image number within the image section
    u16 width = 0;
    u16 height = 0;
    char name[32] = {};  // NUL-padded; a name of 32 characters has no NUL
};

class EBookReader final : public TextRecordSource {
public:
    // One byte XORed over scrambled text records, old-layout chapter titles and
    // the anchor names of versions 4 and 5. Writers use the same constant.
    static constexpr u8 kScrambleKey = 0xA5;

    enum FlagBit : u32 {
        kFlagZlibText = 1u << 9,
        kFlagTwelveBytePositions = 1u << 14,
        kFlagAlternateCollation = 1u << 18,
    };

    enum NamedSection : int {
        kFootnotes = 0,
        kSidebars = 1,
    };

    // Takes ownership of the database and parses record 0.
    // The database's file is opened at the first read and stays open until the
    // reader goes, so a book costs one open however many records it reads.
    explicit EBookReader(ZdbFile* file);
    ~EBookReader() override;
    EBookReader(const EBookReader&) = delete;
    EBookReader& operator=(const EBookReader&) = delete;

    // The header version, or -1 when it is none of 1-5, 10 and 138.
    i16 Version() const { return m_version; }
    bool IsComplete();
    ZdbFile& Database() { return *m_file; }

    // Metadata strings: null when absent. Title falls back to the database name
    // (an empty string when even that is missing). Borrowed: valid while the reader lives.
    const char* Title() const;
    const char* Author() const { return Optional(m_author); }
    const char* Copyright() const { return Optional(m_copyright); }
    const char* Publisher() const { return Optional(m_publisher); }
    const char* ISBN() const { return Optional(m_isbn); }

    u16 TextRecordCount() const { return m_textRecordCount; }
    u16 ChapterCount() const { return m_chapterCount; }
    u16 ImageCount() const { return m_imageCount; }
    u16 AnchorCount() const { return m_anchorCount; }
    u16 MetadataRecordCount() const { return m_metadataCount; }
    u16 IndexRecordCount() const { return m_indexCount; }
    u16 FootnoteCount() const { return m_footnoteCount; }
    u16 SidebarCount() const { return m_sidebarCount; }
    u16 TextSizesRecordCount() const { return m_textSizesCount; }
    u16 FirstTextRecord() const { return 1; }

    u16 FirstPositionTableBase() const { return m_firstPositionBase; }
    u16 SecondPositionTableBase() const { return m_secondPositionBase; }
    u32 PositionEntrySize() const { return (m_flags & kFlagTwelveBytePositions) ? 12 : 14; }
    u32 RecordOffset(u32 record) const;

    bool UsesAlternateCollation() const { return (m_flags & kFlagAlternateCollation) != 0; }
    bool UsesZlib() const { return m_zlib; }
    bool IsScrambled() const { return m_scrambled; }
    u32 Flags() const { return m_flags; }
    u32 BookIdentity() const { return m_identity; }

    // Section record n as a new ByteArray owned by the caller; null when n is not
    // below the section's count, lies past the database, or cannot be read. An
    // image record shorter than its 62-byte header counts as unreadable.
    ByteArray* ReadChapterRecord(u16 n);
    ByteArray* ReadImageRecord(u16 n);
    ByteArray* ReadAnchorRecord(u16 n);
    ByteArray* ReadMetadataRecord(u16 n);
    ByteArray* ReadIndexRecord(u16 n);
    ByteArray* ReadTextSizesRecord(u16 n);

    // Database record `record`, unscrambled and decoded, into the caller's array:
    // 0, the ZdbFile error code when it cannot be read, or 1 when it does not decode.
    int ReadTextRecord(ByteArray& bytes, u16 record);

    // 0 with the entry when an image of that name (ignoring ASCII case) exists, else 1.
    int FindImage(const char* name, ImageIndexEntry* entry);
    // The text of the footnote or sidebar of that exact name, all its records joined.
    bool LookupNamedEntry(NamedSection section, const char* name, String& text);

    // How often a text record was actually read and decoded (cache misses).
    u32 DecodeCount() const { return m_decodeCount; }

    static constexpr u32 kImageHeaderSize = 62;

    // TextRecordSource
    u16 StreamRecordCount() override { return m_textRecordCount; }
    int ReadStreamRecord(u16 index, ByteArray& bytes) override;
    int MeasureStreamRecord(u16 index, u32* size) override;
    bool ReadStoredSizes(u32* sizes, u16 count) override;

private:
    struct CacheEntry {
        ByteArray* bytes = nullptr;
        i32 record = -1;
    };

    void ParseHeader();
    void ParseMetadata(const ByteArray& record);
    ByteArray* ReadSectionRecord(u16 base, u16 count, u16 n);
    int DecodeInPlace(ByteArray& bytes);
    // Reads and decodes one text record, bypassing the cache.
    int ReadAndDecode(ByteArray& bytes, u16 record);
    void BuildImageIndex();
    static const char* Optional(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }
    // Reads the text records from `record` on, as many as fit kAheadBytes, in one
    // read; false when the file does not give them.
    bool ReadAhead(u32 record);

    std::unique_ptr<ZdbFile> m_file;
    i16 m_version = -1;
    u16 m_textRecordCount = 0;
    u16 m_firstPositionCount = 0;
    u16 m_secondPositionCount = 0;
    u16 m_chapterCount = 0;
    u16 m_imageCount = 0;
    u16 m_anchorCount = 0;
    u16 m_metadataCount = 0;
    u16 m_indexCount = 0;
    u16 m_footnoteCount = 0;
    u16 m_sidebarCount = 0;
    u16 m_textSizesCount = 0;
    u16 m_chapterBase = 0;
    u16 m_firstPositionBase = 0;
    u16 m_secondPositionBase = 0;
    u16 m_imageBase = 0;
    u16 m_anchorBase = 0;
    u16 m_metadataBase = 0;
    u16 m_indexBase = 0;
    u16 m_footnoteIndex = 0;
    u16 m_sidebarIndex = 0;
    u16 m_textSizesBase = 0;
    u32 m_flags = 0;
    u32 m_identity = 0;
    bool m_compressed = false;
    bool m_zlib = false;
    bool m_scrambled = false;

    std::string m_title;
    std::string m_author;
    std::string m_copyright;
    std::string m_publisher;
    std::string m_isbn;

    std::vector<ImageIndexEntry> m_images;
    bool m_imagesBuilt = false;

    // Text records read ahead in one block while the stream measures them in order.
    static constexpr u32 kAheadBytes = 256u * 1024u;
    std::vector<u8> m_ahead;
    u32 m_aheadFirst = 0;
    u32 m_aheadEnd = 0;
    u32 m_aheadOffset = 0;
    // One record of the block, unscrambled, while it is measured.
    std::vector<u8> m_unscrambled;

    static constexpr u32 kKeptCodeCapacity = 64u * 1024u;
    ByteArray* m_code = nullptr;  // owned: the last LZ77 record's code, made on first use

    CacheEntry m_older;
    CacheEntry m_newer;
    u32 m_decodeCount = 0;
};
