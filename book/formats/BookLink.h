#pragma once
// What a click on a link finds: a jump to an anchor, a sidebar or footnote text,
// or a picture. Made by Book::LinkAt and owned by the caller, who deletes it;
// deleting it releases the strings and the image reference it holds.

#include "foundation/Types.h"

class Image;
class String;

struct BookLink {
    enum Kind : int {
        kHyperlink = 0,
        kSidebar = 1,
        kFootnote = 2,
        kImage = 3,
    };

    BookLink() = default;
    BookLink(const BookLink&) = delete;
    BookLink& operator=(const BookLink&) = delete;
    ~BookLink();

    int kind = kHyperlink;
    String* title = nullptr;  // owned
    String* text = nullptr;   // owned; sidebars and footnotes only
    Image* image = nullptr;   // one reference held; images only
    u32 target = 0;           // the anchor's text position; hyperlinks only
};

// The titles of sidebar and footnote links are UI strings; the program installs a
// look-up over its string tables. Without one the English texts are used.
constexpr int kUiStringSidebar = 245;
constexpr int kUiStringFootnote = 246;
// Fills `text` with the string of that id and answers true, or answers false.
using BookUiStringLookup = bool (*)(int id, String& text);
void SetBookUiStringLookup(BookUiStringLookup lookup);
// The string of that id through the installed look-up, else its English fallback.
void BookUiString(int id, const char* fallback, String& text);
