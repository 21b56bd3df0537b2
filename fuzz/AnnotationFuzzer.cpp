// The annotations of a sidecar from anyone: the store must load them without a
// fault, answer its queries within its lists, take changes, and every note it read
// or was given must come back the same through a save and a reload. Loaded and
// saved without a change, every value comes back byte for byte, or the store says
// it was damaged (so that its owner keeps the file aside before the save).

#include <string>
#include <vector>

#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "fuzz/AnnotationFraming.h"
#include "fuzz/FuzzScratch.h"
#include "reader/annotations/AnnotationStore.h"

namespace {

constexpr u32 kSidecarType = FourCC('V', 'k', 'k', 'z');

struct Note {
    u32 start, end;
    int pen;
    std::u16string quote, text;
    bool operator==(const Note& o) const
    {
        return start == o.start && end == o.end && pen == o.pen && quote == o.quote && text == o.text;
    }
};

std::vector<Note> NotesOf(const AnnotationStore& store)
{
    std::vector<Note> notes;
    String quote, text;
    for (int i = 0; i < store.NoteCount(); ++i) {
        Note n{};
        if (!store.GetNote(i, n.start, n.end, n.pen, quote, text))
            FuzzFailure("a note below the count could not be read");
        if (n.pen < 0 || n.pen >= kPenCount)
            FuzzFailure("a pen outside the four was kept");
        if (i > 0 && notes.back().start > n.start)
            FuzzFailure("notes out of order");
        n.quote.assign(quote.Data(), quote.Length());
        n.text.assign(text.Data(), text.Length());
        notes.push_back(n);
    }
    return notes;
}

std::vector<u32> BookmarksOf(const AnnotationStore& store)
{
    std::vector<u32> offsets;
    for (int i = 0; i < store.BookmarkCount(); ++i) {
        offsets.push_back(store.BookmarkOffset(i));
        if (i > 0 && offsets[i - 1] > offsets[i])
            FuzzFailure("bookmarks out of order");
    }
    if (store.BookmarkOffset(store.BookmarkCount()) != AnnotationStore::kNone)
        FuzzFailure("an offset past the bookmarks");
    return offsets;
}

// The store's range answer against a plain walk of every note.
void CheckRange(const AnnotationStore& store, const std::vector<Note>& notes, u32 a, u32 b)
{
    int first = -1;
    int last = -1;
    const bool found = store.FindNotesInRange(a, b, first, last);
    int wantFirst = -1;
    int wantLast = -1;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].start >= b)
            break;
        if (notes[i].end >= a) {
            if (wantFirst < 0)
                wantFirst = int(i);
            wantLast = int(i);
        }
    }
    if (found != (wantFirst >= 0) || (found && (first != wantFirst || last != wantLast)))
        FuzzFailure("FindNotesInRange disagrees with a walk of the notes");
}

void Put(KeyedRecordFile& sidecar, const char16_t* key, const std::vector<u8>& value)
{
    sidecar.SetBytes(String(key), value.data(), u32(value.size()));
}

void PutInput(KeyedRecordFile& sidecar, const AnnotationInput& in)
{
    if (in.keys & kFuzzBookmarksVersion)
        Put(sidecar, u"Boomarks.Version", {1, 0, 0, 0});
    if (in.keys & kFuzzBookmarksCount)
        Put(sidecar, u"Boomarks.TotalNumber", in.count);
    if (in.keys & kFuzzBookmarksData)
        Put(sidecar, u"Boomarks.Data", in.bookmarks);
    if (in.keys & kFuzzLegacyNotes)
        Put(sidecar, u"Notes.Data", in.legacyNotes);
    if (in.keys & kFuzzNotes)
        Put(sidecar, u"Notes2.Data", in.notes);
}

std::vector<u8> ValueOf(const KeyedRecordFile& sidecar, const char16_t* key)
{
    ByteArray* bytes = nullptr;
    if (!sidecar.GetByteArray(String(key), bytes) || !bytes)
        return {};
    std::vector<u8> value(bytes->Data(), bytes->Data() + bytes->ByteLength());
    bytes->Release();
    return value;
}

// A store read and saved without a change writes back every value it read as it
// was, unless it says it is damaged. The old notes key is read into the new one
// and removed by design, so the new one then holds more.
void CheckUntouchedSave(const AnnotationInput& in)
{
    KeyedRecordFile sidecar(File(u"C:\\Book Data\\Untouched.kz"), kSidecarType, 0, 0);
    PutInput(sidecar, in);
    bool damaged = false;
    {
        AnnotationStore store(&sidecar);
        damaged = store.IsDamaged();
    }
    if (damaged)
        return;
    const struct {
        AnnotationKeyBits bit;
        const char16_t* key;
        const std::vector<u8>* value;
    } kept[] = {
        {kFuzzBookmarksCount, u"Boomarks.TotalNumber", &in.count},
        {kFuzzBookmarksData, u"Boomarks.Data", &in.bookmarks},
        {kFuzzNotes, u"Notes2.Data", &in.notes},
    };
    for (const auto& k : kept) {
        if (!(in.keys & k.bit) || (k.bit == kFuzzNotes && (in.keys & kFuzzLegacyNotes)))
            continue;
        if (ValueOf(sidecar, k.key) != *k.value)
            FuzzFailure("a value was written back otherwise and the store did not say it was damaged");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    AnnotationInput in;
    if (!UnframeAnnotationInput(data, size, in))
        return 0;
    CheckUntouchedSave(in);
    KeyedRecordFile sidecar(File(u"C:\\Book Data\\Fuzzed.kz"), kSidecarType, 0, 0);
    PutInput(sidecar, in);

    std::vector<Note> notes;
    std::vector<u32> bookmarks;
    {
        AnnotationStore store(&sidecar);
        notes = NotesOf(store);
        bookmarks = BookmarksOf(store);
        if (bookmarks.size() > in.bookmarks.size() / 4)
            FuzzFailure("more bookmarks than their data holds");
        if (sidecar.GetLength(String(u"Notes.Data")) >= 0)
            FuzzFailure("the legacy notes were left behind");
        for (const Note& n : notes) {
            CheckRange(store, notes, n.start, n.end);
            CheckRange(store, notes, n.end, n.end + 1);
            CheckRange(store, notes, n.start + 1, n.start);
        }
        CheckRange(store, notes, 0, AnnotationStore::kNone);

        // The changes: remove one note by a possibly stale index, add one, change
        // one and add and remove a bookmark; the walk above is the model.
        const int count = store.NoteCount();
        const int victim = int(in.changes[0]) - 8;
        const u32 serialBefore = store.NoteSerial(victim);
        if (store.RemoveNote(victim)) {
            notes.erase(notes.begin() + victim);
            if (store.NoteIndexOfSerial(serialBefore) != -1)
                FuzzFailure("a removed note is still found by its serial");
        } else if (victim >= 0 && victim < count) {
            FuzzFailure("a note below the count could not be removed");
        }
        if (store.NoteCount() != int(notes.size()))
            FuzzFailure("a bad index removed a note");
        const u32 start = u32(in.changes[1]) * 16;
        const String quote(u"fuzz");
        const String text(u"");
        const int added = store.AddNote(start, start + in.changes[2], in.changes[3], &quote, &text);
        Note addedNote{start, start + in.changes[2], in.changes[3] < kPenCount ? in.changes[3] : kPenCount - 1,
                       u"fuzz", u""};
        if (added < 0 || added > int(notes.size()))
            FuzzFailure("AddNote answered an index outside the list");
        notes.insert(notes.begin() + added, addedNote);
        const String changed(u"changed \u00e9");
        const int target = store.NoteCount() - 1;
        if (!store.SetNote(target, in.changes[0] & 3, nullptr, &changed))
            FuzzFailure("SetNote refused a note below the count");
        notes[std::size_t(target)].pen = in.changes[0] & 3;
        notes[std::size_t(target)].quote.clear();
        notes[std::size_t(target)].text.assign(changed.Data(), changed.Length());
        if (!(NotesOf(store) == notes))
            FuzzFailure("the notes differ from what was read and changed");
        store.AddBookmark(start);
        bookmarks = BookmarksOf(store);
    }

    AnnotationStore again(&sidecar);
    if (!(NotesOf(again) == notes))
        FuzzFailure("the notes read back differ from the ones saved");
    if (BookmarksOf(again) != bookmarks)
        FuzzFailure("the bookmarks read back differ from the ones saved");
    return 0;
}
