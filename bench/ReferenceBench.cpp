// One keystroke of incremental search in a reference book of 100,000 headwords,
// on the headless peers: the word field's text is searched in the index,
// completed to the nearest word, the seven-row list refilled and the definition
// paginated and its first page laid out and painted (BM_SearchKeystroke); beside
// the index look-up alone (BM_FindWord). The typed texts are three to five
// letters of headwords spread over the whole index, so most keystrokes complete.

#include "book/formats/Book.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/TextField.h"
#include "reader/reference/ReferenceManager.h"
#include "reader/reference/ReferencePanel.h"
#include "reader/views/PagedView.h"
#include "tools/bookwriter/ProseText.h"
#include "tools/bookwriter/ReferenceBookWriter.h"
#include "tools/viewsession/QuietShell.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kHeadwords = 100000;

void UseScratchRoot()
{
    static std::string root;
    if (!root.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    root = std::string(tmp && *tmp ? tmp : "/tmp") + "/orra-reference-bench-XXXXXX";
    if (!mkdtemp(&root[0])) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    setenv("ORRA_FILE_ROOT", root.c_str(), 1);
}

// Pronounceable distinct words: four syllables, the base-20 digits of n spread
// over 20^4 by a multiplier coprime to it, so the words are unique and unsorted.
std::string Headword(u32 n)
{
    static const char* const kSyllables[] = {"ba", "ce", "di", "fo", "gu", "ha", "je", "ki", "lo", "mu",
                                             "na", "pe", "ri", "so", "tu", "va", "we", "xi", "yo", "za"};
    std::string word;
    u32 x = u32((static_cast<unsigned long long>(n) * 7919u) % 160000u);
    for (int i = 0; i < 4; ++i, x /= 20)
        word += kSyllables[x % 20];
    return word;
}

struct Fixture {
    std::unique_ptr<File> file;
    std::vector<String*> typed;  // one reference each, kept for the run
};

Fixture& Setup()
{
    static Fixture fixture;
    if (fixture.file)
        return fixture;
    UseScratchRoot();
    SystemServices::Create();
    const String name(u"Orra Reader Bench");
    Settings::Open(&name);
    FontCache::Create();
    ReferenceBookSource source;
    source.book.type = FourCC('Y', 'r', 'm', 'x');
    source.book.title = "Bench Dictionary";
    const std::string prose = ProseText(40000, 3);
    for (u32 n = 0; n < u32(kHeadwords); ++n) {
        const std::size_t at = (n * 131u) % (prose.size() - 400);
        source.entries.push_back({Headword(n), prose.substr(at, 120 + n % 240)});
    }
    fixture.file.reset(new File("reference-bench.zdb"));
    if (SaveBookBytes(*fixture.file, WriteReferenceBook(source)) != 0) {
        std::fprintf(stderr, "cannot write the benchmark reference book\n");
        std::exit(1);
    }
    for (u32 i = 0; i < 256; ++i) {
        const std::string word = Headword(i * 389u % u32(kHeadwords));
        fixture.typed.push_back(new String(word.substr(0, 3 + i % 3).c_str(), kCodePageHandheld));
    }
    return fixture;
}

void BM_SearchKeystroke(benchmark::State& state)
{
    Fixture& fixture = Setup();
    Book* book = new Book(*fixture.file);
    if (book->IndexCount() != kHeadwords) {
        state.SkipWithError("the index does not hold every headword");
        delete book;
        return;
    }
    QuietShell shell;
    ReferenceManager manager;
    ReferencePanel panel(ReferencePanel::kPanelId, book, nullptr, shell, manager);
    panel.SetBounds(Rect(0, 0, 520, 460));
    panel.DoLayout();
    PagedView& view = panel.DefinitionView();
    Size size;
    view.GetSize(size);
    Graphics screen(nullptr, size.width, size.height);
    std::size_t i = 0;
    double shown = 0;
    for (auto _ : state) {
        panel.WordField().SetText(*fixture.typed[i++ % fixture.typed.size()]);
        panel.SearchIndex();
        if (screen.Begin()) {
            view.Paint(screen);
            screen.End();
        }
        shown += panel.ShownWord().IsEmpty() ? 0 : 1;
    }
    // The share of keystrokes that completed to a word and showed its definition.
    state.counters["shown"] = benchmark::Counter(shown / double(state.iterations()));
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

void BM_FindWord(benchmark::State& state)
{
    Fixture& fixture = Setup();
    Book book(*fixture.file);
    if (book.IndexCount() != kHeadwords) {
        state.SkipWithError("the index does not hold every headword");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        int index = 0;
        benchmark::DoNotOptimize(book.FindWord(*fixture.typed[i++ % fixture.typed.size()], &index));
    }
}
BENCHMARK(BM_FindWord)->Unit(benchmark::kMicrosecond);

}  // namespace
