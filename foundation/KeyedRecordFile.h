#pragma once
// A file of byte values addressed by the CRC-32 of a key string, read whole into
// memory when made and written back whole when saved (or destroyed dirty). Plain,
// or wrapped in a ZDB database. Sidecars and theme files are keyed record files.
// Saving writes a temporary file beside the target and renames it over, so a failed
// save leaves the old file whole.

#include "foundation/ByteArray.h"
#include "foundation/File.h"

enum KeyedRecordFileFlags : int {
    kKeyedWritable = 1,
    kKeyedHidden = 2,
    kKeyedWrapped = 4,
};

struct KeyedRecordFileEntry {
    u32 keyHash;
    u32 offset;
    u32 length;
};

class KeyedRecordFile {
public:
    static constexpr u32 kSliceSize = 65505;

    KeyedRecordFile(const File& file, u32 type, int flags, u32 creator);
    KeyedRecordFile(const KeyedRecordFile&) = delete;
    KeyedRecordFile& operator=(const KeyedRecordFile&) = delete;
    ~KeyedRecordFile();

    void SetBytes(const String& key, const void* bytes, u32 length);
    void SetByteArray(const String& key, const ByteArray& bytes);
    // Big-endian UTF-16 up to the first zero unit, then one zero unit.
    void SetString(const String& key, const String& value);
    bool GetBytes(const String& key, void* buffer, u32 size) const;
    // A new ByteArray owned by the caller, or null and false.
    bool GetByteArray(const String& key, ByteArray*& bytes) const;
    // A new String owned by the caller; false (out value untouched) when absent.
    bool GetString(const String& key, String*& value) const;
    // The value's length, or -1 when absent.
    int GetLength(const String& key) const;
    bool Remove(const String& key);
    // Removes every key and its value; the object becomes dirty, so a save writes
    // an empty table over the file.
    void Clear();
    static u32 KeyHash(const String& key);

    // Seconds since 1970-01-01 UTC; a save stamps the wrapped header with it. Tests
    // set their own clock; null restores the system's.
    using Clock = u32 (*)();
    static void SetClock(Clock clock);

    // True when there was nothing to write or the write succeeded.
    bool Save();
    bool IsDirty() const { return m_dirty; }
    // True when the file held bytes but no table this object can read: it loaded
    // empty, and a save would put a new file in place of those bytes. A missing or
    // empty file is not unreadable.
    bool IsUnreadable() const { return m_unreadable; }
    // True when the table read held entries whose value lies outside the value
    // area, or a second entry of a key: those were dropped when it was read, and a
    // save writes the file without them.
    bool LostValues() const { return m_lostValues; }
    // The file this object reads and writes.
    const File& GetFile() const { return m_file; }
    u32 EntryCount() const { return m_entries.Count(); }
    u32 ValueBytes() const { return m_values.ByteLength(); }

private:
    void Load();
    void Repack();
    int FindEntry(u32 hash) const;
    KeyedRecordFileEntry EntryAt(u32 i) const;
    bool WriteTo(File& file);
    // count: the entries that will be written.
    bool WriteZdbHeader(File& file, u32 count);

    File m_file;
    u32 m_creator = 0;
    u32 m_type = 0;
    bool m_wrapped = false;
    bool m_writable = false;
    bool m_hidden = false;
    bool m_dirty = false;
    bool m_unreadable = false;
    bool m_lostValues = false;
    ByteArray m_entries;
    ByteArray m_values;

    static Clock s_clock;
};
