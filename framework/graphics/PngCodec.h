#pragma once
// The bridge between PNG files held in memory and the framework's images: header
// reading, decoding into a caller's buffer in the byte order platform bitmaps want
// (blue, green, red), and encoding a PixelBuffer.
//
// PNG data comes from books and theme files, so it is treated as hostile: any
// malformed, truncated or oversized file answers kImageError, and nothing larger
// than the limits below is ever allocated for it.
//
// What each PNG becomes (decoded bytes per pixel):
//   grey, any depth       -> grey, 1 channel; 1 byte, low depths spread over 0..255
//   RGB                   -> RGB, 3 channels; 3 bytes blue, green, red
//   palette without tRNS  -> palette, 1 channel, palette stored; 1 byte index
//   palette with tRNS     -> RGB with alpha, 4 channels, 8 bits; 4 bytes BGRA
//   grey with alpha       -> grey, 1 channel; 1 byte, alpha dropped
//   RGB with alpha        -> RGB with alpha, 4 channels; 4 bytes BGRA
// Bits is the PNG bit depth capped at 8; 16-bit samples are reduced to 8 bits.

#include "foundation/ByteArray.h"
#include "framework/graphics/ImagePeer.h"

// Larger images are refused before any pixel memory exists.
constexpr u32 kPngMaxSide = 8192;
constexpr u32 kPngMaxPixels = 1u << 24;

// 0, or kImageError when the bytes are null, lack the PNG signature (no libpng
// structure is made then), exceed the limits or libpng reports an error.
int PngReadHeader(const ByteArray* bytes, ImageInfo* info);

// Decoded bytes per pixel for an ImageInfo from PngReadHeader; 0 for no format.
int PngDecodedBytesPerPixel(const ImageInfo& info);

// Decodes the rows into pixels: row i starts at pixels + i x rowBytes, and rowBytes
// may exceed the decoded row (as for 4-byte aligned bitmap rows). bufferBytes is the
// size of the caller's block. 0, or kImageError when an argument is null, the info
// does not describe these bytes, a decoded row would not fit rowBytes, the rows would
// not fit the block, or libpng reports an error (a truncated stream among them);
// after an error the block may be partly written.
int PngDecode(u8* pixels, u32 rowBytes, u32 bufferBytes, const ByteArray* bytes, const ImageInfo* info);

// A new ByteArray holding the PNG (the caller releases it), or null when the depth
// is not 1, 2, 4, 8 or 24, the buffer is inconsistent or encoding fails. Depth 24 is
// RGB; lower depths are palette images when paletteSize is not 0, grey otherwise.
ByteArray* PngEncode(const PixelBuffer* buffer);
