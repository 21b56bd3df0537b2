#pragma once
// The notes of a book as a plain text file: a heading with the book's title, then
// one block per note in the store's order, each with its page label ("p. 12" or
// "pp. 12-13", one-based), its quote, the chapter its start lies in and its text.
// The file is 8-bit text in the handheld Latin character set ("-" for a character
// it lacks), with CR LF line ends, no byte-order mark and no terminating zero.
// A quote stays on its line: a line end inside it (one made across paragraphs)
// is written as one space. Line ends inside a title or a note (the program keeps
// CR) are written as CR LF, so the file reads the same in every text editor.

#include "foundation/ByteArray.h"

class AnnotationStore;
class Book;
class File;
class PaginationCache;
class String;

// The file's bytes, replacing what out held. The page labels come from the
// table as far as it goes.
void BuildNotesExport(Book& book, const AnnotationStore& notes, const PaginationCache& pages, const String& title,
                      ByteArray& out);

// Writes the bytes to a new file beside the target and then puts it in the
// target's place in one step, so an existing file is replaced only by a complete
// new one and is left as it was on failure. 0 on success, else non-zero (the
// temporary file is removed).
int WriteFileReplacing(const File& target, const ByteArray& bytes);

// The name proposed for the export of a book file: its name up to its last '.',
// then ".txt" ("Novel.zdb" gives "Novel.txt", "a.b.zdb" "a.b.txt"); a name without
// a '.' after its first character is kept whole.
void NotesFileNameFor(const String& bookFileName, String& name);
