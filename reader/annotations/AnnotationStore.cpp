/*
 * Keeps a book's bookmarks and notes in two sorted arrays in memory, loaded from the keyed record
 * file at construction and written back by Save, which the destructor also calls. Loading keeps
 * what it can read, and m_damaged records that something was not as expected. Notes are appended
 * and then sorted, so an index holds only until the next change, while a serial stays with its
 * note. A note record owns its two strings through plain pointers, which must be released before
 * the record is dropped.
 */
#include "reader/annotations/AnnotationStore.h"

#include <new>
#include <string>

#include "foundation/ByteOrder.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"

namespace {

// "Boomarks" is how the files already written spell it.
const UniChar kBookmarksVersionKey[] = u"Boomarks.Version";
const UniChar kBookmarksCountKey[] = u"Boomarks.TotalNumber";
const UniChar kBookmarksDataKey[] = u"Boomarks.Data";
const UniChar kNotesKey[] = u"Notes2.Data";
const UniChar kLegacyNotesKey[] = u"Notes.Data";

constexpr u32 kBookmarksVersion = 1;
constexpr u32 kBookmarkBytes = 4;

// For pens read from a file: the comparison is unsigned, so 0xFFFFFFFF gives the last pen and
// never a negative number. The int overload turns -1 into pen 0.
int ClampPen(u32 pen)
{
    return pen < u32(kPenCount) ? int(pen) : kPenCount - 1;
}

int ClampPen(int pen)
{
    return pen < 0 ? 0 : ClampPen(u32(pen));
}

// Compares rather than subtracts: the difference of two u32 values wraps, so 1 - 2 would come out
// as a large positive number.
int CompareOffsets(const void* a, const void* b)
{
    const u32 x = *static_cast<const u32*>(a);
    const u32 y = *static_cast<const u32*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Serials are unique, so the order is total and qsort's instability cannot show.
int CompareNotes(const void* a, const void* b)
{
    const NoteRecord* x = static_cast<const NoteRecord*>(a);
    const NoteRecord* y = static_cast<const NoteRecord*>(b);
    if (x->start != y->start)
        return x->start < y->start ? -1 : 1;
    return x->serial < y->serial ? -1 : (x->serial > y->serial ? 1 : 0);
}

// Reads UTF-16 little-endian units from `at` up to a zero unit into `out`; false
// when no zero unit lies before `end`. `at` is moved past the zero unit.
bool ReadZeroTerminated(const u8*& at, const u8* end, String& out)
{
    // Steps by whole units, so two zero bytes end the string only when they form one unit: 41 00
    // 00 42 has no end, while 41 00 00 00 gives one unit and moves `at` by 4. When no end is
    // found, `at` and `out` stay as they were.
    const u8* p = at;
    while (end - p >= 2) {
        if (p[0] == 0 && p[1] == 0) {
            const std::size_t count = std::size_t(p - at) / 2;
            std::u16string units;
            units.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                units.push_back(UniChar(at[2 * i] | (at[2 * i + 1] << 8)));
            out.AssignUnits(units.data(), u32(count));
            at = p + 2;
            return true;
        }
        p += 2;
    }
    return false;
}

// Writes exactly 2 * StoredUnits(s) bytes, the zero unit included; SaveNotes sizes its buffer by
// that, so the two must change together. Null is written as an empty string.
void AppendUnitsLE(u8*& p, const String* s)
{
    const u32 length = s ? s->Length() : 0;
    for (u32 i = 0; i < length; ++i) {
        const UniChar unit = s->At(i);
        *p++ = u8(unit);
        *p++ = u8(unit >> 8);
    }
    *p++ = 0;
    *p++ = 0;
}

unsigned long long StoredUnits(const String* s)
{
    // The 1ull makes the sum 64 bits wide, so the total in SaveNotes can pass the u32 limit and be
    // caught there.
    return (s ? s->Length() : 0) + 1ull;
}

// Null gives an empty string, so a null result means only that there was no memory, and a stored
// record never holds a null quote or text.
String* CopyOf(const String* s)
{
    return s ? new (std::nothrow) String(*s) : new (std::nothrow) String();
}

}  // namespace

AnnotationStore::AnnotationStore(KeyedRecordFile* sidecar)
    : m_sidecar(sidecar)
{
    // The element sizes must be set before loading, which already appends to both arrays.
    m_bookmarks.SetElementSize(kBookmarkBytes);
    m_notes.SetElementSize(sizeof(NoteRecord));
    LoadBookmarks();
    LoadNotes();
}

AnnotationStore::~AnnotationStore()
{
    // Saving reads the strings that FreeNotes releases, so it comes first. The sidecar must still
    // be alive at this point.
    Save();
    FreeNotes();
}

void AnnotationStore::Save()
{
    // Without a sidecar the store works in memory alone.
    if (!m_sidecar)
        return;
    SaveBookmarks();
    SaveNotes();
}

// The count is only what the writer claimed: the data decides how many there are.
// What a save would not write back as it stands (a count that disagrees with the
// data, a partial offset, offsets out of order, another version, offsets kept
// without the version that makes them readable) is damage.
void AnnotationStore::LoadBookmarks()
{
    m_bookmarks.SetCount(0, false);
    if (!m_sidecar)
        return;
    const String versionKey(kBookmarksVersionKey);
    const String countKey(kBookmarksCountKey);
    const String dataKey(kBookmarksDataKey);
    const int countLength = m_sidecar->GetLength(countKey);
    const int dataLength = m_sidecar->GetLength(dataKey);
    u8 countBytes[4] = {0, 0, 0, 0};
    u32 count = 0;
    // A negative length means the key is absent, which is no damage in itself; a count that is
    // there but is not 4 readable bytes is.
    if (countLength == 4 && m_sidecar->GetBytes(countKey, countBytes, 4))
        count = GetU32LE(countBytes);
    else if (countLength >= 0)
        m_damaged = true;
    if (m_sidecar->GetLength(versionKey) < 0) {
        if (count != 0 || dataLength > 0)
            m_damaged = true;
        return;
    }
    u8 versionBytes[4] = {0, 0, 0, 0};
    // Another version is only marked: the offsets are still read as 4-byte values below.
    if (m_sidecar->GetLength(versionKey) != 4 || !m_sidecar->GetBytes(versionKey, versionBytes, 4) ||
        GetU32LE(versionBytes) != kBookmarksVersion)
        m_damaged = true;
    const unsigned long long dataBytes = dataLength < 0 ? 0 : static_cast<unsigned long long>(dataLength);
    if (dataBytes != static_cast<unsigned long long>(count) * kBookmarkBytes)
        m_damaged = true;
    if (count == 0)
        return;
    ByteArray* data = nullptr;
    if (!m_sidecar->GetByteArray(dataKey, data) || !data)
        return;
    // The smaller of the claimed and the stored number wins. With a count of 3 and 10 bytes of
    // data, 10 != 12 has marked damage above, and 10 / 4 leaves 2 offsets to read.
    const u32 stored = data->ByteLength() / kBookmarkBytes;
    if (count > stored)
        count = stored;
    if (m_bookmarks.Reserve(count * kBookmarkBytes)) {
        for (u32 i = 0; i < count; ++i) {
            const u32 offset = GetU32LE(data->Data() + std::size_t(i) * kBookmarkBytes);
            // Equal neighbours pass, since AddBookmark lets the same offset in twice.
            if (i > 0 && offset < BookmarkOffset(int(i) - 1))
                m_damaged = true;
            m_bookmarks.Append(&offset);
        }
    }
    // Catches a failed Reserve or Append, either of which leaves fewer bookmarks than the data
    // held.
    if (m_bookmarks.Count() != count)
        m_damaged = true;
    data->Release();
    m_bookmarks.Sort(CompareOffsets);
}

void AnnotationStore::LoadNotes()
{
    FreeNotes();
    if (!m_sidecar)
        return;
    // Old notes come first and so take the lower serials: at an equal start they sort ahead of
    // those under the current key.
    ImportLegacyNotes();
    const bool imported = m_notes.Count() > 0;
    ByteArray* value = nullptr;
    if (m_sidecar->GetByteArray(String(kNotesKey), value) && value) {
        const u32 before = m_notes.Count();
        if (!ParseNotes(*value, false))
            m_damaged = true;
        // Written in the store's order: notes out of it were not written so, and
        // a save would move them. Notes imported from the old key join them in
        // any case.
        for (u32 i = before + 1; !imported && i < m_notes.Count(); ++i) {
            if (NoteAt(int(i))->start < NoteAt(int(i) - 1)->start)
                m_damaged = true;
        }
        value->Release();
    }
    SortNotes();
}

void AnnotationStore::ImportLegacyNotes()
{
    ByteArray* value = nullptr;
    if (!m_sidecar->GetByteArray(String(kLegacyNotesKey), value) || !value)
        return;
    if (!ParseNotes(*value, true))
        m_damaged = true;
    value->Release();
    // The old key goes once it has been parsed; left in place, its notes would be imported again
    // at the next load, beside the copies SaveNotes puts under the new key.
    m_sidecar->Remove(String(kLegacyNotesKey));
}

bool AnnotationStore::ParseNotes(const ByteArray& value, bool legacy)
{
    const u8* at = value.Data();
    const u8* end = at + value.ByteLength();
    // A record is start, end and pen as big-endian u32 values, then quote and text as
    // zero-terminated little-endian UTF-16. The legacy form has neither pen nor quote, hence 8
    // bytes instead of 12.
    const std::ptrdiff_t numbers = legacy ? 8 : 12;
    String quote;
    String text;
    bool whole = true;
    while (at && end - at >= numbers) {
        const u8* p = at;
        const u32 start = GetU32BE(p);
        const u32 last = GetU32BE(p + 4);
        const u32 storedPen = legacy ? 0 : GetU32BE(p + 8);
        const int pen = ClampPen(storedPen);
        p += numbers;
        quote.AssignUnits(nullptr, 0);
        if (!legacy && !ReadZeroTerminated(p, end, quote))
            return false;
        if (!ReadZeroTerminated(p, end, text))
            return false;
        u32 serial = 0;
        if (!AppendNote(start, last, pen, &quote, &text, serial))
            return false;
        // A pen out of range does not cost the note: it is kept with the clamped pen, and only the
        // answer turns false.
        if (u32(pen) != storedPen)
            whole = false;
        // Moves on only after a complete note. Notes appended before a failure stay in the array,
        // although the answer is false.
        at = p;
    }
    // Leftover bytes too few for another record's numbers leave `at` short of `end`, so the value
    // does not count as whole.
    return whole && at == end;
}

bool AnnotationStore::AppendNote(u32 start, u32 end, int pen, const String* quote, const String* text, u32& serial)
{
    NoteRecord note;
    note.serial = m_nextSerial;
    note.start = start;
    note.end = end;
    note.pen = ClampPen(pen);
    note.quote = CopyOf(quote);
    note.text = CopyOf(text);
    // The growth of the count tells whether Append worked. If it did, the array's record owns both
    // strings; if not, they are released here, and the serial is not used up.
    const u32 before = m_notes.Count();
    if (note.quote && note.text)
        m_notes.Append(&note);
    if (m_notes.Count() == before) {
        if (note.quote)
            note.quote->Release();
        if (note.text)
            note.text->Release();
        return false;
    }
    ++m_nextSerial;
    serial = note.serial;
    return true;
}

void AnnotationStore::SaveBookmarks()
{
    const u32 count = m_bookmarks.Count();
    u8 bytes[4];
    PutU32LE(bytes, kBookmarksVersion);
    m_sidecar->SetBytes(String(kBookmarksVersionKey), bytes, 4);
    PutU32LE(bytes, count);
    m_sidecar->SetBytes(String(kBookmarksCountKey), bytes, 4);
    ByteArray data;
    if (!data.Reserve(count * kBookmarkBytes))
        return;
    for (u32 i = 0; i < count; ++i) {
        // Bookmark offsets are stored little-endian, unlike the numbers of a note, which are
        // big-endian.
        PutU32LE(bytes, *reinterpret_cast<const u32*>(m_bookmarks.At(i)));
        data.AppendBytes(bytes, 4);
    }
    m_sidecar->SetByteArray(String(kBookmarksDataKey), data);
}

// When the whole value cannot be had in memory the old one is kept: a partly
// written list would drop notes silently.
void AnnotationStore::SaveNotes()
{
    const u32 count = m_notes.Count();
    unsigned long long total = 0;
    for (u32 i = 0; i < count; ++i) {
        const NoteRecord* note = NoteAt(int(i));
        // 12 bytes of numbers plus both strings with their zero units: a quote "ab" and an empty
        // text take 12 + 2 * (3 + 1) = 20 bytes.
        total += 12 + 2 * (StoredUnits(note->quote) + StoredUnits(note->text));
    }
    ByteArray data;
    if (total > 0xFFFFFFFFull || !data.Reserve(u32(total)))
        return;
    // The loop below fills the full length through `p`, without checks of its own; it relies on
    // `total` being exact.
    data.SetByteLength(u32(total), false);
    u8* p = data.Data();
    for (u32 i = 0; i < count; ++i) {
        const NoteRecord* note = NoteAt(int(i));
        PutU32BE(p, note->start);
        PutU32BE(p + 4, note->end);
        PutU32BE(p + 8, u32(note->pen));
        p += 12;
        AppendUnitsLE(p, note->quote);
        AppendUnitsLE(p, note->text);
    }
    m_sidecar->SetByteArray(String(kNotesKey), data);
}

int AnnotationStore::BookmarkCount() const
{
    return int(m_bookmarks.Count());
}

u32 AnnotationStore::BookmarkOffset(int i) const
{
    if (i < 0 || u32(i) >= m_bookmarks.Count())
        return kNone;
    return *reinterpret_cast<const u32*>(m_bookmarks.At(u32(i)));
}

void AnnotationStore::AddBookmark(u32 offset)
{
    // Duplicates are not filtered out. The sort may shift the indices of bookmarks already there.
    m_bookmarks.Append(&offset);
    m_bookmarks.Sort(CompareOffsets);
}

bool AnnotationStore::RemoveBookmark(int i)
{
    if (i < 0 || u32(i) >= m_bookmarks.Count())
        return false;
    m_bookmarks.RemoveAt(u32(i));
    return true;
}

int AnnotationStore::FindBookmarkInRange(u32 a, u32 b) const
{
    const u32 count = m_bookmarks.Count();
    for (u32 i = 0; i < count; ++i) {
        const u32 offset = BookmarkOffset(int(i));
        // The range includes `a` but not `b`, and the lowest match wins because the array is
        // sorted. With bookmarks at 100 and 200, the range 100 to 200 gives index 0, and 101 to
        // 200 gives -1.
        if (offset >= a && offset < b)
            return int(i);
    }
    return -1;
}

int AnnotationStore::NoteCount() const
{
    return int(m_notes.Count());
}

const NoteRecord* AnnotationStore::NoteAt(int i) const
{
    if (i < 0 || u32(i) >= m_notes.Count())
        return nullptr;
    return reinterpret_cast<const NoteRecord*>(m_notes.At(u32(i)));
}

int AnnotationStore::AddNote(u32 start, u32 end, int pen, const String* quote, const String* text)
{
    u32 serial = 0;
    if (!AppendNote(start, end, pen, quote, text, serial))
        return -1;
    SortNotes();
    // Sorting moves the new note, so it is found again by its serial: added at 30 to notes
    // starting at 10 and 50, it is appended at index 2 and ends at index 1.
    return NoteIndexOfSerial(serial);
}

bool AnnotationStore::RemoveNote(int i)
{
    const NoteRecord* note = NoteAt(i);
    if (!note)
        return false;
    // The strings go first: `note` points into the array and must not be used after RemoveAt.
    note->quote->Release();
    note->text->Release();
    m_notes.RemoveAt(u32(i));
    return true;
}

bool AnnotationStore::GetNote(int i, u32& start, u32& end, int& pen, String& quote, String& text) const
{
    // The caller gets copies of the strings; for a bad index the output arguments are left
    // untouched.
    const NoteRecord* note = NoteAt(i);
    if (!note)
        return false;
    start = note->start;
    end = note->end;
    pen = note->pen;
    quote.Assign(*note->quote);
    text.Assign(*note->text);
    return true;
}

bool AnnotationStore::SetNote(int i, int pen, const String* quote, const String* text)
{
    if (!NoteAt(i))
        return false;
    NoteRecord* note = reinterpret_cast<NoteRecord*>(m_notes.At(u32(i)));
    // The start and the serial, which decide the order, do not change here, so no sort is needed.
    // A null quote or text empties the stored one rather than keeping it.
    note->pen = ClampPen(pen);
    if (quote)
        note->quote->Assign(*quote);
    else
        note->quote->AssignUnits(nullptr, 0);
    if (text)
        note->text->Assign(*text);
    else
        note->text->AssignUnits(nullptr, 0);
    return true;
}

bool AnnotationStore::FindNotesInRange(u32 a, u32 b, int& first, int& last) const
{
    bool found = false;
    const u32 count = m_notes.Count();
    for (u32 i = 0; i < count; ++i) {
        const NoteRecord* note = NoteAt(int(i));
        // Notes are sorted by start, so no later one can begin before `b`. The ends are not
        // sorted, which is why a note ending before `a` is skipped and does not stop the search.
        if (note->start >= b)
            break;
        if (note->end < a)
            continue;
        if (!found)
            first = int(i);
        // The span from `first` to `last` can enclose notes that miss the range. With notes 10-50,
        // 12-15 and 30-40, the range 20 to 45 gives 0 and 2, though note 1 ends before 20.
        last = int(i);
        found = true;
    }
    return found;
}

u32 AnnotationStore::NoteSerial(int i) const
{
    const NoteRecord* note = NoteAt(i);
    return note ? note->serial : kNone;
}

int AnnotationStore::NoteIndexOfSerial(u32 serial) const
{
    const u32 count = m_notes.Count();
    // The order is by start, not by serial, so the whole array is searched. The serial of a
    // removed note gives -1.
    for (u32 i = 0; i < count; ++i) {
        if (NoteAt(int(i))->serial == serial)
            return int(i);
    }
    return -1;
}

void AnnotationStore::SortNotes()
{
    m_notes.Sort(CompareNotes);
}

void AnnotationStore::FreeNotes()
{
    // SetCount knows nothing of the strings the records point to, so each is released before the
    // array is emptied. LoadNotes relies on this to start afresh.
    const u32 count = m_notes.Count();
    for (u32 i = 0; i < count; ++i) {
        const NoteRecord* note = NoteAt(int(i));
        note->quote->Release();
        note->text->Release();
    }
    m_notes.SetCount(0, false);
}
