/*
 * Sorts the entries, joins them into one markup text, lets EBookRecords turn that into a book and
 * appends an index section that points back into the text. LayOutReferenceBook fixes order and
 * positions, and both the text and the index are built from its result, so they agree. Its length
 * sum has to match the string that Text builds, byte for byte.
 */
#include "tools/bookwriter/ReferenceBookWriter.h"

#include "book/formats/BookStatus.h"
#include "book/formats/ReferenceCollation.h"

#include <algorithm>

namespace {

constexpr std::size_t kIndexCountOffset = 26;
constexpr std::size_t kIndexBaseOffset = 46;
constexpr std::size_t kHeadwordLimit = 79;

void SetU16At(Bytes& bytes, std::size_t at, u32 value)
{
    // Grows a short record with zeros, so a field can be set past its end.
    if (bytes.size() < at + 2)
        bytes.resize(at + 2, 0);
    bytes[at] = u8(value >> 8);
    bytes[at + 1] = u8(value);
}

void PutU16(Bytes& bytes, u32 value)
{
    bytes.push_back(u8(value >> 8));
    bytes.push_back(u8(value));
}

std::string Text(const ReferenceLayout& layout)
{
    std::string text;
    for (const ReferenceEntry& entry : layout.entries)
        text += "\\I" + entry.headword + "\\I " + entry.definition + "\n";
    return text;
}

}  // namespace

ReferenceLayout LayOutReferenceBook(const ReferenceBookSource& source)
{
    ReferenceLayout layout;
    layout.entries = source.entries;
    const Collation collation = source.book.alternateCollation ? Collation::kAlternate : Collation::kDefault;
    std::stable_sort(layout.entries.begin(), layout.entries.end(),
                     [collation](const ReferenceEntry& a, const ReferenceEntry& b) {
                         // Only the bytes that the index stores are compared, so headwords that
                         // differ after byte 79 count as equal and keep their given order.
                         const std::string x = a.headword.substr(0, kHeadwordLimit);
                         const std::string y = b.headword.substr(0, kHeadwordLimit);
                         return CompareHeadword(x.c_str(), y.c_str(), collation) < 0;
                     });
    u32 position = 0;
    for (const ReferenceEntry& entry : layout.entries) {
        layout.positions.push_back(position);
        position += u32(2 + entry.headword.size() + 3 + entry.definition.size() + 1);
    }
    return layout;
}

std::vector<ZdbRecord> ReferenceBookRecords(const ReferenceBookSource& source)
{
    const ReferenceLayout layout = LayOutReferenceBook(source);
    EBookSource book = source.book;
    book.type = kTypeReferenceBook;
    book.text = Text(layout);
    std::vector<ZdbRecord> records = EBookRecords(book);

    // Record 0 of the index section carries no words.
    const u32 base = u32(records.size());
    records.push_back(ZdbRecord{Bytes{0, 0}, 0});
    Bytes current;
    const u32 recordSize = book.recordSize ? book.recordSize : 4096;
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        Bytes entry;
        const u32 position = layout.positions[i];
        // Text records start at database index 1: position 5000 with records of 4096 bytes gives
        // record 2, offset 904.
        PutU16(entry, position / recordSize + 1);  // the text record, as a database index
        PutU16(entry, position % recordSize);      // the offset inside its decoded text
        const std::string word = layout.entries[i].headword.substr(0, kHeadwordLimit);
        entry.insert(entry.end(), word.begin(), word.end());
        entry.push_back(0);
        // An entry is not split between records; one larger than the limit gets a record to
        // itself.
        if (!current.empty() && current.size() + entry.size() > source.indexRecordSize) {
            records.push_back(ZdbRecord{current, 0});
            current.clear();
        }
        current.insert(current.end(), entry.begin(), entry.end());
    }
    if (!current.empty())
        records.push_back(ZdbRecord{current, 0});
    // Set last, when the count is final; it includes the wordless first record.
    SetU16At(records[0].bytes, kIndexCountOffset, u32(records.size()) - base);
    SetU16At(records[0].bytes, kIndexBaseOffset, base);
    return records;
}

Bytes WriteReferenceBook(const ReferenceBookSource& source)
{
    return BuildZdb(source.book.databaseName, kTypeReferenceBook, kCreatorEBook, ReferenceBookRecords(source));
}
