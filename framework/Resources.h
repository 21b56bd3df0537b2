#pragma once
// The program's built-in resources by id (resources/ResourceIds.h): UI string
// tables, art and the introduction book.

class ByteArray;

// A new ByteArray with the resource's bytes, owned by the caller; null when the
// program has no such resource.
ByteArray* LoadResourceBytes(int id);

// The platform's loader behind LoadResourceBytes.
ByteArray* PlatformLoadResource(int id);
