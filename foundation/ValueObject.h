#pragma once
// Root of the reference-counted value types. A new object has one reference,
// owned by its creator; Release deletes at zero. One thread: the count is plain.

#include "foundation/Types.h"

enum ValueTypeCode : int {
    kTypeValueObject = 0,
    kTypeByteArray = 2,
    kTypeString = 3,
    kTypeObjectList = 4,
    kTypeColor = 7,
};

class ValueObject {
public:
    virtual ~ValueObject() = default;
    virtual void Retain();
    virtual void Release();
    virtual int TypeCode() const;
    virtual bool Equals(const ValueObject* other) const;
    virtual u32 Hash() const;

    bool IsSame(const ValueObject* other) const { return this == other; }
    int RefCount() const { return m_refCount; }

protected:
    ValueObject() = default;
    ValueObject(const ValueObject&) : m_refCount(1) {}
    ValueObject& operator=(const ValueObject&) { return *this; }

private:
    int m_refCount = 1;
};

// Releases and nulls a value-object pointer; null is allowed.
template <typename T>
void ReleaseAndNull(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}
