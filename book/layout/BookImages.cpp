/*
 * Passes picture calls on to one program-wide hook object, looked up afresh on each call.
 */
#include "book/layout/BookImages.h"

namespace {
// Null until set and not locked, so install it before other threads use pictures.
BookImageHooks* s_hooks = nullptr;
}

void SetBookImageHooks(BookImageHooks* hooks)
{
    s_hooks = hooks;
}

BookImageHooks* GetBookImageHooks()
{
    return s_hooks;
}

Image* BookImageFromBytes(const ByteArray& bytes)
{
    return s_hooks ? s_hooks->FromBytes(bytes) : nullptr;
}

Image* BookImageResource(int id)
{
    return s_hooks ? s_hooks->LoadResource(id) : nullptr;
}

void RetainBookImage(Image* image)
{
    if (image && s_hooks)
        s_hooks->Retain(image);
}

void ReleaseBookImage(Image* image)
{
    if (image && s_hooks)
        s_hooks->Release(image);
}
