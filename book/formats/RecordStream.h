#pragma once
// The book's whole decoded text as one run of byte positions, as if all text
// records were concatenated: maps a position to its record and reads any range
// across record boundaries, decoding one record at a time and keeping the last
// few.
//
// The record sizes come from the book's size table when it has one; a record that
// later decodes shorter than its table entry makes reads there fail (an error
// code), so a lying table can never make a reader spin or copy stale bytes.
// Without a table a record that cannot be measured counts as empty, and a read
// that reaches the place where its text belongs fails with the measuring error,
// so the gap is reported when the text is read instead of passing unseen.

#include "foundation/Types.h"

#include <vector>

class ByteArray;
class TextRecordSource;

class RecordStream {
public:
    static constexpr int kErrorShortRecord = 1;

    // The source is borrowed and must outlive the stream. Record sizes that cannot
    // be measured count as 0.
    explicit RecordStream(TextRecordSource& source);
    ~RecordStream();
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    u32 Size() const { return m_totalSize; }
    u32 Tell() const { return m_position; }
    bool AtEnd() const { return m_position == m_totalSize; }
    u16 RecordCount() const { return m_recordCount; }
    u32 RecordStart(u16 index) const { return index <= m_recordCount ? m_start[index] : m_totalSize; }
    u32 RecordSize(u16 index) const { return index < m_recordCount ? m_size[index] : 0; }

    // A position past the end is ignored; always answers 0.
    int Seek(u32 position);
    // Reads up to *length bytes at the position and advances past them; *length
    // becomes the count read. On an error (the reader's code, or kErrorShortRecord)
    // *length is unchanged and the position stays after the bytes already copied.
    int Read(void* buffer, u32* length);
    // The bytes from the position to the end of the record that holds it, read in
    // place: *data is borrowed until the next call that reads (it may drop the
    // record), and *length is 0 at the end of the text. 0, or the error that a Read
    // of those bytes gives, with *data null. The current position is kept.
    int Peek(u32 position, const u8** data, u32* length);
    // Read without the copy, for a reader that can use the bytes where they lie:
    // the same bytes are checked and the same answers given as Read would, and the
    // position advances alike. *data then points at the first byte inside its
    // record and *run is how many of the bytes read follow it there (fewer than
    // *length when they go on into the next record). The bytes are borrowed until
    // the next Read, View or other call that reads.
    int View(u32* length, const u8** data, u32* run);
    // The position of the next byte c at or after the current position, 0 when
    // there is none; for LF or CR the first LF of a chunk wins over a CR. The
    // current position is kept. 0 or a read error.
    int FindChar(u8 c, u32* position);
    // The 0-based record holding the position; positions at or past the end answer
    // the last record, and a stream without records answers 0.
    u16 RecordIndexAt(u32 position) const;
    // The text position of an offset inside a 1-based record number.
    u32 PositionOf(u16 recordNumber, u32 offset) const;
    // The nearest space at or before the position (0 without one) and the nearest at
    // or after it (the size without one); both are the position when it holds a space.
    // 0 or a read error; the current position is kept.
    int WordBounds(u32 position, u32* start, u32* end);

private:
    // Readers scan windows of up to 16 KiB from any position, often going back to
    // where the last window began: with records of the usual 4 KiB such a window
    // and the record before it stay decoded.
    static constexpr u32 kCachedRecords = 6;
    static constexpr u32 kLargeRecord = 64u * 1024u;

    struct CachedRecord {
        ByteArray* bytes = nullptr;  // owned, made on first use
        i32 index = -1;              // -1 while the slot holds no whole record
        u32 lastUse = 0;             // 0 while empty
    };

    // The decoded record, or null with *result set to the reader's error code; a
    // record is kept only once it has been read whole. The answer is borrowed until
    // the next load.
    ByteArray* LoadRecord(u16 index, int* result);
    // Read's walk over the records; with a null buffer nothing is copied.
    int ReadPieces(u8* to, u32* length);
    // The measuring error of an unmeasured record that lies just before record i,
    // or 0.
    int GapBefore(u16 i) const;

    TextRecordSource& m_source;
    CachedRecord m_cache[kCachedRecords];
    u32 m_useClock = 0;
    u16 m_recordCount = 0;
    std::vector<u32> m_start;  // RecordCount() + 1 entries, the last the size
    std::vector<u32> m_size;
    std::vector<int> m_measureErrors;  // per record, only when one failed
    u32 m_position = 0;
    u32 m_totalSize = 0;
};
