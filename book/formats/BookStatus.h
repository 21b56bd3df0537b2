#pragma once
// A book's status and the database kinds that have a decoder. A status other than
// kBookStatusOk never ends the program: the failing call answers a neutral value.

#include "foundation/Types.h"

enum BookStatus : int {
    kBookStatusOk = 0,
    kBookStatusBadVersion = 3,   // the e-book's header version is not known
    kBookStatusNoDecoder = 10,   // no decoder for this kind of database
    kBookStatusReadError = 11,   // a record could not be read or decoded
    kBookStatusIncomplete = 14,  // no records, or the file ends before the last record
};

constexpr u32 kCreatorEBook = FourCC('V', 'e', 'k', 'k');
constexpr u32 kTypeEBook = FourCC('Z', 'v', 't', 'n');
constexpr u32 kTypeReferenceBook = FourCC('Y', 'r', 'm', 'x');
constexpr u32 kCreatorDocBook = FourCC('R', 'E', 'A', 'd');
constexpr u32 kTypeDocBook = FourCC('T', 'E', 'X', 't');
