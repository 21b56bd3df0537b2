#include "book/formats/MarkupDecoderHooks.h"

// FIXME: no markup decoder yet; e-books, reference books and text-built books
// answer as a book without a decoder.
BookDecoder* NewMarkupBookDecoder(Book*, const File&)
{
    return nullptr;
}

BookDecoder* NewTextBookDecoder(Book*, const String&, Book*)
{
    return nullptr;
}
