#pragma once
// Reader of plain Doc text books ('TEXt'/'REAd'): record 0 says whether the text
// is stored plain or in the Doc LZ77 code and how many text records follow.

#include "book/formats/DocLzDecoder.h"
#include "book/formats/TextRecordSource.h"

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
    int ReadTextRecord(ByteArray& bytes, u16 n);

    // TextRecordSource
    u16 StreamRecordCount() override { return m_recordCount; }
    int ReadStreamRecord(u16 index, ByteArray& bytes) override { return ReadTextRecord(bytes, index); }
    int MeasureStreamRecord(u16 index, u32* size) override;
    bool ReadStoredSizes(u32*, u16) override { return false; }

private:
    // A huge record's stored bytes are not kept for the life of the book.
    void TrimCode();

    ZdbFile* m_file = nullptr;
    u16 m_compression = 0;
    u16 m_recordCount = 0;
    bool m_compressed = false;
    DocLzDecoder m_decoder;
    ByteArray* m_code = nullptr;  // owned: the stored bytes of the record being decoded
};
