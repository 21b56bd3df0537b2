#pragma once
// The one growable array of the system: fixed-size elements over a byte block
// that doubles as it grows. It is also the storage of every String. The data
// pointer moves whenever the array grows, so never keep it across an append.
//
// Element indexes are the caller's to keep in range. Growth refuses sizes that
// would overflow 32 bits: the operation then changes nothing (Reserve answers false).

#include "foundation/ValueObject.h"

class ByteArray : public ValueObject {
public:
    ByteArray();
    explicit ByteArray(u32 capacity);
    ByteArray(const ByteArray& other);
    ByteArray& operator=(const ByteArray&) = delete;
    ~ByteArray() override;

    int TypeCode() const override { return kTypeByteArray; }

    u8* Data() { return m_data; }
    const u8* Data() const { return m_data; }
    u32 ByteLength() const { return m_byteLength; }
    u32 Capacity() const { return m_capacity; }
    u32 ElementSize() const { return m_elementSize; }

    // False when n bytes cannot be had; the array is then unchanged.
    bool Reserve(u32 n);
    u32 AppendBytes(const void* source, u32 n);
    void InsertBytes(u32 offset, const void* source, u32 n);
    void RemoveBytes(u32 offset, u32 n);
    void ReplaceBytes(u32 first, u32 last, const void* source, u32 n);
    void SetByteLength(u32 n, bool zeroFill);

    void SetElementSize(u32 n);
    u32 Append(const void* element);
    u32 AppendN(const void* source, u32 n);
    void InsertAt(u32 i, const void* element);
    u32 Get(u32 i, void* destination) const;
    u8* At(u32 i) { return m_data + std::size_t(i) * m_elementSize; }
    const u8* At(u32 i) const { return m_data + std::size_t(i) * m_elementSize; }
    u32 Set(u32 i, const void* source);
    void Replace(u32 first, u32 last, const void* source, u32 n);
    u32 RemoveAt(u32 i);
    void RemoveRange(u32 i, u32 n);
    u32 Count() const { return m_byteLength / m_elementSize; }
    void SetCount(u32 n, bool zeroFill);
    void Sort(int (*compare)(const void*, const void*));

private:
    u8* m_data = nullptr;
    u32 m_byteLength = 0;
    u32 m_capacity = 0;
    u32 m_elementSize = 1;
};
