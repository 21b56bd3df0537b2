#pragma once
// Looks through UTF-16 units eight to a step, where the processor has the vector
// instructions for it (every x86-64 one does); elsewhere callers keep to their
// unit-by-unit loops. Each look reads the eight units at the pointer, so callers
// keep it inside their text.

#include "foundation/Types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define ORRA_UNIT_SCAN 1

namespace unitscan {

using Block = __m128i;

inline Block Load(const UniChar* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
inline void Store(UniChar* at, Block v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); }

// Two mask bits per unit, set where the unit equals c.
inline int Equal(Block v, UniChar c) { return _mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi16(short(c)))); }

// Set where the unit is at most c, as unsigned numbers.
inline int AtMost(Block v, UniChar c)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(short(c))), _mm_setzero_si128()));
}

// Set where the unit lies in low .. high, as unsigned numbers.
inline int InRange(Block v, UniChar low, UniChar high)
{
    return AtMost(_mm_sub_epi16(v, _mm_set1_epi16(short(low))), UniChar(high - low));
}

// The first and the last unit a non-zero mask marks.
inline u32 First(int mask) { return u32(__builtin_ctz(unsigned(mask))) / 2; }
inline u32 Last(int mask) { return u32(31 - __builtin_clz(unsigned(mask))) / 2; }

}  // namespace unitscan
#endif
