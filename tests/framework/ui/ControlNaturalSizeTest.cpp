// The natural size of each kind of native control over one set of measures. Every
// measure differs from the others, so a formula that takes one for another (the
// letter width for the unit, the text height for the line height) shows here, as
// it cannot under the headless metrics, where several of them coincide.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/ui/ControlNaturalSize.h"
#include "framework/ui/Label.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PlatformPeer.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TextView.h"
#include "tests/framework/ui/UiTestCommon.h"

namespace {

using ControlNaturalSizeTest = UiTest;

constexpr int kId = 350;

// Fills in the measures that stay the same in all cases and takes the text size from the case. The
// test sets the longest item and the direction afterwards.
ControlMeasures Measured(Size text)
{
    ControlMeasures measures;
    measures.text = text;
    measures.letterWidth = 7;
    measures.lineHeight = 16;
    measures.unit = 4;
    measures.scrollBarWidth = 17;
    measures.menuBarHeight = 20;
    measures.frame = Size(30, 26);
    return measures;
}

// Calls the size formula directly with a kind and made-up measures, so no control of that kind has
// to exist. An owner is built just where its columns, rows or single-line setting enter the
// result.
TEST_F(ControlNaturalSizeTest, EachKindFromItsMeasures)
{
    struct Case {
        const char* name;
        int kind;
        std::function<Component*()> owner;  // null: no owner
        Size text;
        int longestItem;
        bool vertical;
        Size expected;
    };
    const Size word(37, 14);
    // A text of 80 gives a push button 80 + 2 + 4 * 7 = 110, while 20 gives 50 and is raised to
    // 75. Widths by columns fit 12 a column plus 24: 5 columns give 84, 10 give 144 and 20 give
    // 264. Heights by rows fit 16 a row plus 16, so 3 rows give 64 and 4 give 80. The lists fit 8
    // a character plus 80: 12 characters give 176, and 45 are cut to 30 and give 320.
    const Case cases[] = {
        {"push button: never narrower than 75", kPeerPushButton, nullptr, Size(20, 14), 0, false, Size(75, 24)},
        {"push button: text, 2 and four letters", kPeerPushButton, nullptr, Size(80, 14), 0, false, Size(110, 24)},
        {"check box: no least width", kPeerCheckBox, nullptr, word, 0, false, Size(67, 16)},
        {"radio button as a check box", kPeerRadioButton, nullptr, word, 0, false, Size(67, 16)},
        {"label as wide as its text", kPeerLabel, nullptr, word, 0, false, Size(39, 14)},
        {"empty label is a line high", kPeerLabel, nullptr, Size(0, 0), 0, false, Size(2, 16)},
        {"label of 10 columns, one line",
         kPeerLabel,
         [] {
             // The text is a single letter, yet the width comes from the 10 columns; the measured
             // width of 37 plays no part.
             Label* label = new Label(kId, String(u"x"), nullptr);
             label->SetColumns(10);
             return label;
         },
         word, 0, false, Size(144, 14)},
        {"label of 10 columns, several lines",
         kPeerLabel,
         [] {
             Label* label = new Label(kId, String(u"x"), nullptr);
             label->SetColumns(10);
             // Without the single-line setting the height is three times that of the text, 3 * 14
             // = 42.
             label->SetSingleLine(false);
             return label;
         },
         word, 0, false, Size(144, 42)},
        {"text field of 20 columns without an owner", kPeerTextField, nullptr, Size(0, 0), 0, false, Size(264, 24)},
        {"text field of 5 columns",
         kPeerTextField,
         [] {
             TextField* field = new TextField(kId, nullptr);
             field->SetColumns(5);
             return field;
         },
         Size(0, 0), 0, false, Size(84, 24)},
        {"text view of 3 rows",
         kPeerTextView,
         [] {
             TextView* view = new TextView(kId, nullptr);
             // No columns are set, and the expected width of 264 equals that of a text field of 20
             // columns.
             view->SetRows(3);
             return view;
         },
         Size(0, 0), 0, false, Size(264, 64)},
        {"list box of 4 rows",
         kPeerListBox,
         [] {
             ListBox* list = new ListBox(kId, nullptr);
             // The width is that of 40 columns, 40 * 12 + 24 = 504, although the measured text is
             // just 37 wide.
             list->SetRows(4);
             return list;
         },
         word, 0, false, Size(504, 80)},
        {"drop-down list", kPeerDropDownList, nullptr, word, 12, false, Size(176, 21)},
        {"font list counts 30 characters at most", kPeerFontList, nullptr, word, 45, false, Size(320, 21)},
        {"vertical scroll bar", kPeerScrollBar, nullptr, word, 0, true, Size(17, 300)},
        {"horizontal scroll bar", kPeerScrollBar, nullptr, word, 0, false, Size(300, 17)},
        {"slider", kPeerSlider, nullptr, Size(0, 0), 0, false, Size(200, 34)},
        {"separator", kPeerSeparator, nullptr, Size(0, 0), 0, false, Size(200, 11)},
        {"icon button keeps its size", kPeerIconButton, nullptr, Size(0, 0), 0, false, Size(30, 26)},
        {"transparent panel keeps its size", kPeerTransparentPanel, nullptr, Size(0, 0), 0, false, Size(30, 26)},
        {"panel", kPeerPanel, nullptr, Size(0, 0), 0, false, Size(65, 65)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the owner until the end of the case, after the size has been computed from it. An
        // empty function stands for a control without an owner and yields null.
        std::unique_ptr<Component> owner(c.owner ? c.owner() : nullptr);
        ControlMeasures measures = Measured(c.text);
        measures.longestItem = c.longestItem;
        measures.vertical = c.vertical;
        const Size size = ControlNaturalSize(c.kind, owner.get(), measures);
        EXPECT_EQ(c.expected.width, size.width);
        EXPECT_EQ(c.expected.height, size.height);
    }
}

}  // namespace
