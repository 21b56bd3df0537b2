/*
 * Turns a peer's measurements into a width and height, with a formula chosen by the control's
 * kind. The label, edit and list kinds go through helpers that also read columns and rows from the
 * owner. An owner that is null or of another class fails the dynamic_cast, and default values take
 * its place.
 */
#include "framework/ui/ControlNaturalSize.h"

#include <algorithm>

#include "framework/ui/Label.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PlatformPeer.h"
#include "framework/ui/Separator.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TextView.h"

namespace {

int TextWidth(const ControlMeasures& measures)
{
    return measures.text.width + 2;
}

int ColumnsWidth(const ControlMeasures& measures, int columns)
{
    // Two columns are added to those asked for: 20 columns at a unit of 2 give 3 * 2 * 22 = 132
    // pixels.
    return 3 * measures.unit * (columns + 2);
}

Size LabelSize(Label* label, const ControlMeasures& measures)
{
    // With -1 columns the label is as wide as its text. An empty text still gets the height of a
    // line. With columns set, a label that is not single-line is three times as high: 16 becomes
    // 48.
    const int columns = label ? label->GetColumns() : -1;
    int height = measures.text.height ? measures.text.height : measures.lineHeight;
    if (columns != -1 && label && !label->IsSingleLine())
        height *= 3;
    return Size(columns == -1 ? TextWidth(measures) : ColumnsWidth(measures, columns), height);
}

Size EditSize(int kind, Component* owner, const ControlMeasures& measures)
{
    TextField* field = dynamic_cast<TextField*>(owner);
    const int width = ColumnsWidth(measures, field ? field->GetColumns() : 20);
    if (kind == kPeerTextField)
        return Size(width, measures.lineHeight * 3 / 2);
    TextView* view = dynamic_cast<TextView*>(owner);
    // One row more than asked for: 6 rows with lines of 16 give 112.
    return Size(width, measures.lineHeight * ((view ? view->GetRows() : 6) + 1));
}

Size ListBoxSize(ListBox* list, const ControlMeasures& measures)
{
    return Size(ColumnsWidth(measures, list ? list->GetColumns() : 40),
                measures.lineHeight * ((list ? list->GetRows() : 12) + 1));
}

}  // namespace

Size FallbackNaturalSize()
{
    return Size(65, 65);
}

Size ControlNaturalSize(int kind, Component* owner, const ControlMeasures& measures)
{
    switch (kind) {
    case kPeerPushButton:
        // Multiplying before dividing keeps the fraction: a text height of 13 gives 91 / 4 = 22. A
        // text 40 wide with letters of 6 needs 42 + 24 = 66 and is raised to 75.
        return Size(std::max(75, TextWidth(measures) + 4 * measures.letterWidth), measures.text.height * 7 / 4);
    case kPeerCheckBox:
    case kPeerRadioButton:
        // The box or circle and its gap take the room of four letters.
        return Size(TextWidth(measures) + 4 * measures.letterWidth, measures.text.height * 6 / 5);
    case kPeerLabel:
        return LabelSize(dynamic_cast<Label*>(owner), measures);
    case kPeerTextField:
    case kPeerTextView:
        return EditSize(kind, owner, measures);
    case kPeerListBox:
        return ListBoxSize(dynamic_cast<ListBox*>(owner), measures);
    case kPeerScrollBar:
        return measures.vertical ? Size(measures.scrollBarWidth, 300) : Size(300, measures.scrollBarWidth);
    // At a unit of 2, a longest item of 50 characters counts as 30 and gives 2 * 2 * 40 = 160.
    case kPeerDropDownList:
    case kPeerFontList:
        // The longest item counts up to 30 characters.
        return Size(2 * measures.unit * (std::min(measures.longestItem, 30) + 10), measures.menuBarHeight + 1);
    case kPeerSlider:
        return Size(200, 2 * measures.scrollBarWidth);
    case kPeerSeparator: {
        Separator* separator = dynamic_cast<Separator*>(owner);
        return separator && separator->IsVertical() ? Size(11, 200) : Size(200, 11);
    }
    case kPeerTransparentPanel:
    case kPeerIconButton:
        return measures.frame;
    default:
        return FallbackNaturalSize();
    }
}
