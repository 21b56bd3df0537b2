#!/usr/bin/env python3
"""Writes foundation/CharacterPropertyTable.cpp: the character property records and
the byte-to-code-point tables of the two 8-bit character sets.

The handheld Latin set is Windows-1252 with the handheld's own bytes in its unused
positions; Mac OS Roman is the current form (0xDB is the euro sign). Case partners
come from the simple case mappings of Python's unicodedata.

Usage: gen_character_table.py [output path]
"""

import os
import sys

RANGES = [
    (0x0000, 0x00FF), (0x0100, 0x0103), (0x010C, 0x010D), (0x0112, 0x0113),
    (0x012A, 0x012B), (0x0131, 0x0131), (0x0141, 0x0142), (0x014C, 0x014D),
    (0x0152, 0x0153), (0x015A, 0x015B), (0x0160, 0x0161), (0x0178, 0x0178),
    (0x017D, 0x017E), (0x0192, 0x0192), (0x02C6, 0x02C8), (0x02CC, 0x02CC),
    (0x02D0, 0x02D0), (0x02D8, 0x02D9), (0x02DC, 0x02DC), (0x0391, 0x03A1),
    (0x03A3, 0x03A9), (0x03B1, 0x03C1), (0x03C3, 0x03C9), (0x2011, 0x2011),
    (0x2013, 0x2014), (0x2018, 0x201A), (0x201C, 0x201E), (0x2020, 0x2022),
    (0x2026, 0x2026), (0x2028, 0x2028), (0x2030, 0x2030), (0x2038, 0x203A),
    (0x203D, 0x203D), (0x2042, 0x2042), (0x20AC, 0x20AC), (0x2122, 0x2122),
    (0x2190, 0x2190), (0x2192, 0x2192), (0x2202, 0x2202), (0x221A, 0x221A),
    (0x221E, 0x221E), (0x2225, 0x2225), (0x222B, 0x222B), (0x2260, 0x2260),
    (0x2294, 0x2294), (0x22EE, 0x22EE), (0x2660, 0x2663), (0xFB02, 0xFB02),
]
RECORD_COUNT = 374

HANDHELD_EXCEPTIONS = {
    0x81: 0xFFFD, 0x9D: 0xFFFD, 0x9E: 0xFFFD,
    0x8D: 0x2662, 0x8E: 0x2663, 0x8F: 0x2661, 0x90: 0x2660,
}

# Code points without a byte of their own that stand in for a near form.
NEAR_FORMS_BOTH = {0x2011: 0x2D, 0x2028: 0x0D}
NEAR_FORMS_MAC_ROMAN = {0x00A6: 0x7C, 0x00AD: 0x2D, 0x00B2: 0x32, 0x00B3: 0x33,
                        0x00B9: 0x31, 0x00D7: 0x2A}

WHITE_SPACE = [(0x0000, 0x0020), (0x007F, 0x007F), (0x00A0, 0x00A0), (0x2028, 0x2028)]
PUNCTUATION = [
    (0x0021, 0x002F), (0x003A, 0x0040), (0x005B, 0x0060), (0x007B, 0x007E),
    (0x00A1, 0x00B4), (0x00B6, 0x00BF), (0x00D7, 0x00D7), (0x00F7, 0x00F7),
    (0x02C6, 0x02C8), (0x02CC, 0x02CC), (0x02D0, 0x02D0), (0x02D8, 0x02D9),
    (0x02DC, 0x02DC), (0x2011, 0x2011), (0x2013, 0x2014), (0x2018, 0x201A),
    (0x201C, 0x201E), (0x2020, 0x2022), (0x2026, 0x2026), (0x2030, 0x2030),
    (0x2038, 0x203A), (0x203D, 0x203D), (0x2042, 0x2042), (0x20AC, 0x20AC),
    (0x2122, 0x2122), (0x2190, 0x2190), (0x2192, 0x2192), (0x2202, 0x2202),
    (0x221A, 0x221A), (0x221E, 0x221E), (0x2225, 0x2225), (0x222B, 0x222B),
    (0x2260, 0x2260), (0x2294, 0x2294), (0x22EE, 0x22EE),
]
CLASS_PUNCTUATION = 0x08
CLASS_WHITE_SPACE = 0x10


def expand(ranges):
    return [cp for first, last in ranges for cp in range(first, last + 1)]


def handheld_table():
    table = []
    for byte in range(256):
        if byte in HANDHELD_EXCEPTIONS:
            table.append(HANDHELD_EXCEPTIONS[byte])
        else:
            table.append(ord(bytes([byte]).decode("cp1252")))
    return table


def mac_roman_table():
    table = [ord(bytes([byte]).decode("mac_roman")) for byte in range(256)]
    assert table[0xDB] == 0x20AC and table[0xF0] == 0xF8FF, "not the current Mac OS Roman"
    assert table[:0x80] == list(range(0x80))
    return table


def reverse(table, near_forms):
    result = {}
    for byte, cp in enumerate(table):
        if cp == 0xFFFD:
            continue
        assert cp not in result, "two bytes for U+%04X" % cp
        result[cp] = byte
    for cp, byte in near_forms.items():
        assert cp not in result, "U+%04X already has a byte" % cp
        result[cp] = byte
    return result


def simple_upper(cp):
    mapped = chr(cp).upper()
    return ord(mapped) if len(mapped) == 1 else cp


def simple_lower(cp):
    mapped = chr(cp).lower()
    return ord(mapped) if len(mapped) == 1 else cp


def build_records():
    code_points = expand(RANGES)
    assert code_points == sorted(set(code_points))
    assert len(code_points) == RECORD_COUNT, len(code_points)
    assert code_points[:256] == list(range(256))
    members = set(code_points)

    handheld = reverse(handheld_table(), NEAR_FORMS_BOTH)
    mac_roman = reverse(mac_roman_table(), {**NEAR_FORMS_BOTH, **NEAR_FORMS_MAC_ROMAN})
    white = set(expand(WHITE_SPACE))
    punct = set(expand(PUNCTUATION))

    records = []
    for cp in code_points:
        upper = simple_upper(cp)
        if upper not in members or simple_lower(upper) != cp:
            upper = cp
        lower = simple_lower(cp)
        if lower not in members or simple_upper(lower) != cp:
            lower = cp
        bits = (CLASS_PUNCTUATION if cp in punct else 0) | (CLASS_WHITE_SPACE if cp in white else 0)
        records.append((cp, upper, lower, handheld.get(cp, 0), mac_roman.get(cp, 0), bits))
    return records


def unit_rows(table):
    rows = []
    for start in range(0, 256, 8):
        rows.append("    " + ", ".join("0x%04X" % cp for cp in table[start:start + 8]) + ",")
    return "\n".join(rows)


def render():
    records = build_records()
    lines = [
        "// Generated by tools/gen_character_table.py: change the script and run it again",
        "// rather than editing this file.",
        "",
        '#include "foundation/CodePage.h"',
        "",
        "namespace {",
        "",
        "// code point, upper, lower, handheld byte, Mac OS Roman byte, class bits",
        "const CharacterProperties kRecords[] = {",
    ]
    for cp, upper, lower, hb, mb, bits in records:
        lines.append("    {0x%04X, 0x%04X, 0x%04X, 0x%02X, 0x%02X, 0x%02X}," % (cp, upper, lower, hb, mb, bits))
    lines += [
        "};",
        "",
        "const UniChar kHandheldToUnicode[256] = {",
        unit_rows(handheld_table()),
        "};",
        "",
        "const UniChar kMacRomanToUnicode[256] = {",
        unit_rows(mac_roman_table()),
        "};",
        "",
        "} // namespace",
        "",
        "const CharacterProperties* CharacterPropertyTable()",
        "{",
        "    return kRecords;",
        "}",
        "",
        "u32 CharacterPropertyCount()",
        "{",
        "    return u32(sizeof(kRecords) / sizeof(kRecords[0]));",
        "}",
        "",
        "const UniChar* ByteToUnicodeTable(int codePage)",
        "{",
        "    switch (codePage) {",
        "    case kCodePageDefault:",
        "    case kCodePageHandheld:",
        "        return kHandheldToUnicode;",
        "    case kCodePageMacRoman:",
        "        return kMacRomanToUnicode;",
        "    default:",
        "        return nullptr;",
        "    }",
        "}",
        "",
        "UniChar ByteToUnicode(u8 byte, int codePage)",
        "{",
        "    const UniChar* table = ByteToUnicodeTable(codePage);",
        "    return table ? table[byte] : 0;",
        "}",
        "",
    ]
    return "\n".join(lines)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "foundation", "CharacterPropertyTable.cpp")
    with open(path, "w", newline="\n") as out:
        out.write(render())


if __name__ == "__main__":
    main()
