/*
 * Checks how message box results become alert answers and how an alert's parts become a message
 * box call. AnswerFor is tested directly on a table. A scripted box then takes the place of the
 * system's: it returns s_boxResult and notes its arguments in s_shown. The last test shows the
 * real box and closes it from a thread timer, which can fire because the box runs a message loop
 * of its own. In both tests that show an alert, an AnswerTarget keeps the answer posted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Alert.h"
#include "framework/CommandTarget.h"
#include "framework/Event.h"
#include "platform/win32/Win32AlertPeer.h"
#include "tests/TestEnvironment.h"

namespace {

// Keeps what was posted to it, as a target of alert answers.
class AnswerTarget : public CommandTarget {
public:
    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    bool HandleEvent(EventType, Event*) override { return false; }
    void PostEvent(EventType type, Event* payload, int) override
    {
        CommandEvent* command = AsCommandEvent(payload);
        // A payload that is no command event is noted as -1.
        answers.push_back({type, command ? command->id : -1});
        // The target owns a posted payload, so it is freed here, once the id has been read.
        delete payload;
    }
    struct Posted {
        EventType type;
        int answer;
    };
    std::vector<Posted> answers;
};

struct Shown {
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
};
// What the last scripted call received. It is at file scope because ScriptedBox is a plain
// function and can capture nothing.
Shown s_shown;
int s_boxResult = 0;

int ScriptedBox(HWND, const String& text, const String& caption, UINT type)
{
    s_shown = {std::u16string(text.Data(), text.Length()), std::u16string(caption.Data(), caption.Length()), type};
    return s_boxResult;
}

// The buttons decide what a result means: IDCANCEL becomes kAnswerOk when OK is the sole button,
// but kAnswerCancel beside a Cancel button. A result of 0, by which MessageBox reports failure,
// stays 0.
TEST(Win32AlertPeer, BoxAnswersBecomeAlertAnswers)
{
    struct Case {
        const char* name;
        int boxResult;
        int buttons;
        int answer;
    } cases[] = {
        {"OK", IDOK, Alert::kButtonsOk, Alert::kAnswerOk},
        {"Escape on OK alone means OK", IDCANCEL, Alert::kButtonsOk, Alert::kAnswerOk},
        {"Cancel", IDCANCEL, Alert::kButtonsOkCancel, Alert::kAnswerCancel},
        {"Yes", IDYES, Alert::kButtonsYesNoCancel, Alert::kAnswerOk},
        {"No", IDNO, Alert::kButtonsYesNoCancel, Alert::kAnswerNo},
        {"Escape on Yes/No/Cancel", IDCANCEL, Alert::kButtonsYesNoCancel, Alert::kAnswerCancel},
        {"No without a No button", IDNO, Alert::kButtonsOkCancel, Alert::kAnswerCancel},
        {"failed box", 0, Alert::kButtonsOk, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Win32AlertPeer::AnswerFor(c.boxResult, c.buttons), c.answer);
    }
}

TEST(Win32AlertPeer, ShowsComposedTextIconAndButtonsAndPostsTheAnswer)
{
    Win32AlertPeer::SetMessageBoxForTesting(ScriptedBox);
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* detail;
        int icon;
        int buttons;
        int boxResult;
        // Text is followed by two newlines whether or not a detail comes after it, while a detail
        // alone gets none.
        std::u16string message;
        UINT type;
        int posted;  // -1: nothing
    } cases[] = {
        {"text alone ends with a blank line", u"Saved", u"", Alert::kIconInformation, Alert::kButtonsOk, IDOK,
         u"Saved\n\n", MB_ICONINFORMATION | MB_OK, Alert::kAnswerOk},
        {"detail alone", u"", u"Details", Alert::kIconError, Alert::kButtonsOk, IDCANCEL, u"Details",
         MB_ICONERROR | MB_OK, Alert::kAnswerOk},
        {"text and detail", u"Remove Note?", u"It cannot be undone.", Alert::kIconWarning, Alert::kButtonsOkCancel,
         IDCANCEL, u"Remove Note?\n\nIt cannot be undone.", MB_ICONWARNING | MB_OKCANCEL, Alert::kAnswerCancel},
        {"failed box posts nothing", u"x", u"", Alert::kIconInformation, Alert::kButtonsYesNoCancel, 0, u"x\n\n",
         MB_ICONINFORMATION | MB_YESNOCANCEL, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerTarget target;
        const String title(u"Orra Reader");
        const String text(c.text);
        const String detail(c.detail);
        // Set before Show, which calls the box and posts the answer before it returns; the checks
        // below rely on that.
        s_boxResult = c.boxResult;
        Alert* alert = new Alert(EventType(600), &title, &text, &detail, c.icon, c.buttons, &target);
        alert->Show();  // deletes the alert
        EXPECT_EQ(s_shown.text, c.message);
        EXPECT_EQ(s_shown.caption, u"Orra Reader");
        EXPECT_EQ(s_shown.type, c.type);
        if (c.posted < 0) {
            EXPECT_TRUE(target.answers.empty());
        } else {
            // Stops the test here when nothing was posted, since the next lines index the first
            // answer.
            ASSERT_EQ(target.answers.size(), 1u);
            EXPECT_EQ(target.answers[0].type, EventType(600));
            EXPECT_EQ(target.answers[0].answer, c.posted);
        }
    }
    // The hook outlasts this test, so it is cleared; the on-screen test needs the real box.
    Win32AlertPeer::SetMessageBoxForTesting(nullptr);
}

}  // namespace

namespace {

// The real message box, answered from a timer as a person would: the timer finds
// the box by its caption, reads its text and presses Escape's command.
struct Driver {
    std::u16string caption;
    std::u16string seenText;
    bool found = false;
    int ticks = 0;
};
Driver s_driver;

// The timer belongs to the thread and not to a window, so the box's own message loop calls this
// while Show is still blocked. Each tick looks for the box once and leaves the timer running until
// it is found or the wait is over.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    // #32770 is the window class of dialogs, message boxes included. The caption tells this box
    // from other dialogs on the desktop.
    HWND box = ::FindWindowW(L"#32770", reinterpret_cast<LPCWSTR>(s_driver.caption.c_str()));
    if (!box) {
        // No box after two seconds of ticks: stop waiting.
        if (++s_driver.ticks > 100)
            ::KillTimer(nullptr, timer);
        return;
    }
    ::KillTimer(nullptr, timer);
    s_driver.found = true;
    // The message of a message box is its control 0xFFFF. Up to 255 units and a terminator fit
    // here.
    WCHAR text[256] = {};
    ::GetDlgItemTextW(box, 0xFFFF, text, 256);
    s_driver.seenText = reinterpret_cast<const char16_t*>(text);
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
}

TEST(Win32AlertPeerOnScreen, EscapeOnAnOkOnlyBoxAnswersOk)
{
    if (::GetSystemMetrics(SM_CXSCREEN) <= 0)
        ORRA_SKIP_FOR_ENVIRONMENT("no display");
    // Clears the tick count and the found flag, which a repeated run would otherwise inherit.
    s_driver = Driver();
    s_driver.caption = u"Orra Alert Test";
    // 100 ticks of 20 ms make the two seconds. Without a window the system picks the timer's id,
    // so the returned value is the one to kill.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, AnswerBox);
    ASSERT_NE(timer, 0u);
    AnswerTarget target;
    const String title(s_driver.caption.c_str());
    const String text(u"Book opened");
    Alert* alert = new Alert(EventType(601), &title, &text, nullptr, Alert::kIconInformation, Alert::kButtonsOk,
                             &target);
    alert->Show();
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(s_driver.found) << "no message box appeared within two seconds";
    // Only the 11 units of the text are compared, because the composed message goes on with
    // newlines.
    EXPECT_EQ(s_driver.seenText.substr(0, 11), u"Book opened");
    ASSERT_EQ(target.answers.size(), 1u);
    EXPECT_EQ(target.answers[0].answer, Alert::kAnswerOk);
}

}  // namespace
