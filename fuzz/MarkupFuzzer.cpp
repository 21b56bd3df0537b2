// The markup parser on arbitrary paragraphs and start styles. Input: one byte of
// mode (bit 0: the rest is UTF-16 little-endian, else one unit per byte), four
// bytes of start style, then the paragraph. The paragraph sits in a buffer that
// ends right at its terminator, so a read past it is caught; the runs must tile
// the stripped text and every image reference must come back.

#include "book/layout/BookImages.h"
#include "book/layout/MarkupParser.h"
#include "foundation/ByteArray.h"
#include "fuzz/FuzzScratch.h"

#include <cstring>
#include <vector>

namespace {

class CountingImages : public BookImageHooks, public MarkupImageSource {
public:
    Image* FromBytes(const ByteArray&) override { return nullptr; }
    Image* LoadResource(int) override { return Make(); }
    void Retain(Image*) override { ++live; }
    void Release(Image*) override
    {
        if (--live < 0)
            FuzzFailure("an image was released more often than it was retained");
    }
    // Every other name has a picture, so runs both with and without one occur.
    Image* MarkupImage(const char* name) override
    {
        if (std::strlen(name) > kMarkupImageNameLimit)
            FuzzFailure("an image name longer than the look-up limit");
        return (m_asked++ & 1) ? Make() : nullptr;
    }

    int live = 0;

private:
    Image* Make()
    {
        ++live;
        return reinterpret_cast<Image*>(&m_token);
    }
    char m_token = 0;
    unsigned m_asked = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const bool wide = data[0] & 1;
    StyleFlags style = 0;
    std::memcpy(&style, data + 1, 4);
    data += 5;
    size -= 5;

    std::vector<UniChar> units;
    if (wide) {
        for (std::size_t i = 0; i + 1 < size; i += 2)
            units.push_back(UniChar(data[i] | (data[i + 1] << 8)));
    } else {
        units.assign(data, data + size);
    }
    // Only the last unit may end the text.
    for (UniChar& unit : units) {
        if (unit == 0)
            unit = 1;
    }
    const std::size_t length = units.size();
    UniChar* text = new UniChar[length + 1];
    if (length)
        std::memcpy(text, units.data(), length * sizeof(UniChar));
    text[length] = 0;

    CountingImages images;
    SetBookImageHooks(&images);
    ByteArray runs;
    PrepareTextRunList(runs);
    TextRun first;
    first.outputOffset = 0;
    first.sourcePosition = 1000;
    first.style = style;
    runs.Append(&first);
    ParseMarkup(runs, text, u32(length), &images);

    u32 stripped = 0;
    while (text[stripped])
        ++stripped;
    if (stripped > length)
        FuzzFailure("the stripped text grew");
    u32 expectedOffset = 0;
    for (u32 i = 0; i < runs.Count(); ++i) {
        TextRun run;
        std::memcpy(&run, runs.At(i), sizeof run);
        if (run.outputOffset != expectedOffset)
            FuzzFailure("the runs do not tile the stripped text");
        expectedOffset += run.length;
        if (run.ruleWidth > 100 || run.indent > 100)
            FuzzFailure("a percent above 100");
    }
    if (expectedOffset != stripped)
        FuzzFailure("the runs do not cover the stripped text");

    ClearTextRuns(runs);
    if (images.live != 0)
        FuzzFailure("image references were kept after the runs were emptied");
    SetBookImageHooks(nullptr);
    delete[] text;
    return 0;
}
