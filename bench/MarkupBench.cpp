// The markup parser against a plain code-page-1 to UTF-16 conversion of the same
// marked-up book text (goal: parsing within 4x of the conversion), and word
// searches in a reference-book index of 100,000 headwords, with the entries
// compared and index records read per look-up counted (goal: about 2 log2 N at
// most, and no record read when the same word is looked up again).

#include "book/formats/Book.h"
#include "book/formats/ReferenceIndex.h"
#include "book/layout/MarkupParser.h"
#include "foundation/ByteArray.h"
#include "foundation/CodePage.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "tools/bookwriter/ProseText.h"
#include "tools/bookwriter/ReferenceBookWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A book's worth of prose marked up the way e-books are: styles, links, footnotes,
// inserted characters and now and then a picture or a rule.
std::string MarkedUpBook(std::size_t length)
{
    // The fixed second argument keeps the text the same from run to run, so timings can be
    // compared.
    const std::string prose = ProseText(length, 7);
    const char* commands[] = {"\\b", "\\b", "\\i", "\\i", "\\q=\"#chapter2\"", "\\q", "\\a233", "\\-",
                              "\\Fn=\"fn12\"", "\\Fn", "\\kSmall\\k", "\\u", "\\u"};
    std::string text;
    text.reserve(length + length / 10);
    std::size_t words = 0;
    unsigned next = 0;
    for (char c : prose) {
        text += c;
        // After each ninth space comes the next table entry, starting over after the thirteenth.
        // Opening and closing commands are neighbours in the table, so a style opened after the
        // 9th space closes after the 18th; a style listed an odd number of times would stay open
        // into the next round.
        if (c == ' ' && ++words % 9 == 0)
            text += commands[next++ % (sizeof commands / sizeof commands[0])];
        // Newlines do not advance the word count, so this fires when the spaces so far are a
        // multiple of five. The inserted text holds its own newline: the heading becomes one
        // paragraph and the picture starts the next.
        if (c == '\n' && words % 5 == 0)
            text += "\\c\\l\\xChapter\\x\\l\\c\n\\m=\"figure.png\"\\w=\"50%\"";
    }
    return text;
}

// Entry i of both vectors is the same paragraph, once as bytes and once as UTF-16. The total
// counts source bytes, and both benchmarks divide by it, which makes their throughput figures
// comparable.
struct Paragraphs {
    std::vector<std::string> bytes;
    std::vector<std::u16string> units;
    std::size_t total = 0;
};

// Built once, on the first call. Callers fetch it ahead of their timing loop, so the building is
// not measured.
const Paragraphs& BookParagraphs()
{
    static Paragraphs paragraphs = [] {
        Paragraphs p;
        const std::string text = MarkedUpBook(4u << 20);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            // The newline stays with its paragraph, and a last line without one takes the rest.
            // For "ab\ncd" the pieces are [0,3) and [3,5); the end is always past the start, so
            // the loop advances.
            end = end == std::string::npos ? text.size() : end + 1;
            p.bytes.push_back(text.substr(start, end - start));
            // Sized at one unit per byte, then cut to the count the conversion reports.
            std::u16string units(end - start, u'\0');
            u32 count = 0;
            BytesToUnicode(reinterpret_cast<const u8*>(text.data() + start), u32(end - start),
                           reinterpret_cast<UniChar*>(&units[0]), &count, kCodePageHandheld);
            units.resize(count);
            p.units.push_back(units);
            p.total += end - start;
            start = end;
        }
        return p;
    }();
    return paragraphs;
}

void BM_CodePageConversion(benchmark::State& state)
{
    const Paragraphs& book = BookParagraphs();
    std::vector<UniChar> out(1 << 16);
    for (auto _ : state) {
        for (const std::string& paragraph : book.bytes) {
            // One unit more than the paragraph's bytes, for the closing zero written after the
            // conversion.
            if (paragraph.size() + 1 > out.size())
                out.resize(paragraph.size() + 1);
            u32 count = 0;
            BytesToUnicode(reinterpret_cast<const u8*>(paragraph.data()), u32(paragraph.size()), out.data(), &count,
                           kCodePageHandheld);
            out[count] = 0;
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(book.total));
}
BENCHMARK(BM_CodePageConversion)->Unit(benchmark::kMillisecond);

void BM_ParseMarkup(benchmark::State& state)
{
    const Paragraphs& book = BookParagraphs();
    std::vector<UniChar> scratch(1 << 16);
    ByteArray runs;
    PrepareTextRunList(runs);
    for (auto _ : state) {
        for (const std::u16string& paragraph : book.units) {
            if (paragraph.size() + 1 > scratch.size())
                scratch.resize(paragraph.size() + 1);
            // The parser takes a writable buffer, so each pass works on a fresh copy and the
            // shared paragraphs stay as they were. The copying is part of the measured time.
            std::copy(paragraph.begin(), paragraph.end(), scratch.begin());
            scratch[paragraph.size()] = 0;
            TextRun first;
            // Each paragraph starts from a list holding just one default run, with nothing carried
            // over from the paragraph before.
            runs.SetByteLength(0, false);
            runs.Append(&first);
            benchmark::DoNotOptimize(ParseMarkup(runs, scratch.data(), nullptr));
        }
    }
    ClearTextRuns(runs);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(book.total));
}
BENCHMARK(BM_ParseMarkup)->Unit(benchmark::kMillisecond);

// An index of n headwords held in memory, laid out as the book writer lays it out.
class MemoryIndex : public IndexRecordSource {
public:
    explicit MemoryIndex(u32 n)
    {
        // Record 0 is left empty, so the entries begin in record 1.
        m_records.emplace_back();
        std::string record;
        for (u32 k = 0; k < n; ++k) {
            char word[24];
            // Zero padding makes byte order equal numeric order, which keeps the headwords sorted
            // for the search: k = 1 gives "word000007", k = 2 "word000014".
            std::snprintf(word, sizeof word, "word%06u", unsigned(k) * 7u);
            // The entry's number comes first, high byte first: k = 258 is stored as 0, 1 bytes
            // after another 0, then 2, that is 0 0 1 2.
            std::string entry = {char(k >> 24), char(k >> 16), char(k >> 8), char(k)};
            entry += word;
            entry += char(0);
            // An entry is never split between records. Each takes 4 + 10 + 1 = 15 bytes, so 273
            // fit in a record (4095 bytes) and 100,000 headwords fill 367 records.
            if (record.size() + entry.size() > 4096) {
                m_records.push_back(record);
                record.clear();
            }
            record += entry;
            m_words.push_back(word);
        }
        m_records.push_back(record);
    }
    u16 IndexRecordCount() override { return u16(m_records.size()); }
    // Each call builds a new array and keeps no pointer to it, so a repeated read costs a full
    // copy. The record number is not range-checked.
    ByteArray* ReadIndexRecord(u16 n) override
    {
        ByteArray* bytes = new ByteArray();
        bytes->AppendBytes(m_records[n].data(), u32(m_records[n].size()));
        return bytes;
    }
    // Record number in the high half, offset in the low: record 2, offset 15 gives 131087.
    u32 IndexEntryPosition(u16 recordNumber, u16 offset) override { return (u32(recordNumber) << 16) | offset; }
    const std::string& Word(u32 k) const { return m_words[k]; }

private:
    std::vector<std::string> m_records;
    std::vector<std::string> m_words;
};

constexpr u32 kHeadwords = 100000;

// The two counts passed in are readings taken before the timed loop, so only the loop's own work
// is averaged. For 100,000 headwords the limit shown is about 33.2.
void Report(benchmark::State& state, const ReferenceIndex& index, u32 probes, u32 reads, u32 lookups)
{
    state.counters["probes/lookup"] = double(index.ProbeCount() - probes) / lookups;
    state.counters["recordReads/lookup"] = double(index.RecordReadCount() - reads) / lookups;
    state.counters["2log2N"] = 2 * std::log2(double(kHeadwords));
}

void BM_FindWordSpread(benchmark::State& state)
{
    static MemoryIndex source(kHeadwords);
    ReferenceIndex index(source, Collation::kDefault);
    // Done before the baseline readings, so any records it reads stay out of the averages.
    index.Count();
    std::vector<std::unique_ptr<String>> words;
    // 7919 shares no factor with 100,000, so the 1024 picks are all different and jump about the
    // index: 0, 7919, 15838 and so on.
    for (u32 k = 0; k < 1024; ++k)
        words.emplace_back(new String(source.Word((k * 7919u) % kHeadwords).c_str(), kCodePageHandheld));
    const u32 probes = index.ProbeCount();
    const u32 reads = index.RecordReadCount();
    u32 lookups = 0;
    for (auto _ : state) {
        i32 found = 0;
        benchmark::DoNotOptimize(index.FindWord(*words[lookups++ % words.size()], &found));
    }
    Report(state, index, probes, reads, lookups);
}
BENCHMARK(BM_FindWordSpread);

void BM_FindWordRepeated(benchmark::State& state)
{
    static MemoryIndex source(kHeadwords);
    ReferenceIndex index(source, Collation::kDefault);
    String word(source.Word(54321).c_str(), kCodePageHandheld);
    i32 found = 0;
    // This first search is left out of the baselines, so the loop measures only looking up a word
    // that was just found.
    index.FindWord(word, &found);
    const u32 probes = index.ProbeCount();
    const u32 reads = index.RecordReadCount();
    u32 lookups = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.FindWord(word, &found));
        ++lookups;
    }
    Report(state, index, probes, reads, lookups);
}
BENCHMARK(BM_FindWordRepeated);

// The same through a written reference book on disk, as the reference panel searches.
void BM_FindWordInBook(benchmark::State& state)
{
    // Written and opened once, then shared by later runs of this benchmark. The book copies the
    // file object, so the local one may go when the lambda returns.
    static std::unique_ptr<Book> book = [] {
        ReferenceBookSource source;
        source.book.recordSize = 4096;
        for (u32 k = 0; k < kHeadwords; ++k) {
            char word[24];
            std::snprintf(word, sizeof word, "word%06u", unsigned(k) * 7u);
            source.entries.push_back({word, "x"});
        }
        File file("MarkupBench-reference.zdb");
        SaveBookBytes(file, WriteReferenceBook(source));
        return std::unique_ptr<Book>(new Book(file));
    }();
    std::vector<std::unique_ptr<String>> words;
    for (u32 k = 0; k < 256; ++k) {
        char word[24];
        // The same formula as for the entries, so each word searched for is in the book.
        std::snprintf(word, sizeof word, "word%06u", unsigned((k * 7919u) % kHeadwords) * 7u);
        words.emplace_back(new String(word, kCodePageHandheld));
    }
    book->IndexCount();
    u32 lookups = 0;
    for (auto _ : state) {
        int found = 0;
        benchmark::DoNotOptimize(book->FindWord(*words[lookups++ % words.size()], &found));
    }
}
BENCHMARK(BM_FindWordInBook);

}  // namespace
