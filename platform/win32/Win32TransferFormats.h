#pragma once
// The process's one map from framework transfer types to Windows clipboard
// formats, shared by the clipboard, drag data and drop targets. A type keeps the
// first format it was given. The clipboard peer fills it (the private type at
// construction, the others as the program registers them) and empties it when it
// goes.

#include "foundation/Types.h"

#include <windows.h>

class ByteArray;
class Image;
class String;

// The format of a mapped type, 0 for an unmapped one.
UINT Win32FormatOfType(u32 type);
// The format of a type as drag data sees it: the mapped one, else the standard
// format of the built-in types (text, UTF-16 text, file list, bitmap), so drops work
// before or without the program's registrations.
UINT Win32DragFormatOfType(u32 type);
// Maps the type unless it is mapped already: the standard formats for types 1 to 4,
// a format registered by name for every other.
void Win32RegisterTransferType(u32 type, const String& name);
void Win32ClearTransferTypes();

// A copy of the data's bytes in the framework form of the type (cut at the
// terminator, line feeds removed, a named type's length checked against what
// Windows says the block holds); null when the block cannot be read or is malformed.
// The caller releases it.
ByteArray* Win32BytesFromGlobal(u32 type, HGLOBAL global);
// New movable memory holding the platform form of the bytes, or null when it
// cannot be had; the caller frees it unless the system took it.
HGLOBAL Win32GlobalFromBytes(u32 type, const ByteArray& bytes);
// A new Image over a copy of the bitmap (the source stays the caller's), or null.
// Images belong to the graphics layer above this one: its image peer hands in how
// an Image adopts a bitmap, and until it has (no image was ever made) there is none.
Image* Win32ImageFromBitmap(HBITMAP bitmap);
using Win32BitmapImageMaker = Image* (*)(HBITMAP adopted);
void Win32SetBitmapImageMaker(Win32BitmapImageMaker maker);
