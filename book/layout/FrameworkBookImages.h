#pragma once
// The book image hooks over the framework's Image: what the program installs at
// start (SetBookImageHooks) so that books decode their pictures, and what the
// page dump tool and the layout tests use.

#include "book/layout/BookImages.h"

class FrameworkBookImages : public BookImageHooks {
public:
    Image* FromBytes(const ByteArray& bytes) override;
    Image* LoadResource(int id) override;
    void Retain(Image* image) override;
    void Release(Image* image) override;
};
