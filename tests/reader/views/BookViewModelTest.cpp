// The book view driven by long random runs of a reader's actions against a model
// of its bookmarks and notes (BookViewModel), on four kinds of book; and the short
// runs those found faults with, kept as they were cut down.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reader/ReaderWiring.h"
#include "tests/reader/views/BookViewFixture.h"
#include "tests/reader/views/BookViewModel.h"
#include "tests/reader/views/BookViewModelCases.h"

namespace {

class BookViewModelTest : public BookViewTest {
protected:
    void SetUp() override
    {
        BookViewTest::SetUp();
        wiring.reset(new ReaderWiring());
    }
    void TearDown() override
    {
        wiring.reset();
        BookViewTest::TearDown();
    }

    // Runs the bytes on the book; on a failure, a shorter run that still fails is
    // searched for and reported with it.
    void ExpectRunPasses(ModelBook kind, ModelScale scale, const std::vector<u8>& bytes, const std::string& name)
    {
        const File book = WriteModelBook(kind, scale);
        BookViewModel model(book, scale);
        if (model.Run(bytes.data(), bytes.size()))
            return;
        const std::string failure = model.Failure();
        const std::vector<u8> shortest = Shrink(book, scale, bytes);
        std::string listed;
        for (u8 b : shortest)
            listed += std::to_string(b) + ", ";
        BookViewModel again(book, scale);
        again.Run(shortest.data(), shortest.size());
        ADD_FAILURE() << name << ": " << failure << "\nshortest failing run (" << shortest.size() << " bytes): {"
                      << listed << "}\n"
                      << again.Trace() << "fails " << again.Failure();
    }

    // Removes pieces of the run while it still fails, halving the piece size.
    std::vector<u8> Shrink(const File& book, ModelScale scale, std::vector<u8> bytes)
    {
        auto fails = [&](const std::vector<u8>& candidate) {
            BookViewModel model(book, scale);
            return !model.Run(candidate.data(), candidate.size());
        };
        for (std::size_t piece = bytes.size() / 2; piece >= 1; piece /= 2) {
            for (std::size_t at = 0; at + piece <= bytes.size();) {
                std::vector<u8> candidate(bytes.begin(), bytes.begin() + long(at));
                candidate.insert(candidate.end(), bytes.begin() + long(at + piece), bytes.end());
                if (fails(candidate))
                    bytes = candidate;
                else
                    at += piece;
            }
        }
        return bytes;
    }

    std::unique_ptr<ReaderWiring> wiring;
};

const char* const kBookNames[] = {"Doc", "MarkedUp", "OneParagraph", "OnePage"};

class BookViewModelRuns : public BookViewModelTest, public ::testing::WithParamInterface<int> {};

TEST_P(BookViewModelRuns, LongRandomRunsKeepThePlaceTheBookmarksAndTheNotes)
{
    constexpr int kRuns = 4;
    constexpr std::size_t kRunBytes = 600;
    const int book = GetParam();
    for (int run = 0; run < kRuns; ++run) {
        const u32 seed = u32(1000 * book + run + 1);
        std::mt19937 random(seed);
        std::vector<u8> bytes(kRunBytes);
        for (u8& b : bytes)
            b = u8(random());
        ExpectRunPasses(ModelBook(book), ModelScale::Desk, bytes,
                        std::string(kBookNames[book]) + ", seed " + std::to_string(seed));
    }
}

// Small books on a small screen, where the reader also undoes the changes of page
// format made since the place last moved.
TEST_P(BookViewModelRuns, SmallRandomRunsBringBackTheTextAtTheTopWhenChangesAreUndone)
{
    constexpr int kRuns = 8;
    constexpr std::size_t kRunBytes = 400;
    const int book = GetParam();
    for (int run = 0; run < kRuns; ++run) {
        const u32 seed = u32(5000 + 1000 * book + run + 1);
        std::mt19937 random(seed);
        std::vector<u8> bytes(kRunBytes);
        for (u8& b : bytes)
            b = u8(random());
        ExpectRunPasses(ModelBook(book), ModelScale::Small, bytes,
                        std::string(kBookNames[book]) + ", small, seed " + std::to_string(seed));
    }
}

TEST_F(BookViewModelTest, ShortRunsThatOnceFailed)
{
    for (const ModelCase& c : ModelRegressionCases())
        ExpectRunPasses(c.book, c.scale, c.bytes, c.name);
}

INSTANTIATE_TEST_SUITE_P(Books, BookViewModelRuns, ::testing::Range(0, kModelBookCount),
                         [](const ::testing::TestParamInfo<int>& info) { return kBookNames[info.param]; });

}  // namespace
