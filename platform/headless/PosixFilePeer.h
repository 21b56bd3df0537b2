#pragma once
// The headless FilePeer: the system's Windows-form paths mapped onto one folder of
// a POSIX file system, so files, sidecars and folders work without Windows.
//
// The mapping, applied to the full path on every call:
// - Everything lives under the root folder: the one given to SetHeadlessFileRoot,
//   else the environment variable ORRA_FILE_ROOT, else the current folder.
// - "\" and "/" both separate names. A leading drive ("C:") becomes a folder named
//   by its upper-case letter, so "C:\Books\Novel.zdb" is <root>/C/Books/Novel.zdb
//   and "c:\Books" is the same folder. A path without a drive ("Novel.zdb",
//   "\Books\Novel.zdb") is taken from the root: <root>/Novel.zdb.
// - Empty names and "." are dropped; ".." steps back, but never above the drive's
//   folder (or the root), as Windows never climbs above a drive root.
// - Names travel as UTF-8; a unit pair that is not a valid surrogate pair and a
//   byte that is not valid UTF-8 each become U+FFFD.
// Names and paths handed back (GetName, GetPath, the Files given to a visitor) stay
// in the Windows form. Two paths that differ in letter case only are the same
// path (IsSamePath), as on Windows, but unlike Windows the mapped names keep POSIX
// case sensitivity, the hidden flag is ignored and an open file is not locked against
// writers. File::Open accepts only the three FileOpenMode values. List matches a
// name when it ends with the pattern, ignoring case, and does not recurse through
// symbolic links.

#include "foundation/FilePeer.h"

#include <string>

// Sets the root folder for every path mapped from now on (a POSIX path, no trailing
// "/" needed); null goes back to ORRA_FILE_ROOT or the current folder.
void SetHeadlessFileRoot(const char* root);

// A folder that takes no writes, for tests: ReadOnly answers every change inside it
// (creating, opening to write, renaming into or out of it, moving, deleting) with a
// failure, as Windows does for a folder the user may not write; DiskFull lets files
// be made and opened there but fails every write to them, as a full disk does;
// FlushFails takes the writes but fails their flush to the disk, as a disk that
// cannot store what it has cached does. Reading works in all three. The folder is a Windows-form path and covers everything
// below it; None (or an empty path) lifts the fault. One folder at a time.
enum class HeadlessWriteFault { None, ReadOnly, DiskFull, FlushFails };
void SetHeadlessWriteFault(const String& folder, HeadlessWriteFault fault);

class PosixFilePeer final : public FilePeer {
public:
    // The name part is what follows the last "\", the whole path when there is
    // none. The second form names folder + "\" + name.
    explicit PosixFilePeer(const String& path);
    PosixFilePeer(const String& folder, const String& name);
    PosixFilePeer(const PosixFilePeer&) = delete;
    PosixFilePeer& operator=(const PosixFilePeer&) = delete;
    // Leaves an open descriptor open, as every FilePeer does: close first.
    ~PosixFilePeer() override = default;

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

    // The POSIX path that a Windows-form path maps to (see above).
    static std::string MapPath(const String& windowsPath);

private:
    String m_path;
    String m_name;
    int m_fd = -1;
};
