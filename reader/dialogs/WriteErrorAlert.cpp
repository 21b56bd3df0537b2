/*
 * Builds an error alert with an OK button, using the English texts here as fallbacks, and shows
 * it.
 */
#include "reader/dialogs/WriteErrorAlert.h"

#include <new>

#include "foundation/String.h"
#include "framework/Alert.h"
#include "framework/LocalString.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"

void ShowWriteErrorAlert(CommandTarget* target)
{
    const String title = LocalStringOr(StrWriteError, u"Write Error");
    const String detail = LocalStringOr(StrWriteErrorDetail, u"The file could not be written.");
    Alert* alert = new (std::nothrow)
        Alert(EventBookViewInfoAnswer, &title, &title, &detail, Alert::kIconError, Alert::kButtonsOk, target);
    // The nothrow allocation gives null when memory is short; the alert is then skipped silently.
    if (alert)
        alert->Show();
}
