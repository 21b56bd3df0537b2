// Writes the seed corpus of fuzz_bookview_model: for every model book a few runs of
// random actions from fixed seeds, and the short runs that once failed. The first
// byte of each file picks the book, as the fuzz target reads it.
// Usage: bookview_model_seeds <corpus folder>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/reader/views/BookViewModelCases.h"

namespace {

bool Write(const std::string& path, int book, const std::vector<u8>& bytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const u8 first = u8(book);
    bool ok = std::fwrite(&first, 1, 1, out) == 1;
    ok = (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) && ok;
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (int book = 0; book < kModelBookCount; ++book) {
        for (u32 seed = 1; seed <= 3; ++seed) {
            std::mt19937 random(seed * 7919 + u32(book));
            std::vector<u8> bytes(200);
            for (u8& b : bytes)
                b = u8(random());
            ok = Write(folder + "/random-" + std::to_string(book) + "-" + std::to_string(seed), book, bytes) && ok;
        }
    }
    int n = 0;
    for (const ModelCase& c : ModelRegressionCases())
        ok = Write(folder + "/case-" + std::to_string(++n), int(c.book), c.bytes) && ok;
    return ok ? 0 : 1;
}
