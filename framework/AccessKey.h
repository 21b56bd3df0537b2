#pragma once
// Access keys in the user's texts. A control's label marks its access key by an
// "&" before the letter ("&Find" is Alt+F); "&&" stands for a literal "&". The
// platforms underline the marked letter of a button, check box, radio button or
// label, and Alt with that letter acts on the control (a label hands the key on to
// the control after it). A UI string shown anywhere else (a window title, an
// alert, a list item, a colour chooser's title) is shown without its mark.

#include "foundation/String.h"
#include "foundation/Types.h"

// The marked letter in upper case, or 0 when the text marks none. Only the first
// single "&" counts, as on Windows; an "&" at the very end marks nothing.
UniChar AccessKeyOf(const String& text);
UniChar AccessKeyOf(const UniChar* units, u32 count);

// The text as it is drawn: the mark taken out and each "&&" made one "&".
String WithoutAccessKey(const String& text);
// The same for a borrowed UI string that may be null: the fallback stands in.
String WithoutAccessKey(const String* text, const UniChar* fallback);

// Outside data (a theme's name, a book's title) shown on a label as it stands:
// every "&" doubled, so that it marks no key and is drawn.
String WithLiteralAmpersands(const String& text);

// Whether a key the user pressed is that access key (letters in either case).
bool IsAccessKey(UniChar pressed, UniChar key);
