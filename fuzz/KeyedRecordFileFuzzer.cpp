// KeyedRecordFile loaded from arbitrary bytes, plain and wrapped, then changed,
// saved and loaded again: every value the first object can read must come back
// the same from the saved file.

#include "foundation/ByteArray.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "fuzz/FuzzScratch.h"

#include <cstring>

namespace {

// The seeds store their values under these keys, so mutated inputs keep hitting
// entries that the operations below can reach.
const char* const kKeys[] = {
    "A", "B", "C", "D", "CurrentPage", "Theme.Version", "LastWord", "Notes2.Data",
};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr u32 kType = FourCC('V', 'k', 'k', 'z');
constexpr u32 kCreator = FourCC('O', 'r', 'r', 'a');
constexpr u32 kMaxValueWritten = 300;

// Runs four kinds of read over the names in kKeys and ignores what they answer: a bad entry may be
// refused, but must not fault. A getter that answers true leaves an object to release here.
void ReadEveryKey(const KeyedRecordFile& keyed)
{
    for (const char* name : kKeys) {
        const String key(name, kCodePageHandheld);
        u8 small[8];
        keyed.GetBytes(key, small, sizeof small);
        ByteArray* bytes = nullptr;
        if (keyed.GetByteArray(key, bytes))
            bytes->Release();
        String* text = nullptr;
        if (keyed.GetString(key, text))
            text->Release();
        keyed.GetLength(key);
    }
}

// Picks keys from the first two bytes, so the four edits may hit one key and their order counts.
// With bytes 0x12 and 3 it sets C, removes D, sets Theme.Version to text and sets B to the first
// half of the data. Empty input reads both bytes as 0, and all four edits go to A.
void Change(KeyedRecordFile& keyed, const u8* data, std::size_t size)
{
    const u8 a = size > 0 ? data[0] : 0;
    const u8 b = size > 1 ? data[1] : 0;
    const u32 length = size < kMaxValueWritten ? u32(size) : kMaxValueWritten;
    keyed.SetBytes(String(kKeys[a % kKeyCount], kCodePageHandheld), data, length);
    keyed.Remove(String(kKeys[b % kKeyCount], kCodePageHandheld));
    keyed.SetString(String(kKeys[(a + b) % kKeyCount], kCodePageHandheld), String("Fuzz", kCodePageHandheld));
    keyed.SetBytes(String(kKeys[(a >> 4) % kKeyCount], kCodePageHandheld), data, length / 2);
}

// Compares one way only: a key that was unreadable before the save is skipped, whatever the saved
// file gives for it.
void CheckSameValues(const KeyedRecordFile& before, const KeyedRecordFile& after)
{
    for (const char* name : kKeys) {
        const String key(name, kCodePageHandheld);
        ByteArray* was = nullptr;
        if (!before.GetByteArray(key, was))
            continue;
        ByteArray* now = nullptr;
        if (!after.GetByteArray(key, now))
            FuzzFailure("a readable value was lost by the save");
        // Lengths are compared first, so memcmp never reads past the shorter value.
        if (was->ByteLength() != now->ByteLength() || std::memcmp(was->Data(), now->Data(), was->ByteLength()) != 0)
            FuzzFailure("a value changed through the save");
        was->Release();
        now->Release();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    const int forms[] = {kKeyedWritable, kKeyedWritable | kKeyedWrapped};
    for (int flags : forms) {
        // Written anew for each form, since the save in the first pass changed the file.
        File input = WriteFuzzInput("input.kz", data, size);
        KeyedRecordFile keyed(input, kType, flags, kCreator);
        ReadEveryKey(keyed);
        Change(keyed, data, size);
        ReadEveryKey(keyed);
        if (!keyed.Save() || keyed.IsDirty())
            FuzzFailure("save into the scratch folder failed");
        KeyedRecordFile reloaded(input, kType, flags & ~kKeyedWritable, kCreator);
        CheckSameValues(keyed, reloaded);
        // The saved file may hold fewer entries than memory, but not more, and the value bytes
        // must match exactly.
        if (reloaded.EntryCount() > keyed.EntryCount() || reloaded.ValueBytes() != keyed.ValueBytes())
            FuzzFailure("the saved table differs from the one in memory");
    }
    return 0;
}
