#pragma once
// The names of the reader's settings that more than one part of the reader reads
// or writes: the choices of the preferences dialog and Two Pages. The application
// writes their defaults at start and stores the dialog's choices; the views are
// handed what they follow of them (ViewPreferences, ReadingFormat) and read none.
// Each name is spelled here only. The values of "PageClickingMode" are in
// views/ReadingInputHandlers.h.

inline constexpr char16_t kPageClickingModeKey[] = u"PageClickingMode";
inline constexpr char16_t kLastPageClickingModeKey[] = u"LastPageClickingMode";
inline constexpr char16_t kSelectionActionKey[] = u"SelectionAction";
inline constexpr char16_t kTwoPagesKey[] = u"TwoPages";
