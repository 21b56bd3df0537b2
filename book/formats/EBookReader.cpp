/*
 * Turns record 0 of a book database into a base and a count per section, then answers requests for
 * single records against those numbers. Text goes through ReadTextRecord, which tries a two-entry
 * cache and on a miss has ReadAndDecode undo the scrambling and compression. The stream methods
 * number text from 0 and add one, since record 0 is the header. Measuring LZ77 text bypasses the
 * cache and works on a block filled by ReadAhead. Image names are indexed at the first search,
 * while footnotes and sidebars are found by walking an index record and joining text records.
 */
#include "book/formats/EBookReader.h"

#include "book/formats/DocLzDecoder.h"
#include "book/formats/ZlibRecordDecoder.h"
#include "foundation/ByteArray.h"
#include "foundation/ByteOrder.h"
#include "foundation/String.h"
#include "foundation/ZdbFile.h"

#include <cstring>
#include <memory>

namespace {

// Fields past the end of a short record read as zero.
u16 U16At(const ByteArray& bytes, u32 offset)
{
    // The length is tested first because the subtraction is unsigned: for a 1-byte record, 1 - 2
    // would wrap and let any offset through. In a 10-byte record the last offset that yields a
    // value is 8.
    if (bytes.ByteLength() < 2 || offset > bytes.ByteLength() - 2)
        return 0;
    return GetU16BE(bytes.Data() + offset);
}

u32 U32At(const ByteArray& bytes, u32 offset)
{
    if (bytes.ByteLength() < 4 || offset > bytes.ByteLength() - 4)
        return 0;
    return GetU32BE(bytes.Data() + offset);
}

// A derived section base that does not fit a record index names no record.
u16 ClampBase(u32 base)
{
    return base > 0xFFFF ? u16(0xFFFF) : u16(base);
}

bool AssignBytes(ByteArray& to, const u8* data, u32 n)
{
    // Room is made before the length is set, so the copy below stays inside the array. A zero n
    // skips the memcpy, which may not be given a null pointer even for no bytes.
    if (!to.Reserve(n))
        return false;
    to.SetByteLength(n, false);
    if (n)
        std::memcpy(to.Data(), data, n);
    return true;
}

// XOR is its own inverse, so a second pass brings the scrambled bytes back: 0xE4 becomes 0x41, and
// 0x41 becomes 0xE4 again. Callers must therefore run this exactly once on bytes as they were
// stored.
void Unscramble(u8* data, u32 n)
{
    for (u32 i = 0; i < n; ++i)
        data[i] ^= EBookReader::kScrambleKey;
}

// Folds only A to Z and does not depend on the locale; bytes above 0x7F in an image name have to
// match exactly.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

}  // namespace

EBookReader::EBookReader(ZdbFile* file)
    : m_file(file)
{
    ParseHeader();
}

EBookReader::~EBookReader()
{
    // Cache entries are plain pointers with no destructor of their own, so their arrays are
    // released here. The database goes by itself through its unique_ptr.
    ReleaseAndNull(m_older.bytes);
    ReleaseAndNull(m_newer.bytes);
    ReleaseAndNull(m_code);
}

// Versions 1 to 5 store counts and leave most bases to be added up, as their sections follow one
// another; versions 10 and 138 store the bases themselves. Fields a version lacks keep their zero
// defaults, and a zero count makes ReadSectionRecord answer null.
void EBookReader::ParseHeader()
{
    ByteArray header;
    // An unreadable record 0 is treated as an empty one: its version reads as 0, which falls to
    // the default case and leaves the reader at version -1 with no sections.
    if (m_file->ReadRecord(header, 0) != 0)
        header.SetByteLength(0, false);

    u16 version = U16At(header, 0);
    u16 textField = 0;
    switch (version) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        textField = U16At(header, 8);
        m_firstPositionCount = U16At(header, 10);
        m_secondPositionCount = U16At(header, 24);
        m_chapterCount = U16At(header, 110);
        // Sections are laid end to end behind the text. With a text field of 101 and position
        // counts of 3 and 2, text is records 1 to 100, the position tables start at 101 and 104,
        // and chapters at 106. Sums are kept in 32 bits and clamped only when stored, so a large
        // total cannot wrap round to a low record.
        u32 firstTable = textField;
        m_firstPositionBase = ClampBase(firstTable);
        m_secondPositionBase = ClampBase(firstTable + m_firstPositionCount);
        u32 chapters = firstTable + m_firstPositionCount + m_secondPositionCount;
        m_chapterBase = ClampBase(chapters);
        if (version >= 4) {
            m_imageCount = U16At(header, 116);
            // Only the position-size bit is taken from this field, so its other bits never show up
            // in Flags().
            m_flags = U16At(header, 118) & kFlagTwelveBytePositions;
            m_anchorCount = U16At(header, 120);
            u32 images = chapters + m_chapterCount;
            m_imageBase = ClampBase(images);
            m_anchorBase = ClampBase(images + m_imageCount);
        }
        break;
    }
    case 10:
    case 138:
        m_flags = U32At(header, 4);
        textField = U16At(header, 12);
        m_chapterCount = U16At(header, 14);
        m_imageCount = U16At(header, 20);
        m_anchorCount = U16At(header, 22);
        m_metadataCount = U16At(header, 24);
        m_indexCount = U16At(header, 26);
        m_footnoteCount = U16At(header, 28);
        m_sidebarCount = U16At(header, 30);
        m_chapterBase = U16At(header, 32);
        m_firstPositionBase = U16At(header, 36);
        m_secondPositionBase = U16At(header, 38);
        m_imageBase = U16At(header, 40);
        m_anchorBase = U16At(header, 42);
        m_metadataBase = U16At(header, 44);
        m_indexBase = U16At(header, 46);
        m_footnoteIndex = U16At(header, 48);
        m_sidebarIndex = U16At(header, 50);
        m_textSizesBase = U16At(header, 52);
        m_textSizesCount = U16At(header, 54);
        m_identity = U32At(header, 60);
        m_zlib = (m_flags & kFlagZlibText) != 0;
        break;
    default:
        m_version = -1;
        return;
    }
    m_version = i16(version);
    // The header stores the index of the first record after the text; a zero
    // there means no text rather than 65535 records.
    m_textRecordCount = textField > 0 ? u16(textField - 1) : 0;
    m_compressed = version != 1;
    m_scrambled = version == 2 || version == 4;

    // This must come after the switch, since ReadMetadataRecord relies on the base and count set
    // there. Only versions 10 and 138 set a metadata count, so older books keep empty strings and
    // Title() falls back to the database name.
    if (m_metadataCount > 0) {
        ByteArray* metadata = ReadMetadataRecord(0);
        if (metadata) {
            ParseMetadata(*metadata);
            metadata->Release();
        }
    }
}

void EBookReader::ParseMetadata(const ByteArray& record)
{
    std::string* fields[] = {&m_title, &m_author, &m_copyright, &m_publisher, &m_isbn};
    const char* data = reinterpret_cast<const char*>(record.Data());
    u32 length = record.ByteLength();
    u32 at = 0;
    for (std::string* field : fields) {
        if (at >= length)
            break;
        u32 end = at;
        while (end < length && data[end] != 0)
            ++end;
        field->assign(data + at, end - at);
        // Stepping over the NUL can put the position one past the length when the last string has
        // no terminator; the test at the top of the loop ends the walk then.
        at = end + 1;
    }
}

const char* EBookReader::Title() const
{
    if (!m_title.empty())
        return m_title.c_str();
    const char* name = m_file->Name();
    return name ? name : "";
}

bool EBookReader::IsComplete()
{
    return m_file->IsComplete();
}

u32 EBookReader::RecordOffset(u32 record) const
{
    return m_file->RecordOffset(record);
}

ByteArray* EBookReader::ReadSectionRecord(u16 base, u16 count, u16 n)
{
    if (n >= count)
        return nullptr;
    // Added in 32 bits so that a base near 65535 plus n goes past the database's record count
    // instead of wrapping to a low record.
    u32 record = u32(base) + n;
    if (record >= m_file->RecordCount())
        return nullptr;
    ByteArray* bytes = new ByteArray();
    if (m_file->ReadRecord(*bytes, record) != 0) {
        bytes->Release();
        return nullptr;
    }
    return bytes;
}

ByteArray* EBookReader::ReadChapterRecord(u16 n)
{
    return ReadSectionRecord(m_chapterBase, m_chapterCount, n);
}

ByteArray* EBookReader::ReadImageRecord(u16 n)
{
    ByteArray* bytes = ReadSectionRecord(m_imageBase, m_imageCount, n);
    if (bytes && bytes->ByteLength() < kImageHeaderSize)
        ReleaseAndNull(bytes);
    return bytes;
}

ByteArray* EBookReader::ReadAnchorRecord(u16 n)
{
    return ReadSectionRecord(m_anchorBase, m_anchorCount, n);
}

ByteArray* EBookReader::ReadMetadataRecord(u16 n)
{
    return ReadSectionRecord(m_metadataBase, m_metadataCount, n);
}

ByteArray* EBookReader::ReadIndexRecord(u16 n)
{
    return ReadSectionRecord(m_indexBase, m_indexCount, n);
}

ByteArray* EBookReader::ReadTextSizesRecord(u16 n)
{
    return ReadSectionRecord(m_textSizesBase, m_textSizesCount, n);
}

// Replaces stored bytes with text in the same array, by way of a second array that the decoder
// returns and that is released here. Version 1 text is already plain and is left as it is.
int EBookReader::DecodeInPlace(ByteArray& bytes)
{
    if (!m_compressed)
        return 0;
    if (m_scrambled)
        Unscramble(bytes.Data(), bytes.ByteLength());
    std::unique_ptr<RecordDecoder> decoder;
    if (m_zlib) {
        // The stream is handed over as exactly one record's worth of input; the
        // bytes added past a short record are zeros, never stale memory.
        if (!bytes.Reserve(ZlibRecordDecoder::kCapacity))
            return 1;
        bytes.SetByteLength(ZlibRecordDecoder::kCapacity, true);
        decoder.reset(new ZlibRecordDecoder());
    } else {
        decoder.reset(new DocLzDecoder());
    }
    ByteArray* decoded = decoder->Decode(bytes);
    if (!decoded)
        return 1;
    bool copied = AssignBytes(bytes, decoded->Data(), decoded->ByteLength());
    decoded->Release();
    return copied ? 0 : 1;
}

// The caller gets a copy, never the cached array, so it may change the bytes freely, as
// LookupNamedEntry does. A hit does not reorder the entries: after reading 1, 2, 1, 3 the cache
// holds 2 and 3.
int EBookReader::ReadTextRecord(ByteArray& bytes, u16 record)
{
    for (CacheEntry* entry : {&m_older, &m_newer}) {
        if (entry->record == i32(record) && entry->bytes)
            return AssignBytes(bytes, entry->bytes->Data(), entry->bytes->ByteLength()) ? 0 : 1;
    }
    // The entry that drops out lends its array to the new one.
    ByteArray* recycled = nullptr;
    // The older array is taken out before its entry is overwritten, or it would leak, and the
    // newer entry is reset so that two entries never own one array. After a failed read the newer
    // entry is empty, so the next miss skips this shift and the older record stays cached.
    if (m_newer.record != -1) {
        recycled = m_older.bytes;
        m_older = m_newer;
        m_newer = CacheEntry();
    }
    int result = ZdbFile::kErrorNoSuchRecord;
    if (record < m_file->RecordCount()) {
        ++m_decodeCount;
        result = ReadAndDecode(bytes, record);
    }
    // The entry is claimed only now: a failed read must not leave a cached
    // record that answers success with no text.
    if (result == 0) {
        if (!recycled)
            recycled = new ByteArray(bytes.ByteLength());
        if (AssignBytes(*recycled, bytes.Data(), bytes.ByteLength())) {
            m_newer.bytes = recycled;
            m_newer.record = record;
            recycled = nullptr;
        }
    }
    // Still set only when no entry took the array, after a failed read or a failed copy. A failed
    // copy costs just the caching: the caller's bytes are complete and the result stays 0.
    ReleaseAndNull(recycled);
    return result;
}

// Plain and zlib records are read straight into the caller's array and finished by DecodeInPlace.
// LZ77 needs separate input and output, because the decoder reads back text it has already
// written.
int EBookReader::ReadAndDecode(ByteArray& bytes, u16 record)
{
    if (!m_compressed || m_zlib) {
        int result = m_file->ReadRecord(bytes, record);
        return result != 0 ? result : DecodeInPlace(bytes);
    }
    // LZ77 code is read into an array of the reader's own and decoded straight
    // into the caller's, so a record costs no allocation and no copy of its text.
    if (!m_code)
        m_code = new ByteArray(8192);
    int result = m_file->ReadRecord(*m_code, record);
    if (result == 0) {
        if (m_scrambled)
            Unscramble(m_code->Data(), m_code->ByteLength());
        if (!DocLzDecoder().DecodeInto(m_code->Data(), m_code->ByteLength(), bytes))
            result = 1;
    }
    // Leaves no partial text or stale bytes from an earlier call behind an error code.
    if (result != 0)
        bytes.SetByteLength(0, false);
    // A huge record is not kept for the rest of the book's life.
    if (m_code->Capacity() > kKeptCodeCapacity)
        ReleaseAndNull(m_code);
    return result;
}

int EBookReader::ReadStreamRecord(u16 index, ByteArray& bytes)
{
    if (index >= m_textRecordCount)
        return ZdbFile::kErrorNoSuchRecord;
    return ReadTextRecord(bytes, u16(index + 1));
}

int EBookReader::MeasureStreamRecord(u16 index, u32* size)
{
    *size = 0;
    // A count that promises more records than the database holds costs nothing
    // per missing record.
    if (index >= m_textRecordCount || u32(index) + 1 >= m_file->RecordCount())
        return ZdbFile::kErrorNoSuchRecord;
    const u16 record = u16(index + 1);
    if (!m_compressed) {
        *size = m_file->RecordSize(record);
        return 0;
    }
    // The length of a zlib record is learned by decoding it in full, so this goes through the
    // cache and counts in DecodeCount.
    if (m_zlib) {
        ByteArray bytes;
        int result = ReadTextRecord(bytes, record);
        if (result == 0)
            *size = bytes.ByteLength();
        return result;
    }
    // The LZ77 code gives its length without being decoded. The stream measures
    // every record in order, so they are read in blocks.
    const bool last = index + 1 == m_textRecordCount;
    // The block covers records from m_aheadFirst up to but not including m_aheadEnd. Both at 0
    // mean no block, as text records start at 1. If the block cannot be read, this one record is
    // read alone, so a bad stretch of the file does not fail its neighbours.
    if ((record < m_aheadFirst || record >= m_aheadEnd) && !ReadAhead(record)) {
        ByteArray bytes;
        int result = m_file->ReadRecord(bytes, record);
        if (result != 0)
            return result;
        if (m_scrambled)
            Unscramble(bytes.Data(), bytes.ByteLength());
        return DocLzDecoder::Measure(bytes.Data(), bytes.ByteLength(), size) ? 0 : 1;
    }
    // The block mirrors a stretch of the file, so file offsets map straight into it: with a block
    // from offset 5000, a record at 9000 starts 4000 bytes in.
    const u8* data = m_ahead.data() + (m_file->RecordOffset(record) - m_aheadOffset);
    const u32 length = m_file->RecordSize(record);
    // The block keeps the bytes as stored, so a record measured again (or read
    // after a measure) is unscrambled once, not twice.
    if (m_scrambled) {
        m_unscrambled.assign(data, data + length);
        Unscramble(m_unscrambled.data(), length);
        data = m_unscrambled.data();
    }
    const bool measured = DocLzDecoder::Measure(data, length, size);
    if (last) {
        std::vector<u8>().swap(m_ahead);
        std::vector<u8>().swap(m_unscrambled);
        m_aheadFirst = m_aheadEnd = 0;
    }
    return measured ? 0 : 1;
}

bool EBookReader::ReadAhead(u32 record)
{
    // The old range is dropped first and the new one set only after the read succeeds, so a
    // failure on the way leaves no range pointing at bytes that were never filled.
    m_aheadFirst = m_aheadEnd = 0;
    const u32 offset = m_file->RecordOffset(record);
    // Only records that lie one after another in the file, up to the last text record.
    std::uint64_t total = 0;
    u32 end = record;
    while (end <= m_textRecordCount && end < m_file->RecordCount()) {
        const u32 size = m_file->RecordSize(end);
        // The first record is taken whatever its size, so one larger than kAheadBytes still gets a
        // block. With three records of 100 KB the third would bring the total to 300 KB, over the
        // 256 KB limit, and the block ends after two.
        if (m_file->RecordOffset(end) != offset + total || (end > record && total + size > kAheadBytes))
            break;
        total += size;
        ++end;
    }
    if (end == record || total > 0xFFFFFFFFu)
        return false;
    m_ahead.resize(std::size_t(total));
    if (!m_file->IsOpen() && m_file->Open(kFileRead) != 0)
        return false;
    if (m_file->Seek(offset) != 0 || (total > 0 && m_file->Read(m_ahead.data(), u32(total)) != 0)) {
        m_file->Close();
        return false;
    }
    m_aheadFirst = record;
    m_aheadEnd = end;
    m_aheadOffset = offset;
    return true;
}

// Fills all count entries from the first sizes record, two bytes each; entries the table does not
// reach become 0. False means there is no readable table, and sizes is then untouched.
bool EBookReader::ReadStoredSizes(u32* sizes, u16 count)
{
    if (m_textSizesCount == 0)
        return false;
    ByteArray* table = ReadTextSizesRecord(0);
    if (!table)
        return false;
    u32 present = table->ByteLength() / 2;
    if (present > count)
        present = count;
    const u8* p = table->Data();
    // One order for the whole table: no record decodes past 8192 bytes, so a
    // big-endian reading above that means the table was written little-endian.
    bool littleEndian = false;
    for (u32 i = 0; i < present; ++i) {
        // A size of 4000 written little-endian is the bytes A0 0F, which read big-endian as 40975.
        // One such entry switches the whole table.
        if (GetU16BE(p + 2 * i) > 8192) {
            littleEndian = true;
            break;
        }
    }
    for (u32 i = 0; i < count; ++i) {
        if (i >= present) {
            sizes[i] = 0;
            continue;
        }
        sizes[i] = littleEndian ? GetU16LE(p + 2 * i) : GetU16BE(p + 2 * i);
    }
    table->Release();
    return true;
}

void EBookReader::BuildImageIndex()
{
    // Set before the scan, so a book without a single usable image is not scanned again at each
    // search.
    m_imagesBuilt = true;
    ByteArray bytes;
    for (u32 n = 0; n < m_imageCount; ++n) {
        u32 record = u32(m_imageBase) + n;
        if (record >= m_file->RecordCount())
            break;
        // An unreadable or short image is skipped, but the later ones keep their own numbers,
        // because number comes from the loop and not from the place in m_images. The size test
        // also covers the fixed 32-byte name copied from offset 4.
        if (m_file->ReadRecord(bytes, record) != 0 || bytes.ByteLength() < kImageHeaderSize)
            continue;
        ImageIndexEntry entry;
        entry.number = u16(n);
        entry.width = U16At(bytes, 58);
        entry.height = U16At(bytes, 60);
        std::memcpy(entry.name, bytes.Data() + 4, sizeof entry.name);
        m_images.push_back(entry);
    }
}

int EBookReader::FindImage(const char* name, ImageIndexEntry* entry)
{
    if (!m_imagesBuilt)
        BuildImageIndex();
    if (!name)
        return 1;
    std::size_t length = std::strlen(name);
    if (length > sizeof entry->name)
        return 1;
    for (const ImageIndexEntry& candidate : m_images) {
        // Rejects a stored name that merely begins with the one sought: for "cover" against
        // "cover2", the character at index 5 is not NUL. A 32-character name has no such position
        // to test. Where names repeat, the first in section order wins.
        if (length < sizeof candidate.name && candidate.name[length] != 0)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < length && same; ++i)
            same = LowerAscii(candidate.name[i]) == LowerAscii(name[i]);
        if (same) {
            *entry = candidate;
            return 0;
        }
    }
    return 1;
}

// Each index entry is a 16-bit run of records, a length byte and the name. Texts follow the index
// record in the same order, so the start is found by adding up the runs passed over. With the
// index at 200 and runs of 2 and 1, the first text is records 201 and 202, the second 203. The
// text is meaningful only when the answer is true, as a later record can fail after earlier ones
// were joined.
bool EBookReader::LookupNamedEntry(NamedSection section, const char* name, String& text)
{
    u16 count = section == kFootnotes ? m_footnoteCount : m_sidebarCount;
    u16 indexRecord = section == kFootnotes ? m_footnoteIndex : m_sidebarIndex;
    if (count == 0 || !name || indexRecord >= m_file->RecordCount())
        return false;
    ByteArray index;
    if (m_file->ReadRecord(index, indexRecord) != 0)
        return false;

    const u8* p = index.Data();
    const u32 length = index.ByteLength();
    const std::size_t nameLength = std::strlen(name);
    u32 record = u32(indexRecord) + 1;
    u32 at = 0;
    while (length - at >= 3) {
        u32 run = GetU16BE(p + at);
        u32 entryLength = p[at + 2];
        at += 3;
        if (length - at < entryLength)
            return false;
        bool match = entryLength == nameLength && std::memcmp(p + at, name, nameLength) == 0;
        // The name is followed by a NUL, except perhaps at the very end of the record.
        at += entryLength;
        at += (length - at >= 1) ? 1 : 0;
        if (!match) {
            record += run;
            if (record > 0xFFFF)
                return false;
            continue;
        }
        // A matching entry with a run of 0 is still read as one record. The last record is checked
        // against the database before any is decoded.
        u32 last = record + (run > 0 ? run - 1 : 0);
        if (last >= m_file->RecordCount())
            return false;
        ByteArray bytes;
        for (u32 r = record; r <= last; ++r) {
            if (ReadTextRecord(bytes, u16(r)) != 0)
                return false;
            // Text records hold no NUL of their own; the terminator makes the bytes a string.
            u8 zero = 0;
            bytes.AppendBytes(&zero, 1);
            const char* narrow = reinterpret_cast<const char*>(bytes.Data());
            if (r == record) {
                text.AssignNarrow(narrow, kCodePageHandheld);
            } else {
                String part(narrow, kCodePageHandheld);
                text.Append(part);
            }
        }
        return true;
    }
    return false;
}
