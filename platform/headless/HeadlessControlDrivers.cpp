// The per-kind drivers behind HeadlessControlPeer::Property. Each one answers the
// property codes its kind of native control knows, on the state the peer keeps
// for it, with the side effects the Windows control has.

#include <algorithm>

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/graphics/Image.h"
#include "framework/ui/IconButton.h"
#include "framework/ui/ScrollBar.h"
#include "platform/headless/HeadlessControlPeer.h"

namespace {

// A font list hands out at most this many characters of the selected family.
constexpr size_t kSelectedTextLimit = 60;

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

std::u16string Units(void* text)
{
    const String& string = *static_cast<const String*>(text);
    return std::u16string(string.Data(), string.Length());
}

// A get code (odd) reads the field into the argument, the set code after it sets
// the field; true when the field was set.
bool ExchangeInt(int code, int& field, void* argument)
{
    if (!argument)
        return false;
    if (code % 2 == 1) {
        *static_cast<int*>(argument) = field;
        return false;
    }
    field = *static_cast<int*>(argument);
    return true;
}

}  // namespace

// Every kind.

bool HeadlessControlPeer::TextProperty(int code, void* argument)
{
    if (!argument)
        return true;
    if (code == kPropertyGetText) {
        static_cast<String*>(argument)->AssignUnits(m_text.data(), u32(m_text.size()));
        return true;
    }
    SetTextUnits(Units(argument));
    // A Windows edit control reports a change of its text whoever made it
    // (EN_CHANGE after WM_SETTEXT), so the program hears its own changes too and
    // must tell them from the user's.
    if (m_kind == kPeerTextField)
        m_owner->FireAction(m_id);
    return true;
}

// Push buttons and icon buttons.

void HeadlessControlPeer::RealizeIcon()
{
    IconButton* button = dynamic_cast<IconButton*>(m_owner);
    const int selector = button ? button->GetIconSelector() : kIconArrowUp;
    m_iconResource = selector == kIconArrowDown ? kResourceIconArrowDown : kResourceIconArrowUp;
    Image* icon =
        Image::LoadResource(selector == kIconArrowDown ? kResourceIconArrowDownImage : kResourceIconArrowUpImage);
    m_iconLoaded = icon != nullptr;
    if (icon)
        icon->Release();
}

bool HeadlessControlPeer::PushButtonProperty(int code, void*)
{
    switch (code) {
    case kPropertyRealize:
        if (m_kind == kPeerIconButton)
            RealizeIcon();
        return true;
    case kPropertySetDefault:
        m_default = true;
        return true;
    case kPropertySetCancel:
        m_cancel = true;
        return true;
    case kPropertyClick:
        UserClick();
        return true;
    default:
        return false;
    }
}

// Check boxes and radio buttons.

bool HeadlessControlPeer::CheckableProperty(int code, void* argument)
{
    switch (code) {
    case kPropertyRealize:
        return true;
    case kPropertyClick:
        UserClick();
        return true;
    case kPropertySetChecked:
    case kPropertySetMixed:
        if (argument)
            m_checkState = *static_cast<bool*>(argument) ? (code == kPropertySetMixed ? 2 : 1) : 0;
        return true;
    case kPropertyIsChecked:
    case kPropertyIsMixed:
        if (argument)
            *static_cast<bool*>(argument) = code == kPropertyIsChecked ? m_checkState != 0 : m_checkState == 2;
        return true;
    default:
        return false;
    }
}

// Text fields and text views.

bool HeadlessControlPeer::EditProperty(int code, void* argument)
{
    switch (code) {
    case kPropertyRealize:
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
    default:
        return false;
    }
}

// List boxes and drop-down lists share their items and selection.

bool HeadlessControlPeer::ItemsProperty(int code, void* argument)
{
    switch (code) {
    case kPropertyRealize:
        return true;
    case kPropertyAddItem:
        if (argument) {
            std::u16string item = Units(argument);
            if (m_kind == kPeerFontList)
                m_items.insert(std::upper_bound(m_items.begin(), m_items.end(), item), item);
            else
                m_items.push_back(item);
            if (m_kind == kPeerListBox)
                m_redrawSuspended = true;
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
    default:
        return false;
    }
}

bool HeadlessControlPeer::ListBoxProperty(int code, void* argument)
{
    if (code != kPropertyEndAdding)
        return ItemsProperty(code, argument);
    if (m_redrawSuspended) {
        m_redrawSuspended = false;
        Size size;
        GetSize(size);
        InvalidateRect(0, 0, size.width, size.height);
    }
    return true;
}

bool HeadlessControlPeer::DropDownProperty(int code, void* argument)
{
    switch (code) {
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
            const std::u16string prefix = Units(argument);
            for (size_t i = 0; i < m_items.size(); ++i) {
                if (StartsWithFolded(m_items[i], prefix)) {
                    m_selectedIndex = int(i);
                    break;
                }
            }
        }
        return true;
    default:
        return ItemsProperty(code, argument);
    }
}

// Sliders, and the range part of scroll bars.

bool HeadlessControlPeer::RangeProperty(int code, void* argument)
{
    int* field = nullptr;
    switch (code) {
    case kPropertyRealize:
        return true;
    case kPropertyGetMinimum:
    case kPropertySetMinimum: field = &m_minimum; break;
    case kPropertyGetValue:
    case kPropertySetValue: field = &m_value; break;
    case kPropertyGetMaximum:
    case kPropertySetMaximum: field = &m_maximum; break;
    default: return false;
    }
    if (ExchangeInt(code, *field, argument))
        ClampValue();
    return true;
}

bool HeadlessControlPeer::ScrollBarProperty(int code, void* argument)
{
    int* field = nullptr;
    switch (code) {
    case kPropertyRealize:
        if (ScrollBar* bar = dynamic_cast<ScrollBar*>(m_owner))
            m_vertical = bar->IsVertical();
        return true;
    case kPropertyGetLineStep:
    case kPropertySetLineStep: field = &m_lineStep; break;
    case kPropertyGetPageStep:
    case kPropertySetPageStep: field = &m_pageStep; break;
    case kPropertyGetPageSize:
    case kPropertySetPageSize: field = &m_pageSize; break;
    default: return RangeProperty(code, argument);
    }
    if (ExchangeInt(code, *field, argument))
        ClampValue();
    return true;
}
