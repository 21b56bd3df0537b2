#include "platform/headless/HeadlessControlPeer.h"

#include <algorithm>

#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/Event.h"
#include "framework/ui/Container.h"
#include "framework/ui/ControlNaturalSize.h"
#include "framework/ui/Window.h"
#include "platform/headless/HeadlessUiState.h"

namespace {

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

}  // namespace

const std::vector<std::u16string>& HeadlessControlPeer::InstalledFamilies()
{
    static const std::vector<std::u16string> families = {u"Arial", u"Courier New", u"Tahoma", u"Times New Roman",
                                                         u"Verdana"};
    return families;
}

HeadlessControlPeer::HeadlessControlPeer(int id, int kind, Component* owner, Component* parent)
    : HeadlessComponentPeer(id, kind, owner, parent), m_driver(HeadlessControlDriverFor(kind))
{
    const int side = m_driver.NativeClass().side;
    m_frame = Rect(0, 0, side, side);
    m_driver.Created(Control());
}

HeadlessControl HeadlessControlPeer::Control()
{
    return HeadlessControl{*this, m_owner, m_id, m_kind, m_text, m_items, m_state};
}

bool HeadlessControlPeer::Property(int code, void* argument)
{
    // Every kind realizes; a kind's driver adds what its control needs.
    if (code == kPropertyRealize)
        m_state.realized = true;
    return m_driver.Answer(Control(), code, argument);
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
    if (enabled && !m_driver.MayEnable(Control()))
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
    ControlMeasures measures;
    m_driver.Measure(Control(), measures);
    measures.letterWidth = kCharWidth;
    measures.lineHeight = kLineHeight;
    measures.unit = kUnitSize;
    measures.scrollBarWidth = kScrollBarWidth;
    measures.menuBarHeight = kMenuBarHeight;
    size = ControlNaturalSize(m_kind, m_owner, measures);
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
    ++m_state.clicks;
    // A Windows button takes the keyboard focus when it is pressed, so the command
    // it sends to a top-level window goes to the button itself.
    TakeFocus();
    if (m_kind == kPeerCheckBox) {
        m_state.checkState = m_state.checkState == 1 ? 0 : 1;
    } else if (m_kind == kPeerRadioButton) {
        // Automatic radio buttons of one parent form one group.
        m_state.checkState = 1;
        if (m_parent && m_parent->IsContainer()) {
            Container* group = static_cast<Container*>(m_parent);
            for (int i = 0; i < group->ChildCount(); ++i) {
                Component* sibling = group->ChildAt(i);
                HeadlessControlPeer* peer = sibling ? HeadlessControlPeerOf(*sibling) : nullptr;
                if (peer && peer != this && peer->m_kind == kPeerRadioButton)
                    peer->m_state.checkState = 0;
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
    m_state.selectedIndex = index;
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
    std::u16string typed(text.Data(), text.Length());
    if (m_state.numeric) {
        for (char16_t unit : typed) {
            if (unit < u'0' || unit > u'9')
                return false;
        }
    }
    if (m_state.maxLength >= 0 && typed.size() > size_t(m_state.maxLength))
        typed.resize(size_t(m_state.maxLength));
    m_text = typed;
    m_state.selectionStart = m_state.selectionEnd = int(m_text.size());
    m_owner->FireAction(m_id);
    return true;
}

bool HeadlessControlPeer::UserScroll(int code, int trackPosition)
{
    if (m_kind != kPeerScrollBar || !Usable())
        return false;
    int position = m_state.value;
    switch (code) {
    case ScrollCommandEvent::kLineUp: position = std::max(m_state.value - m_state.lineStep, m_state.minimum); break;
    case ScrollCommandEvent::kLineDown: position = std::min(m_state.value + m_state.lineStep, m_state.maximum); break;
    case ScrollCommandEvent::kPageUp: position = std::max(m_state.value - m_state.pageStep, m_state.minimum); break;
    case ScrollCommandEvent::kPageDown: position = std::min(m_state.value + m_state.pageStep, m_state.maximum); break;
    case ScrollCommandEvent::kThumb: position = trackPosition; break;
    default: return false;
    }
    m_state.value = position;
    m_state.ClampValue();
    ScrollCommandEvent command(m_id, code, m_state.value);
    m_owner->HandleEvent(EventCommand, &command);
    return true;
}

bool HeadlessControlPeer::UserMoveSlider(int value)
{
    if (m_kind != kPeerSlider || !Usable())
        return false;
    m_state.value = value;
    m_state.ClampValue();
    // The event's code and position say nothing of the slider: its owner reads it.
    ScrollCommandEvent command(m_id, ScrollCommandEvent::kThumb, 0);
    m_owner->HandleEvent(EventCommand, &command);
    return true;
}

namespace {

// The shown elements in the order a Windows dialog looks for an access key: a
// container's children in order, each before its own children.
void CollectInDialogOrder(Component& root, std::vector<HeadlessComponentPeer*>& elements)
{
    Container* container = root.IsContainer() ? static_cast<Container*>(&root) : nullptr;
    for (int i = 0; container && i < container->ChildCount(); ++i) {
        Component* child = container->ChildAt(i);
        auto* peer = child ? dynamic_cast<HeadlessComponentPeer*>(child->Peer()) : nullptr;
        if (!peer || !peer->IsShown())
            continue;
        elements.push_back(peer);
        CollectInDialogOrder(*child, elements);
    }
}

// A tab stop, or a framework-drawn element that keeps the focus (a list the
// framework draws).
bool TakesKeyboard(HeadlessComponentPeer& element)
{
    if (!element.IsEnabled() || !element.Owner())
        return false;
    if (dynamic_cast<HeadlessControlPeer*>(&element))
        return IsTabStopKind(element.Kind());
    return element.Owner()->IsFocusable();
}

}  // namespace

bool HeadlessPressAccessKey(Window& window, char16_t key)
{
    std::vector<HeadlessComponentPeer*> elements;
    CollectInDialogOrder(window, elements);
    const size_t count = elements.size();
    HeadlessUiState& state = HeadlessUi();
    const size_t focused = size_t(std::find(elements.begin(), elements.end(), state.focused) - elements.begin());
    const size_t first = focused < count ? focused + 1 : 0;
    for (size_t step = 0; step < count; ++step) {
        const size_t at = (first + step) % count;
        auto* candidate = dynamic_cast<HeadlessControlPeer*>(elements[at]);
        if (!candidate || !HeadlessControlDriverFor(candidate->Kind()).ShowsAccessKey() || !candidate->IsEnabled())
            continue;
        const String text(candidate->Text().c_str());
        if (!IsAccessKey(key, AccessKeyOf(text)))
            continue;
        if (candidate->Kind() != kPeerLabel)
            return candidate->UserClick();
        // A label hands the key on to the next element after it that takes the
        // keyboard, as Tab gives it the focus: a text field shows its whole text
        // selected.
        for (size_t next = 1; next < count; ++next) {
            HeadlessComponentPeer* target = elements[(at + next) % count];
            if (!TakesKeyboard(*target))
                continue;
            target->TakeFocus();
            if (target->Kind() == kPeerTextField) {
                int all[2] = {0, -1};
                target->Property(kPropertySetSelection, all);
            }
            return true;
        }
        return true;
    }
    return false;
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
