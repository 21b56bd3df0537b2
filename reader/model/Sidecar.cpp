#include "reader/model/Sidecar.h"

#include <memory>
#include <new>
#include <vector>

#include "foundation/Checksum.h"
#include "foundation/CodePage.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "framework/DataFolders.h"
#include "reader/BookFileKinds.h"

const char16_t kSidecarBookPathKey[] = u"Sidecar.BookPath";

namespace {

constexpr u32 kSidecarType = FourCC('V', 'k', 'k', 'z');

// The book's name up to its last '.'; a name with no '.' or whose only '.' comes
// first (".zdb") is kept whole, so it still gives a name of its own.
void SidecarStem(const File& book, String& stem)
{
    String name;
    book.GetName(name);
    int dot = name.FindChar(u'.', String::kFindLast | String::kFindCaseSensitive);
    if (dot > 0)
        name.Substring(stem, 0, static_cast<u32>(dot));
    else
        stem.Assign(name);
}

// The path folded to lower case, hashed: the same for every spelling Windows
// takes as the same file.
u32 PathHash(const File& book)
{
    String path;
    book.GetPath(path);
    Crc32Checksum crc;
    for (u32 i = 0; i < path.Length(); ++i) {
        UniChar unit = ToLowerChar(path.At(i));
        crc.UpdateByte(static_cast<u8>(unit & 0xFF));
        crc.UpdateByte(static_cast<u8>(unit >> 8));
    }
    return crc.Value();
}

enum class Owner { Book, Unclaimed, Other };

// Whose the sidecar is, by the path it records. One without a recorded path
// predates the record (or could not be read) and goes to the book of its name that
// asks first.
Owner OwnerOf(const File& sidecar, const File& book)
{
    KeyedRecordFile records(sidecar, kSidecarType, kKeyedWrapped, 0);
    String* stored = nullptr;
    if (!records.GetString(String(kSidecarBookPathKey), stored) || !stored)
        return Owner::Unclaimed;
    String path;
    book.GetPath(path);
    Owner owner = stored->Compare(path, false) == 0 ? Owner::Book : Owner::Other;
    stored->Release();
    return owner;
}

constexpr int kMaxSetAside = 10;

// Renames a sidecar that cannot be read to "<name>.bad" (or "<name>.2.bad" and so
// on, so an earlier copy is never replaced); its bytes may still mean something to
// someone, and writing the book's state over them would lose them for good. False
// when no free name is left or the folder refuses the rename.
bool SetAside(const File& sidecar)
{
    String name;
    sidecar.GetName(name);
    std::unique_ptr<File> folder(GetDataFolder(kDataFolderBookData));
    if (!folder)
        return false;
    for (int n = 1; n <= kMaxSetAside; ++n) {
        String aside;
        if (n == 1)
            aside.FormatWide(u"%S.bad", &name);
        else
            aside.FormatWide(u"%S.%d.bad", &name, n);
        File target(*folder, aside);
        if (target.Exists())
            continue;
        return File(sidecar).RenameOver(target) == 0;
    }
    return false;
}

}  // namespace

bool IsSameBookPath(const File& a, const File& b)
{
    if (!a.HasPeer() || !b.HasPeer())
        return false;
    String left;
    String right;
    a.GetPath(left);
    b.GetPath(right);
    return left.Compare(right, false) == 0;
}

namespace {

// Keeps a copy of every sidecar found; nothing is moved while the folder is read.
class FileCollector final : public FileVisitor {
public:
    bool Visit(File& file) override
    {
        files.emplace_back(new (std::nothrow) File(file));
        return true;
    }
    std::vector<std::unique_ptr<File>> files;
};

// A folder named like a sidecar is not one; a failed move leaves the file.
void MoveStray(File& file, File& bookData)
{
    if (file.Exists() && !file.IsFolder())
        file.MoveTo(bookData);
}

// The book's strays under either of its names, moved before its sidecar is looked
// for, as the sweep at start would have.
void MoveOwnStrays(const String& plainName, const String& hashedName, File& bookData)
{
    std::unique_ptr<File> userData(GetDataFolder(kDataFolderUserData));
    if (!userData)
        return;
    for (const String* name : {&plainName, &hashedName}) {
        File stray(*userData, *name);
        MoveStray(stray, bookData);
    }
}

}  // namespace

void MoveStraySidecars()
{
    std::unique_ptr<File> userData(GetDataFolder(kDataFolderUserData));
    std::unique_ptr<File> bookData(GetDataFolder(kDataFolderBookData));
    if (!userData || !bookData)
        return;
    FileCollector found;
    userData->List(found, String(kSidecarExtension), false);
    for (const std::unique_ptr<File>& file : found.files) {
        if (file)
            MoveStray(*file, *bookData);
    }
}

File* SidecarPathForBook(const File& book)
{
    File* folder = GetDataFolder(kDataFolderBookData);
    if (!folder)
        return nullptr;
    String stem;
    SidecarStem(book, stem);
    String name;
    name.Assign(stem);
    name.AppendWide(kSidecarExtension);
    std::unique_ptr<File> plain(new (std::nothrow) File(*folder, name));
    String hashedName;
    hashedName.FormatWide(u"%S-%08X", &stem, PathHash(book));
    hashedName.AppendWide(kSidecarExtension);
    std::unique_ptr<File> hashed(new (std::nothrow) File(*folder, hashedName));
    MoveOwnStrays(name, hashedName, *folder);
    delete folder;
    if (!plain || !hashed)
        return nullptr;
    // A book that had to take the hashed name keeps it whatever becomes of the
    // plain one; only a plain sidecar recorded for this very book comes first.
    const bool plainThere = plain->Exists();
    const Owner plainOwner = plainThere ? OwnerOf(*plain, book) : Owner::Unclaimed;
    if (plainOwner == Owner::Book)
        return plain.release();
    if (hashed->Exists() && OwnerOf(*hashed, book) != Owner::Other)
        return hashed.release();
    if (!plainThere || plainOwner == Owner::Unclaimed)
        return plain.release();
    return hashed.release();
}

namespace {

void RecordBookPath(KeyedRecordFile& records, const File& book, bool always)
{
    String bookPath;
    book.GetPath(bookPath);
    String key(kSidecarBookPathKey);
    String* stored = nullptr;
    bool recorded = !always && records.GetString(key, stored) && stored && stored->Compare(bookPath, true) == 0;
    if (stored)
        stored->Release();
    if (!recorded)
        records.SetString(key, bookPath);
}

}  // namespace

KeyedRecordFile* OpenSidecarDatabase(const File& book, bool* setAside)
{
    if (setAside)
        *setAside = false;
    File* path = SidecarPathForBook(book);
    if (!path)
        return nullptr;
    KeyedRecordFile* records =
        new (std::nothrow) KeyedRecordFile(*path, kSidecarType, kKeyedWritable | kKeyedWrapped, 0);
    if (records && records->IsUnreadable() && SetAside(*path)) {
        delete records;
        records = new (std::nothrow) KeyedRecordFile(*path, kSidecarType, kKeyedWritable | kKeyedWrapped, 0);
        if (setAside)
            *setAside = records != nullptr;
    }
    delete path;
    if (!records)
        return nullptr;
    RecordBookPath(*records, book, false);
    return records;
}

bool SetSidecarAside(KeyedRecordFile& sidecar, const File& book)
{
    if (!sidecar.GetFile().Exists() || !SetAside(sidecar.GetFile()))
        return false;
    // The file is gone from its name: the records must be written there again even
    // if nothing changes them.
    RecordBookPath(sidecar, book, true);
    return true;
}

void StartSidecarAfresh(KeyedRecordFile& sidecar, const File& book)
{
    SetSidecarAside(sidecar, book);
    sidecar.Clear();
    RecordBookPath(sidecar, book, true);
}
