/*
 * Compares two colors by their three bytes, once the type code allows the cast.
 */
#include "foundation/Color.h"

bool Color::Equals(const ValueObject* other) const
{
    if (!other || other->TypeCode() != kTypeColor)
        return false;
    const Color* color = static_cast<const Color*>(other);
    return color->red == red && color->green == green && color->blue == blue;
}
