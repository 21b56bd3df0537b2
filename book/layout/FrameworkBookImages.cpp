/*
 * Maps the hook interface onto Image's static loaders and its own reference counting.
 */
#include "book/layout/FrameworkBookImages.h"

#include "framework/graphics/Image.h"

Image* FrameworkBookImages::FromBytes(const ByteArray& bytes) { return Image::FromBytes(nullptr, &bytes); }

Image* FrameworkBookImages::LoadResource(int id) { return Image::LoadResource(id); }

void FrameworkBookImages::Retain(Image* image)
{
    // Checked here too, since GetBookImageHooks lets callers bypass the forwarders.
    if (image)
        image->Retain();
}

void FrameworkBookImages::Release(Image* image)
{
    if (image)
        image->Release();
}
