/*
 * Checks a growable byte buffer that doubles as an array of fixed-size elements: its growth, its
 * handling of bad ranges and sizes, and how bytes move on insert, replace and remove. Text tests
 * load the array with Fill and read it back with Bytes, so a result is a plain string. Tests on
 * wider elements set the element size before adding data and compare raw memory.
 */
#include "foundation/ByteArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Bytes(const ByteArray& array)
{
    return std::string(reinterpret_cast<const char*>(array.Data()), array.ByteLength());
}

void Fill(ByteArray& array, const char* text)
{
    // The length goes to zero first because AppendBytes adds after what is already there.
    array.SetByteLength(0, false);
    array.AppendBytes(text, u32(std::strlen(text)));
}

TEST(ByteArrayTest, ConstructionCapacities)
{
    struct Case {
        const char* name;
        u32 requested;
        u32 expected;
    };
    const Case cases[] = {
        {"zero means the default", 0, 256},
        {"small", 16, 16},
        {"large", 5000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray array(c.requested);
        EXPECT_EQ(array.Capacity(), c.expected);
        EXPECT_EQ(array.ByteLength(), 0u);
        EXPECT_EQ(array.ElementSize(), 1u);
        EXPECT_EQ(array.TypeCode(), kTypeByteArray);
    }
    ByteArray byDefault;
    EXPECT_EQ(byDefault.Capacity(), 256u);
}

TEST(ByteArrayTest, GrowthDoublesFromTheOldCapacity)
{
    ByteArray array;
    u8 block[256];
    std::memset(block, 7, sizeof(block));
    EXPECT_EQ(array.AppendBytes(block, 256), 256u);
    EXPECT_EQ(array.Capacity(), 256u);
    u8 one = 9;
    // Byte 257 does not fit in 256, so the capacity doubles and the old bytes must come along; the
    // checks read both sides of the seam.
    EXPECT_EQ(array.AppendBytes(&one, 1), 257u);
    EXPECT_EQ(array.Capacity(), 512u);
    EXPECT_EQ(array.Data()[255], 7);
    EXPECT_EQ(array.Data()[256], 9);

    ByteArray other;
    // Doubling from 256 passes 512 and stops at 1024. The smaller request that follows does not
    // shrink it.
    EXPECT_TRUE(other.Reserve(1000));
    EXPECT_EQ(other.Capacity(), 1024u);
    EXPECT_TRUE(other.Reserve(10));
    EXPECT_EQ(other.Capacity(), 1024u);
}

TEST(ByteArrayTest, SizesPastThirtyTwoBitsAreRefusedAndChangeNothing)
{
    ByteArray array(16);
    array.SetElementSize(4);
    const u32 values[] = {1, 2, 3};
    array.AppendN(values, 3);
    ASSERT_EQ(array.ByteLength(), 12u);

    // 0x40000000 elements of 4 bytes are 2^32 bytes: one more than 32 bits hold.
    array.AppendN(values, 0x40000000u);
    EXPECT_EQ(array.ByteLength(), 12u);
    array.SetCount(0x40000000u, true);
    EXPECT_EQ(array.ByteLength(), 12u);
    // The refusal has to come before the old element is taken out, or the 12 bytes compared below
    // would not survive.
    array.Replace(0, 1, values, 0x40000000u);
    EXPECT_EQ(array.ByteLength(), 12u);
    EXPECT_EQ(array.Capacity(), 16u);
    EXPECT_EQ(std::memcmp(array.Data(), values, 12), 0);

    // Byte length plus the appended count would wrap round to a small number.
    array.SetElementSize(1);
    // 12 + 0xFFFFFFFF is 11 in 32 bits, which would seem to fit the capacity of 16. values holds
    // just 12 bytes, so nothing may be copied before the refusal.
    array.AppendBytes(values, 0xFFFFFFFFu);
    EXPECT_EQ(array.ByteLength(), 12u);
}

TEST(ByteArrayTest, CopyKeepsLengthElementSizeAndCapacity)
{
    ByteArray source(64);
    source.SetElementSize(2);
    const u16 units[] = {1, 2, 3};
    source.AppendN(units, 3);
    ByteArray copy(source);
    EXPECT_EQ(copy.Capacity(), 64u);
    EXPECT_EQ(copy.ElementSize(), 2u);
    EXPECT_EQ(copy.Count(), 3u);
    EXPECT_EQ(copy.RefCount(), 1);
    EXPECT_NE(copy.Data(), source.Data());
    EXPECT_EQ(std::memcmp(copy.Data(), units, sizeof(units)), 0);
}

// The range is half open: with 1 and 3 on "abcdef", "bc" goes while "a" and "def" stay. Ends
// beyond the length are cut to it, so 9 to 12 becomes 6 to 6 and appends without a gap.
TEST(ByteArrayTest, ReplaceBytes)
{
    struct Case {
        const char* name;
        u32 first;
        u32 last;
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"same length", 1, 3, "XY", "aXYdef"},
        {"longer moves the tail up", 1, 2, "XYZ", "aXYZcdef"},
        {"shorter moves the tail down", 1, 5, "X", "aXf"},
        {"empty source removes", 0, 3, "", "def"},
        {"first at the end appends", 6, 6, "XY", "abcdefXY"},
        {"first past the end appends", 9, 12, "XY", "abcdefXY"},
        {"last past the end replaces to the end", 4, 100, "X", "abcdX"},
        {"last below first does nothing", 4, 2, "XY", "abcdef"},
        {"empty range inserts", 3, 3, "XY", "abcXYdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray array;
        Fill(array, "abcdef");
        array.ReplaceBytes(c.first, c.last, c.source, u32(std::strlen(c.source)));
        EXPECT_EQ(Bytes(array), c.expected);
    }
}

TEST(ByteArrayTest, InsertAndRemoveBytes)
{
    ByteArray array;
    Fill(array, "abcdef");
    array.InsertBytes(0, "XY", 2);
    EXPECT_EQ(Bytes(array), "XYabcdef");
    array.InsertBytes(8, "Z", 1);
    EXPECT_EQ(Bytes(array), "XYabcdefZ");
    array.InsertBytes(3, "Q", 0);
    EXPECT_EQ(Bytes(array), "XYabcdefZ");
    // The second argument is a count, not an end as in ReplaceBytes, so "Yab" goes.
    array.RemoveBytes(1, 3);
    EXPECT_EQ(Bytes(array), "XcdefZ");
    // Only 2 bytes follow from index 4, so the count of 10 is cut to them. Index 4 is then the
    // end, with nothing left to remove.
    array.RemoveBytes(4, 10);
    EXPECT_EQ(Bytes(array), "Xcde");
    array.RemoveBytes(4, 1);
    EXPECT_EQ(Bytes(array), "Xcde");
}

TEST(ByteArrayTest, AppendingItsOwnBytesAcrossGrowth)
{
    // The source lies in the block that the append has to replace.
    ByteArray array(4);
    Fill(array, "abcd");
    // The block of 4 is full and grows to 8, so the old bytes must stay readable until they have
    // been copied.
    array.AppendBytes(array.Data(), array.ByteLength());
    EXPECT_EQ(Bytes(array), "abcdabcd");
    // The insertion point lies inside the source, bytes 0 to 3. What goes in must be "abcd" as it
    // stood before the gap opened.
    array.InsertBytes(2, array.Data(), 4);
    EXPECT_EQ(Bytes(array), "ababcdcdabcd");
    // The length goes from 12 to 14, within the 16 bytes held by now, so the tail shifts up by 2
    // in place. The source lies in that tail and must be written with its old content, "abcd".
    array.ReplaceBytes(0, 2, array.Data() + 8, 4);
    EXPECT_EQ(Bytes(array), "abcdabcdcdabcd");

    // Within the capacity nothing moves, and the source may reach the end.
    ByteArray roomy(16);
    Fill(roomy, "abcd");
    roomy.AppendBytes(roomy.Data(), 4);
    roomy.AppendBytes(roomy.Data() + 2, 6);
    EXPECT_EQ(Bytes(roomy), "abcdabcdcdabcd");
    EXPECT_EQ(roomy.Capacity(), 16u);
}

TEST(ByteArrayTest, SetByteLengthZeroFillsOnlyWhatIsNew)
{
    ByteArray array;
    Fill(array, "abcdefgh");
    array.SetCount(3, true);
    EXPECT_EQ(Bytes(array), "abc");
    EXPECT_EQ(array.Capacity(), 256u);

    // Growing without the zero fill uncovers the bytes the shrink left behind, here "de".
    array.SetCount(5, false);
    EXPECT_EQ(Bytes(array), "abcde");
    array.SetCount(2, false);
    // Bytes 2 to 7 are cleared although old letters were still there. The expected string is given
    // its length of 8, or it would end at the first zero.
    array.SetCount(8, true);
    EXPECT_EQ(Bytes(array), std::string("ab\0\0\0\0\0\0", 8));

    array.SetByteLength(300, true);
    EXPECT_EQ(array.ByteLength(), 300u);
    EXPECT_EQ(array.Capacity(), 512u);
    EXPECT_EQ(array.Data()[299], 0);
}

TEST(ByteArrayTest, ElementOperations)
{
    ByteArray array;
    array.SetElementSize(4);
    const u32 values[] = {10, 20, 30, 40};
    EXPECT_EQ(array.Append(&values[0]), 4u);
    array.AppendN(&values[1], 3);
    EXPECT_EQ(array.Count(), 4u);

    u32 inserted = 15;
    array.InsertAt(1, &inserted);
    u32 atEnd = 50;
    array.InsertAt(array.Count(), &atEnd);
    u32 out = 0;
    EXPECT_EQ(array.Get(1, &out), 4u);
    EXPECT_EQ(out, 15u);
    u32 replacement = 99;
    EXPECT_EQ(array.Set(0, &replacement), 4u);
    // The array holds 99, 15, 20, 30, 40, 50 at this point. Without index 2 five elements remain,
    // and 5 * 4 = 20 is the byte length returned.
    EXPECT_EQ(array.RemoveAt(2), 20u);

    u32 expected[] = {99, 15, 30, 40, 50};
    ASSERT_EQ(array.Count(), 5u);
    EXPECT_EQ(std::memcmp(array.Data(), expected, sizeof(expected)), 0);
    EXPECT_EQ(*reinterpret_cast<u32*>(array.At(4)), 50u);

    const u32 pair[] = {7, 8};
    array.Replace(1, 4, pair, 2);
    u32 replaced[] = {99, 7, 8, 50};
    ASSERT_EQ(array.Count(), 4u);
    EXPECT_EQ(std::memcmp(array.Data(), replaced, sizeof(replaced)), 0);

    array.RemoveRange(1, 2);
    u32 remaining[] = {99, 50};
    ASSERT_EQ(array.Count(), 2u);
    EXPECT_EQ(std::memcmp(array.Data(), remaining, sizeof(remaining)), 0);

    array.SetCount(4, true);
    EXPECT_EQ(array.ByteLength(), 16u);
    EXPECT_EQ(*reinterpret_cast<u32*>(array.At(3)), 0u);
}

TEST(ByteArrayTest, SortUsesTheCompareFunction)
{
    ByteArray array;
    array.SetElementSize(sizeof(int));
    const int values[] = {5, -3, 9, 0, 9, 1};
    array.AppendN(values, 6);
    // Comparing instead of subtracting keeps the sign right where x - y would overflow an int.
    array.Sort([](const void* a, const void* b) {
        int x = *static_cast<const int*>(a);
        int y = *static_cast<const int*>(b);
        return (x > y) - (x < y);
    });
    const int sorted[] = {-3, 0, 1, 5, 9, 9};
    EXPECT_EQ(std::memcmp(array.Data(), sorted, sizeof(sorted)), 0);

    ByteArray empty;
    empty.Sort(nullptr);
    EXPECT_EQ(empty.Count(), 0u);
}

} // namespace
