#pragma once
// The names of the reader's settings that the application and the views both
// read: the choices of the preferences dialog and Two Pages. The application
// writes their defaults at start; each name is spelled here only. The values of
// "PageClickingMode" are in views/TextPageView.h.

inline constexpr char16_t kPageClickingModeKey[] = u"PageClickingMode";
inline constexpr char16_t kLastPageClickingModeKey[] = u"LastPageClickingMode";
inline constexpr char16_t kSelectionActionKey[] = u"SelectionAction";
inline constexpr char16_t kTwoPagesKey[] = u"TwoPages";
