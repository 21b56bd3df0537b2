#pragma once
// Where the markup decoder of e-books, reference books and text held in memory
// plugs into Book, so that it can arrive without Book changing.

class Book;
class BookDecoder;
class File;
class String;

// A new decoder owned by the caller, or null when there is none.
BookDecoder* NewMarkupBookDecoder(Book* owner, const File& file);
BookDecoder* NewTextBookDecoder(Book* owner, const String& markup, Book* imageSource);
