/*
 * Sizes a tool window and puts it back where two integer settings say, or writes its position
 * under them, so both functions need the same pair of keys.
 */
#include "reader/dialogs/ToolWindowPlacement.h"

#include "foundation/String.h"
#include "framework/Settings.h"
#include "framework/ui/Window.h"

void PlaceToolWindow(Window& window, const char16_t* xKey, const char16_t* yKey)
{
    Size size;
    window.GetPreferredSize(size);
    window.SetSize(size);
    int x = 0;
    int y = 0;
    // Both coordinates must be found; one alone gives the default place.
    if (Settings::GetInt(String(xKey), x) && Settings::GetInt(String(yKey), y)) {
        window.SetLocation(Point(x, y));
        window.KeepOnScreen();
    } else {
        window.PlaceOnScreen(kPlaceUpperThird);
    }
}

void StoreToolWindowPosition(Window& window, const char16_t* xKey, const char16_t* yKey)
{
    Point location;
    window.GetLocation(location);
    Settings::SetInt(String(xKey), location.x);
    Settings::SetInt(String(yKey), location.y);
}
