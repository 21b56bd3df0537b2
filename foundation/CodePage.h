#pragma once
// The two 8-bit character sets of the system (the handheld Latin set, in which all
// book text is written, and Mac OS Roman), the conversions between them and UTF-16,
// and the character property table behind case folding, find and word bounds.

#include "foundation/Types.h"

enum CodePage : int {
    kCodePageDefault = 0,  // the same as kCodePageHandheld
    kCodePageHandheld = 1,
    kCodePageMacRoman = 2,
};

enum CharClass : u16 {
    CharClassPunctuation = 0x08,
    CharClassWhiteSpace = 0x10,
};

struct CharacterProperties {
    u16 codePoint;
    u16 upper;
    u16 lower;
    u8 handheldByte;  // 0 for none
    u8 macRomanByte;  // 0 for none
    u16 classBits;
};

// The whole table, sorted by code point; the first 256 records are U+0000 to U+00FF.
const CharacterProperties* CharacterPropertyTable();
u32 CharacterPropertyCount();

// The unit's record, or null when it has none.
const CharacterProperties* GetCharacterProperties(UniChar unit);
UniChar ToUpperChar(UniChar unit);
UniChar ToLowerChar(UniChar unit);
void LowerUnits(UniChar* units, u32 count);

// The code point of one byte in a code page; 0 for an unknown code page.
UniChar ByteToUnicode(u8 byte, int codePage);
// The 256 code points of a code page's bytes, or null for an unknown code page.
const UniChar* ByteToUnicodeTable(int codePage);

// The caller provides output buffers large enough (n units, n bytes, plus the
// terminator for the zero-terminated forms). An unknown code page gives nothing.
void BytesToUnicode(const u8* bytes, u32 n, UniChar* unitsOut, u32* countOut, int codePage);
u32 TextToUnicode(const char* text, UniChar* unitsOut, int codePage);
void UnicodeToBytes(const UniChar* units, u32 n, u8* bytesOut, u32* countOut, u8 replacement, int codePage);
void UnicodeToText(const UniChar* units, char* bytesOut, u8 replacement, int codePage);
