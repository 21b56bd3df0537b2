/*
 * Checks how AnnotationStore keeps a book's bookmarks and notes and how it writes them to the
 * sidecar, down to the bytes. A test fills a sidecar with raw values, builds a store over it and
 * reads the lists back, or it edits a store, lets it go out of scope and then compares the
 * sidecar's values. The store uses the sidecar through a pointer, so the sidecar has to outlive
 * it; with a null pointer it works in memory alone. Small builders compose the expected bytes, so
 * the format is stated here independently of the store.
 */
#include "reader/annotations/AnnotationStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "platform/headless/PosixFilePeer.h"

namespace {

using Bytes = std::vector<u8>;

constexpr u32 kSidecarType = FourCC('V', 'k', 'k', 'z');
constexpr u32 kNone = AnnotationStore::kNone;

String Key(const char* text)
{
    return String(text, kCodePageHandheld);
}

// Copies by length, not up to a zero unit, so a stray zero inside a string would show up in a
// comparison.
std::u16string Units(const String& s)
{
    return std::u16string(s.Data(), s.Length());
}

// A sidecar held in memory only: its file does not exist and it is not writable,
// so nothing reaches the disk.
class MemorySidecar {
public:
    MemorySidecar() : m_file(File(u"C:\\Nowhere\\Sidecar.kz"), kSidecarType, 0, 0) {}

    KeyedRecordFile* operator->() { return &m_file; }
    KeyedRecordFile* Get() { return &m_file; }

    void Put(const char* key, const Bytes& value) { m_file.SetBytes(Key(key), value.data(), u32(value.size())); }
    // A key with an empty value has length 0 and counts as present; a negative length means the
    // key is absent.
    bool Has(const char* key) const { return m_file.GetLength(Key(key)) >= 0; }
    // Gives an empty result both for an absent key and for an empty value, so tests that must tell
    // them apart also ask Has.
    Bytes Value(const char* key) const
    {
        ByteArray* bytes = nullptr;
        if (!m_file.GetByteArray(Key(key), bytes) || !bytes)
            return {};
        Bytes out(bytes->Data(), bytes->Data() + bytes->ByteLength());
        // The lookup hands over a reference to the array, which is given back once the bytes are
        // copied.
        bytes->Release();
        return out;
    }

private:
    KeyedRecordFile m_file;
};

// Bookmark values use this order: LE(500) is F4 01 00 00.
Bytes LE(u32 v)
{
    return {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
}

// The numbers in a note record use this order: BE(258) is 00 00 01 02.
Bytes BE(u32 v)
{
    return {u8(v >> 24), u8(v >> 16), u8(v >> 8), u8(v)};
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// UTF-16 little-endian units and a zero unit.
Bytes Utf16z(const std::u16string& text)
{
    Bytes out;
    for (char16_t unit : text) {
        out.push_back(u8(unit));
        out.push_back(u8(unit >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// A whole record in the present format: 12 bytes of numbers, then two strings, each closed by its
// zero unit. No length is stored, so a reader finds the next record only by walking through both
// strings.
Bytes NoteBytes(u32 start, u32 end, u32 pen, const std::u16string& quote, const std::u16string& text)
{
    return Cat({BE(start), BE(end), BE(pen), Utf16z(quote), Utf16z(text)});
}

// The older record has neither pen nor quote, so its text begins at byte 8 instead of after a
// quote.
Bytes LegacyNoteBytes(u32 start, u32 end, const std::u16string& text)
{
    return Cat({BE(start), BE(end), Utf16z(text)});
}

// Takes its bytes by value, so the caller's record stays whole for other cases. The drop must not
// exceed the size, or the unsigned subtraction wraps round.
Bytes Cut(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

struct Note {
    u32 start;
    u32 end;
    int pen;
    std::u16string quote;
    std::u16string text;
    bool operator==(const Note& o) const
    {
        return start == o.start && end == o.end && pen == o.pen && quote == o.quote && text == o.text;
    }
};

// Lets a failed comparison print a note in readable form. The strings appear as unit counts,
// because a narrow stream does not print UTF-16 text.
std::ostream& operator<<(std::ostream& out, const Note& n)
{
    out << "{" << n.start << ".." << n.end << " pen " << n.pen << " quote " << n.quote.size() << " units, text "
        << n.text.size() << " units}";
    return out;
}

// Reads the notes through the public getter in index order, so comparing the result checks the
// sorting as well as the contents.
std::vector<Note> NotesOf(const AnnotationStore& store)
{
    std::vector<Note> notes;
    for (int i = 0; i < store.NoteCount(); ++i) {
        Note n{};
        String quote, text;
        EXPECT_TRUE(store.GetNote(i, n.start, n.end, n.pen, quote, text));
        n.quote = Units(quote);
        n.text = Units(text);
        notes.push_back(n);
    }
    return notes;
}

std::vector<u32> BookmarksOf(const AnnotationStore& store)
{
    std::vector<u32> offsets;
    for (int i = 0; i < store.BookmarkCount(); ++i)
        offsets.push_back(store.BookmarkOffset(i));
    return offsets;
}

// Returns the index at which the note was placed, which depends on its start and is not always the
// end of the list.
int Add(AnnotationStore& store, u32 start, u32 end, int pen, const char16_t* quote, const char16_t* text)
{
    const String q(quote);
    const String t(text);
    return store.AddNote(start, end, pen, &q, &t);
}

struct KeyValue {
    const char* key;
    Bytes value;
};

// What the data holds is loaded; anything a save would not write back as it was
// read marks the store damaged, so that its owner keeps a copy first.
TEST(AnnotationStoreTest, BookmarksLoadOnlyWhatTheDataHolds)
{
    struct Case {
        const char* name;
        std::vector<KeyValue> values;
        std::vector<u32> expected;
        bool damaged;
    };
    // Left unsorted so that the cases can tell cutting from sorting: with a count of 2 the store
    // takes 500 and 12 and then sorts them to 12, 500. Had it sorted first, the result would be
    // 12, 70.
    const Bytes three = Cat({LE(500), LE(12), LE(70)});
    const Bytes sorted = Cat({LE(12), LE(70), LE(500)});
    // An absent version key loses the bookmarks, while a wrong version value still loads them. The
    // value 77 marks the store damaged all the same, since a save writes 1. A count of 0xFFFFFFFF
    // is held to the three offsets that the data contains.
    const Case cases[] = {
        {"whole and in order",
         {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", LE(3)}, {"Boomarks.Data", sorted}},
         {12, 70, 500},
         false},
        {"none at all", {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", LE(0)}, {"Boomarks.Data", {}}}, {}, false},
        {"no keys", {}, {}, false},
        {"no version: no bookmarks", {{"Boomarks.TotalNumber", LE(3)}, {"Boomarks.Data", three}}, {}, true},
        {"sorted on load", {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", LE(3)}, {"Boomarks.Data", three}},
         {12, 70, 500},
         true},
        {"version value is not checked",
         {{"Boomarks.Version", LE(77)}, {"Boomarks.TotalNumber", LE(3)}, {"Boomarks.Data", sorted}},
         {12, 70, 500},
         true},
        {"count absent", {{"Boomarks.Version", LE(1)}, {"Boomarks.Data", three}}, {}, true},
        {"data absent", {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", LE(3)}}, {}, true},
        {"count below the data: the first ones",
         {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", LE(2)}, {"Boomarks.Data", three}},
         {12, 500},
         true},
        {"count beyond the data: the data's",
         {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", LE(0xFFFFFFFF)}, {"Boomarks.Data", three}},
         {12, 70, 500},
         true},
        {"a partial last offset is dropped",
         {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", LE(3)}, {"Boomarks.Data", Cut(three, 1)}},
         {12, 500},
         true},
        {"a short count reads as none",
         {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", {3, 0}}, {"Boomarks.Data", three}},
         {},
         true},
        {"offsets compare unsigned",
         {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", LE(2)},
          {"Boomarks.Data", Cat({LE(0x80000000), LE(5)})}},
         {5, 0x80000000},
         true},
        {"offsets in unsigned order are whole",
         {{"Boomarks.Version", LE(1)}, {"Boomarks.TotalNumber", LE(2)},
          {"Boomarks.Data", Cat({LE(5), LE(0x80000000)})}},
         {5, 0x80000000},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sidecar for each case, so a key the case leaves out is really absent and not left
        // over from the case before.
        MemorySidecar sidecar;
        for (const KeyValue& kv : c.values)
            sidecar.Put(kv.key, kv.value);
        AnnotationStore store(sidecar.Get());
        EXPECT_EQ(BookmarksOf(store), c.expected);
        EXPECT_EQ(store.IsDamaged(), c.damaged);
    }
}

// The offsets are added out of order, and the last has four different bytes, so the saved data
// shows both the sorting and the byte order.
TEST(AnnotationStoreTest, BookmarksSaveAsLittleEndianOffsetsInOrder)
{
    MemorySidecar sidecar;
    {
        AnnotationStore store(sidecar.Get());
        store.AddBookmark(70);
        store.AddBookmark(12);
        store.AddBookmark(0x01020304);
    }
    EXPECT_EQ(sidecar.Value("Boomarks.Version"), LE(1));
    EXPECT_EQ(sidecar.Value("Boomarks.TotalNumber"), LE(3));
    EXPECT_EQ(sidecar.Value("Boomarks.Data"), Bytes({12, 0, 0, 0, 70, 0, 0, 0, 4, 3, 2, 1}));

    // Removing the last one still writes all three keys.
    {
        AnnotationStore store(sidecar.Get());
        // Each removal moves the later bookmarks down by one, so index 0 stays valid until the
        // list is empty.
        while (store.BookmarkCount() > 0)
            EXPECT_TRUE(store.RemoveBookmark(0));
    }
    EXPECT_EQ(sidecar.Value("Boomarks.Version"), LE(1));
    EXPECT_EQ(sidecar.Value("Boomarks.TotalNumber"), LE(0));
    // Needed beside the next check, because Value would also return nothing if the key were
    // missing.
    EXPECT_TRUE(sidecar.Has("Boomarks.Data"));
    EXPECT_EQ(sidecar.Value("Boomarks.Data"), Bytes());
}

TEST(AnnotationStoreTest, BookmarkIndexesAndRanges)
{
    AnnotationStore store(nullptr);
    // The last offset would be negative as a signed number and would then sort first; compared
    // unsigned it comes last.
    for (u32 offset : {500u, 12u, 70u, 0xFFFFFFF0u})
        store.AddBookmark(offset);
    EXPECT_EQ(BookmarksOf(store), std::vector<u32>({12, 70, 500, 0xFFFFFFF0u}));
    // An index outside the list gives kNone, so a caller can ask for a bookmark without checking
    // the count first.
    EXPECT_EQ(store.BookmarkOffset(-1), kNone);
    EXPECT_EQ(store.BookmarkOffset(4), kNone);
    EXPECT_FALSE(store.RemoveBookmark(-1));
    EXPECT_FALSE(store.RemoveBookmark(4));
    EXPECT_EQ(store.BookmarkCount(), 4);

    struct Case {
        u32 a, b;
        int expected;
    };
    // The answer is the lowest index whose offset lies in [a, b), or -1. With 12, 70, 500 and
    // 0xFFFFFFF0 stored, a = 100 skips two offsets and finds 500 at index 2, while [71, 500) finds
    // nothing because 500 itself is excluded.
    const Case cases[] = {
        {100, kNone, 2},  // to the end
        {501, kNone, 3},  // past 2^31, unsigned
        {0, 12, -1},      // b is exclusive
        {12, 13, 0},      // a is inclusive
        {71, 500, -1},
        {0, kNone, 0},
        {70, 12, -1},  // an empty range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
        EXPECT_EQ(store.FindBookmarkInRange(c.a, c.b), c.expected);
    }
}

TEST(AnnotationStoreTest, NotesSaveAsBigEndianNumbersThenLittleEndianText)
{
    MemorySidecar sidecar;
    {
        AnnotationStore store(sidecar.Get());
        // Added first but saved second, because its start of 258 comes after the other note's 7.
        // The numbers 258 and 260 need two bytes, which makes their order visible.
        Add(store, 258, 260, 2, u"ab", u"");
        Add(store, 7, 7, 0, u"", u"\u00e9\u4e2d");
    }
    const Bytes expected = Cat({
        {0, 0, 0, 7}, {0, 0, 0, 7}, {0, 0, 0, 0},  // start, end, pen
        {0, 0},                                    // empty quote
        {0xE9, 0x00, 0x2D, 0x4E, 0, 0},            // text: e acute, a CJK unit
        {0, 0, 1, 2}, {0, 0, 1, 4}, {0, 0, 0, 2},  // 258, 260, pen 2
        {0x61, 0x00, 0x62, 0x00, 0x00, 0x00},      // quote "ab"
        {0, 0},                                    // empty text
    });
    EXPECT_EQ(sidecar.Value("Notes2.Data"), expected);

    // An empty list is written as an empty value, replacing the old one.
    {
        AnnotationStore store(sidecar.Get());
        EXPECT_EQ(store.NoteCount(), 2);
        // Removed from the back, so the remaining note keeps index 0.
        EXPECT_TRUE(store.RemoveNote(1));
        EXPECT_TRUE(store.RemoveNote(0));
    }
    EXPECT_TRUE(sidecar.Has("Notes2.Data"));
    EXPECT_EQ(sidecar.Value("Notes2.Data"), Bytes());
}

// A damaged value keeps the notes before the damage, and says it is damaged.
TEST(AnnotationStoreTest, NotesLoadUpToTheFirstIncompleteRecord)
{
    const Bytes first = NoteBytes(258, 260, 1, u"ab", u"note");
    // This record is 24 bytes long: 12 of numbers, 4 for the quote "q" with its zero unit and 8
    // for three units of text with theirs. The cuts below rest on these sizes: 11 bytes stop
    // inside the pen, 16 stop just after the quote, and dropping 2 removes only the last zero
    // unit.
    const Bytes second = NoteBytes(300, 310, 3, u"q", u"\u00e9t\u00e9");
    const Note firstNote{258, 260, 1, u"ab", u"note"};
    const Note secondNote{300, 310, 3, u"q", u"\u00e9t\u00e9"};
    struct Case {
        const char* name;
        Bytes value;
        std::vector<Note> expected;
        bool damaged;
    };
    // An incomplete record is left out whole and not kept in part. A pen of 4 or 0xFFFFFFFF loads
    // as 3, so the stored number is treated as unsigned. Records with equal starts are already in
    // order whatever their ends, so they do not count as damage, and neither does an end before
    // its start.
    const Case cases[] = {
        {"two whole records", Cat({first, second}), {firstNote, secondNote}, false},
        {"last record cut in its text", Cat({first, Cut(second, 3)}), {firstNote}, true},
        {"last record without its text's zero unit", Cat({first, Cut(second, 2)}), {firstNote}, true},
        {"last record cut in its numbers", Cat({first, Bytes(second.begin(), second.begin() + 11)}), {firstNote}, true},
        {"last record cut after its quote", Cat({first, Bytes(second.begin(), second.begin() + 16)}), {firstNote}, true},
        {"one stray byte after the records", Cat({first, Bytes{0x41}}), {firstNote}, true},
        {"an odd byte inside a string", Cat({first, Cut(second, 1)}), {firstNote}, true},
        {"a first record running past the end", Cut(first, 2), {}, true},
        {"empty value", {}, {}, false},
        {"pen past the four is clamped", NoteBytes(1, 2, 4, u"", u""), {{1, 2, 3, u"", u""}}, true},
        {"pen 0xFFFFFFFF is clamped", NoteBytes(1, 2, 0xFFFFFFFF, u"", u""), {{1, 2, 3, u"", u""}}, true},
        {"stored out of order", Cat({second, first}), {firstNote, secondNote}, true},
        {"the same start in the order made", Cat({NoteBytes(5, 9, 0, u"", u"b"), NoteBytes(5, 6, 0, u"", u"a")}),
         {{5, 9, 0, u"", u"b"}, {5, 6, 0, u"", u"a"}},
         false},
        {"an end before the start is kept", NoteBytes(9, 3, 0, u"", u""), {{9, 3, 0, u"", u""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySidecar sidecar;
        sidecar.Put("Notes2.Data", c.value);
        AnnotationStore store(sidecar.Get());
        EXPECT_EQ(NotesOf(store), c.expected);
        EXPECT_EQ(store.IsDamaged(), c.damaged);
    }
}

TEST(AnnotationStoreTest, LegacyNotesAreImportedOnceWithPenZeroAndNoQuote)
{
    MemorySidecar sidecar;
    // The third old record lacks its text's zero unit, so it is dropped by the same rule as in the
    // present format, and the two before it are imported.
    sidecar.Put("Notes.Data", Cat({LegacyNoteBytes(40, 49, u"old"), LegacyNoteBytes(5, 5, u"point"),
                                   Cut(LegacyNoteBytes(60, 61, u"cut"), 2)}));
    sidecar.Put("Notes2.Data", NoteBytes(40, 41, 2, u"ne", u"new"));
    {
        AnnotationStore store(sidecar.Get());
        // Imported first, so at the same start the old note comes before the new.
        EXPECT_EQ(NotesOf(store), std::vector<Note>({{5, 5, 0, u"", u"point"},
                                                     {40, 49, 0, u"", u"old"},
                                                     {40, 41, 2, u"ne", u"new"}}));
        // The old key is gone while the store is still alive. A later load therefore finds nothing
        // to import, and the old notes are not added twice.
        EXPECT_FALSE(sidecar.Has("Notes.Data"));
        EXPECT_TRUE(store.IsDamaged()) << "the old value's last record was cut";
    }
    EXPECT_FALSE(sidecar.Has("Notes.Data"));
    // After the store is gone, old and new notes stand together under the new key in the present
    // format, sorted by start.
    EXPECT_EQ(sidecar.Value("Notes2.Data"), Cat({NoteBytes(5, 5, 0, u"", u"point"), NoteBytes(40, 49, 0, u"", u"old"),
                                                 NoteBytes(40, 41, 2, u"ne", u"new")}));
}

// A new note goes after those with the same start, whatever their ends. The returned index holds
// only until the list changes: "first" is placed at 0, then "earlier" with start 5 moves it to 1.
TEST(AnnotationStoreTest, NotesWithTheSameStartKeepTheOrderTheyWereMadeIn)
{
    AnnotationStore store(nullptr);
    EXPECT_EQ(Add(store, 10, 20, 0, u"", u"first"), 0);
    EXPECT_EQ(Add(store, 10, 12, 1, u"", u"second"), 1);
    EXPECT_EQ(Add(store, 5, 30, 2, u"", u"earlier"), 0);
    EXPECT_EQ(Add(store, 10, 10, 3, u"", u"third"), 3);
    std::vector<std::u16string> texts;
    for (const Note& n : NotesOf(store))
        texts.push_back(n.text);
    EXPECT_EQ(texts, std::vector<std::u16string>({u"earlier", u"first", u"second", u"third"}));
}

// A note's end is inclusive: a note ending exactly at a overlaps [a, b); one
// starting exactly at b does not.
TEST(AnnotationStoreTest, FindNotesInRangeBoundaries)
{
    AnnotationStore store(nullptr);
    Add(store, 10, 19, 0, u"", u"");  // 0
    Add(store, 20, 29, 0, u"", u"");  // 1
    Add(store, 40, 40, 0, u"", u"");  // 2: a point
    Add(store, 0xFFFFFF00, 0xFFFFFFFE, 0, u"", u"");  // 3: past 2^31
    struct Case {
        u32 a, b;
        bool found;
        int first, last;
    };
    // A note is found when its start is below b and its end is at least a. For [15, 25) both
    // 10..19 and 20..29 qualify, giving the span 0 to 1. In the rows that find nothing, the two -1
    // values only fill the fields and are not compared.
    const Case cases[] = {
        {19, 20, true, 0, 0},   // ends exactly at a; the next starts exactly at b
        {20, 21, true, 1, 1},
        {5, 10, false, -1, -1},  // starts exactly at b
        {30, 40, false, -1, -1},
        {40, 41, true, 2, 2},   // a point note inside a one-unit range
        {41, 50, false, -1, -1},
        {0, kNone, true, 0, 3},
        {0x80000000, kNone, true, 3, 3},
        {15, 25, true, 0, 1},
        {25, 15, false, -1, -1},  // an empty range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
        int first = -1;
        int last = -1;
        EXPECT_EQ(store.FindNotesInRange(c.a, c.b, first, last), c.found);
        if (c.found) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }

    // The span may hold a short note that does not reach the range.
    AnnotationStore nested(nullptr);
    Add(nested, 0, 100, 0, u"", u"");
    Add(nested, 10, 12, 0, u"", u"");
    Add(nested, 50, 60, 0, u"", u"");
    int first = -1;
    int last = -1;
    // [30, 55) meets 0..100 and 50..60 but not 10..12 between them, and the span still runs from 0
    // to 2. A caller has to test each note within the span before treating it as part of the
    // range.
    EXPECT_TRUE(nested.FindNotesInRange(30, 55, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);
}

TEST(AnnotationStoreTest, BadAndStaleNoteIndexesChangeNothing)
{
    AnnotationStore store(nullptr);
    Add(store, 10, 20, 0, u"q", u"ten");
    Add(store, 30, 40, 1, u"q", u"thirty");
    const std::vector<Note> before = NotesOf(store);
    // Marker values that no stored note has, so the checks after the loop show that a failed
    // GetNote leaves start and quote as they were.
    u32 start = 99, end = 99;
    int pen = 99;
    String quote(u"kept"), text(u"kept");
    // With two notes stored, 2 is the first index past the end; the others lie just below the list
    // and far beyond it.
    for (int bad : {-1, 2, 1 << 30}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(store.RemoveNote(bad));
        EXPECT_FALSE(store.SetNote(bad, 1, nullptr, nullptr));
        EXPECT_FALSE(store.GetNote(bad, start, end, pen, quote, text));
        EXPECT_EQ(store.NoteSerial(bad), kNone);
    }
    EXPECT_EQ(start, 99u);
    EXPECT_EQ(Units(quote), u"kept");
    EXPECT_EQ(NotesOf(store), before);

    // A caller that keeps "thirty" across an addition before it finds it again
    // by its serial, and learns when it has gone.
    const u32 serial = store.NoteSerial(1);
    Add(store, 1, 2, 0, u"", u"one");
    EXPECT_EQ(store.NoteIndexOfSerial(serial), 2);
    EXPECT_TRUE(store.RemoveNote(store.NoteIndexOfSerial(serial)));
    EXPECT_EQ(store.NoteIndexOfSerial(serial), -1);
    // A serial that is gone gives index -1, which RemoveNote refuses, so the two calls can be
    // chained without removing another note.
    EXPECT_FALSE(store.RemoveNote(store.NoteIndexOfSerial(serial)));
    EXPECT_EQ(store.NoteCount(), 2);
    // Serials are not reused.
    EXPECT_NE(store.NoteSerial(store.NoteCount() - 1), serial);
    EXPECT_NE(store.NoteSerial(Add(store, 50, 50, 0, u"", u"")), serial);
}

// A null string clears its field and does not mean "leave it as it is": the first change passes no
// quote, and the old one becomes empty. To keep a field, a caller has to pass its present value
// again. Pens are signed here, so -4 becomes 0 while 9 becomes 3.
TEST(AnnotationStoreTest, SetNoteKeepsTheRangeAndClampsThePen)
{
    AnnotationStore store(nullptr);
    Add(store, 10, 20, 0, u"quote", u"text");
    const String text(u"changed");
    EXPECT_TRUE(store.SetNote(0, 9, nullptr, &text));
    EXPECT_EQ(NotesOf(store), std::vector<Note>({{10, 20, 3, u"", u"changed"}}));
    EXPECT_TRUE(store.SetNote(0, -4, &text, nullptr));
    EXPECT_EQ(NotesOf(store), std::vector<Note>({{10, 20, 0, u"changed", u""}}));
    EXPECT_EQ(Add(store, 1, 1, 12, nullptr, nullptr), 0);
    EXPECT_EQ(NotesOf(store)[0], (Note{1, 1, 3, u"", u""}));
}

// Gives each test its own folder as the root of the headless file system, so that the real file
// code runs without touching anything else.
class AnnotationStoreFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The scratch folder comes from the environment when it is set and not empty, otherwise
        // from a folder under the current one. Suite and test names keep the tests apart.
        const char* scratch = std::getenv("ORRA_TEST_TMP");
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::string(scratch && *scratch ? scratch : "test-tmp") + "/reader-" + info->test_suite_name() +
                 "." + info->name();
        // Clears what an earlier run left, since an old sidecar would be loaded and mixed with the
        // new notes. The folder "C" under the root stands for drive C:.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root + "/C/Book Data");
        SetHeadlessFileRoot(m_root.c_str());
    }
    // The root is set for the whole process, so it is cleared for the tests that follow.
    void TearDown() override { SetHeadlessFileRoot(nullptr); }

    std::string m_root;
};

// The road the book view takes: open the sidecar, keep the store while reading,
// delete the store, then the sidecar, which writes the file.
TEST_F(AnnotationStoreFileTest, BookmarksAndNotesSurviveTheSidecarFile)
{
    const File path(u"C:\\Book Data\\Book.kz");
    // Listed in the order the store keeps, with the two notes at 12 in the order they are added,
    // so the loaded list can be compared directly. An empty quote, an empty text and a line end
    // inside a text are among them.
    const std::vector<Note> notes = {{0, 0, 1, u"A", u""}, {12, 99, 2, u"quoted", u"line one\rline two"},
                                     {12, 14, 3, u"", u"\u00e9\u00e8\u4e2d"}};
    {
        // Declared before the store and so destroyed after it: the store can still reach the
        // sidecar when it goes, and the file is written once the store has finished.
        KeyedRecordFile sidecar(path, kSidecarType, kKeyedWritable | kKeyedWrapped, 0);
        AnnotationStore store(&sidecar);
        for (const Note& n : notes) {
            const String quote(n.quote.c_str());
            const String text(n.text.c_str());
            store.AddNote(n.start, n.end, n.pen, &quote, &text);
        }
        store.AddBookmark(4000);
        store.AddBookmark(12);
    }
    // Opened again from the disk with the same type and flags; the first pair is gone, so what is
    // found here came through the file.
    KeyedRecordFile sidecar(path, kSidecarType, kKeyedWritable | kKeyedWrapped, 0);
    AnnotationStore store(&sidecar);
    EXPECT_EQ(NotesOf(store), notes);
    EXPECT_EQ(BookmarksOf(store), std::vector<u32>({12, 4000}));
}

}  // namespace
