// A reference book opened from an arbitrary file, searched and read: the word
// count, words by index, searches for words taken from the input and from the
// index itself (with homograph digits), and the definitions they lead to.
// Input: the book file, then the search word, then one byte giving the word's
// length. Bad data may set any status; it must never crash, read out of bounds,
// allocate hugely or loop.

#include "book/formats/Book.h"
#include "foundation/String.h"
#include "fuzz/FuzzScratch.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

void Search(Book& book, const String& word)
{
    // A book without a decoder leaves the index as it was.
    int index = 0;
    const i32 position = book.FindWord(word, &index);
    const int count = book.IndexCount();
    if (index < 0 || index > count)
        FuzzFailure("a search placed its word outside the index");
    if (position >= 0) {
        String definition;
        book.DefinitionText(u32(position), definition);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t wordLength = std::min<std::size_t>(data[size - 1], size - 1);
    const std::size_t bookLength = size - 1 - wordLength;
    const std::string word(reinterpret_cast<const char*>(data + bookLength), wordLength);

    File file = WriteFuzzInput("reference.zdb", data, bookLength);
    std::unique_ptr<Book> book(new Book(file));
    const int count = book->IndexCount();
    if (count < 0)
        FuzzFailure("a negative word count");

    Search(*book, String(word.c_str(), kCodePageHandheld));
    String headword;
    for (int k : {0, 1, count / 2, count - 1, count, -1}) {
        const i32 position = book->IndexWord(k, headword);
        if ((k < 0 || k >= count) && position != -1)
            FuzzFailure("a word outside the index was answered");
        if (position < 0)
            continue;
        Search(*book, headword);
        String numbered;
        numbered.Assign(headword);
        numbered.AppendNarrow("2", kCodePageHandheld);
        Search(*book, numbered);
        String definition;
        book->DefinitionText(u32(position), definition);
    }
    String definition;
    book->DefinitionText(book->TextLength() / 2, definition);
    return 0;
}
