#pragma once
// Everything the program installs at start for its parts to find one another:
// the windows and dialogs the views open, the reference look-up, the decoding
// of book pictures and the names the book layer gives footnotes and sidebars. The program and its tests make the same object, so a test
// runs against the wiring the program runs with; a test that wants a stand-in
// replaces a slot after this has filled it.

#include "book/layout/FrameworkBookImages.h"

class ReaderWiring {
public:
    // Installs every service slot and the book image hooks.
    ReaderWiring();
    // Removes them again. Must outlive every book and view made while it stood:
    // books release their pictures through the hooks.
    ~ReaderWiring();
    ReaderWiring(const ReaderWiring&) = delete;
    ReaderWiring& operator=(const ReaderWiring&) = delete;

private:
    FrameworkBookImages m_images;
};
