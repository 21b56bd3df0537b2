#pragma once
// The word index of a reference book: every headword in sorted order with the
// text position of its entry, spread over the records of the book's index
// section. It counts the words, hands out the word at an index and searches a
// word, with a trailing digit 1-9 choosing among equal headwords (homographs).
//
// The records are outside input: every entry is read inside its record, and
// headwords are cut to kHeadwordLimit characters.

#include "book/formats/ReferenceCollation.h"

#include <vector>

class ByteArray;
class String;

// Where the index reads from: the book's index section and its text positions.
class IndexRecordSource {
public:
    virtual ~IndexRecordSource() = default;
    // Records in the index section; record 0 carries no words.
    virtual u16 IndexRecordCount() = 0;
    // Section record n as a new ByteArray for the caller, or null when it cannot be read.
    virtual ByteArray* ReadIndexRecord(u16 n) = 0;
    // The text position of an offset inside a 1-based text record number.
    virtual u32 IndexEntryPosition(u16 recordNumber, u16 offset) = 0;
};

class ReferenceIndex {
public:
    static constexpr u32 kHeadwordLimit = 79;

    // The source is borrowed and must outlive the index.
    ReferenceIndex(IndexRecordSource& source, Collation collation);
    ~ReferenceIndex();
    ReferenceIndex(const ReferenceIndex&) = delete;
    ReferenceIndex& operator=(const ReferenceIndex&) = delete;

    // The number of words; the index is built on the first call of any operation.
    // A record that cannot be read while building leaves the index empty.
    u32 Count();
    // The text position of word k with the headword in `word`; -1 and an empty word
    // when k is not below the count; 0 and an empty word when its record cannot be read.
    i32 IndexWord(i32 k, String& word);
    // The text position of the first entry equal to the word, or -1. *index is that
    // entry's index, or where the word would stand when it is not found (0 for an
    // empty word). A word ending in 1-9 that is not found as it stands picks that
    // homograph of the word without the digit, or the first one when there are fewer.
    i32 FindWord(const String& word, i32* index);

    // True once since the last call when a record could not be read; the decoder
    // turns it into its read-error status.
    bool TakeReadError();

    // Counters for measurements: entries compared by searches, and index records read
    // (look-ups served by the one-record cache do not count).
    u32 ProbeCount() const { return m_probes; }
    u32 RecordReadCount() const { return m_recordReads; }

private:
    struct Entry {
        u32 position = 0;
        char word[kHeadwordLimit + 1] = {};
    };
    // What the build keeps of each word record: where its entries start in the whole
    // list, how many it has, and its first entry, so that a search finds the one record
    // to read without reading any other.
    struct RecordKey {
        u32 before = 0;
        u32 count = 0;
        Entry first;
    };

    void Build();
    // 0 with the entry, 1 when k is out of range, 2 when its record cannot be read.
    int ReadEntry(u32 k, Entry& entry);
    // The cached word record (slot 0 is section record 1) with its entry offsets.
    bool LoadRecord(u32 slot);
    void EntryInRecord(u32 i, Entry& entry);
    i32 Search(const char* word, i32* index);

    IndexRecordSource& m_source;
    Collation m_collation;
    bool m_built = false;
    bool m_readError = false;
    u32 m_count = 0;
    std::vector<RecordKey> m_keys;
    std::vector<u32> m_filled;  // slots of the records that hold entries, in order
    ByteArray* m_cached = nullptr;
    i32 m_cachedSlot = -1;
    std::vector<u32> m_cachedOffsets;
    u32 m_probes = 0;
    u32 m_recordReads = 0;
};
