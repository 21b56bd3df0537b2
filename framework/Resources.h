#pragma once
// The program's built-in resources by id: UI string tables, art and the
// introduction book. Each layer names the ids of the resources it loads (string
// tables here, control art in framework/ui, textures in themes); the reader's own
// and the whole list are in resources/ResourceIds.h.

class ByteArray;

// The UI string tables, UTF-16 with a byte-order mark, one string per line.
enum StringTableResource : int {
    kResourceStringsEnglish = 11000,
    kResourceStringsFrench = 11001,
    kResourceStringsChineseSimplified = 11005,  // the program has no such table
};

// A new ByteArray with the resource's bytes, owned by the caller; null when the
// program has no such resource.
ByteArray* LoadResourceBytes(int id);

// The platform's loader behind LoadResourceBytes.
ByteArray* PlatformLoadResource(int id);
