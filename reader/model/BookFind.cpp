#include "reader/model/BookFind.h"

#include <cstring>
#include <vector>

#include "book/formats/Book.h"
#include "book/formats/BookStatus.h"
#include "book/layout/TextRun.h"
#include "foundation/ByteArray.h"
#include "foundation/CodePage.h"
#include "foundation/String.h"

namespace {

constexpr u32 kNoPosition = 0xFFFFFFFFu;

// The character table pairs each letter with one partner of the other case, so
// folding keeps every unit in its place and a match's offsets are the text's own.
UniChar Fold(UniChar unit) { return ToLowerChar(unit); }

bool IsWordBoundary(UniChar unit)
{
    const CharacterProperties* properties = GetCharacterProperties(unit);
    return properties && (properties->classBits & (CharClassPunctuation | CharClassWhiteSpace)) != 0;
}

// The index of the first counted match in text (zero-terminated, length units), or
// -1. The pattern is folded already when the case does not count; the text is
// folded as it is compared.
template <bool kFold>
long FindInParagraph(const UniChar* text, std::size_t length, const std::vector<UniChar>& pattern, FindWords words)
{
    const std::size_t n = pattern.size();
    if (n == 0 || length < n)
        return -1;
    const UniChar first = pattern[0];
    for (std::size_t i = 0; i + n <= length; ++i) {
        // Most places fail on their first unit: look for it before comparing.
        if ((kFold ? Fold(text[i]) : text[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < n && (kFold ? Fold(text[i + k]) : text[i + k]) == pattern[k])
            ++k;
        if (k < n)
            continue;
        if (words == FindWords::Anywhere)
            return long(i);
        const bool before = i == 0 || IsWordBoundary(text[i - 1]);
        const bool after = i + n == length || IsWordBoundary(text[i + n]);
        if (before && after)
            return long(i);
    }
    return -1;
}

}  // namespace

bool FindTextInBook(Book& book, const String& pattern, u32 from, FindCase matchCase, FindWords words,
                    u32& matchStart)
{
    if (pattern.IsEmpty() || from == kNoPosition)
        return false;
    std::vector<UniChar> needle(pattern.Data(), pattern.Data() + pattern.Length());
    if (matchCase == FindCase::Insensitive)
        LowerUnits(needle.data(), u32(needle.size()));

    ByteArray paragraph;
    ByteArray runs;
    PrepareTextRunList(runs);
    bool found = false;
    for (u32 position = from;;) {
        const u32 covered = book.ParagraphText(position, paragraph);
        if (covered == 0 || book.Status() == kBookStatusReadError)
            break;
        if (covered >= needle.size() && paragraph.ByteLength() >= 2) {
            UniChar* units = reinterpret_cast<UniChar*>(paragraph.Data());
            units[paragraph.ByteLength() / 2 - 1] = 0;
            TextRun first;
            first.sourcePosition = position;
            ClearTextRuns(runs);
            runs.Append(&first);
            book.ParseMarkup(runs, units, paragraph.ByteLength() / 2 - 1);
            std::size_t length = 0;
            const std::size_t limit = paragraph.ByteLength() / 2;
            while (length < limit && units[length] != 0)
                ++length;
            const long index = matchCase == FindCase::Insensitive
                                   ? FindInParagraph<true>(units, length, needle, words)
                                   : FindInParagraph<false>(units, length, needle, words);
            if (index >= 0) {
                // The match's offset in the book is that of the run it falls in.
                u32 offset = position;
                for (u32 r = 0; r < runs.Count(); ++r) {
                    TextRun run;
                    std::memcpy(&run, runs.At(r), sizeof run);
                    if (run.outputOffset > u32(index))
                        break;
                    offset = run.sourcePosition + (u32(index) - run.outputOffset);
                }
                matchStart = offset;
                found = true;
                break;
            }
        }
        if (covered > kNoPosition - position)
            break;
        position += covered;
    }
    ClearTextRuns(runs);
    return found;
}
