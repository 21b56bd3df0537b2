#pragma once
// Reference books for tests, fuzz seeds and benchmarks: a 'Yrmx' e-book whose
// text is one entry per headword ("\I headword \I definition", then a line feed)
// and whose index section lists the headwords sorted by the reader's own
// collation, equal headwords side by side in the order given.

#include "tools/bookwriter/BookWriter.h"

struct ReferenceEntry {
    std::string headword;    // code page 1; at most 79 bytes are indexed
    std::string definition;  // markup
};

struct ReferenceBookSource {
    // Its text, type and index fields are filled from the entries; its version must
    // be 10 or 138 (the only layout with an index section). alternateCollation picks
    // the sort order and the header flag together.
    EBookSource book;
    std::vector<ReferenceEntry> entries;
    u32 indexRecordSize = 4096;  // bytes of entries per index record, at most
};

// The entries in index order, and the text position of each entry's first \I.
struct ReferenceLayout {
    std::vector<ReferenceEntry> entries;
    std::vector<u32> positions;
};
ReferenceLayout LayOutReferenceBook(const ReferenceBookSource& source);

std::vector<ZdbRecord> ReferenceBookRecords(const ReferenceBookSource& source);
Bytes WriteReferenceBook(const ReferenceBookSource& source);
