// Writes the seed corpus of fuzz_annotations: the annotation values of sidecars as
// the program's own store writes them, and the older notes layout, framed as
// fuzz/AnnotationFraming.h says.
// Usage: annotation_seeds <corpus folder>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "fuzz/AnnotationFraming.h"
#include "reader/annotations/AnnotationStore.h"

namespace {

constexpr u32 kSidecarType = FourCC('V', 'k', 'k', 'z');

// Gives an empty vector when the key has no value; otherwise the bytes are copied out before the
// array is released, so the result stands on its own.
std::vector<u8> ValueOf(const KeyedRecordFile& sidecar, const char16_t* key)
{
    ByteArray* bytes = nullptr;
    if (!sidecar.GetByteArray(String(key), bytes) || !bytes)
        return {};
    std::vector<u8> out(bytes->Data(), bytes->Data() + bytes->ByteLength());
    bytes->Release();
    return out;
}

struct Made {
    const char16_t* quote;
    const char16_t* text;
    u32 start, end;
    int pen;
};

// The values a store writes for these notes and bookmarks.
AnnotationInput Written(const std::vector<Made>& notes, const std::vector<u32>& bookmarks)
{
    KeyedRecordFile sidecar(File(u"C:\\Seeds.kz"), kSidecarType, 0, 0);
    {
        // The inner scope destroys the store before its values are read back from the sidecar
        // below.
        AnnotationStore store(&sidecar);
        for (const Made& m : notes) {
            const String quote(m.quote);
            const String text(m.text);
            store.AddNote(m.start, m.end, m.pen, &quote, &text);
        }
        for (u32 offset : bookmarks)
            store.AddBookmark(offset);
    }
    AnnotationInput in;
    in.keys = kFuzzBookmarksVersion | kFuzzBookmarksCount | kFuzzBookmarksData | kFuzzNotes;
    // The fuzzer takes 8 off the first change, so this one aims at note 0. The others add a note
    // from 3 * 16 = 48 to 48 + 5 = 53 with pen 1.
    in.changes[0] = 8;
    in.changes[1] = 3;
    in.changes[2] = 5;
    in.changes[3] = 1;
    in.count = ValueOf(sidecar, u"Boomarks.TotalNumber");
    in.bookmarks = ValueOf(sidecar, u"Boomarks.Data");
    in.notes = ValueOf(sidecar, u"Notes2.Data");
    return in;
}

// Highest byte first, unlike the little-endian lengths of the framing: 40 becomes 0, 0, 0, 40.
void PutU32BE(std::vector<u8>& out, u32 v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(u8(v >> (24 - 8 * k)));
}

// Each UTF-16 unit goes low byte first, and a zero unit ends the text, so an empty text still
// takes two bytes.
void PutText(std::vector<u8>& out, const std::u16string& text)
{
    for (char16_t unit : text) {
        out.push_back(u8(unit));
        out.push_back(u8(unit >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

bool Write(const std::string& path, const std::vector<u8>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // The file is closed even after a short write, and the close counts too, since buffered bytes
    // may fail to reach the disk only then.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: annotation_seeds <corpus folder>\n");
        return 2;
    }
    const std::string corpus = argv[1];
    bool ok = Write(corpus + "/empty", FrameAnnotationInput(Written({}, {})));
    // Write stands before ok so that it runs even when an earlier seed failed. The notes and
    // bookmarks are given out of position order, and one note starts and ends at 12.
    ok = Write(corpus + "/notes-and-bookmarks",
               FrameAnnotationInput(Written({{u"ab", u"", 258, 260, 2},
                                             {u"a quoted passage", u"my note\rsecond line", 12, 40, 0},
                                             {u"", u"\u00e9t\u00e9 \u4e2d", 12, 12, 3}},
                                            {500, 12, 70}))) && ok;

    AnnotationInput legacy = Written({{u"new", u"", 90, 95, 1}}, {});
    legacy.keys |= kFuzzLegacyNotes;
    // An old note is its start, its end and its text, with no quote or pen. The first takes 8 + 28
    // bytes and the second, with no text, 8 + 2.
    PutU32BE(legacy.legacyNotes, 40);
    PutU32BE(legacy.legacyNotes, 49);
    PutText(legacy.legacyNotes, u"an older note");
    PutU32BE(legacy.legacyNotes, 5);
    PutU32BE(legacy.legacyNotes, 5);
    PutText(legacy.legacyNotes, u"");
    ok = Write(corpus + "/legacy-notes", FrameAnnotationInput(legacy)) && ok;

    AnnotationInput lying = Written({{u"q", u"t", 1, 2, 1}}, {7, 8});
    // Little-endian 0x7FFFFFFF, a count far above the two bookmarks really stored.
    lying.count = {0xFF, 0xFF, 0xFF, 0x7F};
    // Dropping the last byte cuts the only note short; the value must not be empty here.
    lying.notes.pop_back();
    ok = Write(corpus + "/lying-count-cut-note", FrameAnnotationInput(lying)) && ok;
    if (!ok) {
        std::fprintf(stderr, "annotation_seeds: could not write the seeds\n");
        return 1;
    }
    return 0;
}
