// The four layout managers against hand-worked numbers, on every platform. The
// containers here answer layout units of 3 pixels whatever the platform's font, so
// the default gaps of 2 units are 6 pixels; children report the bounds the layout
// gave them, also the negative sizes that no native window keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/BorderLayout.h"
#include "framework/ui/ButtonRowLayout.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/GridLayout.h"
#include "tests/framework/ui/UiTestCommon.h"

namespace {

using LayoutTest = UiTest;

// A child with fixed minimum, preferred and maximum sizes.
class Sized : public Component {
public:
    // A maximum of -1 in a dimension means unbounded, and that is the default here. Tests that
    // pass {} as the maximum give Size() instead.
    Sized(int id, Component* parent, Size pref, Size min = Size(), Size max = Size(-1, -1))
        : Component(id, CreateComponentPeer(id, kPeerPanel, this, parent), parent), m_pref(pref), m_min(min), m_max(max)
    {
    }
    void GetPreferredSize(Size& size) override { size = m_pref; }
    void GetMinimumSize(Size& size) override { size = m_min; }
    void GetMaximumSize(Size& size) override { size = m_max; }
    void SetBounds(const Rect& bounds) override
    {
        // Recorded before the base class sees the bounds, so the value is what the layout asked
        // for, whatever the native side makes of it.
        given = bounds;
        Component::SetBounds(bounds);
    }

    Rect given;

private:
    Size m_pref;
    Size m_min;
    Size m_max;
};

// A container whose layout unit is 3 pixels.
class UnitPanel : public TestPanel {
public:
    UnitPanel() : TestPanel(0, nullptr) {}
    // The two overrides have to agree. Expected numbers in the tests below are worked with 3, so a
    // layout inset of 1 unit adds 3 pixels.
    int UnitSize() override { return 3; }
    int UnitsToPixels(int units) override { return 3 * units; }
};

// A container with insets of its own, in pixels.
class InsetPanel : public UnitPanel {
public:
    explicit InsetPanel(const Insets& insets) : m_insets(insets) {}
    void GetInsets(int& top, int& left, int& bottom, int& right) override
    {
        // The order is top, left, bottom, right, as in the Insets constructor: Insets(1, 2, 3, 4)
        // moves the content 2 pixels right and 1 down.
        top = m_insets.top;
        left = m_insets.left;
        bottom = m_insets.bottom;
        right = m_insets.right;
    }

private:
    Insets m_insets;
};

struct Child {
    int id;
    Size pref;
    Size min;
    Size max;
};

// "id:x,y,w,h" for every child, in the order added.
std::string Dump(Container& container)
{
    std::string out;
    for (int i = 0; i < container.ChildCount(); ++i) {
        Component* child = container.ChildAt(i);
        Rect bounds;
        // Reads the recorded request for a Sized child, and falls back to the component's own
        // bounds for other kinds.
        if (Sized* sized = dynamic_cast<Sized*>(child))
            bounds = sized->given;
        else
            child->GetBounds(bounds);
        if (!out.empty())
            out += ' ';
        out += std::to_string(child->GetId()) + ':' + std::to_string(bounds.x) + ',' + std::to_string(bounds.y) + ',' +
               std::to_string(bounds.width) + ',' + std::to_string(bounds.height);
    }
    return out;
}

std::string SizeText(const Size& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string Sizes(Container& container)
{
    // Asks the container, not the layout, so the figures include the container's insets. The
    // layout must be set before this is called.
    Size min, pref, max;
    container.GetMinimumSize(min);
    container.GetPreferredSize(pref);
    container.GetMaximumSize(max);
    return "min " + SizeText(min) + " pref " + SizeText(pref) + " max " + SizeText(max);
}

// Children with ids by region: the id is the region code plus 1.
struct BorderChild {
    BorderRegion region;
    Size pref;
    Size min;
    Size max;
};

void AddBorderChildren(Container& container, const std::vector<BorderChild>& children)
{
    // Adding 1 to the region code yields the ids seen in the expected strings, so North is 1 and
    // Center is 5.
    for (const BorderChild& c : children)
        container.Add(new Sized(int(c.region) + 1, &container, c.pref, c.min, c.max), BorderConstraint(c.region));
}

TEST_F(LayoutTest, BorderLayoutPlacesEdgesThenTheCenter)
{
    struct Case {
        const char* name;
        Insets containerInsets;
        Insets layoutInsets;  // units
        Size area;
        std::vector<BorderChild> children;
        const char* expected;  // ids: North 1, South 2, East 3, West 4, Center 5
    };
    // First case: the left edge is 2 + 3 = 5 and the top 1 + 3 = 4, leaving 200 - 6 - 6 = 188 of
    // width. East starts at 193 - 25 = 168 and West ends at 35, so the Center runs from 41 to 162,
    // which is 121 wide. In the last case South starts at 20 - 20 = 0, so the Center would end at
    // -6 but starts at 16, giving a height of -22.
    const Case cases[] = {
        {"all five inside both insets", Insets(1, 2, 3, 4), Insets(1, 1, 1, 1), Size(200, 100),
         {{kBorderNorth, Size(50, 10), {}, {}},
          {kBorderSouth, Size(40, 20), {}, {}},
          {kBorderEast, Size(25, 7), {}, {}},
          {kBorderWest, Size(30, 5), {}, {}},
          {kBorderCenter, Size(1, 1), {}, {}}},
         "1:5,4,188,10 2:5,74,188,20 3:168,20,25,48 4:5,20,30,48 5:41,20,121,48"},
        {"only a Center takes everything inside the insets", Insets(1, 2, 3, 4), Insets(), Size(200, 100),
         {{kBorderCenter, Size(10, 10), {}, {}}},
         "5:2,1,194,96"},
        {"too small: the Center goes negative", Insets(), Insets(), Size(20, 20),
         {{kBorderNorth, Size(50, 10), {}, {}},
          {kBorderSouth, Size(40, 20), {}, {}},
          {kBorderCenter, Size(10, 10), {}, {}}},
         "1:0,0,20,10 2:0,0,20,20 5:0,16,20,-22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InsetPanel container(c.containerInsets);
        // Null gaps select the defaults of 6 pixels, while the layout's insets are passed
        // explicitly and come on top of the container's.
        container.SetLayout(new BorderLayout(nullptr, nullptr, &c.layoutInsets));
        AddBorderChildren(container, c.children);
        // Bounds come before DoLayout, since the layout divides the area the container has at that
        // moment.
        container.SetBounds(Rect(0, 0, c.area.width, c.area.height));
        container.DoLayout();
        EXPECT_EQ(c.expected, Dump(container));
    }
}

TEST_F(LayoutTest, BorderLayoutSizes)
{
    struct Case {
        const char* name;
        Insets containerInsets;
        Insets layoutInsets;
        std::vector<BorderChild> children;
        const char* expected;
    };
    // With east and west the minimum width is 10 + 20 + 60 plus two gaps of 6, which is 102: the
    // edges count with their preferred widths even in the minimum and maximum. Both insets
    // together add 12 to the width and 10 to the height. Without a center the maximum is just the
    // edge extents: 10 wide for East, with no neighbour to need a gap, and 20 + 6 high for North
    // and the gap below it.
    const Case cases[] = {
        // Edges stack their preferred extent; the cross size is the minimum's.
        {"north and south around a center", Insets(), Insets(),
         {{kBorderNorth, Size(100, 20), Size(50, 20), {}},
          {kBorderSouth, Size(80, 10), Size(120, 10), {}},
          {kBorderCenter, Size(70, 40), Size(60, 30), Size(-1, -1)}},
         "min 120x72 pref 100x82 max -1x-1"},
        {"east and west beside a center", Insets(), Insets(),
         {{kBorderEast, Size(10, 50), Size(5, 35), {}},
          {kBorderWest, Size(20, 25), Size(8, 20), {}},
          {kBorderCenter, Size(70, 40), Size(60, 30), Size(200, 100)}},
         "min 102x35 pref 112x50 max 242x100"},
        {"both insets come on top", Insets(1, 2, 3, 4), Insets(1, 1, 1, 1),
         {{kBorderEast, Size(10, 50), Size(5, 35), {}},
          {kBorderWest, Size(20, 25), Size(8, 20), {}},
          {kBorderCenter, Size(70, 40), Size(60, 30), Size(200, 100)}},
         "min 114x45 pref 124x60 max 254x110"},
        {"only a center: its sizes plus the insets", Insets(1, 2, 3, 4), Insets(),
         {{kBorderCenter, Size(70, 40), Size(60, 30), Size(-1, 40)}},
         "min 66x34 pref 76x44 max -1x44"},
        {"an unbounded center width stays unbounded", Insets(1, 2, 3, 4), Insets(),
         {{kBorderNorth, Size(100, 20), Size(), {}}, {kBorderCenter, Size(70, 40), Size(60, 30), Size(-1, 40)}},
         "min 66x60 pref 106x70 max -1x70"},
        {"no center: both dimensions bounded", Insets(), Insets(),
         {{kBorderNorth, Size(100, 20), Size(90, 15), {}}, {kBorderEast, Size(10, 50), Size(5, 35), {}}},
         "min 90x61 pref 100x76 max 10x26"},
        {"empty", Insets(1, 2, 3, 4), Insets(1, 1, 1, 1), {}, "min 12x10 pref 12x10 max 12x10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InsetPanel container(c.containerInsets);
        container.SetLayout(new BorderLayout(nullptr, nullptr, &c.layoutInsets));
        AddBorderChildren(container, c.children);
        EXPECT_EQ(c.expected, Sizes(container));
    }
}

TEST_F(LayoutTest, BorderLayoutSlotsAreReplacedAndCleared)
{
    UnitPanel container;
    BorderLayout* layout = new BorderLayout();
    container.SetLayout(layout);
    Component* first = new Sized(1, &container, Size(10, 10));
    Component* second = new Sized(2, &container, Size(20, 20));
    container.Add(first, BorderConstraint(kBorderNorth));
    container.Add(second, BorderConstraint(kBorderNorth));
    // The later child takes over the region, although the first is still a child of the container.
    EXPECT_EQ(second, layout->ChildIn(kBorderNorth));
    // Removing the replaced child leaves the slot to its successor.
    container.Remove(first);
    EXPECT_EQ(second, layout->ChildIn(kBorderNorth));
    container.Remove(second);
    EXPECT_EQ(nullptr, layout->ChildIn(kBorderNorth));
    // Remove hands the child back without destroying it, so the test has to delete both itself.
    delete first;
    delete second;
    // A child without a constraint is kept by the container but placed nowhere.
    container.Add(new Sized(3, &container, Size(5, 5)), nullptr);
    // Looks through every region, because a child added without a constraint must not end up in
    // some default slot.
    for (int region = 0; region < kBorderRegionCount; ++region)
        EXPECT_EQ(nullptr, layout->ChildIn(BorderRegion(region)));
}

TEST_F(LayoutTest, ButtonRowPacksFilledSlotsAgainstTheRight)
{
    struct Case {
        const char* name;
        std::vector<int> slots;  // child i goes to slot slots[i], id = slot + 1
        const char* layout;
        const char* sizes;
    };
    // Preferred sizes by slot: 60x20, 80x18, 70x25; the cell is the largest of the
    // filled ones. Gap 5 units = 15 pixels; container insets top 2, left 3, bottom 4,
    // right 5 in a 300 x 40 container.
    const Size prefs[] = {Size(60, 20), Size(80, 18), Size(70, 25)};
    // The cell for all three is 80 x 25. The right edge is 300 - 5 = 295, so the cells start at
    // 215, then 215 - 15 - 80 = 120, then 25. The width adds up to 3 * 80 + 2 * 15 + 8 = 278. An
    // unfilled slot takes neither a cell nor a gap, which makes two buttons 183 wide, and a lone
    // 60 x 20 child gets a cell of just that size. The maximum leaves the width unbounded but
    // holds the height at the preferred one.
    const Case cases[] = {
        {"all three", {0, 1, 2}, "1:25,2,80,25 2:120,2,80,25 3:215,2,80,25", "min 278x31 pref 278x31 max -1x31"},
        {"slots 1 and 2", {1, 2}, "2:120,2,80,25 3:215,2,80,25", "min 183x31 pref 183x31 max -1x31"},
        {"slot 0 alone sits at the right edge", {0}, "1:235,2,60,20", "min 68x26 pref 68x26 max -1x26"},
        {"empty", {}, "", "min 8x6 pref 8x6 max -1x6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InsetPanel container(Insets(2, 3, 4, 5));
        container.SetLayout(new ButtonRowLayout());
        for (int slot : c.slots)
            container.Add(new Sized(slot + 1, &container, prefs[slot]), ButtonRowConstraint(ButtonRowSlot(slot)));
        container.SetBounds(Rect(0, 0, 300, 40));
        container.DoLayout();
        EXPECT_EQ(c.layout, Dump(container));
        EXPECT_EQ(c.sizes, Sizes(container));
    }
}

TEST_F(LayoutTest, FlowBreaksRowsAtTheFirstChildThatDoesNotFit)
{
    struct Case {
        const char* name;
        int alignment;
        int width;
        Insets layoutInsets;  // units
        std::vector<Size> children;  // ids 1, 2, ...
        const char* expected;
    };
    // Children are centred vertically in their row: a height of 10 in a row of 20 gives y = 5, and
    // the next row starts at 20 + 6 = 26. The first row is 60 + 6 + 30 = 96 wide, so the 4 pixels
    // left shift it by 2 when centred and by 4 when right aligned. A child wider than the row
    // still gets its full width, so alignment can push it past the left edge: 50 - 80 = -30, and
    // (50 - 81) / 2 gives -15.
    const Case cases[] = {
        // 60 fits 100, 30 fits the 34 left, 20 does not fit the -2 left.
        {"left", kFlowLeft, 100, Insets(), {Size(60, 10), Size(30, 20), Size(20, 8)},
         "1:0,5,60,10 2:66,0,30,20 3:0,26,20,8"},
        {"centre", kFlowCentre, 100, Insets(), {Size(60, 10), Size(30, 20), Size(20, 8)},
         "1:2,5,60,10 2:68,0,30,20 3:40,26,20,8"},
        {"right", kFlowRight, 100, Insets(), {Size(60, 10), Size(30, 20), Size(20, 8)},
         "1:4,5,60,10 2:70,0,30,20 3:80,26,20,8"},
        // A later child that would fit does not join a row that has ended.
        {"no back-filling", kFlowLeft, 100, Insets(), {Size(60, 10), Size(40, 10), Size(5, 10)},
         "1:0,0,60,10 2:0,16,40,10 3:46,16,5,10"},
        {"too wide first child, left", kFlowLeft, 50, Insets(0, 2, 0, 0), {Size(80, 10), Size(20, 10)},
         "1:6,0,80,10 2:6,16,20,10"},
        {"too wide first child, right", kFlowRight, 50, Insets(0, 2, 0, 0), {Size(80, 10), Size(20, 10)},
         "1:-30,0,80,10 2:30,16,20,10"},
        {"too wide first child, centre rounds toward zero", kFlowCentre, 50, Insets(), {Size(81, 10)},
         "1:-15,0,81,10"},
        {"a too wide child after others starts its own row", kFlowLeft, 50, Insets(), {Size(10, 10), Size(80, 10), Size(10, 10)},
         "1:0,0,10,10 2:0,16,80,10 3:0,32,10,10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPanel container;
        // Only the insets vary between cases; the null gaps keep the default 6 pixels between
        // children and between rows.
        FlowLayout* layout = new FlowLayout(nullptr, nullptr, &c.layoutInsets);
        layout->SetAlignment(c.alignment);
        container.SetLayout(layout);
        int id = 1;
        for (const Size& pref : c.children)
            container.Add(new Sized(id++, &container, pref), nullptr);
        // The height of 200 plays no part in the breaks. Rows end by width alone.
        container.SetBounds(Rect(0, 0, c.width, 200));
        container.DoLayout();
        EXPECT_EQ(c.expected, Dump(container));
    }
}

TEST_F(LayoutTest, FlowSizes)
{
    InsetPanel container(Insets(1, 2, 3, 4));
    const Insets units(1, 1, 1, 1);
    container.SetLayout(new FlowLayout(nullptr, nullptr, &units));
    // An empty container still needs room for both insets: 2 + 4 + 3 + 3 = 12 wide and 1 + 3 + 3 +
    // 3 = 10 high. The minimum stays at this size after children are added, while the preferred
    // size grows.
    EXPECT_EQ("min 12x10 pref 12x10 max -1x-1", Sizes(container));
    container.Add(new Sized(1, &container, Size(60, 10)), nullptr);
    container.Add(new Sized(2, &container, Size(30, 20)), nullptr);
    container.Add(new Sized(3, &container, Size(20, 8)), nullptr);
    // One row: 110 + 2 gaps of 6, the tallest 20.
    EXPECT_EQ("min 12x10 pref 134x30 max -1x-1", Sizes(container));
}

TEST_F(LayoutTest, GridDimensionsFromRowsColumnsAndChildren)
{
    struct Case {
        const char* name;
        int rows;
        int columns;
        int children;
        const char* preferred;  // 10 x 10 children, no gaps: columns x 10 by rows x 10
    };
    // The "rows" figure is the preferred height in pixels, so "30 rows" stands for three rows of
    // 10. The dimension that was not asked for is rounded up: 5 children in 2 rows need 3 columns.
    // When rows are given the column count is ignored, so 4 children in 1 row make 4 columns and
    // not 3. With no children even the 2 rows asked for take no space.
    const Case cases[] = {
        {"neither: one column", 0, 0, 3, "30 rows 10 wide"},
        {"rows asked", 2, 0, 5, "20 rows 30 wide"},
        {"columns asked", 0, 2, 5, "30 rows 20 wide"},
        {"rows win over columns", 1, 3, 4, "10 rows 40 wide"},
        {"no children", 2, 0, 0, "0 rows 0 wide"},
    };
    // Passed by address, so an explicit zero replaces the default gap and the sizes are plain
    // multiples of 10.
    const int noGap = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPanel container;
        container.SetLayout(new GridLayout(c.rows, c.columns, &noGap, &noGap, nullptr));
        for (int i = 0; i < c.children; ++i)
            container.Add(new Sized(i + 1, &container, Size(10, 10)), nullptr);
        Size pref;
        container.GetPreferredSize(pref);
        EXPECT_EQ(c.preferred, std::to_string(pref.height) + " rows " + std::to_string(pref.width) + " wide");
    }
}

TEST_F(LayoutTest, GridAlignsInCellsAndStretches)
{
    // Two columns: widths max(30, 10) = 30 and max(20, 15) = 20; rows: max(10, 15) =
    // 15 and max(20, 5) = 20; gaps 6. Preferred 56 x 41.
    struct Case {
        const char* name;
        int stretchRow;
        int stretchColumn;
        Size area;
        const char* expected;
    };
    // Child 3 sits at x = (30 - 10) / 2 = 10 and y = 15 + 6 = 21. Child 4 ends at the right of
    // column 1, 36 + 20 - 15 = 41, and is centred in height at 21 + 7 = 28, the half pixel
    // dropped. A stretch column takes the whole difference from the preferred width: 106 - 56 = 50
    // makes it 70 wide. At 26 it would be 20 - 30 = -10, so it stops at 0, and child 4 keeps its
    // width of 15 and starts at 36 - 15 = 21.
    const Case cases[] = {
        {"preferred, no stretch", -1, -1, Size(56, 41), "1:0,0,30,15 2:36,0,20,15 3:10,21,10,20 4:41,28,15,5"},
        {"spare room stays right and below", -1, -1, Size(156, 141),
         "1:0,0,30,15 2:36,0,20,15 3:10,21,10,20 4:41,28,15,5"},
        {"stretch column 1 by 50", -1, 1, Size(106, 41), "1:0,0,30,15 2:36,0,70,15 3:10,21,10,20 4:91,28,15,5"},
        {"stretch column 1 below zero stops at 0", -1, 1, Size(26, 41),
         "1:0,0,30,15 2:36,0,0,15 3:10,21,10,20 4:21,28,15,5"},
        {"stretch row 0 by 10", 0, -1, Size(56, 51), "1:0,0,30,25 2:36,10,20,15 3:10,31,10,20 4:41,38,15,5"},
    };
    // The horizontal alignment comes first, then the vertical one. Child 2 therefore widens with
    // column 1 but keeps its height of 15, and moves down to y = 10 when row 0 grows to 25.
    const GridCellAlignment fillEnd{kGridFill, kGridEnd};
    const GridCellAlignment centred{kGridCentre, kGridCentre};
    const GridCellAlignment endCentre{kGridEnd, kGridCentre};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPanel container;
        GridLayout* layout = new GridLayout(0, 2);
        // An index of -1 means that no row or column stretches, and the spare room is left over.
        layout->SetStretchRow(c.stretchRow);
        layout->SetStretchColumn(c.stretchColumn);
        container.SetLayout(layout);
        container.Add(new Sized(1, &container, Size(30, 10)), nullptr);  // fills
        container.Add(new Sized(2, &container, Size(20, 15)), &fillEnd);
        container.Add(new Sized(3, &container, Size(10, 20)), &centred);
        container.Add(new Sized(4, &container, Size(15, 5)), &endCentre);
        Size pref;
        container.GetPreferredSize(pref);
        // The same in all cases, because stretching affects how the area is shared out and not the
        // preferred size.
        EXPECT_EQ("56x41", SizeText(pref));
        container.SetBounds(Rect(0, 0, c.area.width, c.area.height));
        container.DoLayout();
        EXPECT_EQ(c.expected, Dump(container));
    }
}

TEST_F(LayoutTest, GridRemovesTheEntryOfARemovedChild)
{
    UnitPanel container;
    const int noGap = 0;
    container.SetLayout(new GridLayout(0, 1, &noGap, &noGap, nullptr));
    // Much taller than its neighbours, so an entry left behind would show: child 3 would start at
    // 10 + 50 = 60 and not at 10.
    Component* middle = new Sized(2, &container, Size(10, 50));
    container.Add(new Sized(1, &container, Size(10, 10)), nullptr);
    container.Add(middle, nullptr);
    container.Add(new Sized(3, &container, Size(10, 10)), nullptr);
    // The child is taken out before it is deleted, so the container and its layout have let go of
    // it by the time DoLayout runs.
    container.Remove(middle);
    delete middle;
    container.SetBounds(Rect(0, 0, 10, 20));
    container.DoLayout();
    EXPECT_EQ("1:0,0,10,10 3:0,10,10,10", Dump(container));
}

}  // namespace
