#include "foundation/KeyedRecordFile.h"

#include "foundation/ByteOrder.h"
#include "foundation/Checksum.h"
#include "foundation/String.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr u32 kVersionLittleEndian = 1;
constexpr u32 kVersionCurrent = 2;
constexpr u32 kEntryBytes = 12;
constexpr u32 kTableHeaderBytes = 8;  // version and entry count
constexpr u32 kZdbFixedHeader = 72;
constexpr u32 kZdbHeaderBytes = 78;
constexpr u32 kZdbRecordListOffset = 78;
constexpr u32 kZdbEntryBytes = 8;
constexpr u32 kZdbNameBytes = 32;
constexpr u32 kZdbCreatorOffset = 64;
constexpr u16 kWrappedAttributes = 8;
constexpr u32 kWrappedCreator = FourCC('Y', 'r', 'm', 'x');
constexpr u32 kRecordIdBase = 0x006F8000;
constexpr u32 kMaxRecords = 0xFFFF;
constexpr unsigned long long kMaxFileBytes = 0xFFFFFFFFull;

bool LiesInside(const KeyedRecordFileEntry& entry, u32 areaLength)
{
    return static_cast<unsigned long long>(entry.offset) + entry.length <= areaLength;
}

u32 SystemClock()
{
    return u32(std::time(nullptr));
}

// Reads the table and the value area from an open file; false on anything the
// file does not really hold. Every count is checked against the bytes left
// before anything is allocated for it.
bool ReadTable(File& file, bool wrapped, ByteArray& entries, ByteArray& values)
{
    const u32 size = file.Size();
    u32 start = 0;
    if (wrapped && size > kZdbFixedHeader) {
        u8 header[kZdbFixedHeader];
        if (file.Seek(0) != 0 || file.Read(header, kZdbFixedHeader) != 0)
            return false;
        if (GetU32BE(header + kZdbCreatorOffset) == kWrappedCreator) {
            if (file.Seek(kZdbRecordListOffset) != 0 || file.ReadU32BE(start) != 0)
                return false;
        }
    }
    if (start > size || size - start < kTableHeaderBytes || file.Seek(start) != 0)
        return false;
    u32 version = 0;
    u32 count = 0;
    if (file.ReadU32BE(version) != 0 || (version != kVersionLittleEndian && version != kVersionCurrent))
        return false;
    if (file.ReadU32BE(count) != 0)
        return false;
    const u32 left = size - start - kTableHeaderBytes;
    if (count > left / kEntryBytes)
        return false;

    ByteArray raw(count * kEntryBytes);
    raw.SetByteLength(count * kEntryBytes, false);
    if (raw.ByteLength() != count * kEntryBytes)
        return false;
    if (count > 0 && file.Read(raw.Data(), count * kEntryBytes) != 0)
        return false;
    entries.SetCount(count, false);
    if (entries.Count() != count)
        return false;
    u32 (*get)(const u8*) = version == kVersionCurrent ? GetU32BE : GetU32LE;
    for (u32 i = 0; i < count; ++i) {
        const u8* p = raw.Data() + std::size_t(i) * kEntryBytes;
        const KeyedRecordFileEntry entry{get(p), get(p + 4), get(p + 8)};
        entries.Set(i, &entry);
    }

    if (file.ReadRest(values) != 0)
        return false;
    if (count > 0) {
        KeyedRecordFileEntry last;
        entries.Get(count - 1, &last);
        if (!LiesInside(last, values.ByteLength()))
            return false;
    }
    return true;
}

}  // namespace

KeyedRecordFile::Clock KeyedRecordFile::s_clock = SystemClock;

void KeyedRecordFile::SetClock(Clock clock)
{
    s_clock = clock ? clock : SystemClock;
}

KeyedRecordFile::KeyedRecordFile(const File& file, u32 type, int flags, u32 creator)
    : m_file(file)
    , m_creator(creator)
    , m_type(type)
    , m_wrapped((flags & kKeyedWrapped) != 0)
    , m_writable((flags & kKeyedWritable) != 0)
    , m_hidden((flags & kKeyedHidden) != 0)
{
    m_entries.SetElementSize(sizeof(KeyedRecordFileEntry));
    Load();
}

KeyedRecordFile::~KeyedRecordFile()
{
    Save();
    if (m_file.IsOpen())
        m_file.Close();
}

u32 KeyedRecordFile::KeyHash(const String& key)
{
    const char* text = key.NarrowText(kCodePageDefault);
    return Crc32Checksum::Of(text, u32(std::strlen(text)));
}

void KeyedRecordFile::Load()
{
    if (m_file.Open(kFileRead) != 0)
        return;
    const bool loaded = ReadTable(m_file, m_wrapped, m_entries, m_values);
    m_unreadable = !loaded && m_file.Size() > 0;
    m_file.Close();
    if (!loaded) {
        m_entries.SetByteLength(0, false);
        m_values.SetByteLength(0, false);
        return;
    }
    Repack();
}

// Replacing a value moves the values of the entries after it, which holds only
// while each value lies after the one of the entry before it. A file written
// elsewhere (or damaged) may hold values out of order or overlapping, entries
// whose value lies outside the area, or a second entry of a key: such a table is
// rebuilt in entry order, keeping the first entry of each key and only the values
// that lie inside the area, so that no later change can write over another key's
// value or move a stray entry onto one. A sound table is kept as it is.
void KeyedRecordFile::Repack()
{
    const u32 count = m_entries.Count();
    const u32 areaLength = m_values.ByteLength();
    bool sound = true;
    unsigned long long previousEnd = 0;
    std::vector<u32> hashes;
    hashes.reserve(count);
    for (u32 i = 0; i < count && sound; ++i) {
        const KeyedRecordFileEntry entry = EntryAt(i);
        sound = LiesInside(entry, areaLength) && entry.offset >= previousEnd;
        previousEnd = static_cast<unsigned long long>(entry.offset) + entry.length;
        hashes.push_back(entry.keyHash);
    }
    if (sound) {
        std::sort(hashes.begin(), hashes.end());
        sound = std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end();
    }
    if (sound)
        return;
    ByteArray entries(count * u32(sizeof(KeyedRecordFileEntry)));
    entries.SetElementSize(sizeof(KeyedRecordFileEntry));
    ByteArray values(areaLength);
    for (u32 i = 0; i < count; ++i) {
        KeyedRecordFileEntry entry = EntryAt(i);
        if (!LiesInside(entry, areaLength) || FindEntry(entry.keyHash) != int(i)) {
            m_lostValues = true;
            continue;
        }
        const u32 offset = values.ByteLength();
        if (values.AppendBytes(m_values.Data() + entry.offset, entry.length) != offset + entry.length) {
            m_lostValues = true;
            break;
        }
        entry.offset = offset;
        entries.Append(&entry);
    }
    m_entries.SetByteLength(0, false);
    m_entries.AppendBytes(entries.Data(), entries.ByteLength());
    m_values.SetByteLength(0, false);
    m_values.AppendBytes(values.Data(), values.ByteLength());
    m_dirty = true;
}

int KeyedRecordFile::FindEntry(u32 hash) const
{
    const u32 count = m_entries.Count();
    for (u32 i = 0; i < count; ++i) {
        if (EntryAt(i).keyHash == hash)
            return int(i);
    }
    return -1;
}

KeyedRecordFileEntry KeyedRecordFile::EntryAt(u32 i) const
{
    KeyedRecordFileEntry entry;
    m_entries.Get(i, &entry);
    return entry;
}

// An entry whose value does not lie inside the value area (only a damaged file
// has one) holds no bytes to replace: it is dropped and the key stored anew.
void KeyedRecordFile::SetBytes(const String& key, const void* bytes, u32 length)
{
    static const u8 kNothing = 0;
    const void* source = length ? bytes : &kNothing;
    const u32 hash = KeyHash(key);
    const u32 areaLength = m_values.ByteLength();
    int found = FindEntry(hash);
    if (found >= 0 && !LiesInside(EntryAt(u32(found)), areaLength)) {
        m_entries.RemoveAt(u32(found));
        m_dirty = true;
        found = -1;
    }

    if (found >= 0) {
        KeyedRecordFileEntry entry = EntryAt(u32(found));
        const unsigned long long newLength = static_cast<unsigned long long>(areaLength) - entry.length + length;
        if (newLength > kMaxFileBytes)
            return;
        m_values.ReplaceBytes(entry.offset, entry.offset + entry.length, source, length);
        if (m_values.ByteLength() != newLength)
            return;
        // Unsigned wrap-around gives the right offsets whether the value grew or shrank.
        const u32 shift = length - entry.length;
        const u32 count = m_entries.Count();
        for (u32 i = u32(found) + 1; i < count; ++i) {
            KeyedRecordFileEntry later = EntryAt(i);
            later.offset += shift;
            m_entries.Set(i, &later);
        }
        entry.length = length;
        m_entries.Set(u32(found), &entry);
    } else {
        if (static_cast<unsigned long long>(areaLength) + length > kMaxFileBytes)
            return;
        const u32 countBefore = m_entries.Count();
        const KeyedRecordFileEntry entry{hash, areaLength, length};
        m_entries.Append(&entry);
        if (m_entries.Count() != countBefore + 1)
            return;
        if (length > 0) {
            m_values.AppendBytes(source, length);
            if (m_values.ByteLength() != areaLength + length) {
                m_entries.RemoveAt(countBefore);
                return;
            }
        }
    }
    m_dirty = true;
}

void KeyedRecordFile::SetByteArray(const String& key, const ByteArray& bytes)
{
    SetBytes(key, bytes.Data(), bytes.ByteLength());
}

void KeyedRecordFile::SetString(const String& key, const String& value)
{
    u32 units = 0;
    while (units < value.Length() && value.At(units) != 0)
        ++units;
    ByteArray encoded((units + 1) * 2);
    encoded.SetByteLength((units + 1) * 2, true);
    if (encoded.ByteLength() != (units + 1) * 2)
        return;
    u8* out = encoded.Data();
    for (u32 i = 0; i < units; ++i)
        PutU16BE(out + std::size_t(i) * 2, u16(value.At(i)));
    SetBytes(key, out, encoded.ByteLength());
}

bool KeyedRecordFile::GetBytes(const String& key, void* buffer, u32 size) const
{
    const int found = FindEntry(KeyHash(key));
    if (found < 0)
        return false;
    const KeyedRecordFileEntry entry = EntryAt(u32(found));
    if (!LiesInside(entry, m_values.ByteLength()))
        return false;
    const u32 n = size < entry.length ? size : entry.length;
    if (n > 0)
        std::memcpy(buffer, m_values.Data() + entry.offset, n);
    return true;
}

bool KeyedRecordFile::GetByteArray(const String& key, ByteArray*& bytes) const
{
    bytes = nullptr;
    const int found = FindEntry(KeyHash(key));
    if (found < 0)
        return false;
    const KeyedRecordFileEntry entry = EntryAt(u32(found));
    if (!LiesInside(entry, m_values.ByteLength()))
        return false;
    ByteArray* copy = new ByteArray(entry.length);
    if (entry.length > 0) {
        copy->AppendBytes(m_values.Data() + entry.offset, entry.length);
        if (copy->ByteLength() != entry.length) {
            copy->Release();
            return false;
        }
    }
    bytes = copy;
    return true;
}

// An odd last byte is no whole unit and is ignored; a value without a zero unit
// ends at its end.
bool KeyedRecordFile::GetString(const String& key, String*& value) const
{
    const int found = FindEntry(KeyHash(key));
    if (found < 0)
        return false;
    const KeyedRecordFileEntry entry = EntryAt(u32(found));
    if (!LiesInside(entry, m_values.ByteLength()))
        return false;
    const u8* in = m_values.Data() + entry.offset;
    const u32 available = entry.length / 2;
    u32 units = 0;
    while (units < available && (in[units * 2] != 0 || in[units * 2 + 1] != 0))
        ++units;
    ByteArray decoded(units * 2);
    decoded.SetByteLength(units * 2, false);
    if (decoded.ByteLength() != units * 2)
        return false;
    UniChar* out = reinterpret_cast<UniChar*>(decoded.Data());
    for (u32 i = 0; i < units; ++i)
        out[i] = UniChar(GetU16BE(in + i * 2));
    String* text = new String();
    text->AssignUnits(out, units);
    value = text;
    return true;
}

int KeyedRecordFile::GetLength(const String& key) const
{
    const int found = FindEntry(KeyHash(key));
    if (found < 0)
        return -1;
    const KeyedRecordFileEntry entry = EntryAt(u32(found));
    if (!LiesInside(entry, m_values.ByteLength()) || entry.length > 0x7FFFFFFFu)
        return -1;
    return int(entry.length);
}

// A damaged entry whose value lies outside the value area has no bytes to take
// out; the entry alone goes, so the key can be stored again.
bool KeyedRecordFile::Remove(const String& key)
{
    const int found = FindEntry(KeyHash(key));
    if (found < 0)
        return false;
    const KeyedRecordFileEntry entry = EntryAt(u32(found));
    if (LiesInside(entry, m_values.ByteLength())) {
        m_values.RemoveBytes(entry.offset, entry.length);
        const u32 count = m_entries.Count();
        for (u32 i = u32(found) + 1; i < count; ++i) {
            KeyedRecordFileEntry later = EntryAt(i);
            later.offset -= entry.length;
            m_entries.Set(i, &later);
        }
    }
    m_entries.RemoveAt(u32(found));
    m_dirty = true;
    return true;
}

void KeyedRecordFile::Clear()
{
    m_entries.SetByteLength(0, false);
    m_values.SetByteLength(0, false);
    m_dirty = true;
}

// The new file is written whole beside the target and then renamed over it, so
// a save that fails part-way leaves the previous file as it was.
bool KeyedRecordFile::Save()
{
    if (!m_writable || !m_dirty)
        return true;
    if (!m_file.HasPeer())
        return false;
    String path;
    m_file.GetPath(path);
    path.AppendNarrow(".tmp", kCodePageHandheld);
    File temporary(path);
    if (temporary.Exists() && (temporary.IsFolder() || !temporary.Delete()))
        return false;
    if (temporary.CreateWithAttributes(m_creator, m_type, m_hidden) != 0)
        return false;
    const bool written = temporary.Open(kFileReadWrite) == 0 && WriteTo(temporary);
    temporary.Close();
    if (!written) {
        temporary.Delete();
        return false;
    }
    if (temporary.RenameOver(m_file) != 0) {
        // Where the platform cannot replace in one step it removes the target
        // first; when the move then fails, the new file is the only copy left.
        if (m_file.Exists())
            temporary.Delete();
        return false;
    }
    m_dirty = false;
    return true;
}

// Entries whose value does not lie inside the value area (only a damaged file has
// them) read as absent; they are left out, so the file written always loads back
// with every value that this object can read.
bool KeyedRecordFile::WriteTo(File& file)
{
    const u32 areaLength = m_values.ByteLength();
    const u32 entryCount = m_entries.Count();
    u32 count = 0;
    for (u32 i = 0; i < entryCount; ++i)
        count += LiesInside(EntryAt(i), areaLength) ? 1 : 0;
    const unsigned long long tableBytes = kTableHeaderBytes + static_cast<unsigned long long>(count) * kEntryBytes;
    if (tableBytes + areaLength > kMaxFileBytes)
        return false;
    if (m_wrapped && !WriteZdbHeader(file, count))
        return false;
    ByteArray table{u32(tableBytes)};
    table.SetByteLength(u32(tableBytes), false);
    if (table.ByteLength() != tableBytes)
        return false;
    u8* out = table.Data();
    PutU32BE(out, kVersionCurrent);
    PutU32BE(out + 4, count);
    u8* p = out + kTableHeaderBytes;
    for (u32 i = 0; i < entryCount; ++i) {
        const KeyedRecordFileEntry entry = EntryAt(i);
        if (!LiesInside(entry, areaLength))
            continue;
        PutU32BE(p, entry.keyHash);
        PutU32BE(p + 4, entry.offset);
        PutU32BE(p + 8, entry.length);
        p += kEntryBytes;
    }
    if (file.Write(table.Data(), table.ByteLength()) != 0)
        return false;
    return areaLength == 0 || file.Write(m_values.Data(), areaLength) == 0;
}

// The header and record list of the wrapped form: record 0 holds the table,
// records 1 to m the value area in slices, so the file is a valid database too.
bool KeyedRecordFile::WriteZdbHeader(File& file, u32 count)
{
    const unsigned long long valueBytes = m_values.ByteLength();
    const unsigned long long slices = (valueBytes + kSliceSize - 1) / kSliceSize;
    if (slices + 1 > kMaxRecords)
        return false;
    const unsigned long long firstRecord = kZdbHeaderBytes + kZdbEntryBytes * (slices + 1) + 2;
    const unsigned long long valuesStart = firstRecord + kTableHeaderBytes + static_cast<unsigned long long>(count) * kEntryBytes;
    if (valuesStart + valueBytes > kMaxFileBytes)
        return false;

    const u32 headerBytes = u32(firstRecord);
    ByteArray header(headerBytes);
    header.SetByteLength(headerBytes, true);
    if (header.ByteLength() != headerBytes)
        return false;
    u8* out = header.Data();
    String name;
    m_file.GetName(name);
    name.NarrowInto(reinterpret_cast<char*>(out), kZdbNameBytes, kCodePageHandheld);
    PutU16BE(out + 32, kWrappedAttributes);
    PutU16BE(out + 34, 0);
    const u32 now = s_clock();
    PutU32BE(out + 36, now);
    PutU32BE(out + 40, now + 1);
    PutU32BE(out + 60, m_type);
    PutU32BE(out + 64, kWrappedCreator);
    PutU16BE(out + 76, u16(slices + 1));
    u8* record = out + kZdbHeaderBytes;
    PutU32BE(record, headerBytes);
    PutU32BE(record + 4, kRecordIdBase);
    for (u32 k = 1; k <= slices; ++k) {
        record += kZdbEntryBytes;
        PutU32BE(record, u32(valuesStart + static_cast<unsigned long long>(k - 1) * kSliceSize));
        PutU32BE(record + 4, kRecordIdBase + k);
    }
    return file.Write(header.Data(), headerBytes) == 0;
}
