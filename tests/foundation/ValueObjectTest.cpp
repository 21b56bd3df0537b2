/*
 * Checks the reference counting that value objects share and the equality, hash and copy rules
 * built on it. A new object starts with one reference owned by its creator, and the Release that
 * drops the last one deletes it. Probe objects report their destruction into a variable of the
 * test, so a deletion can be seen without touching freed memory. An ObjectList adds a reference of
 * its own to what is appended, so the list tests release theirs and leave the list as sole owner.
 */
#include "foundation/Color.h"
#include "foundation/ObjectList.h"
#include "foundation/String.h"
#include "foundation/ValueObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts its own destruction so the tests can see when Release deletes.
class Probe : public ValueObject {
public:
    // The counter is borrowed, not owned: it must outlive the probe, so the tests declare it
    // first.
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Records the order in which the list releases its last references.
class OrderProbe : public ValueObject {
public:
    OrderProbe(std::string* log, char name) : m_log(log), m_name(name) {}
    ~OrderProbe() override { m_log->push_back(m_name); }

private:
    std::string* m_log;
    char m_name;
};

TEST(ValueObjectTest, ReleaseDeletesOnlyWhenTheLastReferenceGoes)
{
    int destroyed = 0;
    Probe* probe = new Probe(&destroyed);
    EXPECT_EQ(probe->RefCount(), 1);
    probe->Retain();
    EXPECT_EQ(probe->RefCount(), 2);
    probe->Release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->RefCount(), 1);
    // From here the pointer dangles, so only the counter may be read.
    probe->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(ValueObjectTest, RootEqualityIsIdentityAndHashIsStable)
{
    int destroyed = 0;
    // These probes live on the stack and end with the scope, so they must not be released.
    Probe a(&destroyed);
    Probe b(&destroyed);
    EXPECT_EQ(a.TypeCode(), kTypeValueObject);
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.Hash(), a.Hash());
}

TEST(ValueObjectTest, ReleaseAndNullClearsThePointer)
{
    int destroyed = 0;
    Probe* probe = new Probe(&destroyed);
    ReleaseAndNull(probe);
    EXPECT_EQ(probe, nullptr);
    EXPECT_EQ(destroyed, 1);
    // The pointer is null by now, so a second call must do nothing and the counter stays at 1.
    ReleaseAndNull(probe);
    EXPECT_EQ(destroyed, 1);
}

TEST(ColorTest, EqualityByBytesAndNeverAcrossTypes)
{
    Color black;
    EXPECT_EQ(black.red, 0);
    EXPECT_EQ(black.green, 0);
    EXPECT_EQ(black.blue, 0);
    EXPECT_EQ(black.TypeCode(), kTypeColor);

    Color a(10, 20, 30);
    Color b(10, 20, 30);
    Color c(10, 20, 31);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_TRUE(b.Equals(&a));
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(a.Equals(nullptr));

    // Both objects are in their default state and are asked both ways, so a match on empty
    // contents alone would show up here.
    String text;
    EXPECT_FALSE(black.Equals(&text));
    EXPECT_FALSE(text.Equals(&black));
}

TEST(ColorTest, HashSetAssignAndCopy)
{
    Color a(0x12, 0x34, 0x56);
    // Red is the high byte and blue the low one: 0x12, 0x34, 0x56 give 0x123456.
    EXPECT_EQ(a.Hash(), 0x123456u);
    Color copy(a);
    EXPECT_TRUE(copy.Equals(&a));
    EXPECT_EQ(copy.RefCount(), 1);
    a.Set(1, 2, 3);
    EXPECT_EQ(a.Hash(), 0x010203u);
    copy.Assign(a);
    EXPECT_EQ(copy.blue, 3);
    EXPECT_TRUE(copy.Equals(&a));
}

TEST(ObjectListTest, HoldsOneReferencePerElement)
{
    int destroyed = 0;
    ObjectList* list = new ObjectList;
    EXPECT_EQ(list->TypeCode(), kTypeObjectList);
    Probe* probe = new Probe(&destroyed);
    list->Append(probe);
    // A null is not stored: the count stays 1, and Get(1) below is already past the end and
    // answers null.
    list->Append(nullptr);
    EXPECT_EQ(list->Count(), 1u);
    EXPECT_EQ(probe->RefCount(), 2);
    EXPECT_EQ(list->Get(0), probe);
    EXPECT_EQ(list->Get(1), nullptr);
    // Get lends the pointer without adding a reference, so the count is still the creator's plus
    // the list's.
    EXPECT_EQ(probe->RefCount(), 2);

    probe->Release();
    EXPECT_EQ(destroyed, 0);
    list->RemoveAt(0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list->Count(), 0u);
    list->Release();
}

TEST(ObjectListTest, DestructionReleasesFromLastToFirst)
{
    std::string log;
    ObjectList* list = new ObjectList;
    for (char name : {'a', 'b', 'c'}) {
        OrderProbe* probe = new OrderProbe(&log, name);
        list->Append(probe);
        // Leaves the list as the only owner, so each name is logged at the moment the list lets
        // go.
        probe->Release();
    }
    EXPECT_EQ(log, "");
    list->Release();
    EXPECT_EQ(log, "cba");
}

TEST(ObjectListTest, StringCopiesAreIndependentAndInsertedInPlace)
{
    ObjectList list;
    String first("first", kCodePageHandheld);
    String second("second", kCodePageHandheld);
    String middle("middle", kCodePageHandheld);
    list.AppendStringCopy(&first);
    // Null adds no element, so "second" lands at index 1 and the insertion there pushes it to 2.
    list.AppendStringCopy(nullptr);
    list.AppendStringCopy(&second);
    list.InsertStringCopy(1, &middle);
    ASSERT_EQ(list.Count(), 3u);

    const char* expected[] = {"first", "middle", "second"};
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ValueObject* object = list.Get(i);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->TypeCode(), kTypeString);
        EXPECT_STREQ(static_cast<String*>(object)->NarrowText(kCodePageHandheld), expected[i]);
        EXPECT_EQ(object->RefCount(), 1);
    }
    EXPECT_NE(list.Get(0), &first);
    first.AssignNarrow("changed", kCodePageHandheld);
    EXPECT_STREQ(static_cast<String*>(list.Get(0))->NarrowText(kCodePageHandheld), "first");
}

TEST(ObjectListTest, GrowsPastTheFirstBlock)
{
    // More pointers than the initial 256-byte block holds.
    ObjectList list;
    Color* colors[100];
    for (int i = 0; i < 100; ++i) {
        // Red carries the index, so the last element can also be checked by content after the
        // growth.
        colors[i] = new Color(u8(i), 0, 0);
        list.Append(colors[i]);
        colors[i]->Release();
    }
    ASSERT_EQ(list.Count(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(list.Get(u32(i)), colors[i]);
    EXPECT_EQ(static_cast<Color*>(list.Get(99))->red, 99);
}

} // namespace
