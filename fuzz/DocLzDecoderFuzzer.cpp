// DocLzDecoder over arbitrary bytes. Beyond the sanitizers: the measured length
// agrees with the decoded one, and decoding into a short buffer stays inside it
// and writes a prefix of the full output.

#include "book/formats/DocLzDecoder.h"
#include "foundation/ByteArray.h"
#include "fuzz/FuzzScratch.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    if (size > 0x100000)
        return 0;
    ByteArray input;
    if (size)
        input.AppendBytes(data, u32(size));
    DocLzDecoder decoder;
    ByteArray* output = decoder.Decode(input);
    u32 measured = 0;
    const bool valid = DocLzDecoder::Measure(data, u32(size), &measured);
    if ((valid && measured <= DocLzDecoder::kMaxOutput) != (output != nullptr))
        FuzzFailure("Measure and Decode disagree on validity");
    if (!output)
        return 0;
    if (output->ByteLength() != measured)
        FuzzFailure("decoded length differs from the measured one");
    // Half the capacity: the decoder must stop inside it.
    const u32 capacity = measured / 2;
    std::vector<u8> half(capacity + 1, 0xA5);
    u32 length = capacity;
    const bool fits = decoder.DecodeRaw(data, u32(size), half.data(), &length);
    if (length > capacity || half[capacity] != 0xA5)
        FuzzFailure("DecodeRaw wrote past its capacity");
    if (fits != (measured == capacity))
        FuzzFailure("DecodeRaw claims success without room for the output");
    if (length && std::memcmp(half.data(), output->Data(), length) != 0)
        FuzzFailure("a short decode is no prefix of the full one");
    output->Release();
    return 0;
}
