/*
 * Finds, strips or doubles the "&" marks of labels and matches pressed keys against them; finding
 * and stripping both pair "&&" from the left, so they agree on which "&" is a mark.
 */
#include "framework/AccessKey.h"

#include "foundation/CodePage.h"

namespace {

constexpr UniChar kMark = u'&';

}  // namespace

UniChar AccessKeyOf(const UniChar* units, u32 count)
{
    // Written as i + 1 < count so that a count of 0 does not wrap and a unit after the mark
    // exists.
    for (u32 i = 0; units && i + 1 < count; ++i) {
        if (units[i] != kMark)
            continue;
        if (units[i + 1] == kMark) {
            ++i;
            continue;
        }
        return ToUpperChar(units[i + 1]);
    }
    return 0;
}

UniChar AccessKeyOf(const String& text)
{
    return AccessKeyOf(text.Data(), text.Length());
}

String WithoutAccessKey(const String& text)
{
    String shown;
    const UniChar* units = text.Data();
    const u32 count = text.Length();
    u32 from = 0;
    for (u32 i = 0; i < count; ++i) {
        if (units[i] != kMark)
            continue;
        shown.AppendUnits(units + from, i - from);
        // "&&" keeps one "&"; a single one is dropped.
        from = i + 1;
        // Skipping the second "&" leaves it at from, to be copied with the next run: "A&&B"
        // appends "A", then "&B".
        if (i + 1 < count && units[i + 1] == kMark)
            ++i;
    }
    shown.AppendUnits(units + from, count - from);
    return shown;
}

String WithoutAccessKey(const String* text, const UniChar* fallback)
{
    return text ? WithoutAccessKey(*text) : String(fallback);
}

String WithLiteralAmpersands(const String& text)
{
    String literal;
    const UniChar* units = text.Data();
    const u32 count = text.Length();
    u32 from = 0;
    for (u32 i = 0; i < count; ++i) {
        if (units[i] != kMark)
            continue;
        literal.AppendUnits(units + from, i + 1 - from);
        literal.AppendUnits(units + i, 1);
        from = i + 1;
    }
    literal.AppendUnits(units + from, count - from);
    return literal;
}

bool IsAccessKey(UniChar pressed, UniChar key)
{
    // A key of 0 means no mark and must match nothing.
    return key != 0 && ToUpperChar(pressed) == ToUpperChar(key);
}
