#pragma once
// The kinds of book file the reader opens, named once: the Open dialog offers
// them, and a drop on a reading window or a reference window takes a file of
// them only. A book given on the command line or reopened at start is opened
// whatever its name, and the book's own header then says what it is. The sidecar
// files kept for the books carry their own extension, named here too.

#include "foundation/Types.h"

class FileDialog;
class FileDropTarget;

struct BookFileKind {
    const char16_t* extension;    // with its dot, as the file names end
    u32 fileType;                 // the type code of a file of this kind
    const char16_t* description;  // the Open dialog's name of the kind
};

// In the order the Open dialog lists them; the first is the reader's document.
extern const BookFileKind kBookFileKinds[];
extern const int kBookFileKindCount;

// The extension of a book's sidecar, with its dot.
extern const char16_t kSidecarExtension[];

// One filter per kind, in the table's order.
void AddBookFileFilters(FileDialog& dialog);
// The drop target takes files of these kinds only.
void AcceptBookFiles(FileDropTarget& drops);
