#include "foundation/ByteArray.h"

#include "foundation/Memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr u32 kDefaultCapacity = 256;
constexpr std::uint64_t kMaxBytes = 0xFFFFFFFFu;

} // namespace

ByteArray::ByteArray() : ByteArray(kDefaultCapacity) {}

ByteArray::ByteArray(u32 capacity)
{
    if (capacity == 0)
        capacity = kDefaultCapacity;
    m_data = static_cast<u8*>(MemAlloc(capacity));
    m_capacity = m_data ? capacity : 0;
}

ByteArray::ByteArray(const ByteArray& other) : ValueObject()
{
    u32 capacity = other.m_capacity ? other.m_capacity : kDefaultCapacity;
    m_data = static_cast<u8*>(MemAlloc(capacity));
    if (!m_data)
        return;
    m_capacity = capacity;
    m_elementSize = other.m_elementSize;
    m_byteLength = other.m_byteLength;
    if (m_byteLength)
        std::memcpy(m_data, other.m_data, m_byteLength);
}

ByteArray::~ByteArray()
{
    MemFree(m_data);
}

bool ByteArray::Reserve(u32 n)
{
    if (n <= m_capacity)
        return true;
    // Doubling is done in 64 bits and clamped, so a capacity near the top of the
    // 32-bit range never wraps round to a small block.
    std::uint64_t capacity = m_capacity ? std::uint64_t(m_capacity) * 2 : n;
    while (capacity < n)
        capacity *= 2;
    if (capacity > kMaxBytes)
        capacity = kMaxBytes;
    u8* block = static_cast<u8*>(MemAlloc(std::size_t(capacity)));
    if (!block)
        return false;
    if (m_byteLength)
        std::memcpy(block, m_data, m_byteLength);
    MemFree(m_data);
    m_data = block;
    m_capacity = u32(capacity);
    return true;
}

void ByteArray::ReplaceBytes(u32 first, u32 last, const void* source, u32 n)
{
    if (last > m_byteLength)
        last = m_byteLength;
    if (first >= m_byteLength) {
        first = last = m_byteLength;
    } else if (last < first) {
        return;
    }
    std::uint64_t newLength = std::uint64_t(m_byteLength) - (last - first) + n;
    if (newLength > kMaxBytes || (n && !source))
        return;

    // A source inside this array's own block would move or be overwritten by the
    // growth and the tail move below, so it is copied aside first.
    const u8* from = static_cast<const u8*>(source);
    u8* aside = nullptr;
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(from);
    std::uintptr_t block = reinterpret_cast<std::uintptr_t>(m_data);
    if (n && m_data && at < block + m_capacity && at + n > block) {
        aside = static_cast<u8*>(MemAlloc(n));
        if (!aside)
            return;
        std::memcpy(aside, from, n);
        from = aside;
    }
    if (!Reserve(u32(newLength))) {
        MemFree(aside);
        return;
    }
    u32 tail = m_byteLength - last;
    if (tail && first + n != last)
        std::memmove(m_data + first + n, m_data + last, tail);
    if (n)
        std::memcpy(m_data + first, from, n);
    m_byteLength = u32(newLength);
    MemFree(aside);
}

u32 ByteArray::AppendBytes(const void* source, u32 n)
{
    // Appending within the capacity moves nothing and grows nothing, so even a
    // source inside this block stays where it is; lists built an element at a time
    // come here almost always.
    if (n && source && n <= m_capacity - m_byteLength) {
        std::memmove(m_data + m_byteLength, source, n);
        m_byteLength += n;
        return m_byteLength;
    }
    ReplaceBytes(m_byteLength, m_byteLength, source, n);
    return m_byteLength;
}

void ByteArray::InsertBytes(u32 offset, const void* source, u32 n)
{
    if (n == 0)
        return;
    if (offset > m_byteLength)
        offset = m_byteLength;
    ReplaceBytes(offset, offset, source, n);
}

void ByteArray::RemoveBytes(u32 offset, u32 n)
{
    if (offset >= m_byteLength || n == 0)
        return;
    if (n > m_byteLength - offset)
        n = m_byteLength - offset;
    ReplaceBytes(offset, offset + n, nullptr, 0);
}

void ByteArray::SetByteLength(u32 n, bool zeroFill)
{
    if (!Reserve(n))
        return;
    if (zeroFill && n > m_byteLength)
        std::memset(m_data + m_byteLength, 0, n - m_byteLength);
    m_byteLength = n;
}

void ByteArray::SetElementSize(u32 n)
{
    // A size of 0 would make every element count a division by zero.
    if (n)
        m_elementSize = n;
}

u32 ByteArray::Append(const void* element)
{
    return AppendBytes(element, m_elementSize);
}

u32 ByteArray::AppendN(const void* source, u32 n)
{
    std::uint64_t bytes = std::uint64_t(n) * m_elementSize;
    if (bytes > kMaxBytes)
        return m_byteLength;
    return AppendBytes(source, u32(bytes));
}

void ByteArray::InsertAt(u32 i, const void* element)
{
    std::uint64_t offset = std::uint64_t(i) * m_elementSize;
    InsertBytes(offset > m_byteLength ? m_byteLength : u32(offset), element, m_elementSize);
}

u32 ByteArray::Get(u32 i, void* destination) const
{
    std::memcpy(destination, At(i), m_elementSize);
    return m_elementSize;
}

u32 ByteArray::Set(u32 i, const void* source)
{
    std::memmove(At(i), source, m_elementSize);
    return m_elementSize;
}

void ByteArray::Replace(u32 first, u32 last, const void* source, u32 n)
{
    // Element ranges past the 32-bit byte range lie past the end, where ReplaceBytes
    // appends or cuts, so clamping them keeps its meaning.
    auto toBytes = [this](u32 elements) {
        std::uint64_t bytes = std::uint64_t(elements) * m_elementSize;
        return bytes > kMaxBytes ? u32(kMaxBytes) : u32(bytes);
    };
    std::uint64_t bytes = std::uint64_t(n) * m_elementSize;
    if (bytes > kMaxBytes)
        return;
    ReplaceBytes(toBytes(first), toBytes(last), source, u32(bytes));
}

u32 ByteArray::RemoveAt(u32 i)
{
    std::uint64_t offset = std::uint64_t(i) * m_elementSize;
    if (offset < m_byteLength)
        RemoveBytes(u32(offset), m_elementSize);
    return m_byteLength;
}

void ByteArray::RemoveRange(u32 i, u32 n)
{
    std::uint64_t offset = std::uint64_t(i) * m_elementSize;
    std::uint64_t bytes = std::uint64_t(n) * m_elementSize;
    if (offset >= m_byteLength)
        return;
    if (bytes > m_byteLength - offset)
        bytes = m_byteLength - offset;
    RemoveBytes(u32(offset), u32(bytes));
}

void ByteArray::SetCount(u32 n, bool zeroFill)
{
    std::uint64_t bytes = std::uint64_t(n) * m_elementSize;
    if (bytes > kMaxBytes)
        return;
    SetByteLength(u32(bytes), zeroFill);
}

void ByteArray::Sort(int (*compare)(const void*, const void*))
{
    u32 count = Count();
    if (count < 2 || !compare)
        return;
    std::qsort(m_data, count, m_elementSize, compare);
}
