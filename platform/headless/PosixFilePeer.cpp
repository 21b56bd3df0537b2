/*
 * Carries out file work given in Windows paths on POSIX files below a root folder. The peers keep
 * the Windows path and translate it through MapPath at each system call, so a new root also moves
 * peers that already exist, while a file already open stays the same file. Write faults that a
 * test sets for a folder are checked before the real call is made. Status results are 0 for
 * success and 1 for failure, except that CreateFolder returns 0 whatever happened. Reading,
 * writing and seeking need a successful Open first and share its one descriptor and position.
 */
#include "platform/headless/PosixFilePeer.h"

#include "foundation/ObjectList.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s_root;
// Kept apart from the text, as an empty root that was set differs from no root set: the first maps
// C: to "/C", the second falls back to the environment.
bool s_rootSet = false;
std::string s_faultFolder;  // mapped, empty for none
HeadlessWriteFault s_fault = HeadlessWriteFault::None;

// The root that was set wins, then a non-empty ORRA_FILE_ROOT, then the current folder. It is
// worked out anew at each call.
std::string RootFolder()
{
    std::string root;
    if (s_rootSet) {
        root = s_root;
    } else if (const char* env = std::getenv("ORRA_FILE_ROOT"); env && *env) {
        root = env;
    } else {
        root = ".";
    }
    // A root of "/" becomes "" so that appending "/C" gives "/C", not "//C".
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    return root;
}

// Takes a code point up to 0x10FFFF that is no surrogate; the callers see to that. The top bits go
// into the lead byte and six bits into each byte after it: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, u32 codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

constexpr u32 kReplacement = 0xFFFD;

void AppendUnitsAsUtf8(std::string& out, const UniChar* units, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        u32 unit = units[i];
        // The count is tested before the next unit is read, so a high surrogate at the very end is
        // taken as a lone one and replaced. The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            u32 low = units[++i];
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
}

// Strict decoding: overlong forms, surrogates and values past U+10FFFF are not
// characters, and each byte of them becomes U+FFFD.
void AssignFromUtf8(String& out, const char* text)
{
    std::u16string units;
    const u8* p = reinterpret_cast<const u8*>(text);
    while (*p) {
        u32 lead = *p;
        // The lead byte's high bits tell the length; 0 marks a byte that cannot start a character,
        // such as a stray continuation byte.
        u32 length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        u32 codePoint = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length != 0;
        for (u32 k = 1; valid && k < length; ++k) {
            // The zero that ends the text is no continuation byte, so a sequence cut short stops
            // here and nothing past the end is read.
            if ((p[k] & 0xC0) != 0x80) {
                valid = false;
            } else {
                codePoint = (codePoint << 6) | (p[k] & 0x3F);
            }
        }
        // The least value that needs each length, to catch overlong forms. C0 AF decodes to 0x2F,
        // below the 0x80 for two bytes, and so becomes two U+FFFD, one for each byte.
        static const u32 kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (codePoint < kLeast[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            units += char16_t(kReplacement);
            // Only one byte is skipped, so a good character right after a broken lead byte
            // survives: E2 41 gives U+FFFD and then "A".
            ++p;
            continue;
        }
        if (codePoint >= 0x10000) {
            // The reverse of the joining above: 0x1F600 less 0x10000 is 0xF600, which splits into
            // D83D and DE00.
            units += char16_t(0xD800 + ((codePoint - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        } else {
            units += char16_t(codePoint);
        }
        p += length;
    }
    out.AssignUnits(units.data(), u32(units.size()));
}

bool IsSeparator(UniChar unit)
{
    return unit == u'\\' || unit == u'/';
}

bool IsDotName(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

bool PathExists(const std::string& path)
{
    // lstat looks at a link itself, so a link to nothing still counts as present and its name as
    // taken.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsRealFolder(const std::string& path)
{
    // A link to a folder is not a real folder here, which keeps a recursive listing from running
    // in circles through links.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Deletes the files of a folder, then the folder. Names beginning with "." are left
// alone, and a sub-folder cannot be unlinked, so either keeps the folder.
bool DeleteFolderTree(const std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        return false;
    }
    bool deleted = true;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        // The first failure ends the work; files unlinked before it stay deleted.
        if (::unlink((path + "/" + entry->d_name).c_str()) != 0) {
            deleted = false;
            break;
        }
    }
    ::closedir(dir);
    return deleted && ::rmdir(path.c_str()) == 0;
}

// Lists one folder for one pattern; false when no entry matched.
bool ListFolder(const String& folderPath, FileVisitor& visitor, const String& pattern, bool recurse)
{
    DIR* dir = ::opendir(PosixFilePeer::MapPath(folderPath).c_str());
    if (!dir) {
        return false;
    }
    bool matched = false;
    while (dirent* entry = ::readdir(dir)) {
        String name;
        AssignFromUtf8(name, entry->d_name);
        // A pattern is the ending of a name. A sub-folder has to match it too before it is
        // entered: with ".txt" a folder "notes" is passed over along with its files.
        if (!name.EndsWith(pattern, false)) {
            continue;
        }
        matched = true;
        String childPath(folderPath);
        childPath.AppendWide(u"\\");
        childPath.Append(name);
        // Without the dot test a recursive listing would enter the folder itself and its parent
        // again. A sub-folder that is entered is not itself visited, and whether anything matched
        // inside does not change this folder's result.
        if (recurse && !IsDotName(entry->d_name) && IsRealFolder(PosixFilePeer::MapPath(childPath))) {
            ListFolder(childPath, visitor, pattern, recurse);
        } else {
            File child(childPath);
            visitor.Visit(child);
        }
    }
    ::closedir(dir);
    return matched;
}

// The name part: after the last "\", or the whole path when there is none.
void AssignNamePart(const String& path, String& name)
{
    const UniChar* units = path.Data();
    u32 length = path.Length();
    // The length stands for "no separator found". A path that ends in "\" has last = length - 1
    // and gives an empty name. A "/" does not split here, though MapPath treats it as a separator.
    u32 last = length;
    for (u32 i = 0; i < length; ++i) {
        if (units[i] == u'\\') {
            last = i;
        }
    }
    if (last == length) {
        name.Assign(path);
    } else {
        name.AssignUnits(units + last + 1, length - last - 1);
    }
}

bool FaultCovers(const String& windowsPath, HeadlessWriteFault fault)
{
    if (s_fault != fault || s_faultFolder.empty()) {
        return false;
    }
    const std::string path = PosixFilePeer::MapPath(windowsPath);
    // The character after the folder has to be "/", so a fault on "/r/C/Data" covers "/r/C/Data/x"
    // but not "/r/C/Database".
    return path == s_faultFolder ||
           (path.size() > s_faultFolder.size() && path.compare(0, s_faultFolder.size(), s_faultFolder) == 0 &&
            path[s_faultFolder.size()] == '/');
}

bool ReadOnly(const String& windowsPath)
{
    return FaultCovers(windowsPath, HeadlessWriteFault::ReadOnly);
}

// The file's data on the disk, as Windows' FlushFileBuffers on a handle opened to
// write: false when it cannot be opened so (missing, a folder) or the flush fails.
bool Flushed(const String& windowsPath)
{
    const int fd = ::open(PosixFilePeer::MapPath(windowsPath).c_str(), O_WRONLY);
    if (fd < 0) {
        return false;
    }
    // A scripted fault skips the fsync, but the descriptor is closed below in either case.
    const bool flushed = !FaultCovers(windowsPath, HeadlessWriteFault::FlushFails) && ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

}  // namespace

void SetHeadlessFileRoot(const char* root)
{
    // Null drops the root that was set and lets the environment decide again.
    s_rootSet = root != nullptr;
    s_root = root ? root : "";
}

void SetHeadlessWriteFault(const String& folder, HeadlessWriteFault fault)
{
    s_fault = folder.IsEmpty() ? HeadlessWriteFault::None : fault;
    // The folder is mapped now, with the root of this moment, so the root has to be set before the
    // fault.
    s_faultFolder = s_fault == HeadlessWriteFault::None ? std::string() : PosixFilePeer::MapPath(folder);
}

// With the root "/tmp/r", "c:\Books\.\a\..\b.txt" becomes "/tmp/r/C/Books/b.txt": the drive turns
// into a folder, "." is dropped and ".." takes "a" away again. The case of the names is kept.
std::string PosixFilePeer::MapPath(const String& windowsPath)
{
    std::string out = RootFolder();
    const UniChar* units = windowsPath.Data();
    u32 length = windowsPath.Length();
    u32 i = 0;
    if (length >= 2 && units[1] == u':' && ((units[0] >= u'A' && units[0] <= u'Z') || (units[0] >= u'a' && units[0] <= u'z'))) {
        out += '/';
        // The drive letter is made upper case, so "c:" and "C:" reach the same folder.
        out += char(units[0] >= u'a' ? units[0] - u'a' + 'A' : units[0]);
        i = 2;
    }
    // What stands before this point, the root and the drive, cannot be removed by "..":
    // "C:\..\..\x" ends as "/C/x" below the root.
    const std::size_t base = out.size();
    while (i < length) {
        while (i < length && IsSeparator(units[i])) {
            ++i;
        }
        u32 start = i;
        while (i < length && !IsSeparator(units[i])) {
            ++i;
        }
        u32 count = i - start;
        if (count == 0 || (count == 1 && units[start] == u'.')) {
            continue;
        }
        if (count == 2 && units[start] == u'.' && units[start + 1] == u'.') {
            if (out.size() > base) {
                // Each part was added with one "/" in front and holds none itself, so the last "/"
                // starts the part to drop.
                out.erase(out.rfind('/'));
            }
            continue;
        }
        out += '/';
        AppendUnitsAsUtf8(out, units + start, count);
    }
    // Only a root of "/" with no drive and no parts leaves the text empty.
    return out.empty() ? std::string("/") : out;
}

PosixFilePeer::PosixFilePeer(const String& path)
{
    m_path.Assign(path);
    AssignNamePart(path, m_name);
}

PosixFilePeer::PosixFilePeer(const String& folder, const String& name)
{
    // The name is taken as given, even with a "\" in it, where the other constructor cuts it from
    // the path.
    m_name.Assign(name);
    m_path.Assign(folder);
    m_path.AppendWide(u"\\");
    m_path.Append(name);
}

String& PosixFilePeer::GetName(String& name)
{
    name.Assign(m_name);
    return name;
}

String& PosixFilePeer::GetPath(String& path)
{
    path.Assign(m_path);
    return path;
}

bool PosixFilePeer::IsSamePath(FilePeer* other)
{
    if (!other) {
        return false;
    }
    // As on Windows, whatever the case sensitivity of the files below the root.
    String otherPath;
    other->GetPath(otherPath);
    // The texts are compared, not the mapped files: "C:\a\..\b" and "C:\b" count as different.
    return m_path.Compare(otherPath, false) == 0;
}

bool PosixFilePeer::Exists()
{
    struct stat st;
    // stat follows links, so a link to nothing does not exist here although PathExists finds it.
    return ::stat(MapPath(m_path).c_str(), &st) == 0;
}

bool PosixFilePeer::IsFolder()
{
    struct stat st;
    return ::stat(MapPath(m_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixFilePeer::Delete()
{
    if (ReadOnly(m_path)) {
        return false;
    }
    std::string path = MapPath(m_path);
    struct stat st;
    // lstat: a link is removed itself, never the files of the folder it points to.
    if (::lstat(path.c_str(), &st) != 0) {
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        return DeleteFolderTree(path);
    }
    return ::unlink(path.c_str()) == 0;
}

int PosixFilePeer::CreateFolder()
{
    // mkdir makes one level, so the parent has to be there. The result does not tell whether it
    // worked; a caller that needs to know asks Exists afterwards.
    if (!Exists() && !ReadOnly(m_path)) {
        ::mkdir(MapPath(m_path).c_str(), 0777);
    }
    return 0;
}

int PosixFilePeer::Create(u32, u32, bool)
{
    std::string path = MapPath(m_path);
    if (PathExists(path) || ReadOnly(m_path)) {
        return 1;
    }
    // O_EXCL makes the open fail if the file appeared after the check above, so an existing file
    // is not taken over. The peer itself stays closed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return 1;
    }
    ::close(fd);
    return 0;
}

int PosixFilePeer::MoveTo(const File& folder)
{
    if (!folder.HasPeer()) {
        return 1;
    }
    String target;
    folder.GetPath(target);
    target.AppendWide(u"\\");
    target.Append(m_name);
    std::string to = MapPath(target);
    // A move never replaces what is already there; rename() would.
    if (PathExists(to) || ReadOnly(m_path) || ReadOnly(target)) {
        return 1;
    }
    // rename cannot cross file systems, and that too is reported as 1. The peer's own path is left
    // as it was, still naming the old place.
    return ::rename(MapPath(m_path).c_str(), to.c_str()) == 0 ? 0 : 1;
}

// Unlike MoveTo this replaces a target that exists, in one step: the name leads to the old file or
// to the new one, with no gap between.
int PosixFilePeer::RenameOver(const File& target)
{
    if (!target.HasPeer()) {
        return 1;
    }
    String targetPath;
    target.GetPath(targetPath);
    if (ReadOnly(m_path) || ReadOnly(targetPath)) {
        return 1;
    }
    // A rename may reach the disk before the data it names: without the flush a
    // power loss can leave the name on an empty file.
    if (!Flushed(m_path)) {
        return 1;
    }
    return ::rename(MapPath(m_path).c_str(), MapPath(targetPath).c_str()) == 0 ? 0 : 1;
}

bool PosixFilePeer::List(FileVisitor& visitor, ObjectList& patterns, bool recurse)
{
    for (u32 i = 0; i < patterns.Count(); ++i) {
        ValueObject* pattern = patterns.Get(i);
        // The type code is what makes the cast below valid; entries of other types are passed
        // over.
        if (!pattern || pattern->TypeCode() != kTypeString) {
            continue;
        }
        // The first pattern without a match ends the listing with false, and later patterns are
        // not tried. A name that fits two patterns is visited twice, and an empty list gives true.
        if (!ListFolder(m_path, visitor, *static_cast<String*>(pattern), recurse)) {
            return false;
        }
    }
    return true;
}

int PosixFilePeer::Open(FileOpenMode mode)
{
    // The earlier file is closed before anything can fail, so after a failed Open the peer is
    // closed.
    Close();
    int flags;
    switch (mode) {
    case kFileRead:
        flags = O_RDONLY;
        break;
    case kFileWrite:
        // Neither creating nor emptying is asked for: the file has to exist, and it keeps its
        // content until it is written over.
        flags = O_WRONLY;
        break;
    case kFileReadWrite:
        flags = O_RDWR;
        break;
    default:
        return 1;
    }
    if (mode != kFileRead && ReadOnly(m_path)) {
        return 1;
    }
    int fd = ::open(MapPath(m_path).c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return 1;
    }
    // POSIX opens a folder for reading; Windows does not, and no caller wants it.
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return 1;
    }
    m_fd = fd;
    return 0;
}

void PosixFilePeer::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Marks the peer closed, so a second Close does not close a descriptor number that may by
        // then belong to another file.
        m_fd = -1;
    }
}

bool PosixFilePeer::IsOpen()
{
    return m_fd >= 0;
}

int PosixFilePeer::Read(void* buffer, u32 count, u32* countRead)
{
    if (countRead) {
        *countRead = 0;
    }
    if (m_fd < 0) {
        return 1;
    }
    u8* bytes = static_cast<u8*>(buffer);
    u32 total = 0;
    int result = 0;
    // One read may bring less than was asked, so it repeats until the count is met. The end of the
    // file is no error: the result is 0 and countRead tells how much came.
    while (total < count) {
        ssize_t got = ::read(m_fd, bytes + total, count - total);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Bytes read before the failure are still reported in countRead.
            result = 1;
            break;
        }
        if (got == 0) {
            break;
        }
        total += u32(got);
    }
    if (countRead) {
        *countRead = total;
    }
    return result;
}

int PosixFilePeer::Write(const void* buffer, u32 count)
{
    // Writing nothing to an open file succeeds even while the disk is scripted as full.
    if (m_fd < 0 || (count > 0 && FaultCovers(m_path, HeadlessWriteFault::DiskFull))) {
        return 1;
    }
    const u8* bytes = static_cast<const u8*>(buffer);
    u32 total = 0;
    while (total < count) {
        ssize_t put = ::write(m_fd, bytes + total, count - total);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes no bytes counts as a failure, or the loop would never end. Part of
        // the data may already be in the file when 1 is returned.
        if (put <= 0) {
            return 1;
        }
        total += u32(put);
    }
    return 0;
}

u32 PosixFilePeer::Size()
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        return 0;
    }
    // A larger file is reported as 0xFFFFFFFF, as the size has to fit 32 bits. A closed peer gives
    // 0, the same as an empty file.
    return st.st_size > off_t(0xFFFFFFFFu) ? 0xFFFFFFFFu : u32(st.st_size);
}

int PosixFilePeer::Truncate(u32 length)
{
    if (length > u32(INT_MAX)) {
        return 1;
    }
    // Seek refuses a closed peer, so ftruncate gets an open descriptor. It takes an int, hence the
    // limit above. The position ends at the new length, and a file made longer is filled with
    // zeros.
    if (int failed = Seek(int(length), kSeekStart)) {
        return failed;
    }
    return ::ftruncate(m_fd, off_t(length)) == 0 ? 0 : 1;
}

int PosixFilePeer::Tell()
{
    if (m_fd < 0) {
        return -1;
    }
    off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    // A position that does not fit an int gives -1, the same as a closed peer or a failed call.
    return position < 0 || position > off_t(INT_MAX) ? -1 : int(position);
}

int PosixFilePeer::Seek(int offset, SeekOrigin origin)
{
    if (m_fd < 0) {
        return 1;
    }
    int whence;
    switch (origin) {
    case kSeekStart:
        whence = SEEK_SET;
        break;
    case kSeekEnd:
        whence = SEEK_END;
        break;
    case kSeekCurrent:
        whence = SEEK_CUR;
        break;
    default:
        return 1;
    }
    // lseek accepts a place past the end but not one before the start. The new position is not
    // returned; Tell gives it.
    return ::lseek(m_fd, off_t(offset), whence) < 0 ? 1 : 0;
}

FilePeer* CreateFilePeer(const String& path)
{
    return new PosixFilePeer(path);
}

FilePeer* CreateFilePeerCopy(const File& file)
{
    if (!file.HasPeer()) {
        return nullptr;
    }
    String path;
    file.GetPath(path);
    // The copy shares only the path: it starts closed even if the original is open.
    return new PosixFilePeer(path);
}

FilePeer* CreateFilePeerInFolder(const File& folder, const String& name)
{
    if (!folder.HasPeer()) {
        return nullptr;
    }
    String folderPath;
    folder.GetPath(folderPath);
    return new PosixFilePeer(folderPath, name);
}

bool GetSpecialFolderPath(SpecialFolder folder, String& path)
{
    const char16_t* leaf;
    switch (folder) {
    case kSpecialFolderAppData:
        leaf = u"AppData";
        break;
    case kSpecialFolderDocuments:
        leaf = u"Documents";
        break;
    default:
        // An unknown folder leaves the caller's path untouched and makes nothing on the disk.
        return false;
    }
    // mkdir makes one level at a time, so the parents come first.
    const char16_t* const levels[] = {u"C:", u"C:\\Users", u"C:\\Users\\Reader"};
    // Results of mkdir are ignored, since it fails on each later call when the folders are there
    // already.
    for (const char16_t* level : levels) {
        ::mkdir(PosixFilePeer::MapPath(String(level)).c_str(), 0777);
    }
    path.AssignWide(u"C:\\Users\\Reader\\");
    path.AppendWide(leaf);
    ::mkdir(PosixFilePeer::MapPath(path).c_str(), 0777);
    return true;
}
