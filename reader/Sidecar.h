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
// under its own name.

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
// when there is no sidecar path. A sidecar that cannot be read is set aside first;
// when even that fails it reads as an empty one.
KeyedRecordFile* OpenSidecarDatabase(const File& book);

// Whether two book files name the same path, ignoring letter case as Windows
// file names do.
bool IsSameBookPath(const File& a, const File& b);
