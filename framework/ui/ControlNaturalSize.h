#pragma once
// The size each kind of native control asks for, worked out from what its peer
// measured of it: the formulas live here once, so every platform lays a dialog
// out by the same rules and differs only in its fonts and system metrics. A peer
// fills in what it can measure (the text in the control's font, the font's
// metrics, the system's bar sizes, the control's items) and hands it over; the
// owner component adds its columns, rows and line mode.

#include "framework/Geometry.h"

class Component;

// What a peer measured of its native control, in pixels unless said otherwise.
struct ControlMeasures {
    // The control's text in the control's font; 0 x 0 for an empty text.
    Size text;
    // The width of an "x" and the height of a line in that font.
    int letterWidth = 0;
    int lineHeight = 0;
    // One layout unit (PlatformPeer::UnitSize).
    int unit = 1;
    // The width of a vertical scroll bar and the height of a menu bar.
    int scrollBarWidth = 0;
    int menuBarHeight = 0;
    // The characters of a drop-down's longest item.
    int longestItem = 0;
    // A scroll bar's native orientation.
    bool vertical = false;
    // The size the control has now, for the kinds that keep the size they are given.
    Size frame;
};

// The size of a kind with no formula of its own, and of a control whose native
// element could not be made.
Size FallbackNaturalSize();

// The natural size of a control of that PeerKind. The owner (may be null) is read
// for what shapes the size beyond the measures: a label's columns and line mode,
// a text field's columns, a text view's and a list box's rows, a separator's
// orientation.
Size ControlNaturalSize(int kind, Component* owner, const ControlMeasures& measures);
