/*
 * Runs tables of raw Win32 messages through the two translations that turn them into framework
 * events, and compares the results field by field. Key messages go through Win32SendKey, which
 * delivers its event to a target itself, so a recording target stands at the far end to count
 * deliveries and choose the answer. Mouse messages go through Win32MouseEvent, which returns the
 * event by value and needs no target. No window is created and no message loop runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/CommandTarget.h"
#include "framework/Event.h"
#include "platform/win32/Win32WindowRecord.h"

namespace {

// Keeps what it was sent; answers as told.
class KeyRecorder : public CommandTarget {
public:
    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    // A posted payload belongs to the target and is freed here, while one passed to HandleEvent
    // stays with its sender.
    void PostEvent(EventType, Event* payload, int) override { delete payload; }
    bool HandleEvent(EventType type, Event* payload) override
    {
        ++sent;
        // An event of another class casts to null. It is still counted, but the fields keep their
        // starting values and the comparison fails.
        auto* key = dynamic_cast<KeyEvent*>(payload);
        if (type == EventKey && key) {
            character = key->character;
            keyCode = key->keyCode;
        }
        return answer;
    }

    int sent = 0;
    // Neither starting value is expected by a case, whereas 0 is, so a field that was never filled
    // in can't pass for a match.
    UniChar character = 0xFFFF;
    int keyCode = -1;
    bool answer = true;
};

// Every window procedure turns its key messages into events through one
// translation; these are the rules all of them rely on.
TEST(Win32SendKey, TurnsKeyMessagesIntoTheKeyEventsTheWindowsSend)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        // Decides what a coded key carries as its character: for VK_DELETE, which is 46,
        // VirtualKey gives 46 and None gives 0, with key code 6 both times.
        KeyDownCharacter character;
        bool sent;
        UniChar expectedCharacter;
        int expectedKeyCode;
    };
    const Case cases[] = {
        {"a key with a code, from a child", WM_KEYDOWN, VK_DELETE, KeyDownCharacter::VirtualKey, true, VK_DELETE, 6},
        {"a key with a code, from a top-level window", WM_KEYDOWN, VK_DELETE, KeyDownCharacter::None, true, 0, 6},
        {"a function key", WM_KEYDOWN, VK_F3, KeyDownCharacter::None, true, 0, 19},
        {"a letter key has no code: its character follows", WM_KEYDOWN, 'A', KeyDownCharacter::VirtualKey, false, 0, 0},
        {"a typed letter", WM_CHAR, 'x', KeyDownCharacter::VirtualKey, true, 'x', 0},
        {"Tab typed carries the Tab code", WM_CHAR, 9, KeyDownCharacter::None, true, 9, 8},
        {"Return typed carries the Return code", WM_CHAR, 13, KeyDownCharacter::None, true, 13, 9},
        {"Backspace typed came as a key press already", WM_CHAR, 8, KeyDownCharacter::VirtualKey, false, 0, 0},
        {"Escape typed came as a key press already", WM_CHAR, 27, KeyDownCharacter::VirtualKey, false, 0, 0},
        {"Space typed came as a key press already", WM_CHAR, 32, KeyDownCharacter::VirtualKey, false, 0, 0},
        {"not a key message", WM_KEYUP, VK_DELETE, KeyDownCharacter::VirtualKey, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case starts the count at zero again.
        KeyRecorder target;
        const bool handled = Win32SendKey(target, c.message, c.wParam, c.character);
        EXPECT_EQ(target.sent, c.sent ? 1 : 0);
        EXPECT_EQ(handled, c.sent) << "the target's answer, or false when nothing was sent";
        if (c.sent) {
            EXPECT_EQ(target.character, c.expectedCharacter);
            EXPECT_EQ(target.keyCode, c.expectedKeyCode);
        }
    }

    // False alone is ambiguous, since it also means nothing was sent; the count of 1 tells a
    // refusal apart.
    KeyRecorder declines;
    declines.answer = false;
    EXPECT_FALSE(Win32SendKey(declines, WM_CHAR, 'x', KeyDownCharacter::VirtualKey));
    EXPECT_EQ(declines.sent, 1) << "a key the target leaves is passed on by the caller";
}

TEST(Win32MouseEvent, TellsPhaseButtonAndModifiersOfEachMouseMessage)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        int phase;
        int button;
        // Shift counts 1 and Ctrl 2, so both give 3. The button bits of wParam leave no trace:
        // MK_LBUTTON | MK_SHIFT is 5 and yields 1.
        u8 modifiers;
    };
    const Case cases[] = {
        {"a move", WM_MOUSEMOVE, 0, MouseEvent::kMove, MouseEvent::kNoButton, 0},
        {"left down with Shift", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MouseEvent::kPress, MouseEvent::kLeftButton, 1},
        {"left up with Ctrl", WM_LBUTTONUP, MK_CONTROL, MouseEvent::kRelease, MouseEvent::kLeftButton, 2},
        {"right down with both", WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL, MouseEvent::kPress,
         MouseEvent::kRightButton, 3},
        {"right up", WM_RBUTTONUP, 0, MouseEvent::kRelease, MouseEvent::kRightButton, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The desktop never holds the capture, so its move stays a move.
        MouseEvent mouse = Win32MouseEvent(::GetDesktopWindow(), c.message, c.wParam);
        EXPECT_EQ(mouse.phase, c.phase);
        EXPECT_EQ(mouse.button, c.button);
        EXPECT_EQ(mouse.modifiers, c.modifiers);
    }
}

}  // namespace
