// Foundation figures: loading and saving a sidecar-sized keyed record file (about
// 1000 keys and 1 MB of values), plain and wrapped, and turning a long book text
// of code page 1 into a String.

#include "foundation/ByteArray.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace {

// Stays empty until UseScratchRoot has made the folder, and that emptiness is its test for a first
// call. It sits at namespace level because the atexit handler takes no arguments.
std::string s_root;

// Removes the entries first, because rmdir only succeeds on an empty folder.
void RemoveScratchRoot()
{
    if (DIR* dir = opendir(s_root.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                std::remove((s_root + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(s_root.c_str());
}

constexpr int kKeys = 1000;
constexpr u32 kValueBytes = 1048;  // 1000 values of 1048 bytes: 1 MB
constexpr u32 kType = FourCC('V', 'k', 'k', 'z');
constexpr u32 kCreator = FourCC('O', 'r', 'r', 'a');

// The headless file peer is rooted in a fresh folder, removed at the end of the run.
void UseScratchRoot()
{
    if (!s_root.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    s_root = std::string(tmp && *tmp ? tmp : "/tmp") + "/orra-bench-XXXXXX";
    // mkdtemp writes the chosen name over the six X characters, so it needs the string's own
    // writable buffer. From here on s_root holds the real path.
    if (!mkdtemp(&s_root[0])) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    setenv("ORRA_FILE_ROOT", s_root.c_str(), 1);
    // Registered only once the folder exists, and only once per run thanks to the early return
    // above.
    std::atexit(RemoveScratchRoot);
}

String KeyName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "Pagination.Key%d", i);
    return String(name, kCodePageHandheld);
}

void FillSidecar(KeyedRecordFile& keyed)
{
    std::vector<u8> value(kValueBytes);
    for (int i = 0; i < kKeys; ++i) {
        // Value i counts up from i modulo 256 and wraps: key 300 starts with 44, 45, 46.
        // Neighbouring keys therefore hold different bytes.
        for (u32 k = 0; k < kValueBytes; ++k)
            value[k] = u8(i + k);
        keyed.SetBytes(KeyName(i), value.data(), kValueBytes);
    }
}

const char* SidecarName(int flags)
{
    return (flags & kKeyedWrapped) ? "bench-wrapped.kz" : "bench-plain.kz";
}

void WriteSidecar(int flags)
{
    UseScratchRoot();
    File file(SidecarName(flags));
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count. Deleting the file makes each call start from the same 1000 entries and not from what
    // an earlier save left.
    file.Delete();
    KeyedRecordFile keyed(file, kType, flags | kKeyedWritable, kCreator);
    FillSidecar(keyed);
    if (!keyed.Save()) {
        std::fprintf(stderr, "cannot write %s\n", SidecarName(flags));
        std::exit(1);
    }
}

void BM_KeyedLoad(benchmark::State& state)
{
    const int flags = state.range(0) ? kKeyedWrapped : 0;
    WriteSidecar(flags);
    const File file(SidecarName(flags));
    for (auto _ : state) {
        // The constructor does the loading, so a new object is needed for each iteration; its
        // destruction is timed as well.
        KeyedRecordFile keyed(file, kType, flags, kCreator);
        if (keyed.EntryCount() != u32(kKeys))
            state.SkipWithError("the sidecar did not load");
        benchmark::DoNotOptimize(keyed.ValueBytes());
    }
    // The cast comes first so that the whole product is computed in 64 bits; at 1,048,000 bytes
    // per iteration, 32 bits would overflow after about 4,100 iterations.
    state.SetBytesProcessed(int64_t(state.iterations()) * kKeys * kValueBytes);
}

// One value changes before each save, as when a reading position is stored.
void BM_KeyedSave(benchmark::State& state)
{
    const int flags = state.range(0) ? kKeyedWrapped : 0;
    WriteSidecar(flags);
    KeyedRecordFile keyed(File(SidecarName(flags)), kType, flags | kKeyedWritable, kCreator);
    const String key = KeyName(kKeys / 2);
    u32 counter = 0;
    for (auto _ : state) {
        // A new number each time means that every save has a changed value to write.
        ++counter;
        keyed.SetBytes(key, &counter, sizeof counter);
        if (!keyed.Save())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * keyed.ValueBytes());
}

void BM_StringAssignNarrowHandheld(benchmark::State& state)
{
    const std::size_t length = std::size_t(state.range(0));
    std::string text(length, ' ');
    // The test for 97 comes first, so index 1067 (11 x 97) gets 0xE9 and not a space. No byte is
    // zero, which matters because AssignNarrow gets only a pointer and no length.
    for (std::size_t i = 0; i < length; ++i)
        text[i] = char(i % 97 == 0 ? 0xE9 : i % 11 == 0 ? ' ' : 'a' + i % 26);  // some non-ASCII letters
    String string;
    for (auto _ : state) {
        string.AssignNarrow(text.c_str(), kCodePageHandheld);
        benchmark::DoNotOptimize(string.Data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(length));
}

}  // namespace

BENCHMARK(BM_KeyedLoad)->Arg(0)->Arg(1)->ArgName("wrapped")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedSave)->Arg(0)->Arg(1)->ArgName("wrapped")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringAssignNarrowHandheld)->Arg(64 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond);
