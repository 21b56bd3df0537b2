#pragma once
// The book engine's one contact with pictures. Books hold images in their runs,
// links and caches but never decode or free one themselves: the program installs
// hooks over the framework's Image at start, so the engine needs no graphics
// library and its tests need no platform. With no hooks installed a book simply
// has no pictures.

#include "foundation/Types.h"

class ByteArray;
class Image;

class BookImageHooks {
public:
    virtual ~BookImageHooks() = default;
    // A new image with one reference for the caller, or null when the bytes are no
    // picture. The bytes stay the caller's.
    virtual Image* FromBytes(const ByteArray& bytes) = 0;
    // A built-in picture by resource id, one reference for the caller, or null.
    virtual Image* LoadResource(int id) = 0;
    virtual void Retain(Image* image) = 0;
    virtual void Release(Image* image) = 0;
};

// The hooks are borrowed and must outlive every book; null removes them.
void SetBookImageHooks(BookImageHooks* hooks);
BookImageHooks* GetBookImageHooks();

// Forwarders that answer null or do nothing without hooks; null images are allowed.
Image* BookImageFromBytes(const ByteArray& bytes);
Image* BookImageResource(int id);
void RetainBookImage(Image* image);
void ReleaseBookImage(Image* image);
