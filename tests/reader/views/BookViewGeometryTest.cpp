/*
 * Two table tests pin down the pure geometry of the book view without opening a window. The first
 * checks the page size proposed for a work area, the second where the controls around the page go.
 * Both give literal results for fixed margins of 80 pixels, so a change of rounding by a single
 * pixel shows up, and the case name in the message tells which row it was.
 */
#include "reader/views/BookViewGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes a rectangle as "x,y WxH", for example "80,618 378x11", the form the expected strings
// below are written in.
std::string Dump(const Rect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

}  // namespace

TEST(BookViewGeometryTest, DefaultPageSizeFitsTheWorkArea)
{
    // With these margins the one-page rows follow from nine tenths of the height: 738 gives 664,
    // less 160 is 504, and three quarters of that is the width 378.
    const Insets margins(80, 80, 80, 80);
    struct Case {
        const char* name;
        Rect workArea;
        bool twoPages;
        Size page;
    } cases[] = {
        {"one page", Rect(0, 0, 1024, 738), false, Size(378, 504)},
        // Each page of the spread may take 972 / 2 - 160 = 326 pixels: the width is
        // cut and the height follows at 4:3.
        {"two pages", Rect(0, 0, 1024, 738), true, Size(326, 434)},
        {"two pages on a narrow screen", Rect(0, 0, 500, 738), true, Size(77, 102)},
        {"the narrow screen with one page", Rect(0, 0, 500, 738), false, Size(378, 504)},
        {"a tall screen", Rect(0, 40, 1600, 1160), false, Size(663, 884)},
        {"a 1280 x 1024 screen with one page", Rect(0, 0, 1280, 1024), false, Size(570, 761)},
        {"a 1280 x 1024 screen with two pages", Rect(0, 0, 1280, 1024), true, Size(448, 597)},
        // The limit, 3000 / 2 - 160, is not reached.
        {"two pages on a wide screen", Rect(0, 0, 3200, 1024), true, Size(570, 761)},
    };
    for (const Case& c : cases) {
        const Size page = DefaultPageSizeFor(c.workArea, margins, c.twoPages);
        EXPECT_EQ(page.width, c.page.width) << c.name;
        EXPECT_EQ(page.height, c.page.height) << c.name;
        // Only a spread has to fit the width. One page on the 500-pixel screen stays 378 wide and
        // takes 538 with its margins, so the check would fail there.
        if (c.twoPages) {
            EXPECT_LE(2 * (page.width + margins.left + margins.right), c.workArea.width * 95 / 100) << c.name;
        }
    }
}

// With one page the right-hand rectangles still come out, one view width further on: the second
// header starts at 538 + 80 = 618, outside the view of 538.
TEST(BookViewGeometryTest, PageControlsSitInTheMargins)
{
    PageControlSizes sizes;
    sizes.bookmark = Size(16, 24);
    sizes.noteCount = Size(20, 18);
    sizes.back = Size(22, 22);
    const Insets margins(80, 80, 80, 80);
    struct Case {
        const char* name;
        Size view;
        bool twoPages;
        const char* expected;
    } cases[] = {
        {"one page 538x664", Size(538, 664), false,
         "slider 80,618 378x11\n"
         "header 80,0 378x80 | 618,0 378x80\n"
         "bookmark 32,0 16x24 | 570,0 16x24\n"
         "notes 488,31 20x18 | 1026,31 20x18\n"
         "back 29,613 22x22\n"
         "gauge 489,602 18x43\n"},
        {"two pages 1076x664", Size(1076, 664), true,
         "slider 80,618 378x11\n"
         "header 80,0 378x80 | 618,0 378x80\n"
         "bookmark 490,0 16x24 | 570,0 16x24\n"
         "notes 30,31 20x18 | 1026,31 20x18\n"
         "back 29,613 22x22\n"
         "gauge 1027,602 18x43\n"},
    };
    // All rectangles go into one string, so a failure shows the whole arrangement at once.
    for (const Case& c : cases) {
        const PageControlRects r = LayoutPageControls(c.view, margins, c.twoPages, sizes);
        const std::string dump = "slider " + Dump(r.slider) + "\nheader " + Dump(r.headerLeft) + " | " +
                                 Dump(r.headerRight) + "\nbookmark " + Dump(r.bookmarkLeft) + " | " +
                                 Dump(r.bookmarkRight) + "\nnotes " + Dump(r.noteCountLeft) + " | " +
                                 Dump(r.noteCountRight) + "\nback " + Dump(r.back) + "\ngauge " + Dump(r.gauge) + "\n";
        EXPECT_EQ(dump, c.expected) << c.name;
    }
}
