/*
 * Builds a note's one-line quote by joining lines first, trimming second and cutting last. Line
 * ends at either edge have become spaces by then and are trimmed too, so the length test counts
 * only characters that can be shown.
 */
#include "reader/annotations/NoteQuote.h"

#include <string>

#include "foundation/String.h"

namespace {

bool IsLineEnd(UniChar unit)
{
    return unit == u'\r' || unit == u'\n' || unit == 0x2028 || unit == 0x2029;
}

bool IsBlank(UniChar unit)
{
    return unit == u' ' || unit == u'\t';
}

}  // namespace

void JoinLines(String& text)
{
    const u32 length = text.Length();
    const UniChar* units = text.Data();
    std::u16string joined;
    joined.reserve(length);
    bool changed = false;
    for (u32 i = 0; i < length;) {
        if (!IsLineEnd(units[i]) && !IsBlank(units[i])) {
            joined.push_back(units[i++]);
            continue;
        }
        // A stretch of blanks and line ends: one space when a line end is in it,
        // as it stood otherwise.
        u32 end = i;
        bool lineEnd = false;
        while (end < length && (IsLineEnd(units[end]) || IsBlank(units[end]))) {
            lineEnd = lineEnd || IsLineEnd(units[end]);
            ++end;
        }
        // A stretch of space, CR, LF, space becomes a single space, while two spaces without a
        // line end are copied as two.
        if (lineEnd) {
            joined.push_back(u' ');
            changed = true;
        } else {
            joined.append(units + i, units + end);
        }
        i = end;
    }
    if (changed)
        text.AssignUnits(joined.data(), u32(joined.size()));
}

void NoteQuoteOf(const String& text, String& quote)
{
    String line(text);
    JoinLines(line);
    line.TrimSpaces();
    quote.AssignUnits(u"\"", 1);
    // A line of 35 units stays whole; one of 36 keeps 35 and comes out as 40 with the stops and
    // both quotation marks.
    if (line.Length() <= kNoteQuoteLength) {
        quote.Append(line);
    } else {
        String cut;
        quote.Append(line.Substring(cut, 0, kNoteQuoteLength));
        quote.AppendWide(u"...");
    }
    quote.AppendWide(u"\"");
}
