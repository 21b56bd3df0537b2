#include "book/formats/DocBookDecoder.h"

#include "book/formats/BookInfo.h"
#include "book/formats/DocBookReader.h"
#include "book/formats/RecordStream.h"
#include "book/formats/TextRun.h"
#include "book/layout/UnitScan.h"
#include "foundation/ByteArray.h"
#include "foundation/CodePage.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "foundation/ZdbFile.h"

#include <cstring>
#include <string>

namespace {

constexpr u8 kLineFeed = 10;
constexpr u8 kTab = 9;
constexpr u8 kCarriageReturn = 13;
constexpr u8 kSpace = 0x20;
// A paragraph that leaves its record is read on a chunk at a time: most of them
// end within a chunk of the next record. The paragraph limit is a whole number of
// chunks, so the limit is tested exactly when it is reached.
constexpr u32 kReadChunk = 1024;

char16_t UpperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}

bool SameLetters(const std::u16string& text, std::size_t count, const char* letters)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (UpperAscii(text[i]) != char16_t(letters[i]))
            return false;
    }
    return true;
}

// Windows opens a device, not a file, for these names whatever the extension.
bool IsDeviceName(const std::u16string& name)
{
    std::size_t dot = name.find(u'.');
    std::u16string base = dot == std::u16string::npos ? name : name.substr(0, dot);
    while (!base.empty() && base.back() == u' ')
        base.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (base.size() == 3 && SameLetters(base, 3, device))
            return true;
    }
    if (base.size() == 4 && base[3] >= u'1' && base[3] <= u'9')
        return SameLetters(base, 3, "COM") || SameLetters(base, 3, "LPT");
    return false;
}

bool Grow(ByteArray& bytes, u32 length)
{
    if (!bytes.Reserve(length))
        return false;
    bytes.SetByteLength(length, false);
    return true;
}

}  // namespace

DocBookDecoder::DocBookDecoder(Book* owner, const File& file)
    : BookDecoder(owner, &file)
    , m_scratch(new ByteArray(16384))
{
    m_reader = new DocBookReader(new ZdbFile(*m_file));
    SetStatus(m_reader->IsComplete() ? kBookStatusOk : kBookStatusIncomplete);
    m_stream = new RecordStream(*m_reader);
    String title(m_reader->Name(), kCodePageHandheld);
    m_info->SetTitle(&title);
}

DocBookDecoder::~DocBookDecoder()
{
    delete m_stream;
    delete m_reader;
    ReleaseAndNull(m_scratch);
}

BookInfo* DocBookDecoder::NewBookInfo()
{
    return new BookInfo(m_owner, *m_info);
}

u16 DocBookDecoder::TextRecordCount()
{
    return m_reader->RecordCount();
}

u32 DocBookDecoder::ReadTextRecord(u16 n, ByteArray& bytes)
{
    if (n == 0 || m_reader->ReadTextRecord(bytes, u16(n - 1)) != 0) {
        MarkReadError();
        return 0;
    }
    return bytes.ByteLength();
}

u32 DocBookDecoder::TextLength()
{
    return m_stream->Size();
}

u16 DocBookDecoder::RecordIndexAt(u32 position)
{
    return m_stream->RecordIndexAt(position);
}

void DocBookDecoder::WordBounds(u32 position, u32* start, u32* end)
{
    if (m_stream->WordBounds(position, start, end) != 0) {
        MarkReadError();
        *start = position;
        *end = position;
    }
}

void DocBookDecoder::PlainTextRange(u32 start, u32 end, String& text)
{
    text.AssignWide(u"");
    u32 size = m_stream->Size();
    if (end > size)
        end = size;
    if (start >= end)
        return;
    u32 length = end - start;
    if (!Grow(*m_scratch, length + 1)) {
        MarkReadError();
        return;
    }
    m_stream->Seek(start);
    u32 got = length;
    if (m_stream->Read(m_scratch->Data(), &got) != 0) {
        MarkReadError();
        return;
    }
    m_scratch->Data()[got] = 0;
    text.AssignNarrow(reinterpret_cast<const char*>(m_scratch->Data()), kCodePageHandheld);
}

u32 DocBookDecoder::MeasureParagraph(u32 position, const u8** bytes, bool* failed)
{
    *failed = false;
    // Most paragraphs end inside the record they begin in: they are measured and
    // then converted where the record lies, with nothing copied.
    const u8* span = nullptr;
    u32 spanLength = 0;
    if (m_stream->Peek(position, &span, &spanLength) != 0) {
        *failed = true;
        return 0;
    }
    const u32 searched = spanLength < kParagraphLimit ? spanLength : kParagraphLimit;
    if (searched > 1) {
        if (const void* lineFeed = std::memchr(span + 1, kLineFeed, searched - 1)) {
            u32 k = u32(static_cast<const u8*>(lineFeed) - span) + 1;
            while (k < spanLength && span[k] == kLineFeed)
                ++k;
            if (k < spanLength) {
                *bytes = span;
                return k;
            }
        }
    }
    const u32 length = MeasureParagraphCopied(position, failed);
    *bytes = m_scratch->Data();
    return length;
}

u32 DocBookDecoder::MeasureParagraphCopied(u32 position, bool* failed)
{
    static_assert(kParagraphLimit % kReadChunk == 0, "the limit is tested when a chunk ends");
    *failed = false;
    const u32 available = m_stream->Size() - position;
    u8* data = nullptr;
    u32 have = 0;
    // The search for the line feed begins after the paragraph's first byte.
    u32 k = 1;
    bool inLineFeeds = false;
    for (;;) {
        if (k >= have) {
            if (have == available)
                return have;
            if (!inLineFeeds && have >= kParagraphLimit) {
                for (u32 s = kParagraphLimit - 1; s >= 1; --s) {
                    if (data[s] == kSpace)
                        return s + 1;
                }
                return kParagraphLimit;
            }
            u32 n = available - have < kReadChunk ? available - have : kReadChunk;
            if (!Grow(*m_scratch, have + n + 1)) {
                *failed = true;
                return 0;
            }
            data = m_scratch->Data();
            m_stream->Seek(position + have);
            u32 got = n;
            if (m_stream->Read(data + have, &got) != 0 || got != n) {
                *failed = true;
                return 0;
            }
            have += n;
        }
        if (!inLineFeeds) {
            const void* lineFeed = std::memchr(data + k, kLineFeed, have - k);
            if (!lineFeed) {
                k = have;
                continue;
            }
            k = u32(static_cast<const u8*>(lineFeed) - data);
            inLineFeeds = true;
        } else if (data[k] != kLineFeed) {
            return k;
        }
        ++k;
    }
}

u32 DocBookDecoder::ParagraphText(u32 position, ByteArray& text)
{
    bool whole = true;
    return Paragraph(position, 0, text, whole);
}

u32 DocBookDecoder::ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole)
{
    return Paragraph(position, wanted, text, whole);
}

// The paragraph is measured, and so read, in full either way, so that a head fails
// exactly where the whole paragraph would. Only the units before the head's last
// space are converted: the whole paragraph ends after that space, since it ends at
// its line feeds or after the last space of its limit, and nothing before the head's
// cut is a line end, as a paragraph's line feeds all come at its end.
u32 DocBookDecoder::Paragraph(u32 position, u32 wanted, ByteArray& text, bool& whole)
{
    whole = true;
    const UniChar zero = 0;
    if (!Grow(text, 2)) {
        return 0;
    }
    std::memcpy(text.Data(), &zero, 2);
    if (position >= m_stream->Size())
        return 0;
    bool failed = false;
    const u8* data = nullptr;
    u32 length = MeasureParagraph(position, &data, &failed);
    if (failed) {
        MarkReadError();
        return 0;
    }
    u32 take = length;
    if (wanted > 1 && length > wanted) {
        for (u32 s = wanted - 1; s >= 1; --s) {
            if (data[s] == kSpace) {
                take = s + 1;
                whole = false;
                break;
            }
        }
    }
    if (!Grow(text, take * 4 + 4)) {
        MarkReadError();
        whole = true;
        return 0;
    }
    UniChar* units = reinterpret_cast<UniChar*>(text.Data());
    u32 count = 0;
    BytesToUnicode(data, take, units, &count, kCodePageHandheld);
    units[count] = 0;
    text.SetByteLength((count + 1) * 2, false);
    return whole ? length : take;
}

int DocBookDecoder::ParseMarkup(ByteArray& runs, UniChar* text, u32 length)
{
    TextRun first;
    if (runs.ElementSize() == sizeof(TextRun) && runs.Count() > 0)
        std::memcpy(&first, runs.At(0), sizeof first);
    // The list may come from a markup paragraph whose runs hold images.
    ClearTextRuns(runs);
    int removed = 0;
    u32 out = 0;
    if (text) {
        // Most of a paragraph has no line end: nothing moves until the first one.
        // The terminator, the tab and both line ends lie below every printing unit,
        // so one comparison passes almost every unit, eight to a step where it can.
        // A tab becomes a space, as the markup parser makes it: the fonts have no
        // glyph for it, and it still breaks the line like the blank it stands for.
        u32 i = 0;
        for (;;) {
#if ORRA_UNIT_SCAN
            // Thirty-two units to a step while none is low: one branch for four looks.
            for (; length - i >= 32; i += 32) {
                const int low = unitscan::AtMost(unitscan::Load(text + i), kCarriageReturn) |
                    unitscan::AtMost(unitscan::Load(text + i + 8), kCarriageReturn) |
                    unitscan::AtMost(unitscan::Load(text + i + 16), kCarriageReturn) |
                    unitscan::AtMost(unitscan::Load(text + i + 24), kCarriageReturn);
                if (low)
                    break;
            }
            for (; length - i >= 8; i += 8) {
                if (const int low = unitscan::AtMost(unitscan::Load(text + i), kCarriageReturn)) {
                    i += unitscan::First(low);
                    break;
                }
            }
#endif
            while (i < length && text[i] > kCarriageReturn)
                ++i;
            if (i >= length || text[i] == 0 || text[i] == kLineFeed || text[i] == kCarriageReturn)
                break;
            if (text[i] == kTab)
                text[i] = kSpace;
            ++i;
        }
        out = i;
        for (; i < length && text[i] != 0; ++i) {
            if (text[i] == kLineFeed || text[i] == kCarriageReturn)
                ++removed;
            else
                text[out++] = text[i] == kTab ? UniChar(kSpace) : text[i];
        }
        text[out] = 0;
    }

    TextRun run;
    run.outputOffset = 0;
    run.sourcePosition = first.sourcePosition;
    run.style = first.style;
    run.length = out;
    runs.SetElementSize(sizeof(TextRun));
    runs.Append(&run);
    return removed;
}

void DocBookDecoder::ExportFileName(const String& title, String& name)
{
    std::u16string units;
    for (u32 i = 0; i < title.Length(); ++i) {
        char16_t c = title.At(i);
        bool unsafe = c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':' || c == u'*' ||
            c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
        units.push_back(unsafe ? u'_' : c);
    }
    // Leading dots would make "." and ".." and hidden names; Windows drops
    // trailing dots and spaces itself, which could merge the name with another.
    std::size_t first = units.find_first_not_of(u" .");
    std::size_t last = units.find_last_not_of(u" .");
    units = first == std::u16string::npos ? std::u16string() : units.substr(first, last - first + 1);
    if (units.empty())
        units = u"Untitled";
    if (IsDeviceName(units))
        units.insert(units.begin(), u'_');
    units += u".zok";
    name.AssignUnits(units.data(), u32(units.size()));
}

void DocBookDecoder::ExportMarkup(const File& folder)
{
    String title;
    m_info->GetTitle(title);
    String name;
    ExportFileName(title, name);
    File target(folder, name);
    target.Create(FourCC('C', 'W', 'I', 'E'), FourCC('T', 'E', 'X', 'T'));
    if (target.Open(kFileReadWrite) != 0)
        return;
    target.Truncate(0);
    ByteArray bytes;
    for (u32 n = 0; n < m_reader->RecordCount(); ++n) {
        if (m_reader->ReadTextRecord(bytes, u16(n)) != 0) {
            MarkReadError();
            break;
        }
        if (bytes.ByteLength() && target.Write(bytes.Data(), bytes.ByteLength()) != 0)
            break;
    }
    target.Close();
}
