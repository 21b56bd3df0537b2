#pragma once
// The platform side of File: each platform implements this interface and the
// factory functions below (platform/win32/Win32File, platform/headless/PosixFilePeer).

#include "foundation/File.h"

class FilePeer {
public:
    virtual ~FilePeer() = default;
    virtual FilePeer* Self() = 0;
    virtual String& GetName(String& name) = 0;
    virtual String& GetPath(String& path) = 0;
    virtual bool IsSamePath(FilePeer* other) = 0;
    virtual bool Exists() = 0;
    virtual bool Delete() = 0;
    virtual bool IsFolder() = 0;
    virtual int CreateFolder() = 0;
    virtual int Create(u32 creator, u32 type, bool hidden) = 0;
    virtual int MoveTo(const File& folder) = 0;
    virtual int RenameOver(const File& target) = 0;
    virtual bool List(FileVisitor& visitor, ObjectList& patterns, bool recurse) = 0;
    virtual int Open(FileOpenMode mode) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() = 0;
    // 0 when the read succeeded, also when the end of the file gave fewer bytes.
    virtual int Read(void* buffer, u32 count, u32* countRead) = 0;
    virtual int Write(const void* buffer, u32 count) = 0;
    virtual u32 Size() = 0;
    virtual int Truncate(u32 length) = 0;
    virtual int Tell() = 0;
    virtual int Seek(int offset, SeekOrigin origin) = 0;
};

// Factories: each answers a new peer owned by the caller, or null.
FilePeer* CreateFilePeer(const String& path);
FilePeer* CreateFilePeerCopy(const File& file);
FilePeer* CreateFilePeerInFolder(const File& folder, const String& name);

enum SpecialFolder : int {
    kSpecialFolderAppData = 0,
    kSpecialFolderDocuments = 1,
};

// The platform's special folder, created when missing; false when it has none.
bool GetSpecialFolderPath(SpecialFolder folder, String& path);
