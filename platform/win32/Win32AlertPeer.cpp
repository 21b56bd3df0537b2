/*
 * Turns an alert into one blocking message box and the button pressed into a posted answer. Show
 * composes the texts, gets the box flags from BoxType, waits for the box, then passes the result
 * to AnswerFor with the alert's button set. It ends by deleting the alert, so a peer can be shown
 * once only.
 */
#include "platform/win32/Win32AlertPeer.h"

#include "framework/Alert.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32System.h"

namespace {

Win32AlertPeer::MessageBoxFunction s_messageBox = nullptr;

}  // namespace

AlertPeer* CreateAlertPeer(Alert* alert)
{
    return new Win32AlertPeer(alert);
}

void Win32AlertPeer::SetMessageBoxForTesting(MessageBoxFunction function)
{
    s_messageBox = function;
}

UINT Win32AlertPeer::BoxType(int icon, int buttons)
{
    UINT type = MB_ICONINFORMATION;
    if (icon == Alert::kIconWarning) {
        type = MB_ICONWARNING;
    } else if (icon == Alert::kIconError) {
        type = MB_ICONERROR;
    }
    if (buttons == Alert::kButtonsOkCancel) {
        type |= MB_OKCANCEL;
    } else if (buttons == Alert::kButtonsYesNoCancel) {
        type |= MB_YESNOCANCEL;
    } else {
        type |= MB_OK;
    }
    return type;
}

int Win32AlertPeer::AnswerFor(int boxResult, int buttons)
{
    // Must match the fallback in BoxType, where a button set other than these two gets OK alone.
    const bool okOnly = buttons != Alert::kButtonsOkCancel && buttons != Alert::kButtonsYesNoCancel;
    switch (boxResult) {
    case IDOK:
    case IDYES:
        return Alert::kAnswerOk;
    case IDNO:
        return buttons == Alert::kButtonsYesNoCancel ? Alert::kAnswerNo : Alert::kAnswerCancel;
    case IDCANCEL:
        return okOnly ? Alert::kAnswerOk : Alert::kAnswerCancel;
    default:
        // A failed box returns 0 and lands here, as does an unlisted id; Show then skips the
        // answer but still deletes the alert.
        return 0;
    }
}

void Win32AlertPeer::Show()
{
    Alert* alert = m_alert;
    HWND owner = OwnerWindowOf(alert->Owner());
    String message;
    String caption;
    alert->ComposeMessage(message);
    alert->ComposeCaption(caption);
    const UINT type = BoxType(alert->IconKind(), alert->ButtonSet());
    const int result = s_messageBox ? s_messageBox(owner, message, caption, type)
                                    : UniMessageBox(owner, message, caption, type);
    const int answer = AnswerFor(result, alert->ButtonSet());
    if (answer != 0) {
        alert->PostAnswer(answer);
    }
    // Deletes this peer too: nothing of either is touched afterwards.
    delete alert;
}
