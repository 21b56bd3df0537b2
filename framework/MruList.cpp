/*
 * Keeps the recently used files, newest first, in a fixed array and mirrors it in numbered
 * settings keys. Loading may be put off: LoadWhenUsed sets a flag, and the first call that reads
 * or changes the list then loads it. Each change to a loaded list is written out in full at once.
 * Save writes a last time and frees the list, after which changes are ignored and lookups find
 * nothing until it is loaded again.
 */
#include "framework/MruList.h"

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Settings.h"

namespace {

struct Entry {
    String* text = nullptr;
    File* file = nullptr;
};

// Slots below count own a text and a file, both non-null; slots from count on hold nulls. Find and
// Store use the file pointers without a check, so this must hold.
struct List {
    Entry entries[MruList::kCapacity];
    int count = 0;
};

List* s_list = nullptr;
bool s_loadWhenUsed = false;

// Each entry's key is one of these followed by its number.
const char16_t kTextKey[] = u"MRU.string";
const char16_t kPathKey[] = u"MRU.fullpath";

void DeleteEntry(Entry& entry)
{
    ReleaseAndNull(entry.text);
    delete entry.file;
    entry.file = nullptr;
}

// The last entry naming the same path, or -1.
int Find(const File& file)
{
    int found = -1;
    for (int i = 0; i < s_list->count; ++i) {
        if (s_list->entries[i].file->IsSame(file))
            found = i;
    }
    return found;
}

void Key(String& key, const char16_t* stem, int number)
{
    // The stem becomes a format string: "MRU.string" turns into "MRU.string%d", and number 3 gives
    // "MRU.string3".
    String format(stem);
    format.AppendWide(u"%d");
    key.Format(&format, number);
}

// The whole list into the settings, and the keys beyond its count removed. Run on
// every change, so what a run opened survives a crash or a kill.
void Store()
{
    for (int n = MruList::kCapacity; n >= 1; --n) {
        String textKey, pathKey;
        Key(textKey, kTextKey, n);
        Key(pathKey, kPathKey, n);
        // Keys count from 1 and slots from 0. With a count of 2, keys 1 and 2 are written from
        // slots 0 and 1, and the higher ones are removed, so a shortened list leaves no old
        // entries behind.
        if (n > s_list->count) {
            Settings::Remove(textKey);
            Settings::Remove(pathKey);
            continue;
        }
        Entry& entry = s_list->entries[n - 1];
        String path;
        entry.file->GetPath(path);
        Settings::SetString(textKey, entry.text);
        Settings::SetString(pathKey, &path);
    }
}

void DeleteAll()
{
    for (Entry& entry : s_list->entries)
        DeleteEntry(entry);
    s_list->count = 0;
}

void InsertEntry(const String* text, const File& file)
{
    Entry* entries = s_list->entries;
    int found = Find(file);
    if (found >= 0) {
        // A known file only moves to the front and keeps its old text; the text passed in is
        // ignored. With found = 2, A B C becomes C A B. The pointers move with the entry, so
        // nothing is deleted.
        Entry moved = entries[found];
        for (int i = found; i > 0; --i)
            entries[i] = entries[i - 1];
        entries[0] = moved;
        return;
    }
    // The shift below overwrites the last slot, so a full list must free its oldest entry first.
    if (s_list->count == MruList::kCapacity)
        DeleteEntry(entries[MruList::kCapacity - 1]);
    for (int i = MruList::kCapacity - 1; i > 0; --i)
        entries[i] = entries[i - 1];
    Entry fresh;
    fresh.file = new File(file);
    fresh.text = new String();
    if (text)
        fresh.text->Assign(*text);
    else
        file.GetName(*fresh.text);
    entries[0] = fresh;
    if (s_list->count < MruList::kCapacity)
        ++s_list->count;
}

void LoadIfWaiting()
{
    if (s_loadWhenUsed)
        MruList::Load();
}

}  // namespace

namespace MruList {

void Load()
{
    s_loadWhenUsed = false;
    if (s_list)
        return;
    s_list = new List();
    // Each insert goes to the front, so the highest number is read first and number 1 ends up in
    // slot 0.
    for (int n = kCapacity; n >= 1; --n) {
        String textKey, pathKey, text, path;
        Key(textKey, kTextKey, n);
        Key(pathKey, kPathKey, n);
        if (!Settings::GetString(textKey, text) || !Settings::GetString(pathKey, path) || path.IsEmpty())
            continue;
        // Nothing is written back while loading: the keys not read yet must stay.
        File file(path);
        // A file that no longer exists is left out here; its keys go or are overwritten at the
        // next Store.
        if (file.Exists())
            InsertEntry(&text, file);
    }
}

void LoadWhenUsed()
{
    if (!s_list)
        s_loadWhenUsed = true;
}

void Save()
{
    // A load still waiting is dropped, and the stored keys stay as they are.
    s_loadWhenUsed = false;
    if (!s_list)
        return;
    Store();
    DeleteAll();
    delete s_list;
    s_list = nullptr;
}

bool IsLoaded()
{
    return s_list != nullptr;
}

void Add(const String* text, const File& file)
{
    Insert(text, file);
}

void Insert(const String* text, const File& file)
{
    LoadIfWaiting();
    if (!s_list)
        return;
    InsertEntry(text, file);
    Store();
}

void Remove(const File& file)
{
    LoadIfWaiting();
    if (!s_list)
        return;
    int found = Find(file);
    if (found < 0)
        return;
    Entry* entries = s_list->entries;
    DeleteEntry(entries[found]);
    for (int i = found; i < s_list->count - 1; ++i)
        entries[i] = entries[i + 1];
    // The last entry's pointers now belong to the slot before it, or were freed when it was the
    // one removed. The slot is therefore blanked without deleting.
    entries[s_list->count - 1] = Entry();
    --s_list->count;
    Store();
}

void Clear()
{
    LoadIfWaiting();
    if (!s_list)
        return;
    // This sets count to 0, which makes the Store after it remove every key.
    DeleteAll();
    Store();
}

int Count()
{
    LoadIfWaiting();
    return s_list ? s_list->count : 0;
}

const String* Text(int index)
{
    LoadIfWaiting();
    if (!s_list || index < 0 || index >= s_list->count)
        return nullptr;
    // Borrowed from the entry: it dies when the entry is removed or pushed out, or the list is
    // cleared or saved.
    return s_list->entries[index].text;
}

const File* FileAt(int index)
{
    LoadIfWaiting();
    if (!s_list || index < 0 || index >= s_list->count)
        return nullptr;
    return s_list->entries[index].file;
}

}  // namespace MruList
