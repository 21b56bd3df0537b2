/*
 * Holds text as 16-bit units in a byte array, ended by a zero unit, with the length kept apart in
 * m_length. Assigning, appending, cutting and formatting all end in StoreUnits or StoreNarrow, and
 * the length changes only when these succeed. Formatted text is built in a fixed buffer first and
 * stored from there, and the comparing methods share CompareUnits. Conversions to 8-bit text leave
 * the units alone and write to a block the string keeps, a new block or the caller's buffer.
 */
#include "foundation/String.h"

#include "foundation/Checksum.h"
#include "foundation/Memory.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kMaxBytes = 0xFFFFFFFFu;
constexpr UniChar kSpace = 0x20;
constexpr u8 kNarrowReplacement = '-';

// Null counts as empty. The cap keeps the stored size within 32 bits: (0x7FFFFFFE + 1) * 2 is
// 0xFFFFFFFE bytes.
u32 WideLength(const UniChar* text)
{
    u32 n = 0;
    if (text) {
        while (text[n] && n < 0x7FFFFFFEu)
            ++n;
    }
    return n;
}

// Tests against the whole capacity, not just the used part, since growing moves the entire block.
// The addresses are compared as integers because ordering pointers into unrelated blocks is not
// defined.
bool PointsInto(const void* p, const ByteArray& array)
{
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
    std::uintptr_t block = reinterpret_cast<std::uintptr_t>(array.Data());
    return array.Data() && at >= block && at < block + array.Capacity();
}

// Keeps the first keep units of the array, adds count units and the terminator.
// Either the whole change happens or none of it: the units are untouched when the
// size is out of range or cannot be allocated. Units that lie inside the array
// itself (a String appended to itself, KeepRange) are copied aside first, because
// growing the array moves them.
bool StoreUnits(ByteArray& array, u32 keep, const UniChar* add, u32 count)
{
    // Computed in 64 bits so that a large keep plus count cannot wrap to a small size. Keeping 3
    // units and adding 2 needs (3 + 2 + 1) * 2 = 12 bytes.
    std::uint64_t bytes = (std::uint64_t(keep) + count + 1) * 2;
    if (bytes > kMaxBytes || (count && !add))
        return false;
    const UniChar* from = add;
    UniChar* aside = nullptr;
    if (count && PointsInto(add, array)) {
        aside = static_cast<UniChar*>(MemAlloc(std::size_t(count) * 2));
        if (!aside)
            return false;
        std::memcpy(aside, add, std::size_t(count) * 2);
        from = aside;
    }
    bool reserved = array.Reserve(u32(bytes));
    if (reserved) {
        // The room is already reserved, so nothing from here on has to grow the array. Cutting to
        // keep units also drops the old terminator, which would otherwise end up in the middle of
        // the text.
        array.SetCount(keep, false);
        array.AppendN(from, count);
        UniChar zero = 0;
        array.Append(&zero);
    }
    MemFree(aside);
    return reserved;
}

// The same for 8-bit text converted through a code page; an unknown code page adds nothing.
bool StoreNarrow(ByteArray& array, u32 keep, const char* narrow, int codePage, u32* lengthOut)
{
    std::size_t n = 0;
    // For an unknown code page n stays 0, so an assignment leaves an empty string and an append
    // leaves the text as it was.
    if (narrow && (codePage == kCodePageDefault || codePage == kCodePageHandheld || codePage == kCodePageMacRoman))
        n = std::strlen(narrow);
    std::uint64_t bytes = (std::uint64_t(keep) + n + 1) * 2;
    if (n > kMaxBytes || bytes > kMaxBytes || !array.Reserve(u32(bytes)))
        return false;
    // The pointer is taken after Reserve, which may have moved the block. Room is counted as one
    // unit for each input byte.
    UniChar* units = reinterpret_cast<UniChar*>(array.Data());
    u32 converted = 0;
    BytesToUnicode(reinterpret_cast<const u8*>(narrow), u32(n), units + keep, &converted, codePage);
    units[keep + converted] = 0;
    // The array's length covers n units even if the conversion gave fewer. The true length is the
    // one handed back, and later stores cut the array to it.
    array.SetByteLength(u32(bytes), false);
    *lengthOut = keep + converted;
    return true;
}

// The formatted text, cut silently at the limit: every write past it is dropped.
class FormatBuffer {
public:
    void Put(UniChar unit)
    {
        if (m_length < String::kFormatLimit)
            m_units[m_length++] = unit;
    }
    void Repeat(UniChar unit, u32 count)
    {
        for (u32 i = 0; i < count && m_length < String::kFormatLimit; ++i)
            Put(unit);
    }
    const UniChar* Units() const { return m_units; }
    u32 Length() const { return m_length; }

private:
    UniChar m_units[String::kFormatLimit];
    u32 m_length = 0;
};

// The defaults stand for a plain directive: right-justified, padded with spaces, no minimum width.
struct FieldSpec {
    bool leftJustify = false;
    bool zeroPad = false;
    u32 width = 0;
};

// Content comes from units when that is given, otherwise from bytes. Both may be null only with a
// contentLength of 0, which is how a null string argument prints as nothing but its padding.
void PutPadded(FormatBuffer& out, const FieldSpec& field, u32 contentLength, bool numeric,
               const char* sign, const UniChar* units, const u8* bytes)
{
    u32 signLength = sign ? u32(std::strlen(sign)) : 0;
    u32 total = contentLength + signLength;
    u32 pad = field.width > total ? field.width - total : 0;
    // Left justification wins over zero padding, because zeros after a number would change its
    // value. Text is padded with spaces even when the zero flag is set.
    bool zeros = numeric && field.zeroPad && !field.leftJustify;
    if (!field.leftJustify && !zeros)
        out.Repeat(kSpace, pad);
    // The sign goes out before the zeros but after leading spaces: -42 in width 6 has 3 places to
    // pad and gives "-00042" with the zero flag, "   -42" without.
    for (u32 i = 0; i < signLength; ++i)
        out.Put(UniChar(u8(sign[i])));
    if (zeros)
        out.Repeat(u'0', pad);
    for (u32 i = 0; i < contentLength && out.Length() < String::kFormatLimit; ++i)
        out.Put(units ? units[i] : ByteToUnicode(bytes[i], kCodePageHandheld));
    if (field.leftJustify)
        out.Repeat(kSpace, pad);
}

// Digits are filled in from the end of the array, as division yields the lowest first. For 305 in
// base 10, 5 lands at index 11, 0 at 10 and 3 at 9, and printing starts at 12 - 3 = 9. Twelve
// places are enough, since a 32-bit value has at most 10 decimal digits.
void PutNumber(FormatBuffer& out, const FieldSpec& field, u32 magnitude, bool negative, u32 base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    UniChar text[12];
    u32 n = 0;
    // The body runs at least once, so that zero prints as "0".
    do {
        text[sizeof(text) / sizeof(text[0]) - 1 - n] = UniChar(digits[magnitude % base]);
        magnitude /= base;
        ++n;
    } while (magnitude);
    PutPadded(out, field, n, true, negative ? "-" : nullptr, text + sizeof(text) / sizeof(text[0]) - n, nullptr);
}

void FormatInto(FormatBuffer& out, const UniChar* format, u32 length, va_list args)
{
    for (u32 i = 0; i < length;) {
        UniChar unit = format[i];
        if (unit != u'%') {
            out.Put(unit);
            ++i;
            continue;
        }
        // Remembers where the directive began, so that an unknown one can be copied out whole.
        u32 start = i++;
        FieldSpec field;
        // A zero here is a flag, not part of the width: "%05d" sets zeroPad and then reads a width
        // of 5. Flags may repeat and come in either order.
        for (; i < length && (format[i] == u'-' || format[i] == u'0'); ++i) {
            if (format[i] == u'-')
                field.leftJustify = true;
            else
                field.zeroPad = true;
        }
        // Widths beyond the limit pad nothing that could be kept, so they are capped.
        for (; i < length && format[i] >= u'0' && format[i] <= u'9'; ++i) {
            field.width = field.width * 10 + u32(format[i] - u'0');
            if (field.width > String::kFormatLimit)
                field.width = String::kFormatLimit;
        }
        bool wide = false;
        // Only the pair "ls" is taken as wide text. A lone l falls to the default case, so "%ld"
        // prints as written and consumes no argument.
        if (i + 1 < length && format[i] == u'l' && format[i + 1] == u's') {
            wide = true;
            ++i;
        }
        // A format that ends inside a directive gives 0 here, and the default case then copies
        // what there is of it.
        UniChar conversion = i < length ? format[i] : 0;
        switch (conversion) {
        case u'd':
        case u'i': {
            int value = va_arg(args, int);
            // Negating in unsigned arithmetic also works for the smallest int, whose magnitude
            // 2147483648 does not fit an int.
            u32 magnitude = value < 0 ? 0u - u32(value) : u32(value);
            PutNumber(out, field, magnitude, value < 0, 10, false);
            break;
        }
        case u'u':
            PutNumber(out, field, va_arg(args, unsigned int), false, 10, false);
            break;
        case u'x':
        case u'X':
            PutNumber(out, field, va_arg(args, unsigned int), false, 16, conversion == u'X');
            break;
        case u'c': {
            // A character passed through variable arguments arrives promoted to int, so it must be
            // fetched as one.
            UniChar c = UniChar(va_arg(args, int));
            PutPadded(out, field, 1, false, nullptr, &c, nullptr);
            break;
        }
        case u's':
            if (wide) {
                const UniChar* text = va_arg(args, const UniChar*);
                PutPadded(out, field, WideLength(text), false, nullptr, text, nullptr);
            } else {
                const char* text = va_arg(args, const char*);
                std::size_t n = text ? std::strlen(text) : 0;
                // Cut before the cast, so a length beyond 32 bits cannot wrap to a small one.
                u32 shown = n > String::kFormatLimit ? String::kFormatLimit : u32(n);
                PutPadded(out, field, shown, false, nullptr, nullptr, reinterpret_cast<const u8*>(text));
            }
            break;
        case u'S': {
            const String* text = va_arg(args, const String*);
            PutPadded(out, field, text ? text->Length() : 0, false, nullptr, text ? text->Data() : nullptr, nullptr);
            break;
        }
        case u'%':
            out.Put(u'%');
            break;
        default:
            // Not a conversion of ours: the directive stands as written and takes no argument.
            for (u32 j = start; j <= i && j < length; ++j)
                out.Put(format[j]);
            break;
        }
        ++i;
    }
}

} // namespace

// The element size must be set before the first store, which counts in units. The other
// constructors start from this empty string, so a failed assignment leaves them empty.
String::String()
{
    m_units.SetElementSize(2);
    StoreUnits(m_units, 0, nullptr, 0);
}

String::String(const UniChar* text) : String()
{
    AssignWide(text);
}

String::String(const String& other) : String()
{
    Assign(other);
}

String::String(const char* narrow, int codePage) : String()
{
    AssignNarrow(narrow, codePage);
}

String::~String()
{
    MemFree(m_narrow);
}

bool String::Equals(const ValueObject* other) const
{
    if (!other || other->TypeCode() != kTypeString)
        return false;
    // The type code was checked first, which makes the cast valid. Equality is case-sensitive, in
    // step with Hash, which does not fold case either.
    return Compare(*static_cast<const String*>(other), true) == 0;
}

u32 String::Hash() const
{
    // Byte by byte, low byte first, so the value is the same on any host.
    Crc32Checksum crc;
    const UniChar* units = Data();
    for (u32 i = 0; i < m_length; ++i) {
        // A unit of 0x0141 feeds 0x41 and then 0x01.
        crc.UpdateByte(u8(units[i] & 0xFF));
        crc.UpdateByte(u8(units[i] >> 8));
    }
    return crc.Value();
}

void String::SetUnits(const UniChar* units, u32 count)
{
    // When the store fails, the old text and its length both stay, and the caller is not told.
    if (StoreUnits(m_units, 0, units, count))
        m_length = count;
}

void String::AssignUnits(const UniChar* units, u32 count)
{
    SetUnits(units, count);
}

void String::AssignWide(const UniChar* text)
{
    SetUnits(text, WideLength(text));
}

void String::Assign(const String& other)
{
    if (&other != this)
        SetUnits(other.Data(), other.m_length);
}

void String::AssignNarrow(const char* narrow, int codePage)
{
    StoreNarrow(m_units, 0, narrow, codePage, &m_length);
}

void String::AppendUnits(const UniChar* units, u32 count)
{
    if (StoreUnits(m_units, m_length, units, count))
        m_length += count;
}

void String::AppendWide(const UniChar* text)
{
    AppendUnits(text, WideLength(text));
}

void String::Append(const String& other)
{
    AppendUnits(other.Data(), other.m_length);
}

void String::AppendNarrow(const char* narrow, int codePage)
{
    StoreNarrow(m_units, m_length, narrow, codePage, &m_length);
}

// The result is complete in the buffer before the units change, so this string may be its own
// format or one of the arguments. A null format gives an empty string.
void String::Format(const String* format, ...)
{
    FormatBuffer out;
    va_list args;
    va_start(args, format);
    if (format)
        FormatInto(out, format->Data(), format->Length(), args);
    va_end(args);
    SetUnits(out.Units(), out.Length());
}

void String::FormatWide(const UniChar* format, ...)
{
    FormatBuffer out;
    va_list args;
    va_start(args, format);
    FormatInto(out, format, WideLength(format), args);
    va_end(args);
    SetUnits(out.Units(), out.Length());
}

String& String::Substring(String& destination, u32 start, u32 count) const
{
    // Out-of-range requests are cut to the units that exist rather than read past them.
    if (start > m_length)
        start = m_length;
    // Comparing with what remains avoids the sum start + count, which could wrap. With 5 units,
    // start 3 and count 10, the count becomes 2.
    if (count > m_length - start)
        count = m_length - start;
    destination.AssignUnits(Data() + start, count);
    return destination;
}

// Source and destination are the same string here, which relies on StoreUnits copying overlapping
// units aside. If that copy cannot be allocated, the string stays whole.
void String::KeepRange(u32 start, u32 count)
{
    Substring(*this, start, count);
}

// Only U+0020 is trimmed, not tabs or line ends. "  ab " gives first 2 and end 4, so 2 units are
// kept.
void String::TrimSpaces()
{
    const UniChar* units = Data();
    u32 first = 0;
    while (first < m_length && units[first] == kSpace)
        ++first;
    u32 end = m_length;
    // Stopping at first keeps the count from going below zero; a string of spaces alone ends up
    // empty.
    while (end > first && units[end - 1] == kSpace)
        --end;
    if (first != 0 || end != m_length)
        KeepRange(first, end - first);
}

namespace {

// Orders by unit value, not by any language's rules. When one text begins the other, the shorter
// comes first: "ab" against "abc" gives -1.
int CompareUnits(const UniChar* a, u32 aLength, const UniChar* b, u32 bLength, bool caseSensitive)
{
    u32 n = aLength < bLength ? aLength : bLength;
    for (u32 i = 0; i < n; ++i) {
        UniChar x = caseSensitive ? a[i] : ToLowerChar(a[i]);
        UniChar y = caseSensitive ? b[i] : ToLowerChar(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (aLength == bLength)
        return 0;
    return aLength < bLength ? -1 : 1;
}

} // namespace

int String::Compare(const String& other, bool caseSensitive) const
{
    return CompareUnits(Data(), m_length, other.Data(), other.m_length, caseSensitive);
}

// Compares the range with the whole of other, so a range cut short at the end of this string can
// still come out smaller, but not equal to a longer text.
int String::CompareRange(const String& other, u32 start, u32 count, bool caseSensitive) const
{
    if (start > m_length)
        start = m_length;
    if (count > m_length - start)
        count = m_length - start;
    return CompareUnits(Data() + start, count, other.Data(), other.m_length, caseSensitive);
}

bool String::StartsWith(const String& other, bool caseSensitive) const
{
    if (m_length < other.m_length)
        return false;
    return CompareRange(other, 0, other.m_length, caseSensitive) == 0;
}

bool String::EndsWith(const String& other, bool caseSensitive) const
{
    // Without this test the subtraction below would wrap for a longer other. An empty other
    // matches every string.
    if (m_length < other.m_length)
        return false;
    return CompareRange(other, m_length - other.m_length, other.m_length, caseSensitive) == 0;
}

int String::FindChar(UniChar unit, int flags) const
{
    bool caseSensitive = (flags & kFindCaseSensitive) != 0;
    UniChar wanted = caseSensitive ? unit : ToLowerChar(unit);
    const UniChar* units = Data();
    int found = -1;
    for (u32 i = 0; i < m_length; ++i) {
        UniChar u = caseSensitive ? units[i] : ToLowerChar(units[i]);
        if (u != wanted)
            continue;
        // With kFindLast the scan goes on and later matches overwrite this one; otherwise the
        // first match ends it.
        found = int(i);
        if (!(flags & kFindLast))
            break;
    }
    return found;
}

// The copy includes the terminator and belongs to the caller, who frees it with MemFree. Null
// means there was no memory.
UniChar* String::WideCopy() const
{
    std::size_t bytes = (std::size_t(m_length) + 1) * 2;
    UniChar* copy = static_cast<UniChar*>(MemAlloc(bytes));
    if (copy)
        std::memcpy(copy, Data(), bytes);
    return copy;
}

// The text belongs to this string and lasts until the next NarrowText call or the string's end;
// changing the string does not refresh it. When memory runs out the answer is an empty text, not
// null.
const char* String::NarrowText(int codePage) const
{
    char* block = static_cast<char*>(MemRealloc(m_narrow, std::size_t(m_length) + 1));
    if (!block)
        return "";
    // Stored only after success: a failed reallocation leaves the old block valid, and the
    // destructor still has to free it.
    m_narrow = block;
    u32 count = 0;
    UnicodeToBytes(Data(), m_length, reinterpret_cast<u8*>(m_narrow), &count, kNarrowReplacement, codePage);
    m_narrow[count] = 0;
    return m_narrow;
}

// Unlike NarrowText, the block is the caller's to free with MemFree, and a failed allocation gives
// null.
char* String::NarrowCopy(int codePage) const
{
    char* copy = static_cast<char*>(MemAlloc(std::size_t(m_length) + 1));
    if (!copy)
        return nullptr;
    u32 count = 0;
    UnicodeToBytes(Data(), m_length, reinterpret_cast<u8*>(copy), &count, kNarrowReplacement, codePage);
    copy[count] = 0;
    return copy;
}

char* String::NarrowInto(char* buffer, u32 size, int codePage) const
{
    if (!buffer || size == 0)
        return buffer;
    // One byte is kept for the terminator, so a 32-byte buffer takes at most 31 units and longer
    // text is cut.
    u32 n = m_length < size - 1 ? m_length : size - 1;
    u32 count = 0;
    UnicodeToBytes(Data(), n, reinterpret_cast<u8*>(buffer), &count, kNarrowReplacement, codePage);
    buffer[count] = 0;
    return buffer;
}
