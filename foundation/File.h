#pragma once
// The portable handle of a file or folder path. It never touches the operating
// system: every operation goes to the platform FilePeer it owns. With no peer
// every operation fails: the int ones answer 1 (Tell -1), the bool ones false, the
// sizes 0 and the name getters the String unchanged.
//
// Paths use the system's Windows form ("C:\Books\Novel.zdb") on every platform;
// see platform/headless/PosixFilePeer.h for how the headless build maps them.

#include "foundation/String.h"

class ByteArray;
class FilePeer;
class ObjectList;

enum FileOpenMode : int {
    kFileRead = 2,
    kFileWrite = 3,
    kFileReadWrite = 4,
};

enum SeekOrigin : int {
    kSeekStart = 0,
    kSeekEnd = 1,
    kSeekCurrent = 2,
};

class File;

class FileVisitor {
public:
    virtual ~FileVisitor() = default;
    // The File lives only during the call; a visitor that keeps it makes a copy.
    virtual bool Visit(File& file) = 0;
};

class File {
public:
    explicit File(const char* narrowPath);
    explicit File(const UniChar* path);
    explicit File(const String& path);
    File(const File& other);
    File(const File& folder, const String& name);
    File& operator=(const File&) = delete;
    // Deletes the peer, which does not close an open file: close it first.
    virtual ~File();

    bool HasPeer() const { return m_peer != nullptr; }
    FilePeer* Peer() const { return m_peer; }

    String& GetName(String& name) const;
    String& GetPath(String& path) const;
    // The two full paths are equal, letter case aside (as Windows compares them);
    // false when either has no peer.
    bool IsSame(const File& other) const;
    bool Exists() const;
    bool Delete();
    bool IsFolder() const;
    int CreateFolder();
    int Create(u32 creator, u32 type);
    int CreateWithAttributes(u32 creator, u32 type, bool hidden);
    int MoveTo(const File& folder);
    // Renames this file to the target's path, replacing a file already there, so a
    // complete new file takes the old one's place in one step; 0 success, 1 failure.
    int RenameOver(const File& target);
    // Visits the entries whose names end with the pattern (".zth"); false when this is
    // not a folder or nothing matched.
    bool List(FileVisitor& visitor, const String& pattern, bool recurse);

    int Open(FileOpenMode mode);
    void Close();
    bool IsOpen() const;

    // 0 only when all count bytes were read: a short read is a failure (1), so a
    // parser never trusts bytes the file did not give. ReadSome reports the count.
    int Read(void* buffer, u32 count);
    int ReadSome(void* buffer, u32 count, u32* countRead);
    int ReadU32BE(u32& value);
    int ReadU16BE(u16& value);
    int Write(const void* buffer, u32 count);
    int WriteU32BE(u32 value);
    int WriteU16BE(u16 value);
    // Reads from the position to the end into the array; 1 when not open or short.
    int ReadRest(ByteArray& bytes);

    u32 Size() const;
    // The size; a closed file is opened for reading and closed again; 0 when it cannot be.
    u32 SizeOnDisk();
    int Truncate(u32 length);
    int Tell() const;
    int Seek(u32 position);
    int SeekFrom(int offset, SeekOrigin origin);

private:
    FilePeer* m_peer = nullptr;
};

// The "LMR" folders in the user's application-data and documents folders, created
// when missing. The caller owns the returned File.
File* GetLmrAppDataFolder();
File* GetLmrDocumentsFolder();
