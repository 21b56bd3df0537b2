#pragma once
// What a top-level window needs of the application it belongs to: its name (the
// Help menu's About item), the list a main window joins, and the end of the
// program when the system closes a main window from outside. The Application is
// the host, and every window is handed the current one as it is made; so the
// window code knows the application only through this, and the application, which
// makes, closes and deletes windows, can know the windows without a circle.

class String;
class WindowList;

class WindowHost {
public:
    virtual const String& GetName() = 0;
    // The list of open main windows; null when it cannot be made.
    virtual WindowList* Windows() = 0;
    // A main window was asked from outside to close (the system's task ending, a
    // tool such as taskkill): the program ends as Exit ends it, unless it is
    // ending already.
    virtual void QuitForOutsideClose() = 0;

protected:
    ~WindowHost() = default;
};

// The host handed to the windows made now: the current application, null before
// it is made and after it is gone. Borrowed; it must stay valid until cleared.
WindowHost* CurrentWindowHost();
void SetCurrentWindowHost(WindowHost* host);
// Clears the host when it is still this one.
void ClearCurrentWindowHost(WindowHost* host);
