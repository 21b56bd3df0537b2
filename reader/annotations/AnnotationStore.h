#pragma once
// The bookmarks and notes of one book, kept in the book's sidecar. The book view
// makes the store after it opens the sidecar and deletes it before the sidecar;
// every change stays in memory until then, and the destructor writes both lists
// back (the sidecar itself reaches the disk when it is destroyed).
//
// Sidecar data is outside input. A bookmark count larger than its data holds is
// cut to the data; a note record that runs past the end of its value ends the
// parsing and only that record is lost; a stored pen outside 0 to 3 is clamped.
// Any of these, and anything else a save would not write back as it was read,
// marks the store damaged: the records before the damage are loaded, and the
// owner keeps a copy of the sidecar's file before the next save writes over the
// rest.
//
// Notes are kept sorted by start, then by creation, and bookmarks by offset, so
// indexes change whenever an entry is added or removed. Every index passed in is
// checked: an index out of range changes nothing. A caller that keeps a note
// across anything that may add or remove notes (an alert, a dialog) keeps its
// serial (NoteSerial) and finds its index again with NoteIndexOfSerial, so a
// stale index never reaches another note.
//
// A note's end is inclusive (the offset of its last character), unlike the
// exclusive ends of the text ranges the views hand around.

#include "foundation/ByteArray.h"
#include "foundation/Types.h"
#include "reader/annotations/PenState.h"

class KeyedRecordFile;
class String;

struct NoteRecord {
    u32 serial = 0;  // creation order inside this store; not stored in the file
    u32 start = 0;   // offset of the first character
    u32 end = 0;     // offset of the last character (inclusive); start for a point
    int pen = 0;
    String* quote = nullptr;  // owned
    String* text = nullptr;   // owned; empty for a plain highlight
};

class AnnotationStore {
public:
    // Answered for an offset or serial that does not exist.
    static constexpr u32 kNone = 0xFFFFFFFFu;

    // Reads the bookmarks and notes of the sidecar (borrowed; it must outlive the
    // store). Without a sidecar both lists start empty and nothing is ever written.
    explicit AnnotationStore(KeyedRecordFile* sidecar);
    AnnotationStore(const AnnotationStore&) = delete;
    AnnotationStore& operator=(const AnnotationStore&) = delete;
    // Saves, then frees both lists.
    ~AnnotationStore();

    // Writes both lists into the sidecar's memory; the lists stay as they are.
    void Save();

    // Whether a value the store read was not whole, or not in the form a save
    // writes (bookmarks or notes out of order, a pen outside the four, a version
    // other than 1): saving would not give back the bytes it read.
    bool IsDamaged() const { return m_damaged; }

    int BookmarkCount() const;
    // kNone when i is not a bookmark's index.
    u32 BookmarkOffset(int i) const;
    void AddBookmark(u32 offset);
    // False when i is not a bookmark's index.
    bool RemoveBookmark(int i);
    // The index of the first bookmark with a <= offset < b (so b = kNone reaches
    // to the end), or -1.
    int FindBookmarkInRange(u32 a, u32 b) const;

    int NoteCount() const;
    // The new note's index after sorting. A pen outside 0 to 3 is clamped; null
    // strings are taken as empty.
    int AddNote(u32 start, u32 end, int pen, const String* quote, const String* text);
    // False when i is not a note's index.
    bool RemoveNote(int i);
    // Copies the note's strings into the caller's; false (outs untouched) when i is
    // not a note's index.
    bool GetNote(int i, u32& start, u32& end, int& pen, String& quote, String& text) const;
    // Replaces pen, quote and text; start and end stay. False when i is not a
    // note's index.
    bool SetNote(int i, int pen, const String* quote, const String* text);
    // True when a note starts below b and ends (inclusively) at or after a; first
    // and last are the indexes of the first and the last such note; the notes between them need not overlap (a
    // short note may lie between two long ones), so a walk over the span tests
    // each end again.
    bool FindNotesInRange(u32 a, u32 b, int& first, int& last) const;

    // The note's serial, which stays the same while the note is in the store, or
    // kNone when i is not a note's index.
    u32 NoteSerial(int i) const;
    // The index of the note with that serial, or -1 once it was removed.
    int NoteIndexOfSerial(u32 serial) const;

private:
    void LoadBookmarks();
    void LoadNotes();
    void ImportLegacyNotes();
    // Parses a notes value into the list; legacy records have no pen and no quote.
    // False when the value does not end with a whole record, or a record holds
    // what a save would write otherwise.
    bool ParseNotes(const ByteArray& value, bool legacy);
    bool AppendNote(u32 start, u32 end, int pen, const String* quote, const String* text, u32& serial);
    void SaveBookmarks();
    void SaveNotes();
    void SortNotes();
    const NoteRecord* NoteAt(int i) const;
    void FreeNotes();

    ByteArray m_bookmarks;
    KeyedRecordFile* m_sidecar = nullptr;
    ByteArray m_notes;
    u32 m_nextSerial = 0;
    bool m_damaged = false;
};
