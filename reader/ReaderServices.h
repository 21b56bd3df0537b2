#pragma once
// The windows and process-wide services the reader application opens but that
// live in other parts of the reader: the about box, the preferences dialog, the
// View Settings window, the pen colours window, the Auto Scroll
// Settings dialog, the reference look-up and the reference window. The program
// installs them once before it makes the ReaderApp; until a handler is
// installed, its command changes nothing, so the application builds and runs
// without them.

#include <functional>

#include "reader/ReaderPreferences.h"

class Book;
class File;
class Window;

struct ReaderServices {
    std::function<void()> showAboutBox;
    std::function<void()> closeAboutBox;
    // Shows the dialog; its result comes back to the application as
    // EventPreferencesResult, a PreferencesResultEvent.
    std::function<void(const ReaderPreferences& start)> showPreferences;
    std::function<void()> showThemeManagerWindow;
    std::function<void()> closeThemeManagerWindow;
    std::function<void()> showPenColorsWindow;
    // At shut-down, before the pens are saved.
    std::function<void()> closePenColorsWindow;
    std::function<void()> showAutoScrollSettings;
    // Made after the application's own handlers, so it hears application events
    // first; destroyed first, saving its look-up history.
    std::function<void()> createReferenceManager;
    std::function<void()> destroyReferenceManager;
    std::function<void()> lookUpPrompt;
    // A reference window for the book (the file is the book's), which it takes
    // over; null when it cannot be made (a handler that answers null has deleted
    // the book).
    std::function<Window*(Book* book, const File& file)> openReferenceWindow;
};

const ReaderServices& GetReaderServices();
// Replaces the whole set.
void SetReaderServices(const ReaderServices& services);
