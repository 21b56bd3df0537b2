#include "foundation/ValueObject.h"

#include <cstdint>

void ValueObject::Retain()
{
    ++m_refCount;
}

void ValueObject::Release()
{
    // Only the release that takes the count from 1 to 0 deletes; a stray release of an
    // object already at 0 must not delete it a second time.
    if (m_refCount > 0 && --m_refCount == 0)
        delete this;
}

int ValueObject::TypeCode() const
{
    return kTypeValueObject;
}

bool ValueObject::Equals(const ValueObject* other) const
{
    return IsSame(other);
}

u32 ValueObject::Hash() const
{
    return u32(reinterpret_cast<std::uintptr_t>(this));
}
