// The per-kind drivers behind HeadlessControlPeer. Each one answers the property
// codes its kind of native control knows, on the state it is handed, with the
// side effects the Windows control has.

#include "platform/headless/HeadlessControlDrivers.h"

#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/Event.h"
#include "framework/graphics/Image.h"
#include "framework/ui/Component.h"
#include "framework/ui/ControlNaturalSize.h"
#include "framework/ui/IconButton.h"
#include "framework/ui/ScrollBar.h"
#include "platform/headless/HeadlessControlPeer.h"

namespace {

// A font list hands out at most this many characters of the selected family.
constexpr size_t kSelectedTextLimit = 60;

// Folds only A to Z; accented and other letters compare exactly, whatever the locale.
char16_t FoldCase(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit;
}

// An empty prefix matches any text, so selecting by an empty text picks the first item of a list
// that has one.
bool StartsWithFolded(const std::u16string& text, const std::u16string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (FoldCase(text[i]) != FoldCase(prefix[i]))
            return false;
    }
    return true;
}

// Copies the units, so the result does not depend on the caller's string afterwards. The argument
// must point to a String; callers test for null first.
std::u16string Units(void* text)
{
    const String& string = *static_cast<const String*>(text);
    return std::u16string(string.Data(), string.Length());
}

// A get code (odd) reads the field into the argument, the set code after it sets
// the field; true when the field was set.
bool ExchangeInt(int code, int& field, void* argument)
{
    // A null argument counts as not set, so callers skip the clamping that follows a set.
    if (!argument)
        return false;
    if (code % 2 == 1) {
        *static_cast<int*>(argument) = field;
        return false;
    }
    field = *static_cast<int*>(argument);
    return true;
}

// The text a native button, static, list, scroll bar or combo box has until its
// owner sets one.
const char16_t kPlaceholderText[] = u"Fnord.";

}  // namespace

// Every kind.

bool HeadlessControlDriver::Answer(const HeadlessControl& control, int code, void* argument) const
{
    // Text codes are split off so that a driver can change how text is set without touching its
    // other properties, as the edit driver does.
    if (code == kPropertyGetText || code == kPropertySetText)
        return Text(control, code, argument);
    return Property(control, code, argument);
}

// The const covers the bundle that is passed in, not the text, items and state reached through it,
// which drivers do change.
void HeadlessControlDriver::Created(const HeadlessControl& control) const
{
    if (m_native.placeholderText)
        control.text = kPlaceholderText;
}

bool HeadlessControlDriver::Text(const HeadlessControl& control, int code, void* argument) const
{
    // A null argument is still answered with true, since the code is known; there is just nothing
    // to read or write.
    if (!argument)
        return true;
    if (code == kPropertyGetText)
        static_cast<String*>(argument)->AssignUnits(control.text.data(), u32(control.text.size()));
    else
        control.text = Units(argument);
    return true;
}

bool HeadlessControlDriver::Property(const HeadlessControl&, int code, void*) const
{
    // The end of the chain for codes no driver claimed: false tells the caller that this kind does
    // not know the code.
    return code == kPropertyRealize;
}

bool HeadlessControlDriver::MayEnable(const HeadlessControl&) const
{
    return true;
}

bool HeadlessControlDriver::ShowsAccessKey() const
{
    return false;
}

void HeadlessControlDriver::Measure(const HeadlessControl& control, ControlMeasures& measures) const
{
    std::u16string shown = control.text;
    // The access key marking is removed before measuring, since it would otherwise add width for
    // characters that are not drawn.
    if (ShowsAccessKey()) {
        const String text(control.text.c_str());
        const String drawn = WithoutAccessKey(text);
        shown.assign(drawn.Data(), drawn.Length());
    }
    // An empty text leaves the measure as the caller set it. Otherwise every character has the
    // same width, so "Open" is 4 * kCharWidth wide and one line high.
    if (!shown.empty())
        measures.text = Size(int(shown.size()) * HeadlessControlPeer::kCharWidth, HeadlessControlPeer::kLineHeight);
}

namespace {

// Panels and separators, which the framework draws.
class PanelDriver final : public HeadlessControlDriver {
public:
    using HeadlessControlDriver::HeadlessControlDriver;
};

class LabelDriver final : public HeadlessControlDriver {
public:
    using HeadlessControlDriver::HeadlessControlDriver;

    bool ShowsAccessKey() const override { return true; }
};

// Check boxes and radio buttons.
class CheckableDriver final : public HeadlessControlDriver {
public:
    using HeadlessControlDriver::HeadlessControlDriver;

    // One number holds both answers: 0 is unchecked, 1 checked and 2 mixed. Setting mixed to true
    // gives 2, which then reads as both checked and mixed; setting either one to false gives 0
    // whatever the state was.
    bool Property(const HeadlessControl& control, int code, void* argument) const override
    {
        HeadlessControlState& state = control.state;
        switch (code) {
        case kPropertyClick:
            control.peer.UserClick();
            return true;
        case kPropertySetChecked:
        case kPropertySetMixed:
            if (argument)
                state.checkState = *static_cast<bool*>(argument) ? (code == kPropertySetMixed ? 2 : 1) : 0;
            return true;
        case kPropertyIsChecked:
        case kPropertyIsMixed:
            if (argument)
                *static_cast<bool*>(argument) = code == kPropertyIsChecked ? state.checkState != 0 : state.checkState == 2;
            return true;
        default:
            return HeadlessControlDriver::Property(control, code, argument);
        }
    }

    bool ShowsAccessKey() const override { return true; }
};

// Push buttons and icon buttons. Unlike the Windows buttons, they answer none of
// the check codes.
class PushButtonDriver final : public HeadlessControlDriver {
public:
    // Decides three things: whether realizing loads an icon, whether the text has an access key,
    // and whether the present frame is measured.
    enum class Shows { Text, Icon };

    PushButtonDriver(const HeadlessNativeClass& native, Shows shows) : HeadlessControlDriver(native), m_shows(shows) {}

    bool Property(const HeadlessControl& control, int code, void* argument) const override
    {
        switch (code) {
        case kPropertyRealize:
            if (m_shows == Shows::Icon)
                RealizeIcon(control);
            return true;
        case kPropertySetDefault:
            // The argument is not read: the code alone turns the flag on, and no code in this
            // driver turns it off. The cancel flag works the same way.
            control.state.isDefault = true;
            return true;
        case kPropertySetCancel:
            control.state.cancel = true;
            return true;
        case kPropertyClick:
            control.peer.UserClick();
            return true;
        default:
            return HeadlessControlDriver::Property(control, code, argument);
        }
    }

    // An icon button has no text and is no access key's.
    bool ShowsAccessKey() const override { return m_shows == Shows::Text; }

    // An icon button keeps the size it was given.
    void Measure(const HeadlessControl& control, ControlMeasures& measures) const override
    {
        HeadlessControlDriver::Measure(control, measures);
        if (m_shows != Shows::Icon)
            return;
        Size size;
        control.peer.GetSize(size);
        measures.frame = size;
    }

private:
    // Records which icon the button would show and whether its image can be loaded. An owner that
    // is not an IconButton, and any selector other than the down arrow, gets the up arrow.
    static void RealizeIcon(const HeadlessControl& control)
    {
        IconButton* button = dynamic_cast<IconButton*>(control.owner);
        const int selector = button ? button->GetIconSelector() : kIconArrowUp;
        control.state.iconResource = selector == kIconArrowDown ? kResourceIconArrowDown : kResourceIconArrowUp;
        Image* icon =
            Image::LoadResource(selector == kIconArrowDown ? kResourceIconArrowDownImage : kResourceIconArrowUpImage);
        control.state.iconLoaded = icon != nullptr;
        // The image was loaded only to learn whether that works, so its reference is given up at
        // once.
        if (icon)
            icon->Release();
    }

    Shows m_shows;
};

// Text fields and text views.
class EditDriver final : public HeadlessControlDriver {
public:
    using HeadlessControlDriver::HeadlessControlDriver;

    bool Text(const HeadlessControl& control, int code, void* argument) const override
    {
        // Reading, and setting with a null argument, need no side effects and stay with the base
        // driver.
        if (!argument || code == kPropertyGetText)
            return HeadlessControlDriver::Text(control, code, argument);
        control.text = Units(argument);
        // The selection is reset before the owner is told, so a handler that reads the field sees
        // the new text with the caret at its start. The report is sent even when the text is the
        // same as before; a text view changes silently.
        control.state.selectionStart = control.state.selectionEnd = 0;
        // A Windows edit control reports a change of its text whoever made it
        // (EN_CHANGE after WM_SETTEXT), so the program hears its own changes too
        // and must tell them from the user's.
        if (control.kind == kPeerTextField)
            control.owner->FireAction(control.id);
        return true;
    }

    bool Property(const HeadlessControl& control, int code, void* argument) const override
    {
        HeadlessControlState& state = control.state;
        switch (code) {
        case kPropertyGetSelection:
            if (argument) {
                // The argument is an array of two ints, start and then end, for the set code as
                // well.
                int* range = static_cast<int*>(argument);
                range[0] = state.selectionStart;
                range[1] = state.selectionEnd;
            }
            return true;
        case kPropertySetSelection:
            if (argument) {
                const int* range = static_cast<const int*>(argument);
                // The native field takes both ends as unsigned 16-bit values, so -1
                // reaches past the end of any shorter text.
                const int length = int(control.text.size());
                // For a text of 5 characters, {0, -1} becomes 0 and 65535 and is cut to 0 and 5,
                // which selects everything. The cut keeps both ends inside the text, and the swap
                // below lets the caller give them in either order.
                int start = std::min(int(u16(range[0])), length);
                int end = std::min(int(u16(range[1])), length);
                if (start > end)
                    std::swap(start, end);
                state.selectionStart = start;
                state.selectionEnd = end;
            }
            return true;
        case kPropertySetNumeric:
            // There is no null test here because the argument itself is turned into the value,
            // unlike the codes that take a pointer to one.
            state.numeric = PeerValueFromArgument(argument) != 0;
            return true;
        case kPropertySetInputKind:
            // Kept for tests only: the native field's input does not change.
            state.inputKind = PeerValueFromArgument(argument);
            return true;
        case kPropertySetMaxLength:
            // Only recorded: setting a longer text through Text does not shorten it to this
            // length.
            state.maxLength = PeerValueFromArgument(argument);
            return true;
        default:
            return HeadlessControlDriver::Property(control, code, argument);
        }
    }
};

// The items and selection list boxes and drop-down lists share. Answered: whether
// the code is one of theirs.
bool ItemsProperty(const HeadlessControl& control, int code, void* argument, bool* answered)
{
    // List boxes and drop-down lists ask here first and go on to their own codes only when
    // answered comes back false.
    HeadlessControlState& state = control.state;
    std::vector<std::u16string>& items = control.items;
    *answered = true;
    switch (code) {
    case kPropertyAddItem:
        if (argument) {
            std::u16string item = Units(argument);
            // Font lists stay sorted by code unit, so "Z" comes before "a", and a duplicate goes
            // in after its equal. The search needs the list to be sorted already. Other kinds keep
            // the order in which items were added.
            if (control.kind == kPeerFontList)
                items.insert(std::upper_bound(items.begin(), items.end(), item), item);
            else
                items.push_back(item);
            // Stays set over a run of additions until kPropertyEndAdding, so the whole run costs
            // one repaint.
            if (control.kind == kPeerListBox)
                state.redrawSuspended = true;
        }
        return true;
    case kPropertyRemoveAll:
        items.clear();
        // Without items no index is valid, so the selection has to go with them.
        state.selectedIndex = -1;
        return true;
    case kPropertyGetSelectedIndex:
        if (argument)
            *static_cast<int*>(argument) = state.selectedIndex;
        return true;
    case kPropertySetSelectedIndex: {
        if (!argument)
            return true;
        const int index = *static_cast<int*>(argument);
        // An index outside the list clears the selection: with 3 items, 2 is kept and 3 becomes
        // -1. It is stored before the command goes out, so the owner's handler reads the new
        // selection, while the event carries the index as it was passed in.
        state.selectedIndex = index >= 0 && size_t(index) < items.size() ? index : -1;
        if (control.kind == kPeerListBox) {
            // The control reports only the user's choices; the program's arrives as one too.
            ListCommandEvent command(control.id, 0, index);
            control.owner->HandleEvent(EventCommand, &command);
        }
        return true;
    }
    default:
        *answered = false;
        return false;
    }
}

void MeasureItems(const HeadlessControl& control, ControlMeasures& measures)
{
    // Counts characters, not pixels, and only ever raises the value it was handed; an empty list
    // leaves it alone.
    for (const std::u16string& item : control.items)
        measures.longestItem = std::max(measures.longestItem, int(item.size()));
}

// List boxes.
class ListBoxDriver final : public HeadlessControlDriver {
public:
    using HeadlessControlDriver::HeadlessControlDriver;

    bool Property(const HeadlessControl& control, int code, void* argument) const override
    {
        bool answered = false;
        const bool result = ItemsProperty(control, code, argument, &answered);
        if (answered)
            return result;
        // The shared codes have been dealt with by now, so the end of adding is the one code this
        // driver handles itself.
        if (code != kPropertyEndAdding)
            return HeadlessControlDriver::Property(control, code, argument);
        // Repaints the whole box once if anything was added since the last end. A second end code
        // in a row finds the flag cleared and invalidates nothing.
        if (control.state.redrawSuspended) {
            control.state.redrawSuspended = false;
            Size size;
            control.peer.GetSize(size);
            control.peer.InvalidateRect(0, 0, size.width, size.height);
        }
        return true;
    }

    void Measure(const HeadlessControl& control, ControlMeasures& measures) const override
    {
        HeadlessControlDriver::Measure(control, measures);
        MeasureItems(control, measures);
    }
};

// Drop-down lists and font lists.
class DropDownDriver final : public HeadlessControlDriver {
public:
    // Matters only at creation, when a font list is filled; afterwards the two are told apart by
    // the control's kind.
    enum class Holds { Items, Fonts };

    DropDownDriver(const HeadlessNativeClass& native, Holds holds) : HeadlessControlDriver(native), m_holds(holds) {}

    // A font list holds the installed families from the start.
    void Created(const HeadlessControl& control) const override
    {
        // The base call comes first because it also sets the placeholder text, which both kinds of
        // list start with.
        HeadlessControlDriver::Created(control);
        if (m_holds == Holds::Fonts)
            control.items = HeadlessControlPeer::InstalledFamilies();
    }

    bool Property(const HeadlessControl& control, int code, void* argument) const override
    {
        bool answered = false;
        const bool result = ItemsProperty(control, code, argument, &answered);
        if (answered)
            return result;
        HeadlessControlState& state = control.state;
        const std::vector<std::u16string>& items = control.items;
        switch (code) {
        case kPropertyGetSelectedText:
            if (argument) {
                String* text = static_cast<String*>(argument);
                // The sign is tested before the cast, since -1 as a size_t would be a huge index.
                // Without a selection the caller's text is emptied rather than left as it was.
                if (state.selectedIndex >= 0 && size_t(state.selectedIndex) < items.size()) {
                    const std::u16string& item = items[size_t(state.selectedIndex)];
                    // A family name of 70 characters comes back as its first 60; the stored item
                    // keeps its full length.
                    text->AssignUnits(item.data(), u32(std::min(item.size(), kSelectedTextLimit)));
                } else {
                    text->AssignUnits(nullptr, 0);
                }
            }
            return true;
        case kPropertySelectText:
            if (argument) {
                // The first item that starts with the text wins, in list order and ignoring ASCII
                // case. With "Arial" and "Arial Black", "arial" selects 0 and "ARIAL B" selects 1.
                // If nothing matches, the old selection stays, and the owner is sent no command
                // either way.
                const std::u16string prefix = Units(argument);
                for (size_t i = 0; i < items.size(); ++i) {
                    if (StartsWithFolded(items[i], prefix)) {
                        state.selectedIndex = int(i);
                        break;
                    }
                }
            }
            return true;
        default:
            return HeadlessControlDriver::Property(control, code, argument);
        }
    }

    void Measure(const HeadlessControl& control, ControlMeasures& measures) const override
    {
        HeadlessControlDriver::Measure(control, measures);
        MeasureItems(control, measures);
    }

private:
    Holds m_holds;
};

// The field of the range scroll bars and sliders keep that a range code reads or
// sets, or null.
int* RangeField(HeadlessControlState& state, int code)
{
    // Returns a pointer into the state, so reading and writing share one lookup. Step and page
    // size codes give null: scroll bars add them on their own, and sliders leave them to the base
    // driver, which does not know them.
    switch (code) {
    case kPropertyGetMinimum:
    case kPropertySetMinimum: return &state.minimum;
    case kPropertyGetValue:
    case kPropertySetValue: return &state.value;
    case kPropertyGetMaximum:
    case kPropertySetMaximum: return &state.maximum;
    default: return nullptr;
    }
}

// Sliders.
class SliderDriver final : public HeadlessControlDriver {
public:
    using HeadlessControlDriver::HeadlessControlDriver;

    bool Property(const HeadlessControl& control, int code, void* argument) const override
    {
        int* field = RangeField(control.state, code);
        if (!field)
            return HeadlessControlDriver::Property(control, code, argument);
        // Any set is followed by a clamp, not just one of the value, because moving the minimum or
        // maximum can leave the value outside the range.
        if (ExchangeInt(code, *field, argument))
            control.state.ClampValue();
        return true;
    }
};

// Scroll bars.
class ScrollBarDriver final : public HeadlessControlDriver {
public:
    using HeadlessControlDriver::HeadlessControlDriver;

    bool Property(const HeadlessControl& control, int code, void* argument) const override
    {
        HeadlessControlState& state = control.state;
        // Holds the field for the three range codes and null for the rest; the switch below fills
        // in the step and page fields, so that all six share the exchange at the end.
        int* field = RangeField(state, code);
        switch (code) {
        case kPropertyRealize:
            // The direction is copied from the owner when the control is realized, and Measure
            // works from this copy. An owner that is not a ScrollBar leaves it unchanged.
            if (ScrollBar* bar = dynamic_cast<ScrollBar*>(control.owner))
                state.vertical = bar->IsVertical();
            return true;
        case kPropertyGetLineStep:
        case kPropertySetLineStep: field = &state.lineStep; break;
        case kPropertyGetPageStep:
        case kPropertySetPageStep: field = &state.pageStep; break;
        case kPropertyGetPageSize:
        case kPropertySetPageSize: field = &state.pageSize; break;
        default: break;
        }
        if (!field)
            return HeadlessControlDriver::Property(control, code, argument);
        if (ExchangeInt(code, *field, argument))
            state.ClampValue();
        return true;
    }

    // A bar with nothing to scroll stays disabled.
    bool MayEnable(const HeadlessControl& control) const override
    {
        // Equal ends, such as 0 and 0, mean there is no distance to scroll, so a request to enable
        // is refused.
        return control.state.minimum != control.state.maximum;
    }

    void Measure(const HeadlessControl& control, ControlMeasures& measures) const override
    {
        HeadlessControlDriver::Measure(control, measures);
        // Passed on because the natural size of a bar depends on which way it runs.
        measures.vertical = control.state.vertical;
    }
};

}  // namespace

// Finds the driver for a kind. The drivers are static, built on the first call and shared by every
// control of their kind, so they must hold no data of a single control; that belongs in the
// HeadlessControl passed to each method. The returned reference stays valid for the rest of the
// program.
const HeadlessControlDriver& HeadlessControlDriverFor(int kind)
{
    // Placeholder: the element starts as "Fnord.".
    static const PushButtonDriver pushButton({true, 50}, PushButtonDriver::Shows::Text);
    static const PushButtonDriver iconButton({false, 30}, PushButtonDriver::Shows::Icon);
    static const CheckableDriver checkBox({true, 50});
    static const CheckableDriver radioButton({true, 50});
    static const LabelDriver label({true, 50});
    static const EditDriver textField({false, 50});
    static const EditDriver textView({false, 50});
    static const ListBoxDriver listBox({true, 50});
    static const DropDownDriver dropDownList({true, 50}, DropDownDriver::Holds::Items);
    static const DropDownDriver fontList({true, 50}, DropDownDriver::Holds::Fonts);
    static const SliderDriver slider({false, 50});
    static const ScrollBarDriver scrollBar({true, 50});
    static const PanelDriver panel({false, 50});
    // Serves kinds missing from the table: the plain base driver keeps a text and answers the
    // realize code, and refuses everything else.
    static const HeadlessControlDriver unknown({false, 50});
    // Several kinds may share a driver, as the two panels and the separator do. A new kind needs
    // its line here, or it silently gets the unknown driver.
    static const struct {
        int kind;
        const HeadlessControlDriver* driver;
    } table[] = {
        {kPeerPushButton, &pushButton},   {kPeerIconButton, &iconButton},     {kPeerCheckBox, &checkBox},
        {kPeerRadioButton, &radioButton}, {kPeerLabel, &label},               {kPeerTextField, &textField},
        {kPeerTextView, &textView},       {kPeerListBox, &listBox},           {kPeerDropDownList, &dropDownList},
        {kPeerFontList, &fontList},       {kPeerSlider, &slider},             {kPeerScrollBar, &scrollBar},
        {kPeerPanel, &panel},             {kPeerTransparentPanel, &panel},    {kPeerSeparator, &panel},
    };
    for (const auto& entry : table) {
        if (entry.kind == kind)
            return *entry.driver;
    }
    return unknown;
}
