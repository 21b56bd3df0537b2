#include "reader/dialogs/SettingsServices.h"

#include <new>

#include "reader/ReaderServices.h"
#include "reader/dialogs/NotesDialog.h"
#include "reader/dialogs/PenColorsWindow.h"
#include "reader/dialogs/ThemeManagerWindow.h"
#include "reader/views/BookView.h"
#include "reader/views/BookViewServices.h"

void InstallSettingsServices()
{
    ReaderServices reader = GetReaderServices();
    reader.showPenColorsWindow = [] { ShowPenColorsWindow(); };
    reader.closePenColorsWindow = [] { ClosePenColorsWindow(); };
    reader.showThemeManagerWindow = [] { ShowThemeManagerWindow(); };
    reader.closeThemeManagerWindow = [] { CloseThemeManagerWindow(); };
    SetReaderServices(reader);

    BookViewServices views = GetBookViewServices();
    views.notes = [](Component& view, Window* owner, int noteIndex) {
        BookView* bookView = dynamic_cast<BookView*>(&view);
        if (!bookView)
            return false;
        auto* dialog = new (std::nothrow) NotesDialog(*bookView, noteIndex, owner);
        if (!dialog)
            return false;
        // The result goes to the owner window, which the dialog forgets if the window
        // closes first; the view has nothing to do with it.
        dialog->Show();
        return true;
    };
    SetBookViewServices(views);
}
