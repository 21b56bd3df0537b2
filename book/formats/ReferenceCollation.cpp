/*
 * Orders a search word against an index headword under one of two collations. CompareHeadword
 * picks the walk: the default one folds bytes through a table as it goes, while the alternate one
 * first builds a folded key for each side and spells out two-letter characters only where the keys
 * differ. Both read the same constant tables, and the answer's sign tells a binary search which
 * half to keep.
 */
#include "book/formats/ReferenceCollation.h"

namespace {

// Both ends of the range are included.
struct Mapping {
    u8 first;
    u8 last;
    u8 to;
};

// Accented letters and their plain forms, shared by both orders.
constexpr Mapping kAccents[] = {
    {0x8A, 0x8A, 's'}, {0x9A, 0x9A, 's'}, {0x9F, 0x9F, 'y'}, {0xDD, 0xDD, 'y'}, {0xFD, 0xFD, 'y'},
    {0xFF, 0xFF, 'y'}, {0xC0, 0xC5, 'a'}, {0xE0, 0xE5, 'a'}, {0xC7, 0xC7, 'c'}, {0xE7, 0xE7, 'c'},
    {0xC8, 0xCB, 'e'}, {0xE8, 0xEB, 'e'}, {0xCC, 0xCF, 'i'}, {0xEC, 0xEF, 'i'}, {0xD1, 0xD1, 'n'},
    {0xF1, 0xF1, 'n'}, {0xD2, 0xD6, 'o'}, {0xD8, 0xD8, 'o'}, {0xF2, 0xF6, 'o'}, {0xF8, 0xF8, 'o'},
    {0xD9, 0xDC, 'u'}, {0xF9, 0xFC, 'u'},
};

// Letters that the alternate order spells out as two when a comparison reaches them.
constexpr u8 kExpandable[] = {0x8C, 0x9C, 0x99, 0xC6, 0xE6, 0xDF};

// Headwords are at most 79 characters; a search word is compared on at most this
// many significant bytes, which already decides against any headword.
constexpr u32 kKeyLimit = 255;

struct Tables {
    u8 standard[256];
    u8 alternate[256];

    constexpr Tables() : standard(), alternate()
    {
        for (int b = 0; b < 256; ++b) {
            standard[b] = u8(b);
            // 0x20 marks a byte the alternate order drops, so whatever the lines below do not
            // overwrite is skipped in comparisons.
            alternate[b] = 0x20;
        }
        for (int b = 'A'; b <= 'Z'; ++b) {
            standard[b] = u8(b + 0x20);
            alternate[b] = u8(b + 0x20);
        }
        for (const Mapping& m : kAccents) {
            // The counter is an int because a range may end at 0xFF, where a u8 would wrap to 0
            // and never finish.
            for (int b = m.first; b <= m.last; ++b) {
                standard[b] = m.to;
                alternate[b] = m.to;
            }
        }
        alternate[0] = 0;
        alternate[0x20] = 0x20;
        alternate[0x28] = 0x28;
        alternate[0x29] = 0x29;
        for (int b = '0'; b <= '9'; ++b)
            alternate[b] = u8(b);
        for (int b = 'a'; b <= 'z'; ++b)
            alternate[b] = u8(b);
        for (u8 b : kExpandable)
            alternate[b] = b;
        alternate[0x83] = 'f';
        alternate[0xA9] = 'c';
        alternate[0xAE] = 'r';
        alternate[0xB2] = '2';
        alternate[0xB3] = '3';
    }
};

constexpr Tables kTables;

bool IsIgnoredByDefault(u8 b)
{
    return b == ' ' || b == '\'' || b == '-';
}

// Ignored bytes are skipped on both sides before each step, so "Co-op" equals "coop" and trailing
// blanks do not count. The skipping stops at the terminator, the one byte that folds to 0.
int CompareDefault(const u8* w, const u8* h)
{
    for (;;) {
        while (IsIgnoredByDefault(*w))
            ++w;
        while (IsIgnoredByDefault(*h))
            ++h;
        const int a = kTables.standard[*w];
        const int b = kTables.standard[*h];
        if (a != b)
            return a - b;
        if (a == 0)
            return 0;
        ++w;
        ++h;
    }
}

// A text read through the alternate table with its blanks dropped; expansions
// rewrite its tail in place.
class AlternateKey {
public:
    explicit AlternateKey(const u8* text)
    {
        // The limit counts kept bytes only; dropped ones use up no room.
        for (; *text && m_length < kKeyLimit; ++text) {
            const u8 m = kTables.alternate[*text];
            if (m != 0x20)
                m_bytes[m_length++] = m;
        }
        m_bytes[m_length] = 0;
    }

    u8 At(u32 i) const { return m_bytes[i]; }

    void ExpandFrom(u32 from)
    {
        // The tail is copied out first, since writing two bytes for one would overwrite bytes not
        // yet read.
        u8 tail[kCapacity];
        const u32 tailLength = m_length - from;
        for (u32 i = 0; i < tailLength; ++i)
            tail[i] = m_bytes[from + i];
        m_length = from;
        for (u32 i = 0; i < tailLength; ++i) {
            const u8 b = tail[i];
            switch (b) {
            case 0x8C:
            case 0x9C: Put('o'); Put('e'); break;
            case 0x99: Put('t'); Put('m'); break;
            case 0xC6:
            case 0xE6: Put('a'); Put('e'); break;
            case 0xDF: Put('s'); Put('s'); break;
            default: Put(b); break;
            }
        }
        m_bytes[m_length] = 0;
    }

private:
    void Put(u8 b)
    {
        // Keeps a byte free for the terminator: 255 expandable bytes become 510, which with the
        // terminator fill the 511.
        if (m_length + 1 < kCapacity)
            m_bytes[m_length++] = b;
    }

    // An expansion rewrites the whole tail, so a key is expanded at most once and
    // twice the limit always fits.
    static constexpr u32 kCapacity = 2 * kKeyLimit + 1;
    u8 m_bytes[kCapacity];
    u32 m_length = 0;
};

// Only expandable letters keep a value of 0x80 or more in a key. Against "aeon", a word starting
// with 0xE6 differs at index 0, is rewritten to start with "ae", and the same index is compared
// again. Two equal expandable bytes match as they are.
int CompareAlternate(const u8* word, const u8* headword)
{
    AlternateKey w(word);
    AlternateKey h(headword);
    u32 i = 0;
    for (;;) {
        const u8 a = w.At(i);
        const u8 b = h.At(i);
        if (a == b) {
            if (a == 0)
                return 0;
            ++i;
        } else if (b >= 0x80) {
            h.ExpandFrom(i);
        } else if (a >= 0x80) {
            w.ExpandFrom(i);
        } else {
            // Both bytes are plain here, and the terminator is lowest, so "car" sorts before
            // "card".
            return int(a) - int(b);
        }
    }
}

}  // namespace

u8 DefaultCollationByte(u8 b)
{
    return kTables.standard[b];
}

u8 AlternateCollationByte(u8 b)
{
    return kTables.alternate[b];
}

int CompareHeadword(const char* word, const char* headword, Collation collation)
{
    // Null compares as an empty text; the unsigned view keeps bytes from 0x80 up from becoming
    // negative table indexes.
    const u8* w = reinterpret_cast<const u8*>(word ? word : "");
    const u8* h = reinterpret_cast<const u8*>(headword ? headword : "");
    return collation == Collation::kAlternate ? CompareAlternate(w, h) : CompareDefault(w, h);
}
