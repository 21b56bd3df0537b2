/*
 * Checks a list of data pointers with a built-in cursor, which the calls move and which decides
 * where the next insertion or removal happens. Make builds a list, Dump writes its order and
 * cursor position as text such as "abc|c", and Empty takes it apart at the end of a test. Since
 * almost any call may move the cursor, the order of calls matters throughout.
 */
#include "foundation/CursorList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

char a = 'a', b = 'b', c = 'c', d = 'd', x = 'x';

// The list read from first to last, then the cursor's data after a '|'.
std::string Dump(CursorList* list)
{
    // The cursor has to be read before the walk, because First and Next move it.
    void* cursor = CursorList::Current(list);
    std::string text;
    for (void* p = CursorList::First(list); p; p = CursorList::Next(list))
        text += *static_cast<char*>(p);
    text += '|';
    if (cursor) {
        text += *static_cast<char*>(cursor);
        // Puts the cursor back, so that a test can go on after a dump. Find goes by the data
        // pointer, so this relies on no pointer being in the list twice.
        CursorList::Find(list, cursor);
    }
    return text;
}

CursorList* Make(std::initializer_list<char*> items)
{
    CursorList* list = CursorList::Create();
    // An insertion leaves the cursor on the new node, so the items keep their order and the cursor
    // ends on the last.
    for (char* item : items)
        CursorList::InsertAfterCursor(list, item);
    return list;
}

void Empty(CursorList* list)
{
    CursorList::First(list);
    // DestroyIfEmpty refuses a list that still has nodes, so they have to go first.
    while (!CursorList::IsEmpty(list))
        CursorList::RemoveAtCursor(list);
    EXPECT_TRUE(CursorList::DestroyIfEmpty(list));
}

TEST(CursorListTest, InsertingFollowsTheCursor)
{
    CursorList* list = Make({&a, &b, &c});
    EXPECT_EQ(Dump(list), "abc|c");
    EXPECT_EQ(CursorList::First(list), &a);
    EXPECT_EQ(CursorList::Next(list), &b);
    // The walk above left the cursor on b, so x lands between b and c.
    CursorList::InsertAfterCursor(list, &x);
    EXPECT_EQ(Dump(list), "abxc|x");
    Empty(list);
}

TEST(CursorListTest, NextStopsAtTheLastNode)
{
    CursorList* list = Make({&a, &b});
    CursorList::First(list);
    EXPECT_EQ(CursorList::Next(list), &b);
    EXPECT_EQ(CursorList::Next(list), nullptr);
    EXPECT_EQ(CursorList::Current(list), &b);
    // The failed Next left the cursor on b and not past the end, so this insertion appends.
    CursorList::InsertAfterCursor(list, &c);
    EXPECT_EQ(Dump(list), "abc|c");
    Empty(list);
}

TEST(CursorListTest, RemoveAtCursorMovesTheCursor)
{
    struct Case {
        const char* name;
        int position;  // nodes to step over from the first
        char* removed;
        const char* after;
    };
    const Case cases[] = {
        {"first goes to the following", 0, &a, "bc|b"},
        {"middle goes to the following", 1, &b, "ac|c"},
        {"last goes to the preceding", 2, &c, "ab|b"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        CursorList* list = Make({&a, &b, &c});
        CursorList::First(list);
        for (int i = 0; i < t.position; ++i)
            CursorList::Next(list);
        EXPECT_EQ(CursorList::RemoveAtCursor(list), t.removed);
        EXPECT_EQ(Dump(list), t.after);
        Empty(list);
    }
}

TEST(CursorListTest, RemovingTheOnlyNodeEmptiesTheList)
{
    CursorList* list = Make({&a});
    EXPECT_EQ(CursorList::RemoveAtCursor(list), &a);
    EXPECT_TRUE(CursorList::IsEmpty(list));
    EXPECT_EQ(CursorList::Current(list), nullptr);
    EXPECT_EQ(CursorList::First(list), nullptr);
    EXPECT_EQ(CursorList::Next(list), nullptr);
    EXPECT_EQ(CursorList::RemoveAtCursor(list), nullptr);
    // With no cursor to follow, the new node becomes both the whole list and the cursor.
    CursorList::InsertAfterCursor(list, &b);
    EXPECT_EQ(Dump(list), "b|b");
    Empty(list);
}

TEST(CursorListTest, RemovingWalkVisitsEveryNodeOnce)
{
    struct Case {
        const char* name;
        const char* remove;  // the data removed on the way
        const char* left;
    };
    const Case cases[] = {
        {"neighbours", "bc", "ad"},
        {"all", "abcd", ""},
        {"first and last", "ad", "bc"},
        {"none", "", "abcd"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        CursorList* list = Make({&a, &b, &c, &d});
        std::string visited;
        // The loop has no step of its own, as both branches fetch the next item. Calling
        // RemoveAtCursor and then Next would skip one: removing b already moves the cursor to c,
        // and Next would go on to d.
        for (void* p = CursorList::First(list); p;) {
            char item = *static_cast<char*>(p);
            visited += item;
            // Removing the last node, d, moves the cursor back to c. The call must still return
            // null there, or c would be visited again.
            if (std::string(t.remove).find(item) != std::string::npos)
                p = CursorList::RemoveAtCursorAndNext(list);
            else
                p = CursorList::Next(list);
        }
        EXPECT_EQ(visited, "abcd");
        std::string left = Dump(list);
        EXPECT_EQ(left.substr(0, left.find('|')), t.left);
        Empty(list);
    }
}

TEST(CursorListTest, FindMovesTheCursor)
{
    CursorList* list = Make({&a, &b, &c});
    EXPECT_EQ(CursorList::Find(list, &b), &b);
    EXPECT_EQ(CursorList::Current(list), &b);
    EXPECT_EQ(CursorList::Find(list, &x), nullptr);
    // A failed search does not restore the cursor: it was on b and now stands on the last node.
    EXPECT_EQ(CursorList::Current(list), &c);
    Empty(list);
}

TEST(CursorListTest, NullAndNonEmptyLists)
{
    EXPECT_TRUE(CursorList::IsEmpty(nullptr));
    // A null list counts as empty, yet this returns false because there is nothing to destroy.
    EXPECT_FALSE(CursorList::DestroyIfEmpty(nullptr));
    EXPECT_EQ(CursorList::First(nullptr), nullptr);
    EXPECT_EQ(CursorList::Next(nullptr), nullptr);
    EXPECT_EQ(CursorList::Current(nullptr), nullptr);
    EXPECT_EQ(CursorList::RemoveAtCursor(nullptr), nullptr);
    EXPECT_EQ(CursorList::RemoveAtCursorAndNext(nullptr), nullptr);
    EXPECT_EQ(CursorList::Find(nullptr, &a), nullptr);
    CursorList::InsertAfterCursor(nullptr, &a);

    CursorList* list = Make({&a});
    EXPECT_FALSE(CursorList::IsEmpty(list));
    EXPECT_FALSE(CursorList::DestroyIfEmpty(list));
    EXPECT_EQ(Dump(list), "a|a");
    Empty(list);
}

} // namespace
