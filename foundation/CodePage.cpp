/*
 * Converts between 8-bit text and UTF-16, and folds case. Bytes become units through the code
 * page's 256-entry table; units become bytes, or change case, through the record that
 * GetCharacterProperties finds. The counted forms run to their count, while the zero-terminated
 * ones stop at the first zero and write a terminator. An unknown code page or a null input gives
 * an empty result.
 */
#include "foundation/CodePage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// UnitToByte treats every code page but Mac Roman as handheld, so callers must turn unknown ones
// away here first.
bool IsKnownCodePage(int codePage)
{
    return codePage == kCodePageDefault || codePage == kCodePageHandheld || codePage == kCodePageMacRoman;
}

u8 UnitToByte(UniChar unit, u8 replacement, int codePage)
{
    // A byte of 0 in a record means none, so without this test a zero unit would come out as the
    // replacement.
    if (unit == 0)
        return 0;
    const CharacterProperties* record = GetCharacterProperties(unit);
    if (!record)
        return replacement;
    u8 byte = codePage == kCodePageMacRoman ? record->macRomanByte : record->handheldByte;
    return byte ? byte : replacement;
}

} // namespace

const CharacterProperties* GetCharacterProperties(UniChar unit)
{
    const CharacterProperties* table = CharacterPropertyTable();
    if (unit < 256)
        return &table[unit];
    // Code points from 256 up need not be consecutive, so this finds the first one not below the
    // unit, which may be a different character or the table's end.
    u32 low = 256;
    u32 high = CharacterPropertyCount();
    while (low < high) {
        u32 middle = low + (high - low) / 2;
        if (table[middle].codePoint < unit)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < CharacterPropertyCount() && table[low].codePoint == unit)
        return &table[low];
    return nullptr;
}

UniChar ToUpperChar(UniChar unit)
{
    const CharacterProperties* record = GetCharacterProperties(unit);
    return record ? UniChar(record->upper) : unit;
}

UniChar ToLowerChar(UniChar unit)
{
    const CharacterProperties* record = GetCharacterProperties(unit);
    return record ? UniChar(record->lower) : unit;
}

void LowerUnits(UniChar* units, u32 count)
{
    if (!units)
        return;
    for (u32 i = 0; i < count; ++i)
        units[i] = ToLowerChar(units[i]);
}

void BytesToUnicode(const u8* bytes, u32 n, UniChar* unitsOut, u32* countOut, int codePage)
{
    u32 count = 0;
    const UniChar* table = ByteToUnicodeTable(codePage);
    if (table && bytes && unitsOut) {
#if defined(__SSE2__)
        // Every code page here keeps the ASCII bytes as they are, and book text is
        // mostly ASCII: sixteen such bytes at a time are only widened. Elsewhere
        // the loop below converts every byte.
        const __m128i zero = _mm_setzero_si128();
        // count never passes n, so the unsigned difference cannot wrap. With n = 40, two blocks
        // cover 32 bytes and the loop after this one does the last 8.
        for (; n - count >= 16; count += 16) {
            UniChar* out = unitsOut + count;
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + count));
            // One byte of 128 or more is enough to send the whole block through the table.
            if (_mm_movemask_epi8(chunk) != 0) {
                for (u32 i = 0; i < 16; ++i)
                    out[i] = table[bytes[count + i]];
                continue;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(chunk, zero));
        }
#endif
        for (; count < n; ++count)
            unitsOut[count] = table[bytes[count]];
    }
    if (countOut)
        *countOut = count;
}

u32 TextToUnicode(const char* text, UniChar* unitsOut, int codePage)
{
    if (!unitsOut)
        return 0;
    u32 count = 0;
    const UniChar* table = ByteToUnicodeTable(codePage);
    if (table && text) {
        // The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
        for (; text[count]; ++count)
            unitsOut[count] = table[u8(text[count])];
    }
    unitsOut[count] = 0;
    return count;
}

void UnicodeToBytes(const UniChar* units, u32 n, u8* bytesOut, u32* countOut, u8 replacement, int codePage)
{
    u32 count = 0;
    if (IsKnownCodePage(codePage) && units && bytesOut) {
        for (; count < n; ++count)
            bytesOut[count] = UnitToByte(units[count], replacement, codePage);
    }
    if (countOut)
        *countOut = count;
}

void UnicodeToText(const UniChar* units, char* bytesOut, u8 replacement, int codePage)
{
    if (!bytesOut)
        return;
    u32 count = 0;
    if (IsKnownCodePage(codePage) && units) {
        for (; units[count]; ++count)
            bytesOut[count] = char(UnitToByte(units[count], replacement, codePage));
    }
    bytesOut[count] = 0;
}
