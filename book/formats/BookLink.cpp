/*
 * Frees what a link holds and finds UI strings through one program-wide look-up.
 */
#include "book/formats/BookLink.h"

#include "book/layout/BookImages.h"
#include "foundation/String.h"

namespace {
BookUiStringLookup s_lookup = nullptr;
}

BookLink::~BookLink()
{
    ReleaseAndNull(title);
    ReleaseAndNull(text);
    ReleaseBookImage(image);
}

void SetBookUiStringLookup(BookUiStringLookup lookup)
{
    s_lookup = lookup;
}

void BookUiString(int id, const char* fallback, String& text)
{
    // The null test comes first, so a missing look-up is not called.
    if (!s_lookup || !s_lookup(id, text))
        text.AssignNarrow(fallback, kCodePageHandheld);
}
