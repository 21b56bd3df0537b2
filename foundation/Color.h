/*
 * Holds a color as three bytes, on which equality, the hash and assignment all work.
 */
#pragma once
// An RGB triple as a value object; callers read the bytes directly.

#include "foundation/ValueObject.h"

class Color : public ValueObject {
public:
    Color() = default;
    Color(u8 r, u8 g, u8 b) : red(r), green(g), blue(b) {}
    Color(const Color& other) : ValueObject(), red(other.red), green(other.green), blue(other.blue) {}
    Color& operator=(const Color&) = delete;

    int TypeCode() const override { return kTypeColor; }
    bool Equals(const ValueObject* other) const override;
    // Packs the bytes into separate places, so different colors never share a hash: red 1, green
    // 2, blue 3 gives 65536 + 512 + 3 = 66051.
    u32 Hash() const override { return u32(red) * 65536u + u32(green) * 256u + blue; }

    void Set(u8 r, u8 g, u8 b)
    {
        red = r;
        green = g;
        blue = b;
    }
    void Assign(const Color& other) { Set(other.red, other.green, other.blue); }

    u8 red = 0;
    u8 green = 0;
    u8 blue = 0;
};
