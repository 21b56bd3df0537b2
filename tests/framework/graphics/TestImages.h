#pragma once
// Small images for drawing tests, built pixel by pixel and passed through the PNG
// encoder and Image::FromBytes, as images reach the program.

#include <functional>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace testimages {

// 0x00RRGGBB per pixel.
using PixelFn = std::function<u32(int x, int y)>;

// New images (one reference for the caller) or null.
Image* MakeRgb(int width, int height, const PixelFn& pixel);
Image* MakeGrey(int width, int height, const std::function<u8(int x, int y)>& level);

// The surface pixel as 0x00RRGGBB.
u32 PixelAt(Graphics& graphics, int x, int y);
// Fills the whole surface with one colour, through FillRect.
void Paint(Graphics& graphics, u32 colour);
Color ColorOf(u32 rgb);

}  // namespace testimages
