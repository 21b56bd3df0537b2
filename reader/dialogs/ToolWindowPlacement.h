#pragma once
// Where the floating tool windows (the pen colours and View Settings windows)
// appear: at the screen position they had when last hidden, kept within the work
// area (a stored position is outside data, and the screen may have changed since),
// or centred a third of the way down when none is stored.

class Window;

// Takes the preferred size, then moves to the stored position or the default one.
void PlaceToolWindow(Window& window, const char16_t* xKey, const char16_t* yKey);
// Writes the window's screen position under the two keys.
void StoreToolWindowPosition(Window& window, const char16_t* xKey, const char16_t* yKey);
