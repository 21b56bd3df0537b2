#pragma once
// Lays out one page of a book on a Graphics the size of the page's text area:
// from a text position and style it fetches paragraphs, parses their markup into
// runs, breaks them into lines and either draws the page or only measures it,
// answering where the next page starts. Pagination measures every page with it and
// the page views draw with it, so a drawn page always ends where pagination said.
//
// Drawing also records the page's link rectangles (PageHotRegions) and a word list
// for selection and caret placement (LineAtOffset, LineAtPoint).

#include <memory>
#include <vector>

#include "book/layout/LayoutText.h"
#include "book/layout/PageHotRegions.h"
#include "book/layout/TextRun.h"
#include "foundation/ByteArray.h"
#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/graphics/Font.h"

class FontCache;
struct GlyphSubstitution;
struct Point;
class Graphics;
class Image;

// A text position that is no position: the book's text ended.
constexpr u32 kNoTextPosition = 0xFFFFFFFFu;

// One drawn word (with the spaces after it), for hit testing. Consecutive entries
// of a line cover consecutive positions.
struct LayoutLine {
    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;
    u32 first = 0;  // text position of its first character
    u32 last = 0;   // and of its last, inclusive
};

struct LineHit {
    int flag = 0;  // 1 when the place lies between the two entries
    i32 x = 0, y = 0, width = 0, height = 0;
    u32 first = 0, last = 0;
    i32 nextX = 0, nextY = 0, nextWidth = 0, nextHeight = 0;
    u32 nextFirst = 0, nextLast = 0;
};

// One piece of the line being built. Its text stays in the paragraph buffer (units
// textStart to textStart + count), which lives until the line is finished: lines
// never run past the end of their paragraph.
struct PendingItem {
    enum Kind : u8 { kText, kImage, kRule };
    u32 count = 0;
    StyleFlags style = kStyleInitial;
    i32 x = 0;
    i32 width = 0;
    i32 height = 0;  // images: the drawn height
    u32 sourcePosition = 0;
    u32 textStart = 0;
    u32 run = 0;  // index in the run list
    Image* image = nullptr;  // one reference held
    Kind kind = kText;
};

class PageLayout {
public:
    enum FontSlot { kNormal, kLarge, kBold, kItalic, kUnderline, kWorkNormal, kWorkLarge, kSlotCount };

    PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;
    ~PageLayout();

    // Borrowed; must outlive the layout or be replaced first.
    void SetBook(LayoutText* text) { m_text = text; }
    // False, changing nothing, when both fonts equal the ones in use (face compared
    // exactly, size and antialias flag); otherwise every slot is refilled from the
    // font cache with the two faces, sizes and antialias flags. The fonts stay the
    // caller's. Null fonts are refused with false.
    bool SetFonts(Font* normal, Font* large);
    // SetFonts with fonts of style 0 taken from the font cache; false when nothing
    // changed or the fonts cannot be had.
    bool SetFontFaces(const String& normalFace, int normalSize, const String& largeFace, int largeSize, int antialias);
    void SetJustify(bool justify) { m_justify = justify; }
    void SetLineSpacing(u32 percent) { m_lineSpacing = percent; }
    void SetColors(const Color& text, const Color& second, const Color& link, const Color& highlight);
    // Equal positions clear the selection.
    void SetSelection(u32 a, u32 b);

    // Lays out the page that starts at position in style. Answers 0 with position
    // and style moved to where the next page starts (position kNoTextPosition when
    // the text ends on this page), or -1 with both unchanged when no fonts or book
    // are set, the surface is empty or a read of the book fails. Measure-only draws
    // nothing and leaves the word list and the hot regions as they were.
    int LayoutPage(Graphics& graphics, u32& position, PageHotRegions* regions, StyleFlags& style, bool measureOnly);

    // Hit tests on the word list of the page drawn last; each fills hit with the
    // entry found and the one after it (flag 1 when the place lies between the two).
    // An empty list answers 0 and leaves hit as it was.
    //
    // LineAtOffset answers the position itself when an entry holds it or it lies
    // between two entries, and otherwise the index of the last entry, which hit
    // then describes: callers tell the two apart by what hit holds, not by the
    // number.
    int LineAtOffset(u32 position, LineHit& hit) const;
    // LineAtPoint answers the index of the entry found; a point after every entry
    // gives the last one, with flag 0.
    int LineAtPoint(int x, int y, LineHit& hit) const;
    const std::vector<LayoutLine>& Words() const { return m_words; }

    // The font for the style, set on the graphics with the text or link colour.
    // Borrowed from a slot; valid until the slots change.
    // colorIsLink, when given, is which of the two colours this layout last set
    // (-1 for neither), so that an unchanged one is not set again.
    Font* FontForStyle(Graphics& graphics, StyleFlags style, int* colorIsLink = nullptr);
    void SetStyleColor(Graphics& graphics, StyleFlags style, int* colorIsLink);
    // The drawn size of an image of w x h on a page of W x H with the font's ascent.
    static void ScaleImage(int& w, int& h, int pageWidth, int pageHeight, int ascent);
    // Where a line ends inside the length units of text of which the first n fit:
    // the number of units that stay on the line (spaces after the break hang at its
    // end), or 0 when the first n units offer no break.
    static u32 BreakPosition(const UniChar* text, u32 n, u32 length);

private:
    struct PageState;
    void ReleaseSlots();
    FontCache& Cache();
    Font* Acquire(const String& face, int size, int style, int antialias);
    Font* WorkFont(int slot, const Font& base, int size, int bits);
    // The width of the glyph that stands for a substituted unit, or 0 after drawing
    // it at drawAt.
    int SubstitutedGlyph(Graphics& graphics, const GlyphSubstitution& entry, const Point* drawAt);
    int MeasureUnits(Graphics& graphics, const UniChar* units, u32 count);
    // How many of the units fit in the width; when all do, wholeWidth may be given
    // their width, measured on the way.
    u32 FitUnits(Graphics& graphics, const UniChar* units, u32 count, int width, int* wholeWidth);
    void DrawUnits(Graphics& graphics, const UniChar* units, u32 count, int x, int baseline);
    void SetCurrentFont(Graphics& graphics, PageState& page, StyleFlags style);
    void Place(PageState& page, const PendingItem& item, int lineHeight, int ascent);
    void FinishLine(Graphics& graphics, PageState& page, bool justify);
    bool NextLineFits(const PageState& page) const;
    bool FinishLineAndFit(Graphics& graphics, PageState& page, bool justify);
    // The steps of a page: each places one run (or ends the page before it).
    void PlaceRuns(Graphics& graphics, PageState& page);
    void BreakPage(Graphics& graphics, PageState& page, const TextRun& run);
    void PlaceRule(Graphics& graphics, PageState& page, const TextRun& run);
    void PlaceImage(Graphics& graphics, PageState& page, const TextRun& run);
    void PlaceText(Graphics& graphics, PageState& page, const TextRun& run);
    bool BreakBack(Graphics& graphics, PageState& page, const TextRun& run, u32 u);
    void DrawLine(Graphics& graphics, PageState& page, bool justify);
    void DrawPieces(Graphics& graphics, PageState& page, const std::vector<PendingItem>& pieces, int shift,
                    int freeSpace, bool justify);
    void ClearPending();
    // LayoutPage with long paragraphs read by heads of headUnits units (0: whole);
    // sets needsWhole, changing nothing else, when the heads did not suffice.
    int LayoutPageWith(Graphics& graphics, u32& position, PageHotRegions* regions, StyleFlags& style,
                       bool measureOnly, u32 headUnits, bool* needsWhole);

    LayoutText* m_text = nullptr;
    Font* m_slots[kSlotCount] = {};
    static constexpr int kEarlierWorkFonts = 3;
    Font* m_earlierWork[2][kEarlierWorkFonts] = {};  // behind kWorkNormal and kWorkLarge
    u32 m_workFontsMade = 0;  // changes whenever a working font may have been freed
    std::unique_ptr<FontCache> m_ownCache;  // only when the process has no cache
    bool m_justify = false;
    u32 m_lineSpacing = 100;
    StyleFlags m_style = 0xFFFFFFFFu;
    Color m_textColor;
    Color m_secondColor;
    Color m_linkColor;
    Color m_highlightColor;
    ByteArray m_runs;
    std::vector<PendingItem> m_pending;
    ByteArray m_paragraph;
    std::vector<LayoutLine> m_words;
    u32 m_selectionStart = kNoTextPosition;
    u32 m_selectionEnd = kNoTextPosition;
    String m_scratch;
    static u32 HeadForRoom(const PageState& page, u32 headUnits);
    static constexpr u32 kMinHeadUnits = 512;
    static constexpr u32 kRoomHeadSpare = 64;
    static constexpr u32 kMaxHeadUnits = 1u << 15;
    u32 m_headUnits = 2048;  // follows the pages measured, and grows when one outruns a head
};
