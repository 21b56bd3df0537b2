#pragma once
// PNG files for the codec tests, written with libpng directly (not through the
// program's encoder, which the tests check separately), and raw chunks for files
// that libpng would refuse to write.

#include <string>
#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/Types.h"

namespace testpng {

using Bytes = std::vector<u8>;

struct Spec {
    int width = 0;
    int height = 0;
    int colourType = 0;  // PNG colour type
    int bitDepth = 8;
    Bytes rows;          // height rows, packed as in the file (16-bit samples big-endian)
    Bytes palette;       // red, green, blue per entry
    Bytes transparency;  // tRNS: alpha per palette entry, or a 16-bit grey / RGB key
    bool interlaced = false;
};

// The file, or an empty vector when libpng refused the recipe.
Bytes Write(const Spec& recipe);

// Number of PLTE entries (0 without PLTE) and the colour type and bit depth of a file.
struct Layout {
    int colourType = -1;
    int bitDepth = -1;
    int paletteEntries = 0;
    bool hasTransparency = false;
};
Layout Inspect(const ByteArray& png);

// The signature followed by the chunks, each with its length and CRC.
Bytes Signature();
void AppendChunk(Bytes& file, const char type[4], const Bytes& data);
Bytes Ihdr(u32 width, u32 height, u8 bitDepth, u8 colourType);

ByteArray* ToByteArray(const Bytes& bytes);

}  // namespace testpng
