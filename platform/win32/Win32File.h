#pragma once
// The Windows FilePeer behind every File: it names one path and reads and writes
// an open file through one Windows file handle. Every path call goes through the
// wide/narrow bridge (TextBridge.h).
//
// On the NT family a path of any length up to the long form's limit is named: the
// calls get it in that form (UniLongPathForm) while the peer keeps the path as it
// was given. Windows 9x has only its own limit, MAX_PATH. A path of the limit or
// more names nothing (empty name and path) and every operation fails. The same
// limit holds for the paths the peer builds (a search pattern, a move target, a
// listed entry): one that would reach it fails the operation, and a listed entry
// that long is skipped.

#include "foundation/FilePeer.h"
#include "platform/win32/GdiObjects.h"

#include <windows.h>

class Win32File final : public FilePeer {
public:
    static constexpr u32 kPathLimit = MAX_PATH;
    // 32767 units of the long form, less its prefix "\\?\UNC\" over the "\\" it
    // replaces and the terminator.
    static constexpr u32 kLongPathLimit = 32767 - 6;
    // The limit of the form in use.
    static u32 PathLimit();

    // Split at the last "\": the folder part before it, the name part after it; a
    // path without one is all three parts itself.
    explicit Win32File(const String& path);
    // Names folder + "\" + name.
    Win32File(const String& folder, const String& name);
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;
    // Leaves an open handle open, as every FilePeer does: close first.
    ~Win32File() override = default;

    // The call that puts a file's written data on the disk (FlushFileBuffers);
    // a test may put its own in its place, null puts the system's back.
    using FlushFunction = BOOL(WINAPI*)(HANDLE file);
    static void SetFlushForTesting(FlushFunction function);

    // False when the path was too long to be named.
    bool NamesPath() const { return m_named; }
    String& GetFolder(String& folder) const;

    FilePeer* Self() override { return this; }
    String& GetName(String& name) override;
    String& GetPath(String& path) override;
    bool IsSamePath(FilePeer* other) override;
    bool Exists() override;
    bool Delete() override;
    bool IsFolder() override;
    int CreateFolder() override;
    int Create(u32 creator, u32 type, bool hidden) override;
    int MoveTo(const File& folder) override;
    // The new file is flushed to the disk before it takes the target's name, so a
    // power loss leaves the old file or the new one there, never an empty one; a
    // file that cannot be flushed is not renamed.
    int RenameOver(const File& target) override;
    bool List(FileVisitor& visitor, ObjectList& patterns, bool recurse) override;
    int Open(FileOpenMode mode) override;
    void Close() override;
    bool IsOpen() override;
    int Read(void* buffer, u32 count, u32* countRead) override;
    int Write(const void* buffer, u32 count) override;
    u32 Size() override;
    int Truncate(u32 length) override;
    int Tell() override;
    int Seek(int offset, SeekOrigin origin) override;

private:
    FileHandle m_handle;
    String m_folder;
    String m_path;
    String m_name;
    bool m_named = false;
};
