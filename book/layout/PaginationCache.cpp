#include "book/layout/PaginationCache.h"

#include <cstring>

#include "book/layout/LayoutText.h"
#include "foundation/ByteOrder.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"

namespace {

// The sidecar keys, in the order they are written.
const char kKeyVersion[] = "Pagination.Version";
const char kKeyComplete[] = "Pagination.Complete";
const char kKeyCurrentPage[] = "Pagination.CurrentPage";
const char kKeyCurrentOffset[] = "Pagination.CurrentOffset";
const char kKeyCurrentStyle[] = "Pagination.CurrentStyle";
const char kKeyData[] = "Pagination.Data";
const char kKeyTotalPages[] = "Pagination.TotalPages";
const char kKeyPageWidth[] = "Pagination.PageWidth";
const char kKeyPageHeight[] = "Pagination.PageHeight";
const char kKeyLineSpacing[] = "Pagination.LineSpacing";
const char kKeyNormalFont[] = "Pagination.NormalFont";
const char kKeyLargeFont[] = "Pagination.LargeFont";
const char kKeyNormalFontSize[] = "Pagination.NormalFontSize";
const char kKeyLargeFontSize[] = "Pagination.LargeFontSize";
const char kKeyFontSmoothing[] = "Pagination.FontSmoothing";
const char kKeyBookLength[] = "Pagination.BookLength";
const char kKeyBookID[] = "Pagination.BookID";

const char kDefaultFace[] = "Helvetica";

String Key(const char* name) { return String(name, kCodePageHandheld); }

// Values are little-endian whatever the machine, so a sidecar moves between builds.

// A value of another width than its key's counts as absent, and as damage: a save
// writes the key's own width over it. (Null damage: only the value is wanted.)
bool ReadValue(const KeyedRecordFile& store, const char* name, u8* bytes, u32 width, bool* damage)
{
    const String key = Key(name);
    const int length = store.GetLength(key);
    if (length == int(width) && store.GetBytes(key, bytes, width))
        return true;
    if (length >= 0 && damage)
        *damage = true;
    return false;
}

u32 ReadU32(const KeyedRecordFile& store, const char* name, u32 fallback, bool* damage = nullptr)
{
    u8 b[4];
    return ReadValue(store, name, b, 4, damage) ? GetU32LE(b) : fallback;
}

u16 ReadU16(const KeyedRecordFile& store, const char* name, u16 fallback, bool* damage)
{
    u8 b[2];
    return ReadValue(store, name, b, 2, damage) ? GetU16LE(b) : fallback;
}

// A flag is written as 0 or 1; any other byte reads as 1 and is damage.
u8 ReadFlag(const KeyedRecordFile& store, const char* name, bool* damage)
{
    u8 b = 0;
    if (!ReadValue(store, name, &b, 1, damage))
        return 0;
    if (b > 1)
        *damage = true;
    return b != 0 ? 1 : 0;
}

// A face is written as its units and one zero unit; a value without the zero
// unit, with units after it or of an odd length is read up to its first zero unit
// and is damage.
void ReadFace(const KeyedRecordFile& store, const char* name, String& face, bool* damage)
{
    ByteArray* bytes = nullptr;
    if (!store.GetByteArray(Key(name), bytes) || !bytes) {
        face.AssignNarrow(kDefaultFace, kCodePageHandheld);
        return;
    }
    const u8* data = bytes->Data();
    const u32 pairs = bytes->ByteLength() / 2;
    face.AssignUnits(nullptr, 0);
    bool terminated = false;
    for (u32 i = 0; i < pairs; ++i) {
        const UniChar unit = UniChar(data[2 * i] | data[2 * i + 1] << 8);
        if (unit == 0) {
            terminated = i + 1 == pairs;
            break;
        }
        face.AppendUnits(&unit, 1);
    }
    if (!terminated || bytes->ByteLength() % 2 != 0)
        *damage = true;
    bytes->Release();
}

void WriteU32(KeyedRecordFile& store, const char* name, u32 value)
{
    u8 b[4];
    PutU32LE(b, value);
    store.SetBytes(Key(name), b, 4);
}

void WriteU16(KeyedRecordFile& store, const char* name, u16 value)
{
    u8 b[2];
    PutU16LE(b, value);
    store.SetBytes(Key(name), b, 2);
}

void WriteFace(KeyedRecordFile& store, const char* name, const String& face)
{
    ByteArray bytes;
    const u32 length = face.Length();
    for (u32 i = 0; i < length && face.At(i) != 0; ++i) {
        const u8 pair[2] = {u8(face.At(i)), u8(face.At(i) >> 8)};
        bytes.AppendBytes(pair, 2);
    }
    const u8 zero[2] = {0, 0};
    bytes.AppendBytes(zero, 2);
    store.SetBytes(Key(name), bytes.Data(), bytes.ByteLength());
}

}  // namespace

PaginationCache::PaginationCache(KeyedRecordFile* store) : m_store(store)
{
    SetDefaults();
    Load();
}

PaginationCache::~PaginationCache()
{
    Save();
    StopRunning();
}

void PaginationCache::SetDefaults()
{
    m_table.SetByteLength(0, false);
    m_complete = false;
    m_totalPages = 0;
    m_normalFace.AssignNarrow(kDefaultFace, kCodePageHandheld);
    m_largeFace.AssignNarrow(kDefaultFace, kCodePageHandheld);
    m_normalSize = kDefaultNormalSize;
    m_largeSize = kDefaultLargeSize;
    m_smoothing = 0;
    m_pageWidth = 0;
    m_pageHeight = 0;
    m_lineSpacing = kDefaultLineSpacing;
    m_bookLength = 0;
    m_bookId = 0;
    m_currentPage = 0;
    m_currentOffset = 0;
    m_currentStyle = 1;
}

void PaginationCache::Load()
{
    if (!m_store)
        return;
    // A table of another version is an older program's, laid out otherwise: not
    // damage, only of no use. A version key of another width is damage.
    bool damage = false;
    if (ReadU32(*m_store, kKeyVersion, 0, &damage) != kVersion) {
        m_damaged = damage;
        return;
    }
    const KeyedRecordFile& store = *m_store;
    m_complete = ReadFlag(store, kKeyComplete, &damage) != 0;
    m_currentPage = ReadU32(store, kKeyCurrentPage, 0, &damage);
    m_currentOffset = ReadU32(store, kKeyCurrentOffset, 0, &damage);
    m_currentStyle = ReadU32(store, kKeyCurrentStyle, 1, &damage);
    ByteArray* data = nullptr;
    if (store.GetByteArray(Key(kKeyData), data) && data) {
        m_table.SetByteLength(0, false);
        m_table.AppendBytes(data->Data(), data->ByteLength());
        data->Release();
    }
    m_totalPages = ReadU32(store, kKeyTotalPages, 0, &damage);
    m_pageWidth = ReadU32(store, kKeyPageWidth, 0, &damage);
    m_pageHeight = ReadU32(store, kKeyPageHeight, 0, &damage);
    m_lineSpacing = ReadU32(store, kKeyLineSpacing, PaginationCache::kDefaultLineSpacing, &damage);
    ReadFace(store, kKeyNormalFont, m_normalFace, &damage);
    ReadFace(store, kKeyLargeFont, m_largeFace, &damage);
    m_normalSize = ReadU16(store, kKeyNormalFontSize, PaginationCache::kDefaultNormalSize, &damage);
    m_largeSize = ReadU16(store, kKeyLargeFontSize, PaginationCache::kDefaultLargeSize, &damage);
    m_smoothing = ReadFlag(store, kKeyFontSmoothing, &damage);
    m_bookLength = ReadU32(store, kKeyBookLength, 0, &damage);
    m_bookId = ReadU32(store, kKeyBookID, 0, &damage);

    // A table that does not hold what it claims, or whose cursor would add a page it
    // already has, is not trusted at all: every lookup indexes the table by the
    // page count, and pagination would go on from the cursor.
    const u32 bytes = m_table.ByteLength();
    bool sound = bytes % 8 == 0 && bytes / 8 == m_totalPages;
    if (sound && m_complete)
        sound = m_totalPages > 0;
    if (sound && !m_complete) {
        sound = m_currentPage == m_totalPages;
        if (sound && m_totalPages > 0)
            sound = m_currentOffset != kNoTextPosition && m_currentOffset > PageStart(m_totalPages - 1);
    }
    // Lookups by offset halve the table, which needs starts that never fall.
    for (u32 n = 1; sound && n < m_totalPages; ++n)
        sound = PageStart(n) >= PageStart(n - 1);
    // A page is a place in the book: going to one past its end would make that the
    // reading position. (The table is only kept for a book of this length.)
    if (sound && m_totalPages > 1)
        sound = PageStart(m_totalPages - 1) < m_bookLength;
    // A complete table is written with its cursor at rest.
    if (sound && m_complete && (m_currentPage != 0 || m_currentOffset != 0 || m_currentStyle != 1))
        damage = true;
    if (!sound) {
        damage = true;
        SetDefaults();
    }
    if (m_complete) {
        m_currentPage = 0;
        m_currentOffset = 0;
        m_currentStyle = 1;
    }
    m_damaged = damage;
}

bool PaginationCache::StoredBook(const KeyedRecordFile& store, u32& length, u32& identity)
{
    u8 a[4];
    u8 b[4];
    if (!ReadValue(store, kKeyBookLength, a, 4, nullptr) || !ReadValue(store, kKeyBookID, b, 4, nullptr))
        return false;
    length = GetU32LE(a);
    identity = GetU32LE(b);
    return length != 0 || identity != 0;
}

void PaginationCache::Save()
{
    if (!m_store)
        return;
    KeyedRecordFile& store = *m_store;
    WriteU32(store, kKeyVersion, kVersion);
    const u8 complete = m_complete ? 1 : 0;
    store.SetBytes(Key(kKeyComplete), &complete, 1);
    WriteU32(store, kKeyCurrentPage, m_currentPage);
    WriteU32(store, kKeyCurrentOffset, m_currentOffset);
    WriteU32(store, kKeyCurrentStyle, m_currentStyle);
    store.SetByteArray(Key(kKeyData), m_table);
    WriteU32(store, kKeyTotalPages, m_totalPages);
    WriteU32(store, kKeyPageWidth, m_pageWidth);
    WriteU32(store, kKeyPageHeight, m_pageHeight);
    WriteU32(store, kKeyLineSpacing, m_lineSpacing);
    WriteFace(store, kKeyNormalFont, m_normalFace);
    WriteFace(store, kKeyLargeFont, m_largeFace);
    WriteU16(store, kKeyNormalFontSize, m_normalSize);
    WriteU16(store, kKeyLargeFontSize, m_largeSize);
    store.SetBytes(Key(kKeyFontSmoothing), &m_smoothing, 1);
    WriteU32(store, kKeyBookLength, m_bookLength);
    WriteU32(store, kKeyBookID, m_bookId);
}

void PaginationCache::StopRunning()
{
    m_running = false;
    if (m_surface)
        m_surface->Delete();
    m_surface = nullptr;
}

void PaginationCache::Reset()
{
    ++m_resets;
    StopRunning();
    m_currentPage = 0;
    m_currentOffset = 0;
    m_currentStyle = 1;
    m_table.SetByteLength(0, false);
    m_complete = false;
    m_totalPages = 0;
}

void PaginationCache::SetFonts(const String& normalFace, u16 normalSize, const String& largeFace, u16 largeSize,
                               bool smoothing)
{
    const u8 smooth = smoothing ? 1 : 0;
    if (normalFace.Compare(m_normalFace, true) == 0 && largeFace.Compare(m_largeFace, true) == 0 &&
        normalSize == m_normalSize && largeSize == m_largeSize && smooth == m_smoothing)
        return;
    m_normalFace.Assign(normalFace);
    m_largeFace.Assign(largeFace);
    m_normalSize = normalSize;
    m_largeSize = largeSize;
    m_smoothing = smooth;
    Reset();
}

void PaginationCache::SetPageSize(u32 width, u32 height)
{
    if (width == m_pageWidth && height == m_pageHeight)
        return;
    m_pageWidth = width;
    m_pageHeight = height;
    Reset();
}

void PaginationCache::SetLineSpacing(u32 percent)
{
    if (percent == m_lineSpacing)
        return;
    m_lineSpacing = percent;
    Reset();
}

void PaginationCache::SetBookLength(u32 length)
{
    if (length == m_bookLength)
        return;
    m_bookLength = length;
    Reset();
}

void PaginationCache::SetBookId(u32 identity)
{
    if (identity == m_bookId)
        return;
    m_bookId = identity;
    Reset();
}

bool PaginationCache::PageRange(u32 n, u32* start, u32* style) const
{
    if (n >= m_totalPages || static_cast<unsigned long long>(n) * 8 + 8 > m_table.ByteLength()) {
        if (start)
            *start = 0;
        if (style)
            *style = 1;
        return false;
    }
    const u8* pair = m_table.Data() + std::size_t(n) * 8;
    if (start)
        *start = GetU32LE(pair);
    if (style)
        *style = GetU32LE(pair + 4);
    return true;
}

u32 PaginationCache::PageStart(u32 n) const
{
    u32 start = 0;
    return PageRange(n, &start, nullptr) ? start : kNoTextPosition;
}

u32 PaginationCache::PageForOffset(u32 position) const
{
    if (m_totalPages < 2)
        return 0;
    // Page starts never fall (a table read back is refused otherwise), so the last
    // start not after the position is found by halving.
    u32 low = 0;
    u32 high = m_totalPages - 1;
    while (low < high) {
        const u32 middle = low + (high - low + 1) / 2;
        if (PageStart(middle) > position)
            high = middle - 1;
        else
            low = middle;
    }
    return low;
}

u32 PaginationCache::Now() const { return m_clock ? m_clock() : SystemServices::TickCount(); }

bool PaginationCache::InputWaiting() const
{
    return m_inputWaiting ? m_inputWaiting() : SystemServices::InputWaiting();
}

void PaginationCache::Start(Graphics* surface, LayoutText* text)
{
    // A complete table would only gain copies of its pages from a new run.
    if (m_running || m_complete || !surface || !text) {
        if (surface && surface != m_surface)
            surface->Delete();
        return;
    }
    m_surface = surface;
    m_text = text;
    m_running = true;
    m_layout.SetLineSpacing(m_lineSpacing);
    m_layout.SetBook(text);
    m_layout.SetFontFaces(m_normalFace, m_normalSize, m_largeFace, m_largeSize, FontAntialiasFor(m_smoothing != 0));
}

void PaginationCache::RunFor(u32 budget, u32 stopPast)
{
    if (!m_running || !m_surface)
        return;
    m_surface->Begin();
    const u32 began = Now();
    // A slice that is to reach a position (the page the window is about to show)
    // goes on whatever waits: that page is what the user waits for.
    const bool yields = stopPast == kNoTextPosition;
    bool laidOut = false;
    while (m_currentOffset != kNoTextPosition && !(m_totalPages > 0 && PageStart(m_totalPages - 1) > stopPast) &&
           Now() - began < budget && !(yields && laidOut && InputWaiting())) {
        u8 pair[8];
        PutU32LE(pair, m_currentOffset);
        PutU32LE(pair + 4, m_currentStyle);
        const u32 before = m_table.ByteLength();
        m_table.AppendBytes(pair, 8);
        if (m_table.ByteLength() != before + 8)
            break;
        u32 position = m_currentOffset;
        StyleFlags style = m_currentStyle;
        if (m_layout.LayoutPage(*m_surface, position, nullptr, style, true) != 0) {
            // The page could not be laid out (a read failed): it is not counted, and
            // the next slice tries it again rather than adding it twice.
            m_table.SetByteLength(before, false);
            break;
        }
        ++m_totalPages;
        laidOut = true;
        m_currentOffset = position;
        m_currentStyle = style;
        ++m_currentPage;
    }
    m_surface->End();
    if (m_currentOffset == kNoTextPosition) {
        StopRunning();
        m_currentPage = 0;
        m_currentOffset = 0;
        m_currentStyle = 1;
        m_complete = true;
    }
}
