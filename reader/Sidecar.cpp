#include "reader/Sidecar.h"

#include <new>

#include "foundation/Checksum.h"
#include "foundation/CodePage.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "framework/DataFolders.h"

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

// A sidecar without a recorded path predates the record and goes to the book of
// its name that asks first.
bool BelongsTo(const File& sidecar, const File& book)
{
    KeyedRecordFile records(sidecar, kSidecarType, kKeyedWrapped, 0);
    String* stored = nullptr;
    if (!records.GetString(String(kSidecarBookPathKey), stored) || !stored)
        return true;
    String path;
    book.GetPath(path);
    bool same = stored->Compare(path, false) == 0;
    stored->Release();
    return same;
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

File* SidecarPathForBook(const File& book)
{
    File* folder = GetDataFolder(kDataFolderBookData);
    if (!folder)
        return nullptr;
    String stem;
    SidecarStem(book, stem);
    String name;
    name.Assign(stem);
    name.AppendWide(u".kz");
    File* sidecar = new (std::nothrow) File(*folder, name);
    if (sidecar && sidecar->Exists() && !BelongsTo(*sidecar, book)) {
        delete sidecar;
        name.FormatWide(u"%S-%08X.kz", &stem, PathHash(book));
        sidecar = new (std::nothrow) File(*folder, name);
    }
    delete folder;
    return sidecar;
}

KeyedRecordFile* OpenSidecarDatabase(const File& book)
{
    File* path = SidecarPathForBook(book);
    if (!path)
        return nullptr;
    KeyedRecordFile* records =
        new (std::nothrow) KeyedRecordFile(*path, kSidecarType, kKeyedWritable | kKeyedWrapped, 0);
    delete path;
    if (!records)
        return nullptr;
    String bookPath;
    book.GetPath(bookPath);
    String key(kSidecarBookPathKey);
    String* stored = nullptr;
    bool recorded = records->GetString(key, stored) && stored && stored->Compare(bookPath, true) == 0;
    if (stored)
        stored->Release();
    if (!recorded)
        records->SetString(key, bookPath);
    return records;
}
