// Book format figures: LZ77 decoding beside memcpy of the same records and beside
// the walk through the codes alone (measuring, and the bare chain from code to
// code), our zlib record decoder beside calling zlib directly, and opening a 10 MB
// e-book (with and without its size table) and reading all its text in order,
// beside decoding every text record once. All text is prose made by the writer's generator.

#include "book/formats/DocLzDecoder.h"
#include "book/formats/EBookReader.h"
#include "book/formats/RecordStream.h"
#include "book/formats/ZlibRecordDecoder.h"
#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/ZdbFile.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/DocLzEncoder.h"
#include "tools/bookwriter/ProseText.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::size_t kProseBytes = 4u * 1024u * 1024u;
constexpr std::size_t kRecordBytes = 4096;
constexpr std::size_t kBookBytes = 10u * 1024u * 1024u;

const std::string& Prose()
{
    static const std::string text = ProseText(kProseBytes, 42);
    return text;
}

struct LzRecords {
    std::vector<std::vector<u8>> code;
    std::size_t decodedBytes = 0;
};

const LzRecords& LzCorpus()
{
    static const LzRecords records = [] {
        LzRecords r;
        const std::string& text = Prose();
        for (std::size_t at = 0; at < text.size(); at += kRecordBytes) {
            std::size_t n = std::min(kRecordBytes, text.size() - at);
            r.code.push_back(DocLzEncode(reinterpret_cast<const u8*>(text.data() + at), n));
            r.decodedBytes += n;
        }
        return r;
    }();
    return records;
}

// Into the room Decode and DecodeInto give a record: five times its code, and 16.
void DocLzDecodeRaw(benchmark::State& state)
{
    const LzRecords& records = LzCorpus();
    std::vector<u8> out(8192);
    for (const std::vector<u8>& code : records.code)
        out.resize(std::max(out.size(), code.size() * 5 + 16));
    for (auto _ : state) {
        for (const std::vector<u8>& code : records.code) {
            u32 length = u32(code.size() * 5 + 16);
            DocLzDecoder().DecodeRaw(code.data(), u32(code.size()), out.data(), &length);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(records.decodedBytes));
}
BENCHMARK(DocLzDecodeRaw)->Unit(benchmark::kMillisecond);

// The walk through the codes alone, each code's length found from its first
// byte before the next code can be read: the bound this serial chain sets on any
// decoding loop, whatever it writes. "bytes_per_code" is the decoded bytes per
// code of the corpus.
void DocLzMeasure(benchmark::State& state)
{
    const LzRecords& records = LzCorpus();
    for (auto _ : state) {
        for (const std::vector<u8>& code : records.code) {
            u32 length = 0;
            DocLzDecoder::Measure(code.data(), u32(code.size()), &length);
            benchmark::DoNotOptimize(length);
        }
    }
    std::size_t codes = 0;
    for (const std::vector<u8>& code : records.code) {
        for (std::size_t in = 0; in < code.size(); ++codes) {
            const u8 b = code[in];
            in += (b >= 1 && b <= 8) ? 1u + b : ((b & 0xC0) == 0x80 ? 2u : 1u);
        }
    }
    state.counters["bytes_per_code"] = double(records.decodedBytes) / double(codes);
    state.counters["codes_per_s"] =
        benchmark::Counter(double(codes), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(records.decodedBytes));
}
BENCHMARK(DocLzMeasure)->Unit(benchmark::kMillisecond);

// The floor under any decoding loop: only the chain from each code's first byte
// to where the next code starts, without jumps and without writing anything.
void DocLzCodeChain(benchmark::State& state)
{
    const LzRecords& records = LzCorpus();
    std::size_t codes = 0;
    for (auto _ : state) {
        codes = 0;
        for (const std::vector<u8>& code : records.code) {
            const u8* p = code.data();
            const std::size_t n = code.size();
            std::size_t count = 0;
            for (std::size_t in = 0; in < n; ++count) {
                const u32 b = p[in];
                const u32 literal = 0u - u32(b - 1 < 8);
                in += 1 + ((b & 0xC0) == 0x80) + (b & literal);
            }
            codes += count;
            benchmark::DoNotOptimize(count);
        }
    }
    state.counters["codes_per_s"] =
        benchmark::Counter(double(codes), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(records.decodedBytes));
}
BENCHMARK(DocLzCodeChain)->Unit(benchmark::kMillisecond);

// What a reader pays per record: the measuring pass and a new output array.
void DocLzDecode(benchmark::State& state)
{
    const LzRecords& records = LzCorpus();
    std::vector<ByteArray*> inputs;
    for (const std::vector<u8>& code : records.code) {
        ByteArray* bytes = new ByteArray();
        bytes->AppendBytes(code.data(), u32(code.size()));
        inputs.push_back(bytes);
    }
    for (auto _ : state) {
        for (ByteArray* input : inputs) {
            ByteArray* output = DocLzDecoder().Decode(*input);
            benchmark::DoNotOptimize(output);
            output->Release();
        }
    }
    for (ByteArray* input : inputs)
        input->Release();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(records.decodedBytes));
}
BENCHMARK(DocLzDecode)->Unit(benchmark::kMillisecond);

// The same decoded bytes, record by record into the same kind of buffer.
void MemcpyRecords(benchmark::State& state)
{
    const std::string& text = Prose();
    std::vector<u8> out(8192);
    for (auto _ : state) {
        for (std::size_t at = 0; at < text.size(); at += kRecordBytes) {
            std::memcpy(out.data(), text.data() + at, std::min(kRecordBytes, text.size() - at));
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(MemcpyRecords)->Unit(benchmark::kMillisecond);

struct ZlibRecords {
    std::vector<std::vector<u8>> streams;
    std::size_t decodedBytes = 0;
};

const ZlibRecords& ZlibCorpus()
{
    static const ZlibRecords records = [] {
        ZlibRecords r;
        const std::string& text = Prose();
        for (std::size_t at = 0; at < text.size() / 4; at += kRecordBytes) {
            std::size_t n = std::min(kRecordBytes, text.size() - at);
            uLongf length = ::compressBound(uLong(n));
            std::vector<u8> stream(length);
            ::compress2(stream.data(), &length, reinterpret_cast<const Bytef*>(text.data() + at), uLong(n), 9);
            stream.resize(length);
            r.streams.push_back(stream);
            r.decodedBytes += n;
        }
        return r;
    }();
    return records;
}

void ZlibRecordDecode(benchmark::State& state)
{
    const ZlibRecords& records = ZlibCorpus();
    std::vector<ByteArray*> inputs;
    for (const std::vector<u8>& stream : records.streams) {
        ByteArray* bytes = new ByteArray();
        bytes->AppendBytes(stream.data(), u32(stream.size()));
        inputs.push_back(bytes);
    }
    for (auto _ : state) {
        for (ByteArray* input : inputs) {
            ByteArray* output = ZlibRecordDecoder().Decode(*input);
            benchmark::DoNotOptimize(output);
            output->Release();
        }
    }
    for (ByteArray* input : inputs)
        input->Release();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(records.decodedBytes));
}
BENCHMARK(ZlibRecordDecode)->Unit(benchmark::kMillisecond);

void ZlibUncompressDirect(benchmark::State& state)
{
    const ZlibRecords& records = ZlibCorpus();
    std::vector<u8> out(8192);
    for (auto _ : state) {
        for (const std::vector<u8>& stream : records.streams) {
            uLongf length = uLongf(out.size());
            ::uncompress(out.data(), &length, stream.data(), uLong(stream.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(records.decodedBytes));
}
BENCHMARK(ZlibUncompressDirect)->Unit(benchmark::kMillisecond);

// The headless file peer is rooted in a fresh folder for the run.
void UseScratchRoot()
{
    static std::string root;
    if (!root.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    root = std::string(tmp && *tmp ? tmp : "/tmp") + "/orra-books-bench-XXXXXX";
    if (!mkdtemp(&root[0])) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    setenv("ORRA_FILE_ROOT", root.c_str(), 1);
}

const File& TenMegabyteBook(bool sizeTable)
{
    static std::unique_ptr<File> books[2];
    std::unique_ptr<File>& book = books[sizeTable ? 1 : 0];
    if (!book) {
        UseScratchRoot();
        EBookSource source;
        source.text = ProseText(kBookBytes, 7);
        source.sizeTable = sizeTable ? SizeTableOrder::BigEndian : SizeTableOrder::None;
        book.reset(new File(sizeTable ? "with-table.zdb" : "without-table.zdb"));
        if (SaveBookBytes(*book, WriteEBook(source)) != 0) {
            std::fprintf(stderr, "cannot write the benchmark book\n");
            std::exit(1);
        }
    }
    return *book;
}

// Opening (header, size table or measuring) and one pass through all the text.
void OpenAndReadBook(benchmark::State& state)
{
    const File& file = TenMegabyteBook(state.range(0) != 0);
    std::vector<u8> buffer(4096);
    double decodesPerRecord = 0;
    for (auto _ : state) {
        EBookReader reader(new ZdbFile(file));
        RecordStream stream(reader);
        const u32 openDecodes = reader.DecodeCount();
        while (!stream.AtEnd()) {
            u32 length = u32(buffer.size());
            if (stream.Read(buffer.data(), &length) != 0) {
                state.SkipWithError("read error");
                break;
            }
            benchmark::DoNotOptimize(buffer.data());
        }
        decodesPerRecord = double(reader.DecodeCount() - openDecodes) / reader.TextRecordCount();
    }
    state.counters["decodes_per_record_read"] = decodesPerRecord;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBookBytes));
}
BENCHMARK(OpenAndReadBook)->Arg(1)->Arg(0)->ArgName("size_table")->Unit(benchmark::kMillisecond);

// The floor of the figure above: every text record read and decoded once.
void DecodeEveryRecordOnce(benchmark::State& state)
{
    const File& file = TenMegabyteBook(true);
    for (auto _ : state) {
        EBookReader reader(new ZdbFile(file));
        ByteArray bytes;
        for (u32 r = 1; r <= reader.TextRecordCount(); ++r) {
            reader.ReadTextRecord(bytes, u16(r));
            benchmark::DoNotOptimize(bytes.Data());
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBookBytes));
}
BENCHMARK(DecodeEveryRecordOnce)->Unit(benchmark::kMillisecond);

}  // namespace
