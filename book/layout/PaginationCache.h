#pragma once
// The table of page starts of one open book for one set of text settings (fonts,
// smoothing, page size, line spacing), filled by measuring the whole book with a
// PageLayout a time slice at a time, and kept in the book's sidecar under the
// "Pagination." keys so that reopening with unchanged settings lays out nothing.
//
// Any setter that changes a value empties the table; a table read back stays
// valid only while every setter finds the values it was made with.

#include <functional>

#include "book/layout/PageLayout.h"
#include "foundation/ByteArray.h"
#include "foundation/String.h"

class Graphics;
class KeyedRecordFile;
class LayoutText;

class PaginationCache {
public:
    // Raised whenever a book's text is measured otherwise, so that tables laid out
    // the old way are built again: 12 since the tabs of Doc books measure as spaces,
    // 13 since control characters take no room.
    static constexpr u32 kVersion = 13;
    // What a store without pagination keys, or a fresh book, starts from.
    static constexpr u16 kDefaultNormalSize = 12;
    static constexpr u16 kDefaultLargeSize = 18;  // the normal size and a half
    static constexpr u32 kDefaultLineSpacing = 2;

    // Reads the table from the store (borrowed; may be null) when it holds kVersion
    // and its page count agrees with its page data; otherwise starts from the
    // defaults.
    explicit PaginationCache(KeyedRecordFile* store);
    PaginationCache(const PaginationCache&) = delete;
    PaginationCache& operator=(const PaginationCache&) = delete;
    // Writes the table back into the store (not to disk: the store's owner saves it).
    ~PaginationCache();
    // The same, at any time: the owner saves the store when the table completes, so
    // a crash later does not lose the pagination.
    void Save();

    // Each setter does nothing for the stored value and otherwise stores it and
    // resets the table.
    void SetFonts(const String& normalFace, u16 normalSize, const String& largeFace, u16 largeSize, bool smoothing);
    void SetPageSize(u32 width, u32 height);
    void SetLineSpacing(u32 percent);
    void SetBookLength(u32 length);
    void SetBookId(u32 identity);
    void Reset();
    // How often the table was started afresh; for tests that a change that moves
    // no line keeps its pages.
    int Resets() const { return m_resets; }

    // The length and identity of the book a store's table was laid out for, of
    // whatever version; false when the store holds neither as written (a table
    // never laid out holds 0 for both, which names no book either).
    static bool StoredBook(const KeyedRecordFile& store, u32& length, u32& identity);

    // Whether the store held a table of this version that a save would not write
    // back as it was read: a value of the wrong width, a page count its data does
    // not hold, starts that fall or pass the book's end, a cursor out of step. The
    // table then starts from the defaults (or keeps what could be read), and the
    // store's owner keeps a copy of the file before it is written. A table of
    // another version is no damage.
    bool IsDamaged() const { return m_damaged; }

    bool IsComplete() const { return m_complete; }
    bool IsRunning() const { return m_running; }
    u32 TotalPages() const { return m_totalPages; }
    // False, with start 0 and style 1, for n outside the table.
    bool PageRange(u32 n, u32* start, u32* style) const;
    // kNoTextPosition for n outside the table.
    u32 PageStart(u32 n) const;
    // The last page whose start is not after the position; 0 for fewer than two pages.
    u32 PageForOffset(u32 position) const;

    // Takes the measuring surface (owned from here on, deleted with the table or at
    // the end of pagination) and the book (borrowed). Ignored, deleting the surface,
    // while running.
    void Start(Graphics* surface, LayoutText* text);
    // Lays out whole pages until budget milliseconds have passed, checking the time
    // before each page; nothing unless running. Given a text position, it stops
    // as well, before the next page, once the last page laid out starts after it:
    // the page holding the position and the one after it are known. Without a
    // position, a slice that has laid out a page ends before the next one when the
    // user's input waits, so a key pressed during background pagination waits one
    // page, not the whole slice.
    void RunFor(u32 budget, u32 stopPast = kNoTextPosition);

    // The time source of the slices, in milliseconds; the system's tick count when
    // not set. Tests drive pagination with their own clock.
    void SetClock(std::function<u32()> clock) { m_clock = std::move(clock); }
    // Whether input waits; SystemServices::InputWaiting when not set.
    void SetInputWaiting(std::function<bool()> waiting) { m_inputWaiting = std::move(waiting); }

    // Where the cursor stands: pages laid out so far and the next page's start.
    u32 CurrentPage() const { return m_currentPage; }
    u32 CurrentOffset() const { return m_currentOffset; }
    u32 CurrentStyle() const { return m_currentStyle; }
    u32 PageWidth() const { return m_pageWidth; }
    u32 PageHeight() const { return m_pageHeight; }
    u32 LineSpacing() const { return m_lineSpacing; }
    PageLayout& Layout() { return m_layout; }

private:
    void Load();
    void SetDefaults();
    void StopRunning();
    u32 Now() const;
    bool InputWaiting() const;

    ByteArray m_table;  // u32 pairs: start, style
    bool m_complete = false;
    u32 m_totalPages = 0;
    String m_normalFace;
    String m_largeFace;
    u16 m_normalSize = kDefaultNormalSize;
    u16 m_largeSize = kDefaultLargeSize;
    u8 m_smoothing = 0;
    u32 m_pageWidth = 0;
    u32 m_pageHeight = 0;
    u32 m_lineSpacing = kDefaultLineSpacing;
    u32 m_bookLength = 0;
    u32 m_bookId = 0;
    KeyedRecordFile* m_store = nullptr;
    bool m_damaged = false;
    bool m_running = false;
    Graphics* m_surface = nullptr;
    LayoutText* m_text = nullptr;
    u32 m_currentPage = 0;
    u32 m_currentOffset = 0;
    u32 m_currentStyle = 1;
    int m_resets = 0;
    std::function<u32()> m_clock;
    std::function<bool()> m_inputWaiting;
    PageLayout m_layout;
};
