#pragma once
// Reader of a ZDB database file: the 78-byte big-endian header, the record list
// and each record's bytes. Files are outside input: offsets and counts are
// checked against the file's size, and a lying file reads as empty or short.

#include "foundation/File.h"

#include <vector>

class ByteArray;

class ZdbFile : public File {
public:
    static constexpr u32 kHeaderSize = 78;
    static constexpr u32 kEntrySize = 8;
    // The answer for a record index past the count; readers over a database pass
    // it on for their own sections too, so that callers test one code.
    static constexpr int kErrorNoSuchRecord = 64;

    // A ZdbFile for the same path as the given File (which stays the caller's); the
    // header is read and the file closed again.
    explicit ZdbFile(const File& file);
    ~ZdbFile() override;

    bool HeaderRead() const { return m_headerRead; }
    // The 32 name bytes, always zero-terminated within them; null when the header was not read.
    const char* Name() const;
    u16 Attributes() const { return m_attributes; }
    u16 Version() const { return m_version; }
    u32 CreationDate() const { return m_creationDate; }
    u32 ModificationDate() const { return m_modificationDate; }
    // Read from the file again on every call; 0 when it cannot be opened.
    u32 TypeCode();
    u32 CreatorCode();

    u16 RecordCount() const { return m_recordCount; }
    u32 RecordOffset(u32 i) const;
    u32 RecordSize(u32 i);
    bool IsComplete();
    // 0 with the bytes of record i in the array; kErrorNoSuchRecord for an index
    // past the count (the array is then emptied); another non-zero code when the
    // record cannot be read.
    // The file stays open for further reads. Records read one after another (a
    // book's text paged through, searched or measured) come from one read of the
    // records that follow in the file, up to kAheadBytes, so that a book costs a
    // read call per block rather than one per record; a record read out of order is
    // read alone, so a jump costs no more than it did. The block lives as long as
    // the file stays open.
    int ReadRecord(ByteArray& bytes, u32 i);
    int ReadRecordAndClose(ByteArray& bytes, u32 i);

    // The read block's caps: a few dozen records of a book's usual size. The count
    // keeps the search for a block short in a database of empty or tiny records.
    static constexpr u32 kAheadBytes = 64u * 1024u;
    static constexpr u32 kAheadRecords = 64;

private:
    void ReadHeader();
    // Reads the records from index on that lie one after another in the file, as
    // many as the caps allow, in one read; false when there is no such block or the
    // file does not give it.
    bool ReadAhead(u16 index);
    u32 ReadCodeAt(u32 offset);

    char m_name[33] = {};
    u16 m_attributes = 0;
    u16 m_version = 0;
    u32 m_creationDate = 0;
    u32 m_modificationDate = 0;
    u32 m_backupDate = 0;
    u32 m_modificationNumber = 0;
    u32 m_appInfoOffset = 0;
    u32 m_sortInfoOffset = 0;
    u32 m_type = 0;
    u32 m_creator = 0;
    u32 m_seed = 0;
    u16 m_recordCount = 0;
    u32* m_offsets = nullptr;
    u32 m_fileSize = 0;
    bool m_headerRead = false;
    std::vector<u8> m_ahead;  // at most kAheadBytes
    u32 m_aheadOffset = 0;    // the file offset of m_ahead's first byte
    u32 m_aheadFirst = 0;     // the records in m_ahead, first to end
    u32 m_aheadEnd = 0;
    u32 m_nextRecord = 0;     // the record a reader in order asks for next
};
