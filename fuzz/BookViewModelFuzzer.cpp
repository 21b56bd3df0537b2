// A reader's actions, read from the fuzzer's bytes, drive a book view against the
// model of its bookmarks and notes (tests/reader/views/BookViewModel.h): the first
// byte picks one of the model books, the rest are the actions. A failed check of
// the model is a crash, with the actions that led to it on stderr.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "fuzz/FuzzScratch.h"
#include "reader/ReaderWiring.h"
#include "tests/reader/views/BookViewModel.h"
#include "tools/viewsession/BookViewSession.h"

namespace {

// Longer inputs are cut: a run of this many actions already reaches every state,
// and a longer one would outlast the fuzzer's time limit for one input.
constexpr std::size_t kMaxBytes = 1024;

struct World {
    // The session makes the headless reader world (file root, application,
    // settings, strings, themes, pens); the wiring is what the program installs.
    BookViewSession session;
    ReaderWiring wiring;
    // Small books on a small screen: an input costs milliseconds, not a second.
    File books[kModelBookCount] = {
        WriteModelBook(ModelBook::Doc, ModelScale::Small), WriteModelBook(ModelBook::MarkedUp, ModelScale::Small),
        WriteModelBook(ModelBook::OneParagraph, ModelScale::Small),
        WriteModelBook(ModelBook::OnePage, ModelScale::Small)};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    static World* world = new World();
    if (size == 0)
        return 0;
    BookViewModel model(world->books[data[0] % kModelBookCount], ModelScale::Small);
    if (!model.Run(data + 1, std::min(size, kMaxBytes) - 1)) {
        std::fprintf(stderr, "%s", model.Trace().c_str());
        FuzzFailure(model.Failure().c_str());
    }
    return 0;
}
