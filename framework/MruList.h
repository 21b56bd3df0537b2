#pragma once
// The process's list of the ten most recently opened files, newest first, each
// with a display text. Loaded from the settings at start ("MRU.string<n>" and
// "MRU.fullpath<n>", n = 1 newest to 10) and written back on every change (and
// once more at the end), so a run that is killed or crashes keeps what it opened.
// Two paths that differ in letter case only name one entry (File::IsSame). Without
// a loaded list every function does nothing and answers 0 or null.

class File;
class String;

namespace MruList {

constexpr int kCapacity = 10;

// Creates the list and fills it from the settings; pairs with a key missing, and
// files that no longer exist, are dropped.
void Load();
// Leaves the loading to the first function below that needs the list (or to a
// Load): a start that shows its first page without the list does not wait for it.
// Save then saves nothing while the list was never needed.
void LoadWhenUsed();
// Writes the list to the settings, removes the keys beyond its count, frees it.
// Add, Remove and Clear write it the same way.
void Save();
bool IsLoaded();

// A file already in the list moves to the front with its old text; a new one
// goes in front with a copy of the text, or of the file's name when the text is
// null, and the oldest entry drops off a full list.
void Add(const String* text, const File& file);
// The same as Add.
void Insert(const String* text, const File& file);
// Nothing when the file is not in the list.
void Remove(const File& file);
void Clear();

int Count();
// Borrowed from the list; null for an unused entry or without a list.
const String* Text(int index);
const File* FileAt(int index);

}  // namespace MruList
