#pragma once
// The four highlighter pens of the process: their colours and the current pen,
// kept in the settings store, and the views that repaint their highlights when a
// colour changes. Loaded by the first query, written back at shut-down; every
// change stays in memory until then. Stored values are outside input: a current
// pen outside 0 to 3 or a colour that is not exactly three bytes reads as its
// default.

#include "foundation/Color.h"
#include "reader/ReaderEvents.h"

class CommandTarget;

// The pens are numbered 0 to 3; the UI calls them "Pen 1" to "Pen 4".
constexpr int kPenCount = 4;

// Once per run (until SavePenSettings): writes the defaults of the pen keys that
// are absent, then reads the current pen and the four colours.
void LoadPenSettings();
// 0 to 3.
int GetCurrentPen();
// An index outside 0 to 3 is clamped. Refreshes the pen colours window's command
// states when one is set.
void SetCurrentPen(int index);
// The pen's colour itself, not a new reference; an index outside 0 to 3 is clamped.
const Color& GetPenColor(int index);
// Changes a pen's colour (index clamped) and tells every listener.
void SetPenColor(int index, const Color& color);
// Puts the four default colours back and tells every listener; the current pen
// stays.
void ResetPenColors();
bool PenColorsAreDefault();

// A view that repaints its highlights on EventPenColorsChanged (posted without
// payload to every listener when a pen colour changes). Borrowed: the view
// removes itself before it is destroyed. Newest first; adding a view twice keeps
// one entry.
void AddPenListener(CommandTarget* view);
void RemovePenListener(CommandTarget* view);
int GetPenListenerCount();

// The pen colours window, borrowed, or null: it receives EventRefreshCommands when
// the current pen changes. Its owner closes it at shut-down.
void SetPenColorsWindow(CommandTarget* window);

// At shut-down: writes the current pen and the four colours (the stored ones
// unchanged when the pens were never touched), forgets the listeners and the
// window and returns the state to its start, so a later query loads again.
void SavePenSettings();
