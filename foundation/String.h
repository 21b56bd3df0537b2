#pragma once
// The text type of the whole system: reference-counted UTF-16, always kept
// zero-terminated, converting from and to 8-bit text through a CodePage.
// Ranges (start, count) are the caller's to keep within the length.

#include "foundation/ByteArray.h"
#include "foundation/CodePage.h"

class String : public ValueObject {
public:
    static constexpr u32 kFormatLimit = 1022;  // units kept by Format

    String();
    explicit String(const UniChar* text);
    String(const String& other);
    String(const char* narrow, int codePage);
    String& operator=(const String&) = delete;
    ~String() override;

    int TypeCode() const override { return kTypeString; }
    // True for another String with the same units (case-sensitive).
    bool Equals(const ValueObject* other) const override;
    // CRC-32 of the units' little-endian bytes, terminator excluded.
    u32 Hash() const override;

    void AssignUnits(const UniChar* units, u32 count);
    void AssignWide(const UniChar* text);
    void Assign(const String& other);
    void AssignNarrow(const char* narrow, int codePage);
    void AppendUnits(const UniChar* units, u32 count);
    void AppendWide(const UniChar* text);
    void Append(const String& other);
    void AppendNarrow(const char* narrow, int codePage);

    // printf-style formatting of our own (the C library's wide printf differs between
    // platforms): %d %i %u %x %X %c, %s for a zero-terminated narrow string in code
    // page 1, %ls for UTF-16 (const UniChar*), %S for a String*, %%; flags - 0 and a
    // width. The result is cut to kFormatLimit units.
    void Format(const String* format, ...);
    void FormatWide(const UniChar* format, ...);

    u32 Length() const { return m_length; }
    const UniChar* Data() const { return reinterpret_cast<const UniChar*>(m_units.Data()); }
    UniChar At(u32 i) const { return Data()[i]; }
    bool IsEmpty() const { return m_length == 0; }

    // The destination receives units start to start + count - 1; answers the destination.
    String& Substring(String& destination, u32 start, u32 count) const;
    void KeepRange(u32 start, u32 count);
    void TrimSpaces();

    // -1, 0 or 1. Without case sensitivity both sides go through the lower-case mapping.
    int Compare(const String& other, bool caseSensitive) const;
    int CompareRange(const String& other, u32 start, u32 count, bool caseSensitive) const;
    bool StartsWith(const String& other, bool caseSensitive) const;
    bool EndsWith(const String& other, bool caseSensitive) const;

    enum FindFlags : int { kFindLast = 1, kFindCaseSensitive = 4 };
    // Index of the unit, or -1 when it does not occur.
    int FindChar(UniChar unit, int flags) const;

    // New zero-terminated block that the caller frees with MemFree.
    UniChar* WideCopy() const;
    // 8-bit text kept in the String: valid until the next NarrowText or the String's
    // destruction. Units without a byte in the code page become "-".
    const char* NarrowText(int codePage) const;
    // The same in a new block that the caller frees with MemFree.
    char* NarrowCopy(int codePage) const;
    // Converts at most size - 1 units and a terminating 0 into a buffer of size bytes;
    // a size of 0 writes nothing. Answers the buffer.
    char* NarrowInto(char* buffer, u32 size, int codePage) const;

private:
    void SetUnits(const UniChar* units, u32 count);

    u32 m_length = 0;
    ByteArray m_units{128};
    mutable char* m_narrow = nullptr;
};
