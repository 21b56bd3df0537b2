/*
 * Forwards file work to the peer created in the constructor and adds what does not depend on the
 * platform. Read turns a short read into a failure, and the big-endian readers and ReadRest build
 * on it; the big-endian writers lay out their bytes and go through Write. ReadRest needs an open
 * file and starts at the current position, so a Seek before it decides what is read. The helpers
 * at the end find or create the LMR folders.
 */
#include "foundation/File.h"

#include "foundation/ByteOrder.h"
#include "foundation/FilePeer.h"
#include "foundation/ObjectList.h"

#include <climits>

// Without a peer nothing can succeed: the int operations answer 1 (Tell -1), so a
// caller that checks for 0 never goes on to trust a buffer that was never filled.
namespace {
constexpr int kFailed = 1;
}

File::File(const char* narrowPath)
{
    // A null path leaves the File without a peer, which callers can ask about with HasPeer.
    if (narrowPath) {
        String path(narrowPath, kCodePageDefault);
        m_peer = CreateFilePeer(path);
    }
}

File::File(const UniChar* path)
{
    if (path) {
        String text(path);
        m_peer = CreateFilePeer(text);
    }
}

File::File(const String& path)
    : m_peer(CreateFilePeer(path))
{
}

File::File(const File& other)
    : m_peer(CreateFilePeerCopy(other))
{
}

File::File(const File& folder, const String& name)
    : m_peer(CreateFilePeerInFolder(folder, name))
{
}

File::~File()
{
    delete m_peer;
}

String& File::GetName(String& name) const
{
    return m_peer ? m_peer->GetName(name) : name;
}

String& File::GetPath(String& path) const
{
    return m_peer ? m_peer->GetPath(path) : path;
}

bool File::IsSame(const File& other) const
{
    return m_peer && other.m_peer && m_peer->IsSamePath(other.m_peer->Self());
}

bool File::Exists() const
{
    return m_peer && m_peer->Exists();
}

bool File::Delete()
{
    return m_peer && m_peer->Delete();
}

bool File::IsFolder() const
{
    return m_peer && m_peer->IsFolder();
}

int File::CreateFolder()
{
    return m_peer ? m_peer->CreateFolder() : kFailed;
}

int File::Create(u32 creator, u32 type)
{
    return CreateWithAttributes(creator, type, false);
}

int File::CreateWithAttributes(u32 creator, u32 type, bool hidden)
{
    return m_peer ? m_peer->Create(creator, type, hidden) : kFailed;
}

int File::MoveTo(const File& folder)
{
    // Any non-zero answer of the peer becomes 1, so callers see just 0 or 1.
    return m_peer ? (m_peer->MoveTo(folder) == 0 ? 0 : kFailed) : kFailed;
}

int File::RenameOver(const File& target)
{
    return m_peer ? (m_peer->RenameOver(target) == 0 ? 0 : kFailed) : kFailed;
}

bool File::List(FileVisitor& visitor, const String& pattern, bool recurse)
{
    if (!m_peer || !m_peer->IsFolder()) {
        return false;
    }
    // The peer takes a list of patterns, so the single one is wrapped in a list that lives until
    // the call returns.
    ObjectList patterns;
    patterns.AppendStringCopy(&pattern);
    return m_peer->List(visitor, patterns, recurse);
}

int File::Open(FileOpenMode mode)
{
    return m_peer ? m_peer->Open(mode) : kFailed;
}

void File::Close()
{
    if (m_peer) {
        m_peer->Close();
    }
}

bool File::IsOpen() const
{
    return m_peer && m_peer->IsOpen();
}

int File::Read(void* buffer, u32 count)
{
    u32 got = 0;
    int result = ReadSome(buffer, count, &got);
    // A result of 0 is not enough by itself: with 3 of 4 bytes read this answers 1, though the
    // buffer may already have changed.
    return result == 0 && got == count ? 0 : kFailed;
}

int File::ReadSome(void* buffer, u32 count, u32* countRead)
{
    // Cleared before the peer is asked, so the count is defined even when there is no peer.
    if (countRead) {
        *countRead = 0;
    }
    return m_peer ? m_peer->Read(buffer, count, countRead) : kFailed;
}

int File::ReadU32BE(u32& value)
{
    u8 bytes[4];
    int result = Read(bytes, sizeof bytes);
    // On failure value keeps what it held before.
    if (result == 0) {
        value = GetU32BE(bytes);
    }
    return result;
}

int File::ReadU16BE(u16& value)
{
    u8 bytes[2];
    int result = Read(bytes, sizeof bytes);
    if (result == 0) {
        value = GetU16BE(bytes);
    }
    return result;
}

int File::Write(const void* buffer, u32 count)
{
    return m_peer ? m_peer->Write(buffer, count) : kFailed;
}

int File::WriteU32BE(u32 value)
{
    u8 bytes[4];
    PutU32BE(bytes, value);
    return Write(bytes, sizeof bytes);
}

int File::WriteU16BE(u16 value)
{
    u8 bytes[2];
    PutU16BE(bytes, value);
    return Write(bytes, sizeof bytes);
}

int File::ReadRest(ByteArray& bytes)
{
    // Whatever fails, the array is left empty rather than holding bytes of no file.
    bytes.SetByteLength(0, false);
    if (!IsOpen()) {
        return kFailed;
    }
    int position = Tell();
    u32 size = Size();
    // Tell answers -1 on failure, and a position past the end would make the unsigned subtraction
    // below wrap to a huge size.
    if (position < 0 || u32(position) > size) {
        return kFailed;
    }
    u32 rest = size - u32(position);
    // Being at the end already is a success with an empty array. Otherwise, at position 40 of a
    // 100-byte file, rest is 60.
    if (rest == 0) {
        return 0;
    }
    // SetByteLength returns nothing, so the space is secured here, where a refusal can be seen.
    if (!bytes.Reserve(rest)) {
        return kFailed;
    }
    bytes.SetByteLength(rest, false);
    if (bytes.ByteLength() != rest || Read(bytes.Data(), rest) != 0) {
        bytes.SetByteLength(0, false);
        return kFailed;
    }
    return 0;
}

u32 File::Size() const
{
    return m_peer ? m_peer->Size() : 0;
}

u32 File::SizeOnDisk()
{
    if (!m_peer) {
        return 0;
    }
    // A file that is already open stays open, so its owner can go on using it; one opened here is
    // closed again below.
    if (m_peer->IsOpen()) {
        return m_peer->Size();
    }
    if (m_peer->Open(kFileRead) != 0) {
        return 0;
    }
    u32 size = m_peer->Size();
    m_peer->Close();
    return size;
}

int File::Truncate(u32 length)
{
    return m_peer ? m_peer->Truncate(length) : kFailed;
}

int File::Tell() const
{
    return m_peer ? m_peer->Tell() : -1;
}

int File::Seek(u32 position)
{
    // The peer takes a signed offset: a larger position would turn negative.
    if (position > u32(INT_MAX)) {
        return kFailed;
    }
    return SeekFrom(int(position), kSeekStart);
}

int File::SeekFrom(int offset, SeekOrigin origin)
{
    return m_peer ? m_peer->Seek(offset, origin) : kFailed;
}

namespace {

File* LmrFolder(SpecialFolder which)
{
    String path;
    // The fallback also makes sure that the path is not empty, which the look at its last
    // character below relies on.
    if (!GetSpecialFolderPath(which, path) || path.IsEmpty()) {
        path.AssignWide(u"C:\\");
    }
    if (path.At(path.Length() - 1) != u'\\') {
        path.AppendWide(u"\\");
    }
    path.AppendWide(u"LMR");
    File* folder = new File(path);
    // The File is returned whether or not the folder could be created, so callers must check the
    // results of what they do with it.
    if (!folder->Exists()) {
        folder->CreateFolder();
    }
    return folder;
}

}  // namespace

File* GetLmrAppDataFolder()
{
    return LmrFolder(kSpecialFolderAppData);
}

File* GetLmrDocumentsFolder()
{
    return LmrFolder(kSpecialFolderDocuments);
}
