#include "book/layout/MarkupParser.h"

#include "book/layout/BookImages.h"
#include "book/layout/UnitScan.h"
#include "foundation/ByteArray.h"
#include "foundation/CodePage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UniChar kBackslash = u'\\';
constexpr UniChar kQuote = u'"';
constexpr UniChar kLineFeed = 10;
constexpr UniChar kCarriageReturn = 13;
constexpr UniChar kTab = 9;
constexpr UniChar kSpace = 0x20;
constexpr UniChar kSoftHyphen = 0xAD;

// A unit the parser copies as it is: not the terminator, a line feed or tab (nor
// another control below them), nor a backslash.
inline bool IsOrdinary(UniChar u) { return u > kLineFeed && u != kBackslash; }

constexpr StyleFlags kSizeBits = kStyleNormalSize | kStyleReservedSize | kStyleLargeSize;
constexpr StyleFlags kSidebarBits = kStyleLink | kStyleSidebarLink;

enum class Extra {
    kNone,
    kCharacter,         // a one-unit run holding `character`
    kImage,             // an image run named by `name`, at the command
    kRule,              // a rule run of `percent`, at the command
    kSidebarMark,       // the sidebar picture, after the command
    kBreakAfter,        // a page-break run after the command
    kBreakAtCommand,    // a page-break run at the command
};

// What one command does, decided before anything is written: the text is rewritten
// in place, so an inserted character may overwrite the command's own units.
struct Command {
    u32 taken = 2;
    StyleFlags style = 0;
    Extra extra = Extra::kNone;
    UniChar character = 0;
    u8 percent = 0;
    bool setsIndent = false;
    bool marker = false;
    char name[kMarkupImageNameLimit + 1];  // written only by the image command, which reads it
};

// A view of the units from a command's backslash on, at most as far as the furthest
// fixed form reaches: every read past that answers 0, so no form can step over the
// terminator.
class CommandText {
public:
    CommandText(const UniChar* units, u32 available) : m_units(units), m_available(available) {}

    UniChar At(u32 k) const { return k < m_available ? m_units[k] : 0; }
    u32 Clamp(u32 n) const { return n < m_available ? n : m_available; }

    // The command's opening units, then everything up to and including the next
    // double quote; only the opening units when no quote follows.
    u32 TakeQuoted(u32 opening) const
    {
        const u32 start = Clamp(opening);
        // The text ends at its terminator, which may lie past the units counted here.
        for (u32 k = start; m_units[k]; ++k) {
            if (m_units[k] == kQuote)
                return k + 1;
        }
        return start;
    }

    // Up to `limit` units from k on that `accept` takes; their count.
    template <typename Accept>
    u32 CountFrom(u32 k, u32 limit, Accept accept) const
    {
        u32 n = 0;
        while (n < limit && accept(At(k + n)))
            ++n;
        return n;
    }

    // The percent of \w and \T: one digit, or two as a number; three give 100.
    // The form is fixed, \w=" then the digits then %", but it is cut at the end
    // of the text.
    void ReadPercent(Command& command) const
    {
        const u32 digits = CountFrom(4, 3, IsDigit);
        u32 value = 0;
        if (digits == 3)
            value = 100;
        else
            for (u32 k = 0; k < digits; ++k)
                value = value * 10 + (At(4 + k) - u'0');
        command.percent = u8(value);
        command.taken = Clamp(4 + (digits ? digits : 1) + 2);
    }

    // The name between \m=" and the closing quote, cut to the look-up limit.
    void ReadName(Command& command) const
    {
        const u32 start = Clamp(4);
        u32 end = command.taken;
        if (end > start && m_units[end - 1] == kQuote)
            --end;
        u32 n = end > start ? end - start : 0;
        if (n > kMarkupImageNameLimit)
            n = kMarkupImageNameLimit;
        u32 written = 0;
        UnicodeToBytes(m_units + start, n, reinterpret_cast<u8*>(command.name), &written, '-', kCodePageHandheld);
        if (written > kMarkupImageNameLimit)
            written = kMarkupImageNameLimit;
        command.name[written] = 0;
    }

    static bool IsDigit(UniChar c) { return c >= u'0' && c <= u'9'; }
    static bool IsHexDigit(UniChar c) { return IsDigit(c) || (c >= u'A' && c <= u'F'); }

private:
    const UniChar* m_units;
    u32 m_available;
};

// The two-unit commands that only change the style, as s = ((s & ~clear) | set) ^
// flip: most of the commands of a book, so they are looked up instead of going
// through the whole command switch. Each entry does what ReadCommand does.
struct StyleChange {
    StyleFlags clear = 0;
    StyleFlags set = 0;
    StyleFlags flip = 0;
};

struct StyleChanges {
    StyleChange of[128];
    constexpr StyleChanges() : of()
    {
        of[u'b'] = {kSizeBits, kStyleNormalSize, kStyleBold};
        of[u'B'].flip = kStyleBoldSecond;
        of[u'i'].flip = kStyleItalic;
        of[u'u'].flip = kStyleUnderline;
        of[u'o'].flip = kStyleOverstrike;
        of[u'v'].flip = kStyleInvisible;
        of[u'c'] = {kStyleRightAligned, 0, kStyleCentred};
        of[u'r'] = {kStyleCentred, 0, kStyleRightAligned};
        of[u't'].flip = kStyleIndented;
        of[u'Z'].flip = kStyleHighlightBox;
        of[u'k'].flip = kStyleSmallCaps;
        of[u'n'] = {kSizeBits | kStyleBold, kStyleNormalSize, 0};
        of[u's'] = {kSizeBits | kStyleBold, kStyleNormalSize, 0};
    }
};

constexpr StyleChanges kStyleChanges;

const StyleChange* StyleChangeOf(UniChar letter)
{
    if (letter >= 128)
        return nullptr;
    const StyleChange& change = kStyleChanges.of[letter];
    return (change.clear | change.set | change.flip) ? &change : nullptr;
}

void ReadCommand(const CommandText& text, StyleFlags style, Command& command)
{
    command.style = style;
    StyleFlags& s = command.style;
    // The commands that only change the style (kStyleChanges) never come here.
    switch (text.At(1)) {
    case u'l':
        if (s & kStyleLargeSize)
            s = (s & ~(kSizeBits | kStyleBold)) | kStyleNormalSize;
        else
            s = (s & ~(kSizeBits | kStyleBold)) | kStyleLargeSize;
        break;
    case u'S':
        switch (text.At(2)) {
        case u'b':
            s ^= kStyleSubscript;
            command.taken = 3;
            break;
        case u'p':
            s ^= kStyleSuperscript;
            command.taken = 3;
            break;
        case u'd':
            if (s & kSidebarBits) {
                s ^= kSidebarBits;
                command.taken = 3;
            } else if (text.At(3) == u'=') {
                s ^= kSidebarBits;
                command.taken = text.TakeQuoted(5);
                command.extra = Extra::kSidebarMark;
            } else {
                // The unit after d goes too, unless the text ends there.
                command.taken = text.Clamp(4);
            }
            break;
        default:
            break;
        }
        break;
    case u'q':
        if (text.At(2) == u'=') {
            s ^= kStyleLink;
            command.taken = text.TakeQuoted(4);
        } else if (s & kStyleLink) {
            s ^= kStyleLink;
        }
        break;
    case u'F':
        if (text.At(2) != u'n')
            break;
        if (text.At(3) == u'=') {
            s ^= kStyleLink;
            command.taken = text.TakeQuoted(5);
        } else if (s & kStyleLink) {
            s ^= kStyleLink;
            command.taken = 3;
        } else {
            command.taken = text.Clamp(4);
        }
        break;
    case u'm':
        if (text.At(2) == u'=') {
            command.taken = text.TakeQuoted(4);
            command.extra = Extra::kImage;
            text.ReadName(command);
        }
        break;
    case u'w':
        text.ReadPercent(command);
        command.extra = Extra::kRule;
        break;
    case u'T':
        text.ReadPercent(command);
        command.setsIndent = true;
        break;
    case u'p':
        command.extra = Extra::kBreakAfter;
        break;
    case u'x':
        if (!(s & kStyleChapterTitle))
            command.extra = Extra::kBreakAtCommand;
        s ^= kStyleChapterTitle;
        break;
    case u'-':
        command.extra = Extra::kCharacter;
        command.character = kSoftHyphen;
        break;
    case kBackslash:
        command.extra = Extra::kCharacter;
        command.character = kBackslash;
        break;
    case u'a': {
        // A code with fewer than three digits is removed and inserts nothing.
        const u32 digits = text.CountFrom(2, 3, CommandText::IsDigit);
        command.taken = 2 + digits;
        if (digits == 3) {
            const u32 code = (text.At(2) - u'0') * 100 + (text.At(3) - u'0') * 10 + (text.At(4) - u'0');
            command.character = ByteToUnicode(u8(code % 256), kCodePageHandheld);
            if (s & kStyleSmallCaps)
                command.character = ToUpperChar(command.character);
            // A zero unit would end the stripped text early for everyone who reads it.
            if (command.character != 0)
                command.extra = Extra::kCharacter;
        }
        break;
    }
    case u'U': {
        const u32 digits = text.CountFrom(2, 4, CommandText::IsHexDigit);
        command.taken = 2 + digits;
        if (digits == 4) {
            UniChar unit = 0;
            for (u32 k = 2; k < 6; ++k) {
                const UniChar c = text.At(k);
                unit = UniChar((unit << 4) | (c <= u'9' ? c - u'0' : c - u'A' + 10));
            }
            if (s & kStyleSmallCaps)
                unit = ToUpperChar(unit);
            command.character = unit;
            if (unit != 0)
                command.extra = Extra::kCharacter;
        }
        break;
    }
    case u'C':
        command.taken = text.TakeQuoted(5);
        break;
    case u'Q':
        command.taken = text.TakeQuoted(4);
        break;
    case u'X':
        command.taken = text.Clamp(3);
        break;
    case u'd':
        command.marker = true;
        break;
    default:
        break;
    }
}

// The first backslash or zero unit of the text, whose units before end are readable.
u32 FirstBackslash(const UniChar* text, u32 end)
{
    u32 i = 0;
#if ORRA_UNIT_SCAN
    for (; end - i >= 8; i += 8) {
        const unitscan::Block v = unitscan::Load(text + i);
        if (const int found = unitscan::Equal(v, kBackslash) | unitscan::Equal(v, 0))
            return i + unitscan::First(found);
    }
#endif
    while (i < end && text[i] && text[i] != kBackslash)
        ++i;
    return i;
}

// How many units from r on a command may look at: up to limit, but not the zero
// unit that ends the text.
u32 CommandReach(const UniChar* text, u32 r, u32 end, u32 limit)
{
#if ORRA_UNIT_SCAN
    if (limit == 16 && end - r >= 16) {
        const unsigned zeros = unsigned(unitscan::Equal(unitscan::Load(text + r), 0)) |
                               (unsigned(unitscan::Equal(unitscan::Load(text + r + 8), 0)) << 16);
        return zeros ? unitscan::First(int(zeros)) : 16;
    }
#endif
    u32 n = 0;
    while (n < limit && r + n < end && text[r + n])
        ++n;
    return n;
}

// The first unit from r on that is not ordinary (the zero unit that ends the text
// is not), or end. Eight units are looked at to a step, never past end.
u32 NextSpecial(const UniChar* text, u32 r, u32 end)
{
#if ORRA_UNIT_SCAN
    for (; end - r >= 8; r += 8) {
        const unitscan::Block v = unitscan::Load(text + r);
        if (const int special = unitscan::AtMost(v, kLineFeed) | unitscan::Equal(v, kBackslash))
            return r + unitscan::First(special);
    }
#endif
    while (r < end && IsOrdinary(text[r]))
        ++r;
    return r;
}

// Moves the ordinary units from r on down to w, and answers where they end (the
// next unit that is not ordinary, or end). A whole block of eight is stored at
// once: it was read before, and it reaches no further than units already read.
// The units of the last, partial block are stored one by one unless the gap
// between w and r is a block wide, when storing the block too overwrites only
// units already read.
u32 MoveOrdinary(UniChar* text, u32& w, u32 r, u32 end)
{
#if ORRA_UNIT_SCAN
    for (; end - r >= 8; r += 8, w += 8) {
        const unitscan::Block v = unitscan::Load(text + r);
        if (const int special = unitscan::AtMost(v, kLineFeed) | unitscan::Equal(v, kBackslash)) {
            const u32 k = unitscan::First(special);
            if (r - w >= 8) {
                unitscan::Store(text + w, v);
            } else if (w != r) {
                for (u32 i = 0; i < k; ++i)
                    text[w + i] = text[r + i];
            }
            w += k;
            return r + k;
        }
        if (w != r)
            unitscan::Store(text + w, v);
    }
#endif
    const u32 e = NextSpecial(text, r, end);
    if (w != r)
        std::memmove(text + w, text + r, (e - r) * sizeof(UniChar));
    w += e - r;
    return e;
}

void AppendRun(ByteArray& runs, const TextRun& run)
{
    runs.Append(&run);
}

// Gathers the runs of a paragraph and appends them to the list some dozens at a
// time: a marked-up paragraph has a run per command.
class RunSink {
public:
    explicit RunSink(ByteArray& runs) : m_runs(runs) {}
    RunSink(const RunSink&) = delete;
    RunSink& operator=(const RunSink&) = delete;
    ~RunSink() { Flush(); }

    void Add(const TextRun& run)
    {
        if (m_count == kSize)
            Flush();
        std::memcpy(m_buffer + std::size_t(m_count++) * sizeof(TextRun), &run, sizeof(TextRun));
    }

    void Flush()
    {
        if (m_count)
            m_runs.AppendN(m_buffer, m_count);
        m_count = 0;
    }

private:
    static constexpr u32 kSize = 64;
    ByteArray& m_runs;
    // Raw bytes, so that a paragraph does not construct a buffer full of runs.
    alignas(TextRun) unsigned char m_buffer[kSize * sizeof(TextRun)];
    u32 m_count = 0;
};

// Text without commands: line ends go, tabs become spaces, one run. Small
// capitals carried in from an earlier paragraph still upper-case the letters.
int ParsePlain(ByteArray& runs, UniChar* text, const TextRun& first)
{
    const bool smallCaps = (first.style & kStyleSmallCaps) != 0;
    int removed = 0;
    u32 w = 0;
    for (u32 r = 0; text[r]; ++r) {
        const UniChar c = text[r];
        if (c == kLineFeed || c == kCarriageReturn) {
            ++removed;
            continue;
        }
        text[w++] = c == kTab ? kSpace : smallCaps ? ToUpperChar(c) : c;
    }
    text[w] = 0;
    TextRun run = first;
    run.length = w;
    AppendRun(runs, run);
    return removed;
}

TextRun TakeTemplate(ByteArray& runs)
{
    TextRun first;
    if (runs.ElementSize() == sizeof(TextRun) && runs.Count() > 0) {
        TextRun given;
        std::memcpy(&given, runs.At(0), sizeof given);
        first.outputOffset = given.outputOffset;
        first.sourcePosition = given.sourcePosition;
        first.style = given.style;
    }
    PrepareTextRunList(runs);
    ClearTextRuns(runs);
    return first;
}

}  // namespace

void PrepareTextRunList(ByteArray& runs)
{
    if (runs.ElementSize() != sizeof(TextRun)) {
        runs.SetByteLength(0, false);
        runs.SetElementSize(sizeof(TextRun));
    }
}

void ClearTextRuns(ByteArray& runs)
{
    if (runs.ElementSize() == sizeof(TextRun)) {
        const u32 count = runs.Count();
        for (u32 i = 0; i < count; ++i) {
            TextRun run;
            std::memcpy(&run, runs.At(i), sizeof run);
            if (run.image)
                ReleaseBookImage(run.image);
        }
    }
    runs.SetByteLength(0, false);
}

int ParseMarkup(ByteArray& runs, UniChar* text, MarkupImageSource* images)
{
    u32 length = 0;
    if (text) {
        while (text[length])
            ++length;
    }
    return ParseMarkup(runs, text, length, images);
}

int ParseMarkup(ByteArray& runs, UniChar* text, u32 length, MarkupImageSource* images)
{
    TextRun run = TakeTemplate(runs);
    if (!text) {
        AppendRun(runs, run);
        return 0;
    }
    // The units before end may be read; the text itself ends at its first zero
    // unit, which every scan below stops at (text[end] is one).
    const u32 end = length;

    // Marked-up text usually has its first command early, so this look stays short.
    if (text[FirstBackslash(text, end)] != kBackslash)
        return ParsePlain(runs, text, run);
    RunSink sink(runs);

    int lineFeeds = 0;
    u32 w = 0;         // where the next stripped unit goes; never past r
    u32 runStart = 0;  // w where the run being built began
    u32 r = 0;
    for (;;) {
        // Ordinary units are moved down a stretch at a time; only the terminator,
        // backslash, line feed and tab need a look of their own.
        if (run.style & kStyleSmallCaps) {
            const u32 e = NextSpecial(text, r, end);
            for (; r < e; ++r)
                text[w++] = ToUpperChar(text[r]);
        } else {
            r = MoveOrdinary(text, w, r, end);
        }

        const UniChar c = text[r];
        if (c == 0)
            break;
        // A backslash that ends the text, or the paragraph's line, is a character:
        // taking the line feed into a command would lose the paragraph's line count.
        if (c != kBackslash || text[r + 1] == 0 || text[r + 1] == kLineFeed) {
            ++r;
            if (c == kLineFeed) {
                ++lineFeeds;
                continue;
            }
            if (c == kTab || c == kBackslash)
                text[w++] = kSpace;
            else if (run.style & kStyleSmallCaps)
                text[w++] = ToUpperChar(c);
            else
                text[w++] = c;
            continue;
        }

        if (const StyleChange* change = StyleChangeOf(text[r + 1])) {
            run.length = w - runStart;
            sink.Add(run);
            TextRun next;
            next.outputOffset = run.outputOffset + run.length;
            next.sourcePosition = run.sourcePosition + run.length + 2;
            next.style = ((run.style & ~change->clear) | change->set) ^ change->flip;
            run = next;
            runStart = w;
            r += 2;
            continue;
        }

        // No command form reads further than this many units past its backslash,
        // except the quoted ones, which stop at the terminator themselves.
        constexpr u32 kCommandReach = 16;
        const u32 available = CommandReach(text, r, end, kCommandReach);
        Command command;
        ReadCommand(CommandText(text + r, available), run.style, command);

        const StyleFlags oldStyle = run.style;
        run.length = w - runStart;
        sink.Add(run);

        const u32 commandSource = run.sourcePosition + run.length;
        TextRun next;
        next.outputOffset = run.outputOffset + run.length;
        next.sourcePosition = commandSource + command.taken;
        next.style = command.style;
        if (command.setsIndent)
            next.indent = command.percent;
        if (command.marker)
            next.marker = 1;

        TextRun extra;
        extra.outputOffset = next.outputOffset;
        extra.length = 0;
        switch (command.extra) {
        case Extra::kNone:
            break;
        case Extra::kCharacter:
            extra = next;
            extra.sourcePosition = commandSource;
            extra.length = 1;
            sink.Add(extra);
            text[w++] = command.character;
            ++next.outputOffset;
            break;
        case Extra::kImage:
            extra.sourcePosition = commandSource;
            extra.style = oldStyle;
            extra.image = images && command.name[0] ? images->MarkupImage(command.name) : nullptr;
            sink.Add(extra);
            break;
        case Extra::kRule:
            extra.sourcePosition = commandSource;
            extra.style = oldStyle;
            extra.ruleWidth = command.percent;
            sink.Add(extra);
            break;
        case Extra::kSidebarMark:
            extra.sourcePosition = next.sourcePosition;
            extra.style = oldStyle ^ kSidebarBits;
            extra.image = BookImageResource(kSidebarMarkResource);
            sink.Add(extra);
            break;
        case Extra::kBreakAfter:
        case Extra::kBreakAtCommand:
            extra = next;
            extra.length = 0;
            extra.pageBreak = 1;
            if (command.extra == Extra::kBreakAtCommand)
                extra.sourcePosition = commandSource;
            sink.Add(extra);
            break;
        }

        run = next;
        runStart = w;
        r += command.taken;
    }
    text[w] = 0;
    run.length = w - runStart;
    sink.Add(run);
    return lineFeeds;
}
