// The look-up word rules over arbitrary text: the input is two UTF-16 strings
// (little-endian units), a typed text and an index word, split at the first zero
// unit. Index words are book data, so any units may arrive, line ends and lone
// surrogates included. Normalising is not idempotent by design ("( a" gives " a",
// whose blank a second pass would skip), so only its length is checked: it never
// grows. A completion, in either collation, begins with the typed text
// unchanged, holds no line end the typed text did not, and normalises to as many
// units as the index word's normalisation, ending in that normalisation's own
// units after the typed part (the typed letters match it only as the collation
// folds them).

#include "foundation/String.h"
#include "fuzz/FuzzScratch.h"
#include "reader/reference/ReferenceManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

String FromUnits(const std::vector<UniChar>& units)
{
    String text;
    text.AssignUnits(units.data(), u32(units.size()));
    return text;
}

u32 LineEnds(const String& text, u32 from)
{
    u32 count = 0;
    for (u32 i = from; i < text.Length(); ++i)
        count += text.At(i) == 0x0A || text.At(i) == 0x0D;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<UniChar> typedUnits;
    std::vector<UniChar> foundUnits;
    bool second = false;
    for (size_t i = 0; i + 1 < size && i < 4096; i += 2) {
        const UniChar unit = UniChar(data[i] | (data[i + 1] << 8));
        if (unit == 0 && !second) {
            second = true;
            continue;
        }
        (second ? foundUnits : typedUnits).push_back(unit);
    }
    const String typed = FromUnits(typedUnits);
    const String found = FromUnits(foundUnits);

    for (DropSpaceAndHyphen drop : {DropSpaceAndHyphen::No, DropSpaceAndHyphen::Yes}) {
        String once;
        NormaliseLookupWord(found, once, drop);
        if (once.Length() > found.Length())
            FuzzFailure("normalising made a word longer");
    }

    for (Collation collation : {Collation::kDefault, Collation::kAlternate}) {
        String* completed = CompleteLookupWord(typed, found, collation);
        if (!completed)
            continue;
        if (completed->Length() < typed.Length() || completed->CompareRange(typed, 0, typed.Length(), true) != 0)
            FuzzFailure("a completion changed the typed text");
        if (LineEnds(*completed, typed.Length()) != 0)
            FuzzFailure("a completion put a line end into the word field");
        String whole;
        String index;
        String start;
        NormaliseLookupWord(*completed, whole, DropSpaceAndHyphen::Yes);
        NormaliseLookupWord(found, index, DropSpaceAndHyphen::Yes);
        NormaliseLookupWord(typed, start, DropSpaceAndHyphen::Yes);
        if (whole.Length() != index.Length() || start.Length() > index.Length())
            FuzzFailure("a completion does not spell the index word");
        for (u32 i = start.Length(); i < index.Length(); ++i) {
            if (whole.At(i) != index.At(i))
                FuzzFailure("a completion does not end as the index word");
        }
        completed->Release();
    }
    return 0;
}
