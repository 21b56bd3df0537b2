#pragma once
// The per-book sidecar: a keyed record file in the "Book Data" folder holding a
// book's reading position, window placement, bookmarks, notes and pagination
// cache. It is named after the book file ("Novel.zdb" gives "Novel.kz"), and
// records the full path of the book it belongs to, so that two books of the same
// name in different folders ("D:\A\Novel.zdb", "E:\B\Novel.zdb", or "Novel.zrc")
// never share one: the second gets the name with a short hash of its path
// ("Novel-1A2B3C4D.kz") and keeps it, whatever becomes of the first one's. A
// sidecar written before the path was recorded keeps serving the first book of its
// name that opens it, and records that book. A sidecar that cannot be read is
// renamed aside ("Novel.kz.bad") with its bytes, and the book starts a new one
// under its own name; so is one whose values cannot all be read (the book keeps
// what could be read), and the record of another book that had this book's path
// (its file replaced by another book).

#include "foundation/Types.h"

class File;
class KeyedRecordFile;
class String;

// The sidecar key holding the full path of the sidecar's book.
extern const char16_t kSidecarBookPathKey[];

// The sidecar File of the book file, new and owned by the caller; null when there
// is no current application (and so no "Book Data" folder) or no memory. Reads the
// sidecars already under the plain and the hashed name, when there are any, to see
// whose they are: a plain one recorded for this book, else a hashed one not
// recorded for another, else the plain name unless another book holds it.
File* SidecarPathForBook(const File& book);

// Opens (or starts) the sidecar of the book file as a writable ZDB-wrapped keyed
// record file of type 'Vkkz', and records the book's path in it; the file is
// written when the object is destroyed dirty. New and owned by the caller; null
// when there is no sidecar path. A sidecar that cannot be read is set aside first
// (setAside, when given, tells whether one was); when even that fails it reads as
// an empty one.
KeyedRecordFile* OpenSidecarDatabase(const File& book, bool* setAside = nullptr);

// Renames the sidecar's file aside as "<name>.bad" (or "<name>.2.bad" and so on,
// never over an earlier copy) with the bytes it holds on disk, so that no save can
// write over them. The records in memory stay, and the next save writes them
// under the sidecar's own name again. Call it before anything is saved: the copy
// is of the file as it was read. False when no copy could be made (no free name,
// or the folder refuses): the next save then writes over the file.
bool SetSidecarAside(KeyedRecordFile& sidecar, const File& book);

// Sets the sidecar aside (as SetSidecarAside) and empties it, keeping only the
// book's path: a fresh record for the book, when the record is another book's
// (the book's file was replaced by another of the same name). Without a copy
// the old record is emptied all the same, since it is not the book's.
void StartSidecarAfresh(KeyedRecordFile& sidecar, const File& book);

// Moves the ".kz" files found in the user-data folder itself (not below it) into
// "Book Data", where sidecars belong; a file that cannot be moved stays. Runs
// after the first page is up: SidecarPathForBook moves a book's own strays
// first, so no book ever opens without the sidecar it had.
void MoveStraySidecars();

// Whether two book files name the same path, ignoring letter case as Windows
// file names do.
bool IsSameBookPath(const File& a, const File& b);
