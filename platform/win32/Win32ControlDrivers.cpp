// The per-kind drivers behind Win32ComponentPeer. Each one answers the property
// codes its kind of native control knows, with the messages of that control, on
// the window and the state it is handed.

#include "platform/win32/Win32ControlDrivers.h"

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <string>

#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/Event.h"
#include "framework/ui/Component.h"
#include "framework/ui/ControlNaturalSize.h"
#include "framework/ui/IconButton.h"
#include "framework/ui/PlatformPeer.h"
#include "framework/ui/ScrollBar.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32WindowRecord.h"

namespace {

// The Edit menu's command ids, which the program defines.
constexpr int kCmdUndo = 54;
constexpr int kCmdCut = 56;
constexpr int kCmdCopy = 57;
constexpr int kCmdPaste = 58;
constexpr int kCmdDelete = 59;
constexpr int kCmdSelectAll = 60;

// The height a drop-down list gets beyond its frame, the room of its open list.
constexpr int kDropDownRoom = 125;

const String& TextArgument(void* argument)
{
    return *static_cast<const String*>(argument);
}

}  // namespace

// Every kind.

bool Win32ControlDriver::Answer(const Win32Control& control, int code, void* argument) const
{
    if (code == kPropertyGetText || code == kPropertySetText)
        return Text(control, code, argument);
    return Property(control, code, argument);
}

Win32NativeClass Win32ControlDriver::NativeClass(bool) const
{
    return m_native;
}

void Win32ControlDriver::Created(HWND) const {}

bool Win32ControlDriver::RemakeAtRealize(const Win32Control&) const
{
    return false;
}

void Win32ControlDriver::Remade(const Win32Control&) const {}

bool Win32ControlDriver::Text(const Win32Control& control, int code, void* argument) const
{
    if (!argument)
        return true;
    if (code == kPropertyGetText)
        UniGetWindowText(control.window, *static_cast<String*>(argument));
    else
        UniSetWindowText(control.window, TextArgument(argument));
    return true;
}

bool Win32ControlDriver::Property(const Win32Control&, int code, void*) const
{
    return code == kPropertyRealize;
}

bool Win32ControlDriver::MayEnable(const Win32Control&) const
{
    return true;
}

int Win32ControlDriver::ListRoom() const
{
    return 0;
}

void Win32ControlDriver::WidthChanged(const Win32Control&) const {}

bool Win32ControlDriver::ShowsAccessKey() const
{
    return false;
}

void Win32ControlDriver::Measure(const Win32Control& control, ControlMeasures& measures) const
{
    WindowDc dc(control.window);
    if (!dc)
        return;
    SelectionGuard font(dc.Get(), control.font);
    String text;
    UniGetWindowText(control.window, text);
    if (ShowsAccessKey())
        text.Assign(WithoutAccessKey(text));
    SIZE extent{0, 0};
    if (text.Length())
        UniGetTextExtent(dc.Get(), text, text.Length(), &extent);
    measures.text = Size(extent.cx, extent.cy);
    SIZE letter{0, 0};
    ::GetTextExtentPoint32W(dc.Get(), L"x", 1, &letter);
    measures.letterWidth = letter.cx;
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.Get(), &metrics);
    measures.lineHeight = metrics.tmHeight;
}

void Win32ControlDriver::Notify(const Win32Control&, int, int) const {}

void Win32ControlDriver::Scroll(const Win32Control&, WPARAM) const {}

namespace {

// Panels and separators, which the framework draws.
class PanelDriver final : public Win32ControlDriver {
public:
    using Win32ControlDriver::Win32ControlDriver;

    bool Property(const Win32Control& control, int code, void* argument) const override
    {
        if (code != kPropertySetTabStop)
            return Win32ControlDriver::Property(control, code, argument);
        LONG_PTR style = UniGetWindowLong(control.window, GWL_STYLE);
        style = PeerValueFromArgument(argument) ? style | WS_TABSTOP : style & ~LONG_PTR(WS_TABSTOP);
        UniSetWindowLong(control.window, GWL_STYLE, style);
        return true;
    }

    // A transparent panel keeps the size it was given. Only the kinds that keep
    // their size read it: layout asks every control for its size often, and each
    // question of the window costs.
    void Measure(const Win32Control& control, ControlMeasures& measures) const override
    {
        Win32ControlDriver::Measure(control, measures);
        if (control.kind != kPeerTransparentPanel)
            return;
        RECT rect;
        ::GetWindowRect(control.window, &rect);
        measures.frame = Size(rect.right - rect.left, rect.bottom - rect.top);
    }
};

class LabelDriver final : public Win32ControlDriver {
public:
    using Win32ControlDriver::Win32ControlDriver;

    bool ShowsAccessKey() const override { return true; }
};

// Check boxes and radio buttons; push buttons answer these codes too.
class CheckableDriver : public Win32ControlDriver {
public:
    using Win32ControlDriver::Win32ControlDriver;

    bool Property(const Win32Control& control, int code, void* argument) const override
    {
        HWND window = control.window;
        switch (code) {
        case kPropertyClick:
            // Wine clicks a disabled button too; a user could not.
            if (::IsWindowEnabled(window))
                UniSendMessage(window, BM_CLICK, 0, 0);
            return true;
        case kPropertySetChecked:
        case kPropertySetMixed:
            if (argument) {
                const bool on = *static_cast<const bool*>(argument);
                const bool mixed = on && code == kPropertySetMixed;
                // A two-state box ignores the mixed state: it shows it as a
                // three-state box, and goes back to two states (so a click
                // toggles) when it is set checked or cleared.
                if (control.kind == kPeerCheckBox)
                    UniSendMessage(window, BM_SETSTYLE, mixed ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
                UniSendMessage(window, BM_SETCHECK, mixed ? BST_INDETERMINATE : on ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            return true;
        case kPropertyIsChecked:
        case kPropertyIsMixed: {
            const LRESULT state = UniSendMessage(window, BM_GETCHECK, 0, 0);
            if (argument)
                *static_cast<bool*>(argument) =
                    code == kPropertyIsChecked ? state != BST_UNCHECKED : state == BST_INDETERMINATE;
            return true;
        }
        default:
            return Win32ControlDriver::Property(control, code, argument);
        }
    }

    bool ShowsAccessKey() const override { return true; }
};

// Push buttons and icon buttons.
class PushButtonDriver final : public CheckableDriver {
public:
    enum class Shows { Text, Icon };

    PushButtonDriver(const Win32NativeClass& native, Shows shows) : CheckableDriver(native), m_shows(shows) {}

    bool Property(const Win32Control& control, int code, void* argument) const override
    {
        switch (code) {
        case kPropertyRealize:
            if (m_shows == Shows::Icon)
                RealizeIcon(control);
            return true;
        case kPropertySetDefault:
            UniSendMessage(control.window, BM_SETSTYLE,
                           static_cast<WPARAM>((UniGetWindowLong(control.window, GWL_STYLE) & 0xFFFF & ~0xF) |
                                               BS_DEFPUSHBUTTON),
                           TRUE);
            return true;
        case kPropertySetCancel:
            return true;
        default:
            return CheckableDriver::Property(control, code, argument);
        }
    }

    // An icon button has no text and is no access key's.
    bool ShowsAccessKey() const override { return m_shows == Shows::Text; }

    // An icon button keeps the size it was given.
    void Measure(const Win32Control& control, ControlMeasures& measures) const override
    {
        CheckableDriver::Measure(control, measures);
        if (m_shows != Shows::Icon)
            return;
        RECT rect;
        ::GetWindowRect(control.window, &rect);
        measures.frame = Size(rect.right - rect.left, rect.bottom - rect.top);
    }

private:
    static void RealizeIcon(const Win32Control& control)
    {
        IconButton* button = dynamic_cast<IconButton*>(control.owner);
        const int selector = button ? button->GetIconSelector() : kIconArrowUp;
        const int resource = selector == kIconArrowDown ? kResourceIconArrowDown : kResourceIconArrowUp;
        OwnedIcon& icon = control.state.icon;
        if (!icon) {
            icon.Reset(static_cast<HICON>(::LoadImageA(Win32ApplicationPeer::ModuleInstance(),
                                                       MAKEINTRESOURCEA(resource), IMAGE_ICON, 24, 24, 0)));
        }
        if (icon)
            UniSendMessage(control.window, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.Get()));
    }

    Shows m_shows;
};

// The Edit commands of text fields and text views, on the native control, which
// is never made again.
class EditCommandHandler final : public EventHandler {
public:
    explicit EditCommandHandler(HWND window) : m_window(window) {}

    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        CommandEvent* command = AsCommandEvent(payload);
        HWND window = m_window;
        if (!command || (type != EventCommand && type != EventUpdateCommand))
            return false;
        const int id = command->id;
        if (id != kCmdUndo && id != kCmdCut && id != kCmdCopy && id != kCmdPaste && id != kCmdDelete &&
            id != kCmdSelectAll)
            return false;
        if (type == EventUpdateCommand) {
            DWORD start = 0;
            DWORD end = 0;
            switch (id) {
            case kCmdUndo:
                command->enabled = UniSendMessage(window, EM_CANUNDO, 0, 0) != 0;
                break;
            case kCmdCut:
            case kCmdCopy:
                UniSendMessage(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                command->enabled = start != end;
                break;
            default:
                command->enabled = 1;
                break;
            }
            return true;
        }
        switch (id) {
        case kCmdUndo: UniSendMessage(window, WM_UNDO, 0, 0); break;
        case kCmdCut: UniSendMessage(window, WM_CUT, 0, 0); break;
        case kCmdCopy: UniSendMessage(window, WM_COPY, 0, 0); break;
        case kCmdPaste: UniSendMessage(window, WM_PASTE, 0, 0); break;
        case kCmdDelete: UniSendMessage(window, WM_KEYDOWN, VK_DELETE, 0); break;
        default: UniSendMessage(window, EM_SETSEL, 0, -1); break;
        }
        return true;
    }

private:
    HWND m_window;
};

// Text fields and text views.
class EditDriver final : public Win32ControlDriver {
public:
    using Win32ControlDriver::Win32ControlDriver;

    bool Property(const Win32Control& control, int code, void* argument) const override
    {
        HWND window = control.window;
        int* range = static_cast<int*>(argument);
        switch (code) {
        case kPropertyRealize:
            if (!control.state.ownerHandler && control.owner) {
                control.state.ownerHandler.reset(new (std::nothrow) EditCommandHandler(window));
                if (control.state.ownerHandler)
                    control.owner->AddHandler(control.state.ownerHandler.get(), false);
            }
            return true;
        case kPropertyGetSelection: {
            DWORD start = 0;
            DWORD end = 0;
            UniSendMessage(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            if (range) {
                range[0] = static_cast<int>(start);
                range[1] = static_cast<int>(end);
            }
            return true;
        }
        case kPropertySetSelection:
            if (range)
                UniSendMessage(window, EM_SETSEL, static_cast<u16>(range[0]), static_cast<u16>(range[1]));
            return true;
        case kPropertySetNumeric: {
            LONG_PTR style = UniGetWindowLong(window, GWL_STYLE);
            style = PeerValueFromArgument(argument) ? (style | ES_NUMBER) : (style & ~static_cast<LONG_PTR>(ES_NUMBER));
            UniSetWindowLong(window, GWL_STYLE, style);
            return true;
        }
        case kPropertySetInputKind:
            return true;
        case kPropertySetMaxLength:
            UniSendMessage(window, EM_LIMITTEXT, static_cast<WPARAM>(PeerValueFromArgument(argument)), 0);
            return true;
        default:
            return Win32ControlDriver::Property(control, code, argument);
        }
    }

    // An edit field keeps its scroll when it is resized. One filled and selected
    // while it was still narrow (a dialog fills its fields before its layout)
    // would hide the start of a text that fits it now: it goes back to its start,
    // and the selection is put back, which scrolls only as far as the caret at its
    // end needs. A text view wraps its lines and keeps its own scroll.
    void WidthChanged(const Win32Control& control) const override
    {
        if (control.kind != kPeerTextField)
            return;
        HWND field = control.window;
        DWORD start = 0;
        DWORD end = 0;
        UniSendMessage(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        UniSendMessage(field, EM_SETSEL, 0, 0);
        UniSendMessage(field, EM_SCROLLCARET, 0, 0);
        UniSendMessage(field, EM_SETSEL, start, end);
        UniSendMessage(field, EM_SCROLLCARET, 0, 0);
    }

    // A text field reports each change of its text; a text view every notification.
    void Notify(const Win32Control& control, int id, int notification) const override
    {
        if (control.kind == kPeerTextView || notification == EN_CHANGE)
            control.owner->FireAction(id);
    }
};

// List boxes.
class ListBoxDriver final : public Win32ControlDriver {
public:
    using Win32ControlDriver::Win32ControlDriver;

    void Created(HWND window) const override { UniSendMessage(window, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); }

    bool Property(const Win32Control& control, int code, void* argument) const override
    {
        HWND window = control.window;
        switch (code) {
        case kPropertyAddItem:
            if (argument) {
                // Drawing stays off until the last item is in.
                UniSendMessage(window, WM_SETREDRAW, FALSE, 0);
                String item(TextArgument(argument));
                UniSendMessageString(window, LB_ADDSTRING, 0, item);
            }
            return true;
        case kPropertyEndAdding:
            UniSendMessage(window, WM_SETREDRAW, TRUE, 0);
            ::InvalidateRect(window, nullptr, TRUE);
            return true;
        case kPropertyRemoveAll:
            UniSendMessage(window, LB_RESETCONTENT, 0, 0);
            return true;
        case kPropertyGetSelectedIndex:
            if (argument) {
                const LRESULT index = UniSendMessage(window, LB_GETCURSEL, 0, 0);
                *static_cast<int*>(argument) = index < 0 ? -1 : static_cast<int>(index);
            }
            return true;
        case kPropertySetSelectedIndex: {
            const int index = argument ? *static_cast<int*>(argument) : -1;
            UniSendMessage(window, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
            // The control reports only the user's choices; the program's arrives as one too.
            ListCommandEvent command(control.id, 0, index);
            if (control.owner)
                control.owner->HandleEvent(EventCommand, &command);
            return true;
        }
        default:
            return Win32ControlDriver::Property(control, code, argument);
        }
    }

    void Notify(const Win32Control& control, int id, int notification) const override
    {
        if (notification != LBN_SELCHANGE && notification != LBN_DBLCLK)
            return;
        HWND window = control.window;
        Component* owner = control.owner;
        const int index = static_cast<int>(UniSendMessage(window, LB_GETCURSEL, 0, 0));
        if (notification == LBN_DBLCLK) {
            // The first report may take the list and its peer away.
            Win32WindowRecord* record = Win32RecordOf(window);
            ListCommandEvent twice(id, 1, index);
            owner->HandleEvent(EventCommand, &twice);
            if (!::IsWindow(window) || Win32RecordOf(window) != record)
                return;
        }
        ListCommandEvent once(id, 0, index);
        owner->HandleEvent(EventCommand, &once);
    }
};

// Drop-down lists and font lists.
class DropDownDriver final : public Win32ControlDriver {
public:
    using Win32ControlDriver::Win32ControlDriver;

    // A font list holds the installed families from the start.
    void Created(HWND window) const override
    {
        if (!(NativeClass(false).style & CBS_SORT))
            return;
        WindowDc dc(window);
        if (dc) {
            ::EnumFontFamiliesA(dc.Get(), nullptr, reinterpret_cast<FONTENUMPROCA>(AddFontFamily),
                                reinterpret_cast<LPARAM>(window));
        }
    }

    bool Property(const Win32Control& control, int code, void* argument) const override
    {
        HWND window = control.window;
        switch (code) {
        case kPropertyEndAdding:
            return true;
        case kPropertyAddItem:
            if (argument) {
                String item(TextArgument(argument));
                UniSendMessageString(window, CB_ADDSTRING, 0, item);
            }
            return true;
        case kPropertyRemoveAll:
            UniSendMessage(window, CB_RESETCONTENT, 0, 0);
            return true;
        case kPropertyGetSelectedIndex:
            if (argument) {
                const LRESULT index = UniSendMessage(window, CB_GETCURSEL, 0, 0);
                *static_cast<int*>(argument) = index < 0 ? -1 : static_cast<int>(index);
            }
            return true;
        case kPropertySetSelectedIndex:
            UniSendMessage(window, CB_SETCURSEL, static_cast<WPARAM>(argument ? *static_cast<int*>(argument) : -1), 0);
            return true;
        case kPropertyGetSelectedText:
            if (argument)
                SelectedItemText(window, *static_cast<String*>(argument));
            return true;
        case kPropertySelectText:
            if (argument) {
                String item(TextArgument(argument));
                UniSendMessageString(window, CB_SELECTSTRING, static_cast<WPARAM>(-1), item);
            }
            return true;
        default:
            return Win32ControlDriver::Property(control, code, argument);
        }
    }

    int ListRoom() const override { return kDropDownRoom; }

    void Measure(const Win32Control& control, ControlMeasures& measures) const override
    {
        Win32ControlDriver::Measure(control, measures);
        const int count = static_cast<int>(UniSendMessage(control.window, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            const int length = static_cast<int>(UniSendMessage(control.window, CB_GETLBTEXTLEN, i, 0));
            measures.longestItem = std::max(measures.longestItem, length);
        }
    }

    void Notify(const Win32Control& control, int id, int notification) const override
    {
        if (notification == CBN_SELCHANGE)
            control.owner->FireAction(id);
    }

private:
    static int CALLBACK AddFontFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list)
    {
        // Windows lists a font for East Asian text twice, the second time with a
        // leading "@" for its vertical form, whose glyphs lie on their side: no
        // family to read a book in.
        if (font->lfFaceName[0] == '@')
            return 1;
        String name;
        name.AssignNarrow(font->lfFaceName, 0);
        HWND combo = reinterpret_cast<HWND>(list);
        if (name.Length() && UniSendMessageString(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), name) == CB_ERR)
            UniSendMessageString(combo, CB_ADDSTRING, 0, name);
        return 1;
    }

    static void SelectedItemText(HWND window, String& text)
    {
        text.AssignUnits(nullptr, 0);
        const LRESULT index = UniSendMessage(window, CB_GETCURSEL, 0, 0);
        if (index < 0)
            return;
        const LRESULT length = UniSendMessage(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length <= 0)
            return;
        // A buffer of the item's own length and its terminator.
        const std::u16string spaces(static_cast<size_t>(length) + 1, u' ');
        String buffer;
        buffer.AssignUnits(spaces.data(), static_cast<u32>(spaces.size()));
        UniSendMessageString(window, CB_GETLBTEXT, static_cast<WPARAM>(index), buffer);
        const std::u16string item(buffer.Data(), std::min<u32>(buffer.Length(), static_cast<u32>(length)));
        text.AssignUnits(item.data(), static_cast<u32>(item.size()));
    }
};

// The range field a range code reads or sets, or null: scroll bars and sliders
// keep their range in the peer's state.
int* RangeField(Win32ControlState& state, int code)
{
    switch (code) {
    case kPropertyGetMinimum:
    case kPropertySetMinimum: return &state.minimum;
    case kPropertyGetMaximum:
    case kPropertySetMaximum: return &state.maximum;
    case kPropertyGetLineStep:
    case kPropertySetLineStep: return &state.lineStep;
    case kPropertyGetPageStep:
    case kPropertySetPageStep: return &state.pageStep;
    case kPropertyGetPageSize:
    case kPropertySetPageSize: return &state.pageSize;
    default: return nullptr;
    }
}

// Sliders.
class SliderDriver final : public Win32ControlDriver {
public:
    using Win32ControlDriver::Win32ControlDriver;

    bool Property(const Win32Control& control, int code, void* argument) const override
    {
        HWND window = control.window;
        int* value = static_cast<int*>(argument);
        switch (code) {
        case kPropertyGetMinimum:
        case kPropertyGetMaximum:
        case kPropertyGetPageSize:
            if (value)
                *value = *RangeField(control.state, code);
            return true;
        case kPropertySetMinimum:
        case kPropertySetMaximum: {
            if (!value)
                return true;
            *RangeField(control.state, code) = *value;
            UniSendMessage(window, code == kPropertySetMinimum ? TBM_SETRANGEMIN : TBM_SETRANGEMAX, TRUE, *value);
            const LRESULT low = UniSendMessage(window, TBM_GETRANGEMIN, 0, 0);
            const LRESULT high = UniSendMessage(window, TBM_GETRANGEMAX, 0, 0);
            const LRESULT step = (high - low) / 10;
            UniSendMessage(window, TBM_SETTICFREQ, static_cast<WPARAM>(step), 0);
            UniSendMessage(window, TBM_SETPAGESIZE, 0, step);
            return true;
        }
        case kPropertyGetValue:
            if (value)
                *value = static_cast<int>(UniSendMessage(window, TBM_GETPOS, 0, 0));
            return true;
        case kPropertySetValue:
            if (value)
                UniSendMessage(window, TBM_SETPOS, TRUE, *value);
            return true;
        default:
            return Win32ControlDriver::Property(control, code, argument);
        }
    }

    // Every notification but the end of a drag. The event's code and position say
    // nothing of the slider: its owner reads it.
    void Scroll(const Win32Control& control, WPARAM) const override
    {
        ScrollCommandEvent command(control.id, ScrollCommandEvent::kThumb, 0);
        control.owner->HandleEvent(EventCommand, &command);
    }
};

// Scroll bars.
class ScrollBarDriver final : public Win32ControlDriver {
public:
    using Win32ControlDriver::Win32ControlDriver;

    Win32NativeClass NativeClass(bool vertical) const override
    {
        Win32NativeClass native = Win32ControlDriver::NativeClass(vertical);
        native.style |= vertical ? SBS_VERT : SBS_HORZ;
        return native;
    }

    // A scroll bar is made horizontal; a vertical one is made again in its place,
    // since the orientation is fixed when the window is made.
    bool RemakeAtRealize(const Win32Control& control) const override
    {
        ScrollBar* bar = dynamic_cast<ScrollBar*>(control.owner);
        return bar && bar->IsVertical() && !(UniGetWindowLong(control.window, GWL_STYLE) & SBS_VERT);
    }

    void Remade(const Win32Control& control) const override { ApplyScrollInfo(control); }

    bool Property(const Win32Control& control, int code, void* argument) const override
    {
        int* value = static_cast<int*>(argument);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        switch (code) {
        case kPropertyGetValue:
            if (value) {
                ::GetScrollInfo(control.window, SB_CTL, &info);
                *value = info.nPos;
            }
            return true;
        case kPropertySetValue:
            if (value) {
                info.nPos = *value;
                ::SetScrollInfo(control.window, SB_CTL, &info, TRUE);
            }
            return true;
        default:
            break;
        }
        int* field = RangeField(control.state, code);
        if (!field)
            return Win32ControlDriver::Property(control, code, argument);
        if (!value)
            return true;
        // The get codes are odd, each one's set code the even one after it.
        if (code % 2 == 1) {
            *value = *field;
            return true;
        }
        *field = *value;
        if (code != kPropertySetLineStep && code != kPropertySetPageStep)
            ApplyScrollInfo(control);
        return true;
    }

    // A bar with nothing to scroll stays disabled.
    bool MayEnable(const Win32Control& control) const override
    {
        return control.state.minimum != control.state.maximum;
    }

    void Measure(const Win32Control& control, ControlMeasures& measures) const override
    {
        Win32ControlDriver::Measure(control, measures);
        measures.vertical = (UniGetWindowLong(control.window, GWL_STYLE) & SBS_VERT) != 0;
    }

    void Scroll(const Win32Control& control, WPARAM wParam) const override
    {
        const Win32ControlState& state = control.state;
        const int minimum = state.minimum;
        const int maximum = state.maximum;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(control.window, SB_CTL, &info);
        int position = info.nPos;
        int code = ScrollCommandEvent::kThumb;
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            position = std::max(position - state.lineStep, minimum);
            code = ScrollCommandEvent::kLineUp;
            break;
        case SB_LINEDOWN:
            position = std::min(position + state.lineStep, maximum);
            code = ScrollCommandEvent::kLineDown;
            break;
        case SB_PAGEUP:
            position = std::max(position - state.pageStep, minimum);
            code = ScrollCommandEvent::kPageUp;
            break;
        case SB_PAGEDOWN:
            position = std::min(position + state.pageStep, maximum);
            code = ScrollCommandEvent::kPageDown;
            break;
        case SB_TOP: position = minimum; break;
        case SB_BOTTOM: position = maximum; break;
        // A drag's position is the 32-bit one; the 16-bit one of the message is signed.
        case SB_THUMBTRACK: position = info.nTrackPos; break;
        default: position = static_cast<short>(HIWORD(wParam)); break;
        }
        position = std::min(std::max(position, minimum), maximum);
        info.fMask = SIF_POS;
        info.nPos = position;
        ::SetScrollInfo(control.window, SB_CTL, &info, TRUE);
        ScrollCommandEvent command(control.id, code, position);
        control.owner->HandleEvent(EventCommand, &command);
    }

private:
    static void ApplyScrollInfo(const Win32Control& control)
    {
        const Win32ControlState& state = control.state;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(control.window, SB_CTL, &info);
        const int position = std::min(std::max(info.nPos, state.minimum), state.maximum);
        info.fMask = SIF_ALL;
        info.nMin = state.minimum;
        info.nMax = state.maximum + state.pageSize - 1;
        info.nPage = static_cast<UINT>(std::max(state.pageSize, 0));
        info.nPos = position;
        ::SetScrollInfo(control.window, SB_CTL, &info, TRUE);
    }
};

constexpr DWORD kComboStyle = WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL;

}  // namespace

const Win32ControlDriver& Win32ControlDriverFor(int kind)
{
    // Null class: the panel class. Placeholder: the window starts as "Fnord.".
    static const PushButtonDriver pushButton({"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, true, 50},
                                             PushButtonDriver::Shows::Text);
    static const PushButtonDriver iconButton({"BUTTON", WS_TABSTOP | BS_ICON, 0, false, 30},
                                             PushButtonDriver::Shows::Icon);
    static const CheckableDriver checkBox({"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0, true, 50});
    static const CheckableDriver radioButton({"BUTTON", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, true, 50});
    static const LabelDriver label({"STATIC", SS_LEFT, 0, true, 50});
    static const EditDriver textField({"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, false, 50});
    static const EditDriver textView(
        {"EDIT", WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE, false, 50});
    static const ListBoxDriver listBox(
        {"LISTBOX", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0,
         true, 50});
    static const DropDownDriver dropDownList({"COMBOBOX", kComboStyle, 0, true, 50});
    static const DropDownDriver fontList({"COMBOBOX", kComboStyle | CBS_SORT, 0, true, 50});
    static const SliderDriver slider({TRACKBAR_CLASSA, WS_CLIPCHILDREN | WS_TABSTOP | TBS_AUTOTICKS, 0, false, 50});
    static const ScrollBarDriver scrollBar({"SCROLLBAR", 0, 0, true, 50});
    static const PanelDriver panel({nullptr, WS_CLIPCHILDREN, 0, false, 50});
    static const Win32ControlDriver unknown({nullptr, WS_CLIPCHILDREN, 0, false, 50});
    static const struct {
        int kind;
        const Win32ControlDriver* driver;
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
