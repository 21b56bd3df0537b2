#pragma once
// Reader of plain Doc text books ('TEXt'/'REAd'): record 0 says whether the text
// is stored plain or in the Doc LZ77 code and how many text records follow.

#include "book/formats/DocLzDecoder.h"
#include "book/formats/TextRecordSource.h"

#include <vector>

class ByteArray;
class ZdbFile;

class DocBookReader final : public TextRecordSource {
public:
    static constexpr u16 kCompressionPlain = 1;

    // Takes ownership of the database and reads record 0.
    // The database's file is opened at the first read and stays open until the
    // reader goes, so a book costs one open however many records it reads.
    explicit DocBookReader(ZdbFile* file);
    ~DocBookReader() override;
    DocBookReader(const DocBookReader&) = delete;
    DocBookReader& operator=(const DocBookReader&) = delete;

    // The database name (empty when the header could not be read); borrowed.
    const char* Name() const;
    u16 RecordCount() const { return m_recordCount; }
    u16 Compression() const { return m_compression; }
    bool IsCompressed() const { return m_compressed; }
    bool IsComplete();

    // Text record n (0-based; database record n + 1) into the array: 0, the ZdbFile
    // error code, ZdbFile::kErrorNoSuchRecord for n past the text, or 1 when the
    // record does not decode.
    // Records asked for in order (pagination, search, export) are read from the
    // file a block at a time, so that a book costs one read call per block rather
    // than one per record; a record asked for out of order is read alone.
    int ReadTextRecord(ByteArray& bytes, u16 n);

    // The read block's caps: a few dozen records of the usual size. The count
    // keeps the search for a block short in a database of empty or tiny records.
    static constexpr u32 kAheadBytes = 64u * 1024u;
    static constexpr u32 kAheadRecords = 64;

    // TextRecordSource
    u16 StreamRecordCount() override { return m_recordCount; }
    int ReadStreamRecord(u16 index, ByteArray& bytes) override { return ReadTextRecord(bytes, index); }
    int MeasureStreamRecord(u16 index, u32* size) override;
    bool ReadStoredSizes(u32*, u16) override { return false; }

private:
    // Reads the database records from `record` on that lie one after another in
    // the file, as many as the caps allow, in one read; false when there is no
    // such block or the file does not give it.
    bool ReadAhead(u32 record);
    // The stored bytes of a database record: from the read block, or read alone
    // into m_code. Borrowed until the next call; null with *result set when the
    // record cannot be read.
    const u8* StoredBytes(u32 record, u32* length, int* result);
    void TrimCode();

    ZdbFile* m_file = nullptr;
    u16 m_compression = 0;
    u16 m_recordCount = 0;
    bool m_compressed = false;
    DocLzDecoder m_decoder;
    ByteArray* m_code = nullptr;  // owned: the stored bytes of a record read alone
    std::vector<u8> m_ahead;      // at most kAheadBytes
    u32 m_aheadFirst = 0;         // the database records in m_ahead, first to end
    u32 m_aheadEnd = 0;
    u32 m_aheadOffset = 0;        // the file offset of m_ahead's first byte
    u32 m_nextRecord = 1;         // the database record a reader in order asks for next
};
