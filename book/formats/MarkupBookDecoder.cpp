#include "book/formats/MarkupBookDecoder.h"

#include "book/formats/Book.h"
#include "book/formats/BookInfo.h"
#include "book/formats/BookLink.h"
#include "book/formats/EBookReader.h"
#include "book/formats/RecordStream.h"
#include "book/layout/BookImages.h"
#include "foundation/ByteArray.h"
#include "foundation/ByteOrder.h"
#include "foundation/CodePage.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "foundation/ZdbFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u8 kLineFeed = 10;
constexpr u8 kCarriageReturn = 13;
constexpr u8 kBackslash = '\\';
constexpr u8 kQuote = '"';
constexpr u8 kSpace = 0x20;
// Paragraph ends are looked for chunk by chunk; within a chunk a line feed wins
// over a carriage return, so books with either line end split into paragraphs.
constexpr u32 kSearchChunk = 512;
constexpr u32 kReadChunk = 4096;
constexpr u32 kLinkScanChunk = 256;

bool Grow(ByteArray& bytes, u32 length)
{
    if (!bytes.Reserve(length))
        return false;
    bytes.SetByteLength(length, false);
    return true;
}

void SetEmpty(String& text)
{
    static const UniChar kNone[1] = {0};
    text.AssignUnits(kNone, 0);
}

// Writes a zero unit as the whole text of a paragraph array.
bool EmptyParagraph(ByteArray& text)
{
    if (!Grow(text, 2))
        return false;
    text.Data()[0] = 0;
    text.Data()[1] = 0;
    return true;
}

// Where a quoted command of the markup (its opening units, then up to its closing
// quote) ends in a window of units, from the backslash at i; 0 for a command that
// takes no quote.
template <typename Unit>
u32 QuotedCommandEnd(const Unit* w, u32 n, u32 i)
{
    auto at = [&](u32 k) -> u32 { return i + k < n ? u32(w[i + k]) : 0; };
    u32 opening = 0;
    switch (at(1)) {
    case 'q':
    case 'm':
        opening = at(2) == '=' ? 4 : 0;
        break;
    case 'F':
        opening = at(2) == 'n' && at(3) == '=' ? 5 : 0;
        break;
    case 'S':
        opening = at(2) == 'd' && at(3) == '=' ? 5 : 0;
        break;
    case 'C':
        opening = 5;
        break;
    case 'Q':
    case 'w':
    case 'T':
        opening = 4;
        break;
    default:
        break;
    }
    if (opening == 0)
        return 0;
    for (u32 k = i + opening; k < n; ++k) {
        if (w[k] == kQuote)
            return k + 1;
    }
    return n;
}

// The first backslash at or after i, or n.
u32 NextBackslash(const u8* w, u32 i, u32 n)
{
    const void* found = std::memchr(w + i, kBackslash, n - i);
    return found ? u32(static_cast<const u8*>(found) - w) : n;
}

u32 NextBackslash(const UniChar* w, u32 i, u32 n)
{
    while (i < n && w[i] != kBackslash)
        ++i;
    return i;
}

// Just after the last blank of n units that no command spans (so no command is
// split and parsing can resume there), or 0 when there is none. The text between
// commands is looked at from its end, where its last blank is.
template <typename Unit>
u32 LastSafeBlank(const Unit* w, u32 n)
{
    u32 cut = 0;
    u32 i = 0;
    while (i < n) {
        const u32 command = NextBackslash(w, i, n);
        for (u32 k = command; k-- > i;) {
            if (w[k] == kSpace) {
                cut = k + 1;
                break;
            }
        }
        if (command >= n)
            break;
        const u32 end = QuotedCommandEnd(w, n, command);
        i = end ? end : command + 2;
    }
    return cut;
}

// Text without commands loses its carriage returns in parsing and text with them
// keeps them, so a head of head units holding a carriage return but no command
// parses as the start of the paragraph of end units only when the rest has no
// command either.
bool HeadParsesAlike(const u8* w, u32 head, u32 end)
{
    if (!std::memchr(w, kCarriageReturn, head) || std::memchr(w, kBackslash, head))
        return true;
    return !std::memchr(w + head, kBackslash, end - head);
}

// Where an over-long paragraph of n units is cut: after its last safe blank, else
// after n.
template <typename Unit>
u32 SafeCut(const Unit* w, u32 n)
{
    const u32 cut = LastSafeBlank(w, n);
    return cut ? cut : n;
}

void LowerAscii(std::string& s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
}

// Absent metadata leaves the field empty.
void SetInfoField(BookInfo& info, void (BookInfo::*set)(const String*), const char* value)
{
    if (!value)
        return;
    String text(value, kCodePageHandheld);
    (info.*set)(&text);
}

BookLink* NewLink(int kind, const char* title)
{
    BookLink* link = new BookLink();
    link->kind = kind;
    link->title = new String(title, kCodePageHandheld);
    return link;
}

}  // namespace

MarkupBookDecoder::MarkupBookDecoder(Book* owner, const File& file)
    : BookDecoder(owner, &file)
    , m_scratch(new ByteArray(16384))
{
    ZdbFile* database = new ZdbFile(*m_file);
    m_referenceBook = database->TypeCode() == kTypeReferenceBook;
    m_reader = new EBookReader(database);
    if (!m_reader->IsComplete()) {
        SetStatus(kBookStatusIncomplete);
        return;
    }
    if (m_reader->Version() == -1) {
        SetStatus(kBookStatusBadVersion);
        return;
    }
    SetStatus(kBookStatusOk);
    String title(m_reader->Title(), kCodePageHandheld);
    m_info->SetTitle(&title);
    SetInfoField(*m_info, &BookInfo::SetAuthor, m_reader->Author());
    SetInfoField(*m_info, &BookInfo::SetPublisher, m_reader->Publisher());
    SetInfoField(*m_info, &BookInfo::SetCopyright, m_reader->Copyright());
    SetInfoField(*m_info, &BookInfo::SetISBN, m_reader->ISBN());
    m_stream = new RecordStream(*m_reader);
}

MarkupBookDecoder::MarkupBookDecoder(Book* owner, const String& markup, Book* imageSource)
    : BookDecoder(owner, nullptr)
    , m_scratch(new ByteArray(16384))
    , m_alternative(new String(markup))
    , m_imageSource(imageSource)
{
}

MarkupBookDecoder::~MarkupBookDecoder()
{
    delete m_index;
    delete m_stream;
    delete m_reader;
    ReleaseBookImage(m_cachedImage);
    ReleaseAndNull(m_alternative);
    ReleaseAndNull(m_scratch);
}

BookInfo* MarkupBookDecoder::NewBookInfo()
{
    return new BookInfo(m_owner, *m_info);
}

u16 MarkupBookDecoder::TextRecordCount()
{
    return m_reader ? m_reader->TextRecordCount() : 0;
}

u32 MarkupBookDecoder::ReadTextRecord(u16 n, ByteArray& bytes)
{
    if (!m_reader || m_reader->ReadTextRecord(bytes, n) != 0) {
        MarkReadError();
        return 0;
    }
    return bytes.ByteLength();
}

void MarkupBookDecoder::SetAlternativeText(const String& text)
{
    if (m_alternative)
        m_alternative->Assign(text);
    else
        m_alternative = new String(text);
}

u32 MarkupBookDecoder::BookIdentity()
{
    return m_reader ? m_reader->BookIdentity() : 0;
}

u32 MarkupBookDecoder::TextLength()
{
    if (m_alternative)
        return m_alternative->Length();
    return m_stream ? m_stream->Size() : 0;
}

u16 MarkupBookDecoder::RecordIndexAt(u32 position)
{
    return m_stream ? m_stream->RecordIndexAt(position) : 0;
}

void MarkupBookDecoder::ExportMarkup(const File&)
{
}

int MarkupBookDecoder::ParseMarkup(ByteArray& runs, UniChar* text, u32 length)
{
    return ::ParseMarkup(runs, text, length, this);
}

// ---- Chapters ----

bool MarkupBookDecoder::ReadPositionEntry(u16 tableBase, u16 index, u32* position)
{
    const u32 entrySize = m_reader->PositionEntrySize();
    const std::uint64_t offset = std::uint64_t(m_reader->RecordOffset(tableBase)) + std::uint64_t(index) * entrySize;
    ZdbFile& file = m_reader->Database();
    if (offset > 0xFFFFFFFFu || (!file.IsOpen() && file.Open(kFileRead) != 0))
        return false;
    u8 entry[14] = {};
    const bool read = file.Seek(u32(offset)) == 0 && file.Read(entry, entrySize) == 0;
    if (!read)
        return false;
    *position = m_stream->PositionOf(GetU16BE(entry + 2), GetU16BE(entry + 4));
    return true;
}

void MarkupBookDecoder::LoadChapters()
{
    if (m_chaptersLoaded || !m_reader || !m_stream)
        return;
    m_chaptersLoaded = true;
    const bool oldLayout = m_reader->Version() <= 5;
    const u16 count = m_reader->ChapterCount();
    for (u16 i = 0; i < count; ++i) {
        ByteArray* record = m_reader->ReadChapterRecord(i);
        if (!record) {
            MarkReadError();
            return;
        }
        // Bytes a short record lacks read as zero.
        const u32 size = record->ByteLength();
        u8 header[4] = {};
        std::memcpy(header, record->Data(), std::min<u32>(size, 4));
        const u8* title = size > 4 ? record->Data() + 4 : nullptr;
        const u32 titleRoom = size > 4 ? size - 4 : 0;

        ChapterEntry entry;
        if (oldLayout) {
            u32 second = 0;
            u32 first = 0;
            if (!ReadPositionEntry(m_reader->SecondPositionTableBase(), GetU16BE(header + 2), &second) ||
                !ReadPositionEntry(m_reader->FirstPositionTableBase(), GetU16BE(header), &first)) {
                record->Release();
                MarkReadError();
                return;
            }
            entry.position = std::max(first, second);
        } else {
            entry.position = GetU32BE(header);
        }
        u32 length = 0;
        while (length < titleRoom && title[length] != 0)
            ++length;
        length = std::min(length, kChapterTitleLimit);
        for (u32 k = 0; k < length; ++k)
            entry.title[k] = char(oldLayout ? title[k] ^ EBookReader::kScrambleKey : title[k]);
        entry.title[length] = 0;
        record->Release();
        m_chapters.push_back(entry);
    }
}

u16 MarkupBookDecoder::ChapterCount()
{
    if (!m_reader)
        return 0;
    LoadChapters();
    return u16(m_chapters.size());
}

bool MarkupBookDecoder::Chapter(u16 n, u32* position, String& title)
{
    if (!m_reader || n >= ChapterCount())
        return BookDecoder::Chapter(n, position, title);
    *position = m_chapters[n].position;
    title.AssignNarrow(m_chapters[n].title, kCodePageHandheld);
    return true;
}

i16 MarkupBookDecoder::ChapterAtPosition(u32 position)
{
    if (!m_reader)
        return 0;
    LoadChapters();
    if (m_status == kBookStatusReadError)
        return 0;
    int before = 0;
    for (const ChapterEntry& entry : m_chapters) {
        if (entry.position < position)
            ++before;
    }
    return i16(std::min(before - 1, 0x7FFF));
}

// ---- Anchors and links ----

bool MarkupBookDecoder::LoadAnchors()
{
    if (m_anchorsLoaded)
        return m_anchorsComplete;
    m_anchorsLoaded = true;
    if (!m_reader || m_reader->Version() == 1) {
        m_anchorsComplete = true;
        return true;
    }
    const bool scrambled = m_reader->Version() == 4 || m_reader->Version() == 5;
    const u16 count = m_reader->AnchorCount();
    for (u16 i = 0; i < count; ++i) {
        ByteArray* record = m_reader->ReadAnchorRecord(i);
        if (!record) {
            MarkReadError();
            return false;
        }
        const u32 size = record->ByteLength();
        u8 header[4] = {};
        std::memcpy(header, record->Data(), std::min<u32>(size, 4));
        AnchorEntry entry;
        entry.position = GetU32BE(header);
        for (u32 k = 4; k < size && record->Data()[k] != 0; ++k)
            entry.name += char(scrambled ? record->Data()[k] ^ EBookReader::kScrambleKey : record->Data()[k]);
        record->Release();
        m_anchors.push_back(std::move(entry));
    }
    m_anchorsComplete = true;
    return true;
}

bool MarkupBookDecoder::ReadLinkName(u32 start, std::string& name)
{
    name.clear();
    const u32 size = m_stream->Size();
    if (start >= size)
        return true;
    u8 bytes[kNameLimit];
    u32 length = std::min<u32>(kNameLimit, size - start);
    m_stream->Seek(start);
    if (m_stream->Read(bytes, &length) != 0) {
        MarkReadError();
        return false;
    }
    for (u32 k = 0; k < length && bytes[k] != kQuote; ++k)
        name += char(bytes[k]);
    LowerAscii(name);
    return true;
}

BookLink* MarkupBookDecoder::ImageSourceLink(u32 position)
{
    const u32 length = m_alternative ? m_alternative->Length() : 0;
    char name[kNameLimit + 1];
    u32 n = 0;
    for (u32 k = position; k < length && n < kNameLimit && m_alternative->At(k) != kQuote; ++k) {
        const UniChar unit = m_alternative->At(k);
        u8 byte = 0;
        u32 written = 0;
        UnicodeToBytes(&unit, 1, &byte, &written, '-', kCodePageHandheld);
        name[n++] = char(written ? byte : '-');
    }
    name[n] = 0;
    Image* image = m_imageSource->ImageByName(name);
    if (!image)
        return nullptr;
    BookLink* link = NewLink(BookLink::kImage, "image");
    link->image = image;
    return link;
}

BookLink* MarkupBookDecoder::CommandLink(u32 position)
{
    const u32 size = m_stream->Size();
    if (position == 0 || position > size)
        return nullptr;
    // Backwards from the position before p to the start, a chunk at a time; each
    // position is matched with the two bytes that follow it.
    u8 window[kLinkScanChunk + 2];
    u32 command = 0;
    bool found = false;
    u32 remaining = position;  // positions 0 .. position - 1 are candidates
    while (remaining > 0 && !found) {
        const u32 high = remaining;  // candidates [low, high)
        const u32 low = high > kLinkScanChunk ? high - kLinkScanChunk : 0;
        const u32 end = std::min(high + 2, size);
        u32 length = end - low;
        m_stream->Seek(low);
        if (m_stream->Read(window, &length) != 0) {
            MarkReadError();
            return nullptr;
        }
        if (length == 0)
            return nullptr;
        for (u32 c = high; c-- > low;) {
            const u32 k = c - low;
            if (k >= length)
                continue;
            const u8 b1 = k + 1 < length ? window[k + 1] : 0;
            const u8 b2 = k + 2 < length ? window[k + 2] : 0;
            if (window[k] == kBackslash &&
                (b1 == 'q' || b1 == 'm' || (b1 == 'S' && b2 == 'd') || (b1 == 'F' && b2 == 'n'))) {
                command = c;
                found = true;
                break;
            }
        }
        remaining = low;
    }
    if (!found)
        return nullptr;

    u8 letters[2] = {};
    u32 two = std::min<u32>(2, size - command - 1);
    m_stream->Seek(command + 1);
    if (m_stream->Read(letters, &two) != 0) {
        MarkReadError();
        return nullptr;
    }
    std::string name;
    if (letters[0] == 'F' || letters[0] == 'S') {
        if (!ReadLinkName(command + 5, name))
            return nullptr;
        const bool footnote = letters[0] == 'F';
        String text;
        if (!m_reader->LookupNamedEntry(footnote ? EBookReader::kFootnotes : EBookReader::kSidebars, name.c_str(),
                                        text))
            return nullptr;
        BookLink* link = new BookLink();
        link->kind = footnote ? BookLink::kFootnote : BookLink::kSidebar;
        link->title = new String();
        if (footnote)
            BookUiString(kUiStringFootnote, "Footnote", *link->title);
        else
            BookUiString(kUiStringSidebar, "Sidebar", *link->title);
        link->text = new String(text);
        return link;
    }
    if (!ReadLinkName(command + 4, name))
        return nullptr;
    if (letters[0] == 'q') {
        if (name.empty() || !LoadAnchors())
            return nullptr;
        const std::string target = name.substr(1);
        for (const AnchorEntry& anchor : m_anchors) {
            if (anchor.name == target) {
                // A link never leads to itself.
                if (anchor.position == position)
                    return nullptr;
                BookLink* link = NewLink(BookLink::kHyperlink, "hyperlink");
                link->target = anchor.position;
                return link;
            }
        }
        return nullptr;
    }
    Image* image = ImageByName(name.c_str());
    if (!image)
        return nullptr;
    BookLink* link = NewLink(BookLink::kImage, "image");
    link->image = image;
    return link;
}

BookLink* MarkupBookDecoder::LinkAt(u32 position)
{
    if (m_imageSource)
        return ImageSourceLink(position);
    if (!m_reader || !m_stream)
        return nullptr;
    return CommandLink(position);
}

// ---- Images ----

Image* MarkupBookDecoder::ImageByName(const char* name)
{
    if (!name)
        return nullptr;
    if (m_cachedImage && std::strcmp(name, m_cachedImageName) == 0) {
        RetainBookImage(m_cachedImage);
        return m_cachedImage;
    }
    ReleaseBookImage(m_cachedImage);
    m_cachedImage = nullptr;
    m_cachedImageName[0] = 0;
    if (m_imageSource)
        return m_imageSource->ImageByName(name);
    if (!m_reader || m_reader->Version() == 1)
        return nullptr;
    ImageIndexEntry entry;
    if (m_reader->FindImage(name, &entry) != 0)
        return nullptr;
    ByteArray* record = m_reader->ReadImageRecord(entry.number);
    if (!record) {
        MarkReadError();
        return nullptr;
    }
    Image* image = nullptr;
    if (std::memcmp(record->Data(), "PNG ", 4) == 0) {
        ByteArray picture;
        picture.AppendBytes(record->Data() + EBookReader::kImageHeaderSize,
                            record->ByteLength() - EBookReader::kImageHeaderSize);
        image = BookImageFromBytes(picture);
    }
    record->Release();
    if (!image)
        return nullptr;
    // Names too long for the cache are not cached; they are never asked for by the markup.
    if (std::strlen(name) <= kNameLimit) {
        std::strcpy(m_cachedImageName, name);
        m_cachedImage = image;
        RetainBookImage(image);
    }
    return image;
}

// ---- Paragraphs and text ----

bool MarkupBookDecoder::ReadAt(u32 position, u32 length, u32 have)
{
    if (!Grow(*m_scratch, have + length + 1))
        return false;
    m_stream->Seek(position);
    u32 got = length;
    return m_stream->Read(m_scratch->Data() + have, &got) == 0 && got == length;
}

u32 MarkupBookDecoder::AlternativeParagraph(u32 position, ByteArray& text)
{
    const u32 length = m_alternative->Length();
    if (position >= length) {
        EmptyParagraph(text);
        return 0;
    }
    const UniChar* units = m_alternative->Data() + position;
    const u32 available = std::min(length - position, kParagraphLimit);
    u32 end = 0;
    while (end < available && units[end] != kLineFeed)
        ++end;
    while (end < available && units[end] == kLineFeed)
        ++end;
    if (end == kParagraphLimit && position + end < length && units[end - 1] != kLineFeed)
        end = SafeCut(units, end);
    if (!Grow(text, (end + 1) * 2)) {
        EmptyParagraph(text);
        return 0;
    }
    std::memcpy(text.Data(), units, end * 2);
    text.Data()[end * 2] = 0;
    text.Data()[end * 2 + 1] = 0;
    return end;
}

u32 MarkupBookDecoder::ParagraphEndInPlace(u32 position, u32 window, const u8** data, bool* failed)
{
    // The copying search reads its first chunk in full whatever it finds there, so
    // that chunk is checked alike here (the same records loaded, the same errors),
    // and a paragraph fails the same way whichever search finds it.
    const u32 first = std::min(kReadChunk, window);
    u32 got = first;
    u32 run = 0;
    m_stream->Seek(position);
    if (m_stream->View(&got, data, &run) != 0 || got != first) {
        *failed = true;
        return 0;
    }
    // From the position itself, as the text-built decoder does: a paragraph that
    // starts on a line feed is that empty line, not the line after it too. The
    // search goes on record by record through the chunk; the paragraph's end is
    // settled by a byte after its line feeds inside the chunk, or by the chunk
    // holding the whole window.
    const u8* piece = *data;
    u32 pieceLength = run;
    u32 at = 0;
    bool inLineFeeds = false;
    u32 end = 0;
    for (;;) {
        u32 k = 0;
        if (!inLineFeeds) {
            const void* hit = std::memchr(piece, kLineFeed, pieceLength);
            inLineFeeds = hit != nullptr;
            k = hit ? u32(static_cast<const u8*>(hit) - piece) + 1 : pieceLength;
        }
        if (inLineFeeds) {
            while (k < pieceLength && piece[k] == kLineFeed)
                ++k;
            if (k < pieceLength) {
                end = at + k;
                break;
            }
        }
        at += pieceLength;
        if (at >= first) {
            end = first == window ? window : 0;
            break;
        }
        // The chunk's records are loaded already; anything odd goes the copying way.
        if (m_stream->Peek(position + at, &piece, &pieceLength) != 0 || pieceLength == 0)
            return 0;
        pieceLength = std::min(pieceLength, first - at);
    }
    // Within its first record the paragraph is used where it lies (no record has
    // been loaded since, so the view still holds); past it only its own bytes are
    // copied, not the whole chunk.
    if (end == 0 || end <= run)
        return end;
    if (!ReadAt(position, end, 0))
        return 0;
    *data = m_scratch->Data();
    return end;
}

u32 MarkupBookDecoder::ParagraphEndCopied(u32 position, u32 window, bool* terminated)
{
    // The bytes come in as the search needs them, so a paragraph costs what it holds
    // and an over-long one no more than the limit.
    u32 have = 0;
    auto need = [&](u32 count) {
        count = std::min(count, window);
        while (have < count) {
            const u32 n = std::min(kReadChunk, window - have);
            if (!ReadAt(position + have, n, have))
                return false;
            have += n;
        }
        return true;
    };

    u32 end = window;
    *terminated = false;
    for (u32 chunk = 0; chunk < window && !*terminated; chunk += kSearchChunk) {
        const u32 chunkEnd = std::min(chunk + kSearchChunk, window);
        if (!need(chunkEnd))
            return 0;
        const u8* data = m_scratch->Data();
        // Only a line feed ends a paragraph: a carriage return is text to the
        // parser, and the text-built decoder splits the same way.
        const void* hit = std::memchr(data + chunk, kLineFeed, chunkEnd - chunk);
        if (hit) {
            end = u32(static_cast<const u8*>(hit) - data) + 1;
            *terminated = true;
        }
    }
    if (*terminated) {
        for (;;) {
            if (end >= window)
                break;
            if (!need(end + 1))
                return 0;
            if (m_scratch->Data()[end] != kLineFeed)
                break;
            ++end;
        }
    } else if (!need(window)) {
        return 0;
    }
    return end;
}

u32 MarkupBookDecoder::StreamParagraph(u32 position, ByteArray& text, u32 wanted, bool& whole)
{
    whole = true;
    const u32 size = m_stream->Size();
    if (position >= size)
        return 0;
    const u32 available = size - position;
    const u32 window = std::min(available, kParagraphLimit);

    // Most paragraphs end inside the record they begin in: they are found and
    // converted where the record lies, and only the others are copied.
    const u8* data = nullptr;
    bool failed = false;
    bool terminated = true;
    u32 end = ParagraphEndInPlace(position, window, &data, &failed);
    if (!failed && end == 0) {
        end = ParagraphEndCopied(position, window, &terminated);
        failed = end == 0;
        data = m_scratch->Data();
    }
    if (failed) {
        MarkReadError();
        return 0;
    }

    // A head is cut after the last blank of its first units that no command spans:
    // the whole paragraph's own cut is such a blank too, or lies after it, so the
    // head's markup parses as the start of the whole, and the whole paragraph's cut
    // need not be looked for. The bytes were all read either way, so a head fails
    // exactly where the whole paragraph would.
    u32 take = end;
    // The cut may fall at the wanted length itself, after a blank there.
    if (wanted > 0 && end > wanted) {
        const u32 cut = LastSafeBlank(data, wanted);
        if (cut > 0 && HeadParsesAlike(data, cut, end)) {
            take = cut;
            whole = false;
        }
    }
    if (whole && !terminated && window < available)
        take = end = SafeCut(data, window);
    if (!Grow(text, take * 2 + 2)) {
        MarkReadError();
        whole = true;
        return 0;
    }
    UniChar* units = reinterpret_cast<UniChar*>(text.Data());
    u32 count = 0;
    BytesToUnicode(data, take, units, &count, kCodePageHandheld);
    units[count] = 0;
    text.SetByteLength((count + 1) * 2, false);
    return take;
}

u32 MarkupBookDecoder::ParagraphText(u32 position, ByteArray& text)
{
    if (m_alternative)
        return AlternativeParagraph(position, text);
    if (!EmptyParagraph(text) || !m_stream)
        return 0;
    bool whole = true;
    const u32 covered = StreamParagraph(position, text, 0, whole);
    if (covered == 0)
        EmptyParagraph(text);
    return covered;
}

u32 MarkupBookDecoder::ParagraphHead(u32 position, u32 wanted, ByteArray& text, bool& whole)
{
    whole = true;
    if (m_alternative || !m_stream)
        return ParagraphText(position, text);
    if (!EmptyParagraph(text))
        return 0;
    const u32 covered = StreamParagraph(position, text, wanted, whole);
    if (covered == 0) {
        whole = true;
        EmptyParagraph(text);
    }
    return covered;
}

void MarkupBookDecoder::PlainTextRange(u32 start, u32 end, String& text)
{
    SetEmpty(text);
    end = std::min(end, TextLength());
    if (start >= end)
        return;
    // Paragraph by paragraph, so that a range crossing paragraphs keeps all of its
    // text; the line feeds between paragraphs become the program's line end.
    std::u16string result;
    ByteArray paragraph;
    ByteArray runs;
    PrepareTextRunList(runs);
    StyleFlags style = kStyleInitial;
    int pendingLineEnds = 0;
    for (u32 position = start; position < end;) {
        const u32 covered = ParagraphText(position, paragraph);
        if (m_status == kBookStatusReadError || covered == 0)
            break;
        const u32 take = std::min(covered, end - position);
        UniChar* units = reinterpret_cast<UniChar*>(paragraph.Data());
        units[std::min(take, paragraph.ByteLength() / 2 - 1)] = 0;
        TextRun first;
        first.sourcePosition = position;
        first.style = style;
        ClearTextRuns(runs);
        runs.Append(&first);
        // No pictures: plain text needs none, and looking them up would decode them.
        const int lineFeeds = ::ParseMarkup(runs, units, nullptr);
        std::u16string stripped(units);
        if (!stripped.empty()) {
            result.append(std::size_t(pendingLineEnds), u'\r');
            pendingLineEnds = 0;
            result += stripped;
        }
        pendingLineEnds += lineFeeds;
        if (runs.Count() > 0) {
            TextRun last;
            std::memcpy(&last, runs.At(runs.Count() - 1), sizeof last);
            style = last.style;
        }
        position += take;
    }
    ClearTextRuns(runs);
    if (m_status == kBookStatusReadError)
        return;
    text.AssignUnits(result.data(), u32(result.size()));
}

void MarkupBookDecoder::WordBounds(u32 position, u32* start, u32* end)
{
    if (m_alternative) {
        const u32 length = m_alternative->Length();
        const UniChar* units = m_alternative->Data();
        u32 s = std::min(position, length);
        while (s > 0 && (s >= length || units[s] != kSpace))
            --s;
        if (s < length && units[s] != kSpace)
            s = 0;
        u32 e = position;
        while (e < length && units[e] != kSpace)
            ++e;
        *start = s;
        *end = std::min(e, length);
        return;
    }
    if (!m_stream || m_stream->WordBounds(position, start, end) != 0) {
        if (m_stream)
            MarkReadError();
        *start = position;
        *end = position;
    }
}

void MarkupBookDecoder::DefinitionText(u32 position, String& text)
{
    if (!m_referenceBook || !m_stream || m_alternative || position >= m_stream->Size())
        return;
    // The entry runs from its position to the second \I after it (the first closes
    // its headword), or to the end of the text.
    const u32 size = m_stream->Size();
    std::string entry;
    u8 chunk[kReadChunk];
    int marks = 0;
    bool escaped = false;  // the byte before was an unpaired backslash
    u32 entryEnd = size;
    for (u32 at = position; at < size && entryEnd == size;) {
        u32 length = std::min(kReadChunk, size - at);
        m_stream->Seek(at);
        if (m_stream->Read(chunk, &length) != 0) {
            MarkReadError();
            return;
        }
        if (length == 0)
            break;
        for (u32 k = 0; k < length; ++k) {
            const u32 here = at + k;
            const u8 b = chunk[k];
            if (here > position) {
                if (escaped) {
                    escaped = false;
                    if (b == 'I' && ++marks == 2) {
                        entryEnd = here - 1;
                        break;
                    }
                } else if (b == kBackslash) {
                    escaped = true;
                }
            }
            entry += char(b);
        }
        at += length;
    }
    if (entryEnd < size)
        entry.resize(entryEnd - position);
    text.AssignNarrow(entry.c_str(), kCodePageHandheld);
}

// ---- The word index ----

u16 MarkupBookDecoder::IndexRecordCount()
{
    return m_reader ? m_reader->IndexRecordCount() : 0;
}

ByteArray* MarkupBookDecoder::ReadIndexRecord(u16 n)
{
    return m_reader ? m_reader->ReadIndexRecord(n) : nullptr;
}

u32 MarkupBookDecoder::IndexEntryPosition(u16 recordNumber, u16 offset)
{
    return m_stream ? m_stream->PositionOf(recordNumber, offset) : 0;
}

Collation MarkupBookDecoder::IndexCollation()
{
    return m_reader && m_reader->UsesAlternateCollation() ? Collation::kAlternate : Collation::kDefault;
}

ReferenceIndex* MarkupBookDecoder::Index()
{
    if (!m_index && m_reader && m_stream)
        m_index = new ReferenceIndex(*this, IndexCollation());
    return m_index;
}

void MarkupBookDecoder::NoteIndexErrors()
{
    if (m_index && m_index->TakeReadError())
        MarkReadError();
}

int MarkupBookDecoder::IndexCount()
{
    ReferenceIndex* index = Index();
    const int count = index ? int(std::min<u32>(index->Count(), 0x7FFFFFFF)) : 0;
    NoteIndexErrors();
    return count;
}

i32 MarkupBookDecoder::FindWord(const String& word, int* index)
{
    ReferenceIndex* words = Index();
    if (!words) {
        if (index)
            *index = 0;
        return -1;
    }
    i32 found = 0;
    const i32 position = words->FindWord(word, &found);
    if (index)
        *index = found;
    NoteIndexErrors();
    return position;
}

i32 MarkupBookDecoder::IndexWord(int index, String& word)
{
    ReferenceIndex* words = Index();
    if (!words) {
        SetEmpty(word);
        return -1;
    }
    const i32 position = words->IndexWord(index, word);
    NoteIndexErrors();
    return position;
}
