#pragma once
// What a RecordStream needs of a book reader: its text records by 0-based index,
// and their decoded sizes. The e-book and Doc readers both implement it, so the
// stream depends on neither of them.

#include "foundation/Types.h"

class ByteArray;

class TextRecordSource {
public:
    virtual ~TextRecordSource() = default;

    virtual u16 StreamRecordCount() = 0;
    // The decoded bytes of text record index (0-based) into the array: 0, or the
    // reader's error code.
    virtual int ReadStreamRecord(u16 index, ByteArray& bytes) = 0;
    // The decoded size of one text record, as cheaply as the reader can find it;
    // 0 or an error code.
    virtual int MeasureStreamRecord(u16 index, u32* size) = 0;
    // Fills sizes[0..count-1] from a stored size table; false when the book has none.
    virtual bool ReadStoredSizes(u32* sizes, u16 count) = 0;
};
