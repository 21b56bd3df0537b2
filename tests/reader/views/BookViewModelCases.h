#pragma once
// Short runs of the book view model (BookViewModel) that once failed, as the
// shrinker left them: the book, the action bytes and the scale they ran at. The unit tests run them, and
// the fuzz target's seed corpus starts from them.

#include <vector>

#include "foundation/Types.h"
#include "tests/reader/views/BookViewModel.h"

struct ModelCase {
    const char* name;
    ModelBook book;
    std::vector<u8> bytes;
    // The fuzz target reads small books; the first rows were found on the desk.
    ModelScale scale = ModelScale::Desk;
};

inline const std::vector<ModelCase>& ModelRegressionCases()
{
    static const std::vector<ModelCase> cases = {
        // A list entry past the end of the text became the reading position.
        {"a list entry past the text", ModelBook::Doc, {96, 30, 136}},
        // Ctrl+L while the page waits: the scroll over a blank page stopped at once
        // and its start (none) became the reading position, saved on closing.
        {"auto scroll while the page waits", ModelBook::OneParagraph, {4, 166, 152, 13, 174}},
        // Two pages while scrolling put the blank left page on view; the scroll
        // stopped on it and lost the place the same way.
        {"two pages while scrolling", ModelBook::MarkedUp, {103, 193, 251}},
        // Back on one page, the spare buffer still held the next spread's left page.
        {"one page after two", ModelBook::OneParagraph, {11, 32, 162, 221}},
        // F11 (and Escape, Enter) did nothing while the text scrolled.
        {"F11 while scrolling", ModelBook::OnePage, {210, 231, 163, 199, 62, 154}},
        // A new page table (here a smaller window) left the page index past the
        // pages known so far.
        {"a resize while on a later page", ModelBook::OneParagraph, {197, 4, 131, 215, 148, 99}},
        // ... and a bookmark made then went to no place in the text.
        {"a bookmark while the pages wait", ModelBook::MarkedUp,
         {78, 235, 202, 244, 219, 160, 159, 69, 13, 184, 47, 144, 235, 233}},
        // With margins narrower than the bookmark buttons a button lies over the page's
        // text; a press there clicks the button, which the model took for a selection.
        {"a held press on a bookmark button over the text", ModelBook::OnePage,
         {208, 215, 71, 130, 200, 6, 55, 93, 1, 0, 49, 231, 3, 0, 163}},
        // A right click on the bookmark button toggled the bookmark.
        {"a right click on the bookmark button", ModelBook::OnePage,
         {250, 104, 240, 132, 241, 0, 72, 174, 64, 39, 242, 69, 200, 5}},
        // Two pages put the place at the start of the spread's left page, a page
        // before the one on view; back on one page the reader was a page back.
        {"two pages from an even page", ModelBook::Doc, {217, 10, 191}},
        {"two pages after a page turn", ModelBook::MarkedUp, {97, 181, 41}},
        {"two pages in one long paragraph", ModelBook::OneParagraph, {247, 63, 131}},
    };
    return cases;
}
