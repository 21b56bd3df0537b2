/*
 * Both hooks pick a MarkupBookDecoder constructor, for a file or for markup text, and return it as
 * BookDecoder.
 */
#include "book/formats/MarkupDecoderHooks.h"

#include "book/formats/MarkupBookDecoder.h"

BookDecoder* NewMarkupBookDecoder(Book* owner, const File& file)
{
    return new MarkupBookDecoder(owner, file);
}

BookDecoder* NewTextBookDecoder(Book* owner, const String& markup, Book* imageSource)
{
    return new MarkupBookDecoder(owner, markup, imageSource);
}
