/*
 * Tests how a container keeps its children, asks its layout manager and passes on command states.
 * Adding or removing a child also tells the manager, if one is set, and a layout event makes the
 * manager lay the container out. Sizes come from the manager when there is one and otherwise from
 * the peer. The tests read the order of children by index and the calls to the manager from a log
 * they own, which has to live as long as the manager writes to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/Container.h"
#include "framework/ui/LayoutManager.h"
#include "tests/framework/ui/UiTestCommon.h"

namespace {

using ContainerTest = UiTest;

// A manager that writes down what it is told and answers fixed sizes.
class RecordingLayout : public LayoutManager {
public:
    explicit RecordingLayout(std::vector<std::string>& log) : m_log(log) {}
    void AddLayoutComponent(Component* child, const void*) override { m_log.push_back("add " + Id(child)); }
    void RemoveLayoutComponent(Component* child) override { m_log.push_back("remove " + Id(child)); }
    void LayoutContainer(Container&) override { m_log.push_back("layout"); }
    void MinimumLayoutSize(Container&, Size& size) override { size = Size(11, 12); }
    void PreferredLayoutSize(Container&, Size& size) override { size = Size(21, 22); }
    // Both numbers differ from those of the other two sizes, so a container that asked the wrong
    // method would show. The -1 has to reach the caller unchanged.
    void MaximumLayoutSize(Container&, Size& size) override { size = Size(31, -1); }

private:
    static std::string Id(Component* child) { return std::to_string(child->GetId()); }
    std::vector<std::string>& m_log;
};

std::vector<int> ChildIds(const Container& container)
{
    std::vector<int> ids;
    for (int i = 0; i < container.ChildCount(); ++i)
        ids.push_back(container.ChildAt(i)->GetId());
    return ids;
}

TEST_F(ContainerTest, RemoveKeepsHeadAndTailRight)
{
    struct Case {
        const char* name;
        std::vector<int> added;
        int removed;
        std::vector<int> then;  // after one more child (id 9) is added
    };
    // Adding 9 after the removal is what tests the tail. Removing 3 from 1, 2, 3 makes 2 the last
    // child, and a tail still pointing at 3 would lose the 9. Removing the only child must reset
    // both ends, so that 9 becomes the first.
    const Case cases[] = {
        {"last of three", {1, 2, 3}, 3, {1, 2, 9}},
        {"first of three", {1, 2, 3}, 1, {2, 3, 9}},
        {"middle of three", {1, 2, 3}, 2, {1, 3, 9}},
        {"the only child", {1}, 1, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPanel container(0, nullptr);
        Component* removed = nullptr;
        for (int id : c.added) {
            Component* child = new TestControl(id, &container);
            container.Add(child, nullptr);
            if (id == c.removed)
                removed = child;
        }
        // Remove takes the child out of the list but does not delete it, so the test does that
        // itself.
        container.Remove(removed);
        delete removed;
        container.Add(new TestControl(9, &container), nullptr);
        EXPECT_EQ(ChildIds(container), c.then);
    }
}

TEST_F(ContainerTest, RemovingAStrangerChangesNothingButTellsTheManager)
{
    std::vector<std::string> log;
    TestPanel container(0, nullptr);
    container.SetLayout(new RecordingLayout(log));
    container.Add(new TestControl(1, &container), nullptr);
    TestControl stranger(7, nullptr);
    // The manager hears of the removal even though the component was not a child, so a manager
    // must cope with components it has not been told about.
    container.Remove(&stranger);
    EXPECT_EQ(ChildIds(container), std::vector<int>({1}));
    EXPECT_EQ(log, std::vector<std::string>({"add 1", "remove 7"}));
}

TEST_F(ContainerTest, FindChildSearchesDirectChildrenInOrder)
{
    TestPanel container(0, nullptr);
    TestPanel* inner = new TestPanel(5, &container);
    container.Add(inner, nullptr);
    inner->Add(new TestControl(6, inner), nullptr);
    Component* first = new TestControl(8, &container);
    container.Add(first, nullptr);
    container.Add(new TestControl(8, &container), nullptr);
    EXPECT_EQ(container.FindChild(5), inner);
    EXPECT_EQ(container.FindChild(6), nullptr) << "grandchildren are not searched";
    // Two children share the id 8, and the one added first is found.
    EXPECT_EQ(container.FindChild(8), first);
}

TEST_F(ContainerTest, SizesComeFromTheManagerWhenThereIsOne)
{
    TestPanel container(0, nullptr);
    // The peer's own answer is fetched first as the reference, so the test does not depend on a
    // particular size.
    Size fromPeer;
    container.Peer()->PreferredSize(fromPeer);
    Size size;
    container.GetPreferredSize(size);
    EXPECT_EQ(size.width, fromPeer.width) << "without a manager the peer says";
    container.GetMaximumSize(size);
    EXPECT_EQ(size.width, -1);

    std::vector<std::string> log;
    container.SetLayout(new RecordingLayout(log));
    container.GetMinimumSize(size);
    EXPECT_EQ(size.width, 11);
    container.GetPreferredSize(size);
    EXPECT_EQ(size.height, 22);
    container.GetMaximumSize(size);
    EXPECT_EQ(size.width, 31);
    EXPECT_EQ(size.height, -1);
}

TEST_F(ContainerTest, ANewManagerKnowsOnlyChildrenAddedAfterIt)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    TestPanel container(0, nullptr);
    container.SetLayout(new RecordingLayout(first));
    container.Add(new TestControl(1, &container), nullptr);
    // Replacing the manager moves no children over: the first log gets no "remove 1" and the
    // second no "add 1". A manager that has to know the children must therefore be set before they
    // are added.
    container.SetLayout(new RecordingLayout(second));
    container.Add(new TestControl(2, &container), nullptr);
    EXPECT_TRUE(container.HandleEvent(EventLayout, nullptr));
    EXPECT_EQ(first, std::vector<std::string>({"add 1"}));
    EXPECT_EQ(second, std::vector<std::string>({"add 2", "layout"}));
}

TEST_F(ContainerTest, CommandStatesAreTakenByChildrenFirstThenTheContainer)
{
    TestPanel container(30, nullptr);
    TestPanel* inner = new TestPanel(31, &container);
    container.Add(inner, nullptr);
    inner->Add(new TestControl(32, inner), nullptr);
    container.Add(new TestControl(33, &container), nullptr);
    std::vector<int> asked;
    // The handler sits on the outer container alone, so the questions of the children reach it by
    // climbing through their parents. It returns false, which leaves each one unanswered.
    container.AddHandler(new FunctionHandler([&](EventType type, Event* payload) {
                             if (type == EventUpdateCommand)
                                 asked.push_back(AsCommandEvent(payload)->id);
                             return false;
                         }),
                         true);
    container.UpdateCommandState();
    // Child 31 is itself a container and lets its own child 32 ask first. Then it asks for itself,
    // 33 follows, and the outer container 30 comes last.
    EXPECT_EQ(asked, std::vector<int>({32, 31, 33, 30}));
}

}  // namespace
