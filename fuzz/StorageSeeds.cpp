// Writes the seed corpus of the storage fuzzers: small valid files of each layout,
// made by the code that writes them in the program where there is such code.
// Usage: storage_seeds <corpus folder> zdb|keyed

#include "foundation/ByteArray.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Makes the seeds by two routes: KeyedRecordFile writes the keyed files in its own layouts, and
// the other layouts are put together byte by byte and written raw. The writers pass bare file
// names, so main sets the file root to the corpus folder before it calls them, and fixes the clock
// too. Each writer deletes an older file of the same name first, so that a seed holds nothing from
// an earlier run.
constexpr u32 kSidecar = FourCC('V', 'k', 'k', 'z');
constexpr u32 kTheme = FourCC('V', 'k', 't', 'h');
constexpr u32 kCreator = FourCC('O', 'r', 'r', 'a');

// A constant in place of the time, so that the clock brings no difference between two runs.
u32 SeedClock()
{
    return 0x60000000;
}

String Text(const char* text)
{
    return String(text, kCodePageHandheld);
}

// Stores the value big-endian over bytes that must already exist; the vector is not grown.
void PutU32(std::vector<u8>& b, std::size_t at, u32 v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = u8(v >> (24 - 8 * k));
}

bool WriteRaw(const char* name, const std::vector<u8>& bytes)
{
    File file(name);
    if (file.Exists())
        file.Delete();
    if (file.Create(0, 0) != 0 || file.Open(kFileWrite) != 0)
        return false;
    const bool written = file.Write(bytes.data(), u32(bytes.size())) == 0;
    file.Close();
    return written;
}

void WriteKeyed(const char* name, u32 type, int flags, u32 bigValue)
{
    File file(name);
    if (file.Exists())
        file.Delete();
    KeyedRecordFile keyed(file, type, flags | kKeyedWritable, kCreator);
    const u8 page[4] = {0, 0, 0, 7};
    keyed.SetBytes(Text("CurrentPage"), page, 4);
    keyed.SetBytes(Text("Theme.Version"), page, 4);
    keyed.SetString(Text("LastWord"), Text("lexicon"));
    keyed.SetBytes(Text("A"), "alpha", 5);
    keyed.SetBytes(Text("B"), nullptr, 0);
    // With 0 the file holds only the short values above, among them an empty one.
    if (bigValue > 0) {
        ByteArray big;
        big.SetByteLength(bigValue, true);
        for (u32 i = 0; i < bigValue; ++i)
            big.Data()[i] = u8(i * 7);
        keyed.SetByteArray(Text("Notes2.Data"), big);
    }
}

// A wrapped file without keys: one record, the table alone.
void WriteEmptyWrapped(const char* name)
{
    File file(name);
    if (file.Exists())
        file.Delete();
    KeyedRecordFile keyed(file, kSidecar, kKeyedWrapped | kKeyedWritable, kCreator);
    // The key is added and taken away again, so this is a file whose last key was removed, not one
    // that was never written to.
    keyed.SetBytes(Text("A"), "a", 1);
    keyed.Remove(Text("A"));
}

// The older table form: entry fields little-endian.
std::vector<u8> VersionOneTable()
{
    // An 8-byte head, then one 12-byte entry. PutU32 keeps the head big-endian while the entry is
    // not: its 3 is stored as 03 00 00 00 and matches the three value bytes that follow from
    // offset 20.
    std::vector<u8> b(8 + 12, 0);
    PutU32(b, 0, 1);
    PutU32(b, 4, 1);
    const u32 hash = KeyedRecordFile::KeyHash(Text("C"));
    const u32 fields[3] = {hash, 0, 3};
    for (int f = 0; f < 3; ++f)
        for (int k = 0; k < 4; ++k)
            b[8 + 4 * f + k] = u8(fields[f] >> (8 * k));
    b.push_back('x');
    b.push_back('y');
    b.push_back('z');
    return b;
}

// A small book-like database: three records, the middle one empty.
std::vector<u8> SmallDatabase()
{
    // The 78-byte head and three list entries of 8 bytes end at 102, where the first record
    // starts. A record runs up to the next offset and the last one to the end at 120, which gives
    // sizes 8, 0 and 10.
    const u32 offsets[3] = {102, 110, 110};
    std::vector<u8> b(120, 0);
    std::memcpy(b.data(), "Seed Book", 9);
    PutU32(b, 60, FourCC('T', 'E', 'X', 't'));
    PutU32(b, 64, FourCC('R', 'E', 'A', 'd'));
    b[77] = 3;
    for (int i = 0; i < 3; ++i) {
        PutU32(b, 78 + 8 * i, offsets[i]);
        PutU32(b, 82 + 8 * i, u32(0x00100000 + i));
    }
    for (std::size_t i = 102; i < b.size(); ++i)
        b[i] = u8('a' + i % 26);
    return b;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> zdb|keyed\n", argv[0]);
        return 2;
    }
    setenv("ORRA_FILE_ROOT", argv[1], 1);
    KeyedRecordFile::SetClock(SeedClock);
    const bool zdb = std::strcmp(argv[2], "zdb") == 0;

    WriteKeyed("wrapped.kz", kSidecar, kKeyedWrapped, 0);
    // 66000 bytes make one value longer than a 16-bit length can express.
    WriteKeyed("sliced.kz", kSidecar, kKeyedWrapped, 66000);
    WriteEmptyWrapped("empty.kz");
    bool ok = true;
    if (zdb) {
        // The second file is a head of zeros, so its record count is 0 and no list follows.
        ok = WriteRaw("book.zdb", SmallDatabase()) && WriteRaw("norecords.zdb", std::vector<u8>(78, 0));
    } else {
        WriteKeyed("plain.zth", kTheme, 0, 0);
        ok = WriteRaw("version1.zth", VersionOneTable());
    }
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the seeds\n", argv[0]);
        return 1;
    }
    return 0;
}
