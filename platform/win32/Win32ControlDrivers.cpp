// The per-kind drivers behind Win32ComponentPeer::Property. Each one answers the
// property codes its kind of native control knows, with the messages of that
// control; what the peer keeps beside the native window (a scroll bar's range and
// steps, an icon button's icon, the edit fields' command handler) is the peer's.

#include "platform/win32/Win32ComponentPeer.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/ui/IconButton.h"
#include "framework/ui/ScrollBar.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32ApplicationPeer.h"

namespace {

const String& TextArgument(void* argument)
{
    return *static_cast<const String*>(argument);
}

}  // namespace

// Every kind.

bool Win32ComponentPeer::TextProperty(int code, void* argument)
{
    if (!argument)
        return true;
    if (code == kPropertyGetText)
        UniGetWindowText(m_window, *static_cast<String*>(argument));
    else
        UniSetWindowText(m_window, TextArgument(argument));
    return true;
}

// Push buttons and icon buttons, which are also buttons below.

void Win32ComponentPeer::RealizeIcon()
{
    IconButton* button = dynamic_cast<IconButton*>(m_owner);
    const int selector = button ? button->GetIconSelector() : kIconArrowUp;
    const int resource = selector == kIconArrowDown ? kResourceIconArrowDown : kResourceIconArrowUp;
    if (!m_icon) {
        m_icon.Reset(static_cast<HICON>(::LoadImageA(Win32ApplicationPeer::ModuleInstance(), MAKEINTRESOURCEA(resource),
                                                     IMAGE_ICON, 24, 24, 0)));
    }
    if (m_icon)
        UniSendMessage(m_window, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_icon.Get()));
}

bool Win32ComponentPeer::PushButtonProperty(int code, void* argument)
{
    switch (code) {
    case kPropertyRealize:
        if (m_kind == kPeerIconButton)
            RealizeIcon();
        return true;
    case kPropertySetDefault:
        UniSendMessage(m_window, BM_SETSTYLE,
                       static_cast<WPARAM>((UniGetWindowLong(m_window, GWL_STYLE) & 0xFFFF & ~0xF) | BS_DEFPUSHBUTTON),
                       TRUE);
        return true;
    case kPropertySetCancel:
        return true;
    default:
        return ButtonProperty(code, argument);
    }
}

// Every kind of button: push and icon buttons, check boxes and radio buttons.

bool Win32ComponentPeer::ButtonProperty(int code, void* argument)
{
    switch (code) {
    case kPropertyRealize:
        return true;
    case kPropertyClick:
        // Wine clicks a disabled button too; a user could not.
        if (::IsWindowEnabled(m_window))
            UniSendMessage(m_window, BM_CLICK, 0, 0);
        return true;
    case kPropertySetChecked:
    case kPropertySetMixed:
        if (argument) {
            const bool on = *static_cast<const bool*>(argument);
            const bool mixed = on && code == kPropertySetMixed;
            // A two-state box ignores the mixed state: it shows it as a three-state
            // box, and goes back to two states (so a click toggles) when it is set
            // checked or cleared.
            if (m_kind == kPeerCheckBox)
                UniSendMessage(m_window, BM_SETSTYLE, mixed ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
            UniSendMessage(m_window, BM_SETCHECK, mixed ? BST_INDETERMINATE : on ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        return true;
    case kPropertyIsChecked:
    case kPropertyIsMixed: {
        const LRESULT state = UniSendMessage(m_window, BM_GETCHECK, 0, 0);
        if (argument)
            *static_cast<bool*>(argument) = code == kPropertyIsChecked ? state != BST_UNCHECKED : state == BST_INDETERMINATE;
        return true;
    }
    default:
        return false;
    }
}

// Text fields and text views.

bool Win32ComponentPeer::EditProperty(int code, void* argument)
{
    int* range = static_cast<int*>(argument);
    switch (code) {
    case kPropertyRealize:
        if (!m_editHandlerAdded && m_owner) {
            m_owner->AddHandler(&m_editHandler, false);
            m_editHandlerAdded = true;
        }
        return true;
    case kPropertyGetSelection: {
        DWORD start = 0;
        DWORD end = 0;
        UniSendMessage(m_window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (range) {
            range[0] = static_cast<int>(start);
            range[1] = static_cast<int>(end);
        }
        return true;
    }
    case kPropertySetSelection:
        if (range)
            UniSendMessage(m_window, EM_SETSEL, static_cast<u16>(range[0]), static_cast<u16>(range[1]));
        return true;
    case kPropertySetNumeric: {
        LONG_PTR style = UniGetWindowLong(m_window, GWL_STYLE);
        style = PeerValueFromArgument(argument) ? (style | ES_NUMBER) : (style & ~static_cast<LONG_PTR>(ES_NUMBER));
        UniSetWindowLong(m_window, GWL_STYLE, style);
        return true;
    }
    case kPropertySetInputKind:
        return true;
    case kPropertySetMaxLength:
        UniSendMessage(m_window, EM_LIMITTEXT, static_cast<WPARAM>(PeerValueFromArgument(argument)), 0);
        return true;
    default:
        return false;
    }
}

// List boxes.

bool Win32ComponentPeer::ListBoxProperty(int code, void* argument)
{
    switch (code) {
    case kPropertyRealize:
        return true;
    case kPropertyAddItem:
        if (argument) {
            // Drawing stays off until the last item is in.
            UniSendMessage(m_window, WM_SETREDRAW, FALSE, 0);
            String item(TextArgument(argument));
            UniSendMessageString(m_window, LB_ADDSTRING, 0, item);
        }
        return true;
    case kPropertyEndAdding:
        UniSendMessage(m_window, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(m_window, nullptr, TRUE);
        return true;
    case kPropertyRemoveAll:
        UniSendMessage(m_window, LB_RESETCONTENT, 0, 0);
        return true;
    case kPropertyGetSelectedIndex:
        if (argument) {
            const LRESULT index = UniSendMessage(m_window, LB_GETCURSEL, 0, 0);
            *static_cast<int*>(argument) = index < 0 ? -1 : static_cast<int>(index);
        }
        return true;
    case kPropertySetSelectedIndex: {
        const int index = argument ? *static_cast<int*>(argument) : -1;
        UniSendMessage(m_window, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // The control reports only the user's choices; the program's arrives as one too.
        ListCommandEvent command(m_id, 0, index);
        if (m_owner)
            m_owner->HandleEvent(EventCommand, &command);
        return true;
    }
    default:
        return false;
    }
}

// Drop-down lists and font lists.

void Win32ComponentPeer::SelectedItemText(String& text)
{
    text.AssignUnits(nullptr, 0);
    const LRESULT index = UniSendMessage(m_window, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    const LRESULT length = UniSendMessage(m_window, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return;
    // A buffer of the item's own length and its terminator.
    const std::u16string spaces(static_cast<size_t>(length) + 1, u' ');
    String buffer;
    buffer.AssignUnits(spaces.data(), static_cast<u32>(spaces.size()));
    UniSendMessageString(m_window, CB_GETLBTEXT, static_cast<WPARAM>(index), buffer);
    const std::u16string item(buffer.Data(), std::min<u32>(buffer.Length(), static_cast<u32>(length)));
    text.AssignUnits(item.data(), static_cast<u32>(item.size()));
}

bool Win32ComponentPeer::DropDownProperty(int code, void* argument)
{
    switch (code) {
    case kPropertyRealize:
    case kPropertyEndAdding:
        return true;
    case kPropertyAddItem:
        if (argument) {
            String item(TextArgument(argument));
            UniSendMessageString(m_window, CB_ADDSTRING, 0, item);
        }
        return true;
    case kPropertyRemoveAll:
        UniSendMessage(m_window, CB_RESETCONTENT, 0, 0);
        return true;
    case kPropertyGetSelectedIndex:
        if (argument) {
            const LRESULT index = UniSendMessage(m_window, CB_GETCURSEL, 0, 0);
            *static_cast<int*>(argument) = index < 0 ? -1 : static_cast<int>(index);
        }
        return true;
    case kPropertySetSelectedIndex:
        UniSendMessage(m_window, CB_SETCURSEL, static_cast<WPARAM>(argument ? *static_cast<int*>(argument) : -1), 0);
        return true;
    case kPropertyGetSelectedText:
        if (argument)
            SelectedItemText(*static_cast<String*>(argument));
        return true;
    case kPropertySelectText:
        if (argument) {
            String item(TextArgument(argument));
            UniSendMessageString(m_window, CB_SELECTSTRING, static_cast<WPARAM>(-1), item);
        }
        return true;
    default:
        return false;
    }
}

// Scroll bars and sliders keep their range in the peer.

int* Win32ComponentPeer::RangeField(int code)
{
    switch (code) {
    case kPropertyGetMinimum:
    case kPropertySetMinimum: return &m_minimum;
    case kPropertyGetMaximum:
    case kPropertySetMaximum: return &m_maximum;
    case kPropertyGetLineStep:
    case kPropertySetLineStep: return &m_lineStep;
    case kPropertyGetPageStep:
    case kPropertySetPageStep: return &m_pageStep;
    case kPropertyGetPageSize:
    case kPropertySetPageSize: return &m_pageSize;
    default: return nullptr;
    }
}

// A scroll bar is made horizontal; a vertical one is made again in its place, since
// the orientation is fixed when the window is made.
void Win32ComponentPeer::RealizeVerticalBar()
{
    ScrollBar* bar = dynamic_cast<ScrollBar*>(m_owner);
    HWND window = m_window;
    if (!bar || !bar->IsVertical() || (UniGetWindowLong(window, GWL_STYLE) & SBS_VERT))
        return;
    Rect frame;
    GetFrame(frame);
    // The bar's own style, not IsWindowVisible: before its window is shown the
    // bar is not visible on screen, yet it is to show with the window.
    const bool visible = (UniGetWindowLong(window, GWL_STYLE) & WS_VISIBLE) != 0;
    HWND vertical = CreateNative(kPeerScrollBar, true);
    if (!vertical)
        return;
    Unsubclass();
    ::DestroyWindow(window);
    m_window = vertical;
    Subclass();
    ::MoveWindow(m_window, frame.x, frame.y, frame.width, frame.height, FALSE);
    if (!visible)
        ::ShowWindow(m_window, SW_HIDE);
    ApplyScrollInfo();
}

bool Win32ComponentPeer::ScrollBarProperty(int code, void* argument)
{
    int* value = static_cast<int*>(argument);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    switch (code) {
    case kPropertyRealize:
        RealizeVerticalBar();
        return true;
    case kPropertyGetValue:
        if (value) {
            ::GetScrollInfo(m_window, SB_CTL, &info);
            *value = info.nPos;
        }
        return true;
    case kPropertySetValue:
        if (value) {
            info.nPos = *value;
            ::SetScrollInfo(m_window, SB_CTL, &info, TRUE);
        }
        return true;
    default:
        break;
    }
    int* field = RangeField(code);
    if (!field)
        return false;
    if (!value)
        return true;
    // The get codes are odd, each one's set code the even one after it.
    if (code % 2 == 1) {
        *value = *field;
        return true;
    }
    *field = *value;
    if (code != kPropertySetLineStep && code != kPropertySetPageStep)
        ApplyScrollInfo();
    return true;
}

bool Win32ComponentPeer::SliderProperty(int code, void* argument)
{
    int* value = static_cast<int*>(argument);
    switch (code) {
    case kPropertyRealize:
        return true;
    case kPropertyGetMinimum:
    case kPropertyGetMaximum:
    case kPropertyGetPageSize:
        if (value)
            *value = *RangeField(code);
        return true;
    case kPropertySetMinimum:
    case kPropertySetMaximum: {
        if (!value)
            return true;
        *RangeField(code) = *value;
        UniSendMessage(m_window, code == kPropertySetMinimum ? TBM_SETRANGEMIN : TBM_SETRANGEMAX, TRUE, *value);
        const LRESULT low = UniSendMessage(m_window, TBM_GETRANGEMIN, 0, 0);
        const LRESULT high = UniSendMessage(m_window, TBM_GETRANGEMAX, 0, 0);
        const LRESULT step = (high - low) / 10;
        UniSendMessage(m_window, TBM_SETTICFREQ, static_cast<WPARAM>(step), 0);
        UniSendMessage(m_window, TBM_SETPAGESIZE, 0, step);
        return true;
    }
    case kPropertyGetValue:
        if (value)
            *value = static_cast<int>(UniSendMessage(m_window, TBM_GETPOS, 0, 0));
        return true;
    case kPropertySetValue:
        if (value)
            UniSendMessage(m_window, TBM_SETPOS, TRUE, *value);
        return true;
    default:
        return false;
    }
}
