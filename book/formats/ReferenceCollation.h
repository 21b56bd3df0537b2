#pragma once
// The two sort orders of reference-book headwords. A reference book's index is
// sorted by one of them (a header flag picks the alternate one), and a search
// compares the user's word with headwords the same way, so that case, accents and
// punctuation do not keep a word from its entry.

#include "foundation/Types.h"

enum class Collation {
    kDefault,    // letters folded to small unaccented ones; blanks, ' and - ignored
    kAlternate,  // only letters, digits, blanks and parentheses count; ae oe ss tm expand
};

// The byte that stands for b when comparing.
u8 DefaultCollationByte(u8 b);
u8 AlternateCollationByte(u8 b);

// Negative, 0 or positive as the word sorts before, with or after the headword.
// Both are zero-terminated 8-bit texts in code page 1.
int CompareHeadword(const char* word, const char* headword, Collation collation);
