/*
 * Turns settings values into tagged little-endian bytes and back. The tag, ints and string units
 * are taken apart and rebuilt byte by byte, so the stored form does not depend on the machine's
 * byte order. Encoding checks the size, reserves once, appends, and then compares the final length
 * with the expected one; decoding finishes its checks before it writes to the caller's buffer.
 */
#include "framework/SettingValue.h"

#include <cstring>
#include <string>

#include "foundation/ByteArray.h"
#include "foundation/ByteOrder.h"
#include "foundation/String.h"
#include "framework/SettingsStore.h"

namespace {

constexpr u32 kTagBytes = 2;

void PutUnitsLittleEndian(ByteArray& value, const UniChar* units, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        u8 pair[2] = {u8(units[i] & 0xFF), u8(units[i] >> 8)};
        value.AppendBytes(pair, 2);
    }
}

}  // namespace

bool EncodeSettingValue(u16 tag, const void* data, u32 size, ByteArray& value)
{
    value.SetByteLength(0, false);
    u8 tagBytes[kTagBytes];
    PutU16LE(tagBytes, tag);
    if (tag == kSettingTagString) {
        if (!data)
            return false;
        const String& text = *static_cast<const String*>(data);
        u32 length = text.Length();
        // The limit is divided instead of the length multiplied, so the test itself cannot wrap:
        // 2147483645 units pass and need 4294967294 bytes.
        if (length > (0xFFFFFFFFu - kTagBytes - 2) / 2 || !value.Reserve(kTagBytes + 2 * length + 2))
            return false;
        value.AppendBytes(tagBytes, kTagBytes);
        static const UniChar zero = 0;
        PutUnitsLittleEndian(value, text.Data(), length);
        PutUnitsLittleEndian(value, &zero, 1);
        // The length shows whether the appends worked. "Hi" takes 2 + 4 + 2 = 8 bytes: 05 00, 48
        // 00, 69 00, 00 00.
        return value.ByteLength() == kTagBytes + 2 * length + 2;
    }
    if (size > 0xFFFFFFFFu - kTagBytes || (size > 0 && !data) || !value.Reserve(kTagBytes + size))
        return false;
    value.AppendBytes(tagBytes, kTagBytes);
    if (tag == kSettingTagInt && size == 4) {
        u32 number;
        std::memcpy(&number, data, 4);
        u8 bytes[4];
        PutU32LE(bytes, number);
        value.AppendBytes(bytes, 4);
    } else if (size > 0) {
        value.AppendBytes(data, size);
    }
    return value.ByteLength() == kTagBytes + size;
}

bool DecodeSettingValue(const u8* value, u32 length, u16 tag, void* buffer, u32 size)
{
    if (!value || length < kTagBytes || !buffer)
        return false;
    u16 stored = GetU16LE(value);
    if (stored != tag)
        return false;
    const u8* data = value + kTagBytes;
    u32 dataLength = length - kTagBytes;
    switch (tag) {
    case kSettingTagString: {
        // The division drops an odd last byte: 7 data bytes hold 3 units. A missing zero unit is
        // no error, since the count also ends there.
        u32 units = dataLength / 2;
        u32 count = 0;
        while (count < units && (data[2 * count] | data[2 * count + 1]) != 0)
            ++count;
        std::u16string units16;
        units16.reserve(count);
        for (u32 i = 0; i < count; ++i)
            units16.push_back(UniChar(data[2 * i] | (data[2 * i + 1] << 8)));
        static_cast<String*>(buffer)->AssignUnits(units16.data(), count);
        return true;
    }
    case kSettingTagInt: {
        if (dataLength != 4 || size != 4)
            return false;
        u32 number = GetU32LE(data);
        std::memcpy(buffer, &number, 4);
        return true;
    }
    case kSettingTagBool:
        if (dataLength != 1 || size != 1)
            return false;
        *static_cast<u8*>(buffer) = data[0];
        return true;
    default: {
        // A shorter stored value still answers true and fills only the front: 3 bytes read into a
        // buffer of 8 leave the last 5 as they were.
        u32 count = dataLength < size ? dataLength : size;
        if (count > 0)
            std::memcpy(buffer, data, count);
        return true;
    }
    }
}
