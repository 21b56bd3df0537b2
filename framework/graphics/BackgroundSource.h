#pragma once
// What a Graphics needs of the component it draws for, to find the background:
// the component's place in its parent and the background colour or texture it may
// carry. Components implement it; Graphics::SetBackgroundFrom walks it upward.

#include "framework/Geometry.h"

class Color;
class Image;

enum TexturePlacement : int {
    kTextureTile = 0,
    kTextureStretch = 1,
};

class BackgroundSource {
public:
    virtual ~BackgroundSource() = default;
    // The containing component, null at the top; not owned.
    virtual BackgroundSource* GetParent() = 0;
    // Position in the parent and size.
    virtual void GetBounds(Rect& bounds) = 0;
    // True when a background colour or a texture is set.
    virtual bool HasBackground() = 0;
    // Borrowed; null when there is none.
    virtual Color* GetBackgroundColor() = 0;
    // Retained for the caller; null when there is none.
    virtual Image* GetBackgroundTexture() = 0;
    virtual int GetTexturePlacement() = 0;
};
