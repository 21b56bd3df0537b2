#include "platform/headless/HeadlessControlPeer.h"

#include <algorithm>

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/graphics/Image.h"
#include "framework/ui/Container.h"
#include "framework/ui/IconButton.h"
#include "framework/ui/Label.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/ScrollBar.h"
#include "framework/ui/Separator.h"
#include "framework/ui/TextView.h"
#include "framework/ui/Window.h"
#include "platform/headless/HeadlessUiState.h"

namespace {

// The text a native button, static, list, scroll bar or combo box has until its
// owner sets one.
const char16_t kPlaceholderText[] = u"Fnord.";
// A font list hands out at most this many characters of the selected family.
constexpr size_t kSelectedTextLimit = 60;

bool IsButtonKind(int kind)
{
    return kind == kPeerPushButton || kind == kPeerIconButton || kind == kPeerCheckBox || kind == kPeerRadioButton;
}

bool IsDropDownKind(int kind)
{
    return kind == kPeerDropDownList || kind == kPeerFontList;
}

bool IsListKind(int kind)
{
    return kind == kPeerListBox || IsDropDownKind(kind);
}

bool IsEditKind(int kind)
{
    return kind == kPeerTextField || kind == kPeerTextView;
}

bool IsRangeKind(int kind)
{
    return kind == kPeerScrollBar || kind == kPeerSlider;
}

char16_t FoldCase(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit;
}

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

std::u16string Units(const String& text)
{
    return std::u16string(text.Data(), text.Length());
}

}  // namespace

const std::vector<std::u16string>& HeadlessControlPeer::InstalledFamilies()
{
    static const std::vector<std::u16string> families = {u"Arial", u"Courier New", u"Tahoma", u"Times New Roman",
                                                         u"Verdana"};
    return families;
}

HeadlessControlPeer::HeadlessControlPeer(int id, int kind, Component* owner, Component* parent)
    : HeadlessComponentPeer(id, kind, owner, parent)
{
    if (IsButtonKind(kind) && kind != kPeerIconButton)
        m_text = kPlaceholderText;
    else if (kind == kPeerLabel || kind == kPeerListBox || kind == kPeerScrollBar || IsDropDownKind(kind))
        m_text = kPlaceholderText;
    if (kind == kPeerIconButton)
        m_frame = Rect(0, 0, 30, 30);
    if (kind == kPeerFontList)
        m_items = InstalledFamilies();
}

bool HeadlessControlPeer::Knows(int code) const
{
    const int kind = m_kind;
    switch (code) {
    case kPropertyRealize:
    case kPropertyGetText:
    case kPropertySetText:
        return true;
    case kPropertyGetMinimum:
    case kPropertySetMinimum:
    case kPropertyGetValue:
    case kPropertySetValue:
    case kPropertyGetMaximum:
    case kPropertySetMaximum:
        return IsRangeKind(kind);
    case kPropertyGetLineStep:
    case kPropertySetLineStep:
    case kPropertyGetPageStep:
    case kPropertySetPageStep:
    case kPropertyGetPageSize:
    case kPropertySetPageSize:
        return kind == kPeerScrollBar;
    case kPropertySetDefault:
    case kPropertySetCancel:
        return kind == kPeerPushButton || kind == kPeerIconButton;
    case kPropertyClick:
        return IsButtonKind(kind);
    case kPropertyGetSelection:
    case kPropertySetSelection:
    case kPropertySetNumeric:
    case kPropertySetInputKind:
    case kPropertySetMaxLength:
        return IsEditKind(kind);
    case kPropertyAddItem:
    case kPropertyRemoveAll:
    case kPropertyGetSelectedIndex:
    case kPropertySetSelectedIndex:
        return IsListKind(kind);
    case kPropertyEndAdding:
        return kind == kPeerListBox;
    case kPropertySetChecked:
    case kPropertyIsChecked:
    case kPropertySetMixed:
    case kPropertyIsMixed:
        return kind == kPeerCheckBox || kind == kPeerRadioButton;
    case kPropertyGetSelectedText:
    case kPropertySelectText:
        return IsDropDownKind(kind);
    default:
        return false;
    }
}

void HeadlessControlPeer::ClampValue()
{
    // The native range never holds a position outside minimum .. maximum.
    m_value = std::max(m_minimum, std::min(m_value, std::max(m_minimum, m_maximum)));
}

void HeadlessControlPeer::SetTextUnits(const std::u16string& text)
{
    m_text = text;
    if (IsEditKind(m_kind))
        m_selectionStart = m_selectionEnd = 0;
}

bool HeadlessControlPeer::Property(int code, void* argument)
{
    if (!Knows(code))
        return false;
    switch (code) {
    case kPropertyRealize:
        m_realized = true;
        if (m_kind == kPeerScrollBar) {
            if (ScrollBar* bar = dynamic_cast<ScrollBar*>(m_owner))
                m_vertical = bar->IsVertical();
        } else if (m_kind == kPeerIconButton) {
            IconButton* button = dynamic_cast<IconButton*>(m_owner);
            const int selector = button ? button->GetIconSelector() : kIconArrowUp;
            m_iconResource = selector == kIconArrowDown ? kResourceIconArrowDown : kResourceIconArrowUp;
            Image* icon = Image::LoadResource(selector == kIconArrowDown ? kResourceIconArrowDownImage
                                                                         : kResourceIconArrowUpImage);
            m_iconLoaded = icon != nullptr;
            if (icon)
                icon->Release();
        }
        return true;
    case kPropertyGetText:
        if (argument)
            static_cast<String*>(argument)->AssignUnits(m_text.data(), u32(m_text.size()));
        return true;
    case kPropertySetText:
        if (argument) {
            SetTextUnits(Units(*static_cast<const String*>(argument)));
            // A Windows edit control reports a change of its text whoever made
            // it (EN_CHANGE after WM_SETTEXT), so the program hears its own
            // changes too and must tell them from the user's.
            if (m_kind == kPeerTextField)
                m_owner->FireAction(m_id);
        }
        return true;
    case kPropertyGetMinimum:
    case kPropertyGetValue:
    case kPropertyGetMaximum:
    case kPropertyGetLineStep:
    case kPropertyGetPageStep:
    case kPropertyGetPageSize: {
        if (!argument)
            return true;
        int value = 0;
        switch (code) {
        case kPropertyGetMinimum: value = m_minimum; break;
        case kPropertyGetValue: value = m_value; break;
        case kPropertyGetMaximum: value = m_maximum; break;
        case kPropertyGetLineStep: value = m_lineStep; break;
        case kPropertyGetPageStep: value = m_pageStep; break;
        default: value = m_pageSize; break;
        }
        *static_cast<int*>(argument) = value;
        return true;
    }
    case kPropertySetMinimum:
    case kPropertySetValue:
    case kPropertySetMaximum:
    case kPropertySetLineStep:
    case kPropertySetPageStep:
    case kPropertySetPageSize: {
        if (!argument)
            return true;
        const int value = *static_cast<int*>(argument);
        switch (code) {
        case kPropertySetMinimum: m_minimum = value; break;
        case kPropertySetValue: m_value = value; break;
        case kPropertySetMaximum: m_maximum = value; break;
        case kPropertySetLineStep: m_lineStep = value; break;
        case kPropertySetPageStep: m_pageStep = value; break;
        default: m_pageSize = value; break;
        }
        ClampValue();
        return true;
    }
    case kPropertySetDefault:
        m_default = true;
        return true;
    case kPropertySetCancel:
        m_cancel = true;
        return true;
    case kPropertyClick:
        UserClick();
        return true;
    case kPropertyGetSelection:
        if (argument) {
            int* range = static_cast<int*>(argument);
            range[0] = m_selectionStart;
            range[1] = m_selectionEnd;
        }
        return true;
    case kPropertySetSelection:
        if (argument) {
            const int* range = static_cast<const int*>(argument);
            // The native field takes both ends as unsigned 16-bit values, so -1
            // reaches past the end of any shorter text.
            const int length = int(m_text.size());
            int start = std::min(int(u16(range[0])), length);
            int end = std::min(int(u16(range[1])), length);
            if (start > end)
                std::swap(start, end);
            m_selectionStart = start;
            m_selectionEnd = end;
        }
        return true;
    case kPropertySetNumeric:
        m_numeric = PeerValueFromArgument(argument) != 0;
        return true;
    case kPropertySetInputKind:
        // Kept for tests only: the native field's input does not change.
        m_inputKind = PeerValueFromArgument(argument);
        return true;
    case kPropertySetMaxLength:
        m_maxLength = PeerValueFromArgument(argument);
        return true;
    case kPropertyAddItem:
        if (argument) {
            std::u16string item = Units(*static_cast<const String*>(argument));
            if (m_kind == kPeerFontList) {
                auto at = std::upper_bound(m_items.begin(), m_items.end(), item);
                m_items.insert(at, item);
            } else {
                m_items.push_back(item);
            }
            if (m_kind == kPeerListBox)
                m_redrawSuspended = true;
        }
        return true;
    case kPropertyEndAdding:
        if (m_redrawSuspended) {
            m_redrawSuspended = false;
            Size size;
            GetSize(size);
            InvalidateRect(0, 0, size.width, size.height);
        }
        return true;
    case kPropertyRemoveAll:
        m_items.clear();
        m_selectedIndex = -1;
        return true;
    case kPropertyGetSelectedIndex:
        if (argument)
            *static_cast<int*>(argument) = m_selectedIndex;
        return true;
    case kPropertySetSelectedIndex: {
        if (!argument)
            return true;
        const int index = *static_cast<int*>(argument);
        m_selectedIndex = index >= 0 && size_t(index) < m_items.size() ? index : -1;
        if (m_kind == kPeerListBox)
            SendListCommand(0, index);
        return true;
    }
    case kPropertySetChecked:
        if (argument)
            m_checkState = *static_cast<bool*>(argument) ? 1 : 0;
        return true;
    case kPropertyIsChecked:
        if (argument)
            *static_cast<bool*>(argument) = m_checkState != 0;
        return true;
    case kPropertySetMixed:
        if (argument)
            m_checkState = *static_cast<bool*>(argument) ? 2 : 0;
        return true;
    case kPropertyIsMixed:
        if (argument)
            *static_cast<bool*>(argument) = m_checkState == 2;
        return true;
    case kPropertyGetSelectedText:
        if (argument) {
            String* text = static_cast<String*>(argument);
            if (m_selectedIndex >= 0 && size_t(m_selectedIndex) < m_items.size()) {
                const std::u16string& item = m_items[size_t(m_selectedIndex)];
                text->AssignUnits(item.data(), u32(std::min(item.size(), kSelectedTextLimit)));
            } else {
                text->AssignUnits(nullptr, 0);
            }
        }
        return true;
    case kPropertySelectText:
        if (argument) {
            const std::u16string prefix = Units(*static_cast<const String*>(argument));
            for (size_t i = 0; i < m_items.size(); ++i) {
                if (StartsWithFolded(m_items[i], prefix)) {
                    m_selectedIndex = int(i);
                    break;
                }
            }
        }
        return true;
    default:
        return false;
    }
}

namespace {

// The native kinds that are tab stops on Windows.
bool IsTabStopKind(int kind)
{
    return kind != kPeerLabel && kind != kPeerScrollBar && kind != kPeerPanel && kind != kPeerTransparentPanel &&
           kind != kPeerSeparator;
}

// The window's tab stops in order, a container's children before it, as Windows
// walks them.
void CollectTabStops(Component& root, std::vector<HeadlessControlPeer*>& stops)
{
    Container* container = root.IsContainer() ? static_cast<Container*>(&root) : nullptr;
    for (int i = 0; container && i < container->ChildCount(); ++i) {
        Component* child = container->ChildAt(i);
        if (!child)
            continue;
        CollectTabStops(*child, stops);
        HeadlessControlPeer* peer = HeadlessControlPeerOf(*child);
        if (peer && IsTabStopKind(peer->Kind()) && peer->IsEnabled() && peer->IsShown())
            stops.push_back(peer);
    }
}

}  // namespace

void HeadlessControlPeer::SetEnabled(bool enabled)
{
    if (enabled && m_kind == kPeerScrollBar && m_minimum == m_maximum)
        enabled = false;
    // As on Windows, disabling the focused control moves the focus to the next tab
    // stop of its window first (none: the focus is let go).
    if (!enabled && HasFocus()) {
        HeadlessUiState& state = HeadlessUi();
        state.focused = nullptr;
        std::vector<HeadlessControlPeer*> stops;
        if (Window* window = m_owner ? m_owner->GetWindow() : nullptr)
            CollectTabStops(*window, stops);
        auto at = std::find(stops.begin(), stops.end(), this);
        if (at != stops.end() && stops.size() >= 2)
            state.focused = ++at == stops.end() ? stops.front() : *at;
    }
    m_enabled = enabled;
}

void HeadlessControlPeer::PreferredSize(Size& size)
{
    const int textWidth = int(m_text.size()) * kCharWidth + 2;
    const int textHeight = m_text.empty() ? 0 : kLineHeight;
    const int x = kCharWidth;
    const int line = kLineHeight;
    const int unit = kUnitSize;
    switch (m_kind) {
    case kPeerPushButton:
        size = Size(std::max(75, textWidth + 4 * x), textHeight * 7 / 4);
        break;
    case kPeerCheckBox:
    case kPeerRadioButton:
        size = Size(textWidth + 4 * x, textHeight * 6 / 5);
        break;
    case kPeerLabel: {
        Label* label = dynamic_cast<Label*>(m_owner);
        const int columns = label ? label->GetColumns() : -1;
        int height = textHeight ? textHeight : line;
        if (columns != -1 && label && !label->IsSingleLine())
            height *= 3;
        size = Size(columns == -1 ? textWidth : 3 * unit * (columns + 2), height);
        break;
    }
    case kPeerTextField:
    case kPeerTextView: {
        TextField* field = dynamic_cast<TextField*>(m_owner);
        const int columns = field ? field->GetColumns() : 20;
        if (m_kind == kPeerTextField) {
            size = Size(3 * unit * (columns + 2), line * 3 / 2);
        } else {
            TextView* view = dynamic_cast<TextView*>(m_owner);
            size = Size(3 * unit * (columns + 2), line * ((view ? view->GetRows() : 6) + 1));
        }
        break;
    }
    case kPeerListBox: {
        ListBox* list = dynamic_cast<ListBox*>(m_owner);
        size = Size(3 * unit * ((list ? list->GetColumns() : 40) + 2), line * ((list ? list->GetRows() : 12) + 1));
        break;
    }
    case kPeerScrollBar:
        size = m_vertical ? Size(kScrollBarWidth, 300) : Size(300, kScrollBarWidth);
        break;
    case kPeerDropDownList:
    case kPeerFontList: {
        size_t longest = 0;
        for (const std::u16string& item : m_items)
            longest = std::max(longest, item.size());
        size = Size(2 * unit * (int(std::min<size_t>(longest, 30)) + 10), kMenuBarHeight + 1);
        break;
    }
    case kPeerSlider:
        size = Size(200, 2 * kScrollBarWidth);
        break;
    case kPeerSeparator: {
        Separator* separator = dynamic_cast<Separator*>(m_owner);
        size = separator && separator->IsVertical() ? Size(11, 200) : Size(200, 11);
        break;
    }
    case kPeerIconButton:
    case kPeerTransparentPanel:
        size = Size(m_frame.width, m_frame.height);
        break;
    default:
        size = Size(65, 65);
        break;
    }
}

bool HeadlessControlPeer::Usable()
{
    return m_enabled && IsShown();
}

void HeadlessControlPeer::SendCommand()
{
    CommandEvent command(m_id);
    // Buttons report to the window procedure of their parent: a panel hands the
    // command to its component, a top-level window to its focused control.
    Component* target = m_parent;
    if (m_parent && !m_parent->IsChild()) {
        if (HeadlessComponentPeer* focused = dynamic_cast<HeadlessComponentPeer*>(HeadlessUi().focused))
            target = focused->Owner();
    }
    if (!target)
        target = m_owner;
    target->HandleEvent(EventCommand, &command);
}

void HeadlessControlPeer::SendListCommand(int doubleClick, int index)
{
    ListCommandEvent command(m_id, doubleClick, index);
    m_owner->HandleEvent(EventCommand, &command);
}

bool HeadlessControlPeer::UserClick()
{
    if (!IsButtonKind(m_kind) || !m_enabled)
        return false;
    ++m_clicks;
    // A Windows button takes the keyboard focus when it is pressed, so the command
    // it sends to a top-level window goes to the button itself.
    TakeFocus();
    if (m_kind == kPeerCheckBox) {
        m_checkState = m_checkState == 1 ? 0 : 1;
    } else if (m_kind == kPeerRadioButton) {
        // Automatic radio buttons of one parent form one group.
        m_checkState = 1;
        if (m_parent && m_parent->IsContainer()) {
            Container* group = static_cast<Container*>(m_parent);
            for (int i = 0; i < group->ChildCount(); ++i) {
                Component* sibling = group->ChildAt(i);
                HeadlessControlPeer* peer = sibling ? HeadlessControlPeerOf(*sibling) : nullptr;
                if (peer && peer != this && peer->m_kind == kPeerRadioButton)
                    peer->m_checkState = 0;
            }
        }
    }
    // The command may delete this control: nothing touches it afterwards.
    SendCommand();
    return true;
}

bool HeadlessControlPeer::UserChoose(int index, bool doubleClick)
{
    if (!IsListKind(m_kind) || !Usable() || index < 0 || size_t(index) >= m_items.size())
        return false;
    if (doubleClick && m_kind != kPeerListBox)
        return false;
    m_selectedIndex = index;
    if (m_kind != kPeerListBox) {
        m_owner->FireAction(m_id);
        return true;
    }
    if (doubleClick) {
        // As on Windows: the first click selects (a single report), the second is
        // the double click, which the peer reports as a double and then a single
        // one. The platform sends them whatever the earlier ones do; the peer's
        // fields are not read in between.
        Component* owner = m_owner;
        const int id = m_id;
        ListCommandEvent click(id, 0, index);
        owner->HandleEvent(EventCommand, &click);
        ListCommandEvent first(id, 1, index);
        owner->HandleEvent(EventCommand, &first);
        ListCommandEvent second(id, 0, index);
        owner->HandleEvent(EventCommand, &second);
        return true;
    }
    SendListCommand(0, index);
    return true;
}

bool HeadlessControlPeer::UserType(const String& text)
{
    if (!IsEditKind(m_kind) || !Usable())
        return false;
    std::u16string typed = Units(text);
    if (m_numeric) {
        for (char16_t unit : typed) {
            if (unit < u'0' || unit > u'9')
                return false;
        }
    }
    if (m_maxLength >= 0 && typed.size() > size_t(m_maxLength))
        typed.resize(size_t(m_maxLength));
    m_text = typed;
    m_selectionStart = m_selectionEnd = int(m_text.size());
    m_owner->FireAction(m_id);
    return true;
}

bool HeadlessControlPeer::UserScroll(int code, int trackPosition)
{
    if (m_kind != kPeerScrollBar || !Usable())
        return false;
    int position = m_value;
    switch (code) {
    case ScrollCommandEvent::kLineUp: position = std::max(m_value - m_lineStep, m_minimum); break;
    case ScrollCommandEvent::kLineDown: position = std::min(m_value + m_lineStep, m_maximum); break;
    case ScrollCommandEvent::kPageUp: position = std::max(m_value - m_pageStep, m_minimum); break;
    case ScrollCommandEvent::kPageDown: position = std::min(m_value + m_pageStep, m_maximum); break;
    case ScrollCommandEvent::kThumb: position = trackPosition; break;
    default: return false;
    }
    m_value = position;
    ClampValue();
    ScrollCommandEvent command(m_id, code, m_value);
    m_owner->HandleEvent(EventCommand, &command);
    return true;
}

bool HeadlessControlPeer::UserMoveSlider(int value)
{
    if (m_kind != kPeerSlider || !Usable())
        return false;
    m_value = value;
    ClampValue();
    // The event's code and position say nothing of the slider: its owner reads it.
    ScrollCommandEvent command(m_id, ScrollCommandEvent::kThumb, 0);
    m_owner->HandleEvent(EventCommand, &command);
    return true;
}

HeadlessControlPeer* HeadlessControlPeerOf(Component& control)
{
    return dynamic_cast<HeadlessControlPeer*>(control.Peer());
}

bool HeadlessClick(Component& control)
{
    HeadlessControlPeer* peer = HeadlessControlPeerOf(control);
    return peer && peer->IsShown() && peer->UserClick();
}

bool HeadlessChoose(Component& list, int index, bool doubleClick)
{
    HeadlessControlPeer* peer = HeadlessControlPeerOf(list);
    return peer && peer->UserChoose(index, doubleClick);
}

bool HeadlessType(Component& field, const String& text)
{
    HeadlessControlPeer* peer = HeadlessControlPeerOf(field);
    return peer && peer->UserType(text);
}

bool HeadlessScroll(Component& bar, int code, int trackPosition)
{
    HeadlessControlPeer* peer = HeadlessControlPeerOf(bar);
    return peer && peer->UserScroll(code, trackPosition);
}

bool HeadlessMoveSlider(Component& slider, int value)
{
    HeadlessControlPeer* peer = HeadlessControlPeerOf(slider);
    return peer && peer->UserMoveSlider(value);
}
