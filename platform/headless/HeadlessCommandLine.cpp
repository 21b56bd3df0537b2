/*
 * Builds full Windows-form paths by working on text alone, and finds the stored spelling of a file
 * name by listing its folder. PlatformFullPath settles the drive, collects the folder names on one
 * stack and joins them; PlatformStoredName cuts a path at its last backslash. The current folder
 * is one static string, so a value set once holds for all later calls.
 */
#include "platform/headless/HeadlessCommandLine.h"

#include <vector>

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/CommandLine.h"

namespace {

String& CurrentFolder()
{
    static String folder(u"C:\\");
    return folder;
}

bool IsSeparator(UniChar unit)
{
    return unit == u'\\' || unit == u'/';
}

bool IsDriveLetter(UniChar unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// Splits the text after the drive into names, applying "." and ".." (never above
// the drive's root).
void AppendNames(std::vector<String*>& names, const UniChar* units, u32 length)
{
    u32 i = 0;
    while (i < length) {
        while (i < length && IsSeparator(units[i]))
            ++i;
        u32 start = i;
        while (i < length && !IsSeparator(units[i]))
            ++i;
        u32 count = i - start;
        if (count == 0 || (count == 1 && units[start] == u'.'))
            continue;
        // The stack may already hold the current folder's names, so ".." can remove those too:
        // with "C:\Books" current, "..\A" gives "C:\A".
        if (count == 2 && units[start] == u'.' && units[start + 1] == u'.') {
            if (!names.empty()) {
                names.back()->Release();
                names.pop_back();
            }
            continue;
        }
        // The vector owns one reference to each name, given up either by a later ".." or by the
        // join in PlatformFullPath.
        String* name = new String();
        name->AssignUnits(units + start, count);
        names.push_back(name);
    }
}

class StoredNameFinder : public FileVisitor {
public:
    explicit StoredNameFinder(const String& wanted) : m_wanted(wanted) {}
    bool Visit(File& file) override
    {
        String name;
        file.GetName(name);
        // The first equal name is kept; later matches do not overwrite it.
        if (!m_found && name.Compare(m_wanted, false) == 0) {
            m_name.Assign(name);
            m_found = true;
        }
        return true;
    }

    // Held by reference, so the wanted name must outlive the finder.
    const String& m_wanted;
    String m_name;
    bool m_found = false;
};

}  // namespace

void SetHeadlessCurrentFolder(const String& folder)
{
    CurrentFolder().Assign(folder);
}

bool PlatformFullPath(const String& part, String& fullPath, u32& nameStart)
{
    const UniChar* units = part.Data();
    u32 length = part.Length();
    if (length == 0)
        return false;
    const String& current = CurrentFolder();
    UniChar drive = u'C';
    if (current.Length() >= 2 && current.At(1) == u':' && IsDriveLetter(current.At(0)))
        drive = current.At(0);

    std::vector<String*> names;
    // A drive letter makes the part absolute even without a separator: "D:a" becomes "D:\a" and
    // the current folder is not used.
    if (length >= 2 && units[1] == u':' && IsDriveLetter(units[0])) {
        drive = units[0];
        AppendNames(names, units + 2, length - 2);
    } else if (IsSeparator(units[0])) {
        AppendNames(names, units, length);
    } else {
        u32 skip = (current.Length() >= 2 && current.At(1) == u':') ? 2 : 0;
        AppendNames(names, current.Data() + skip, current.Length() - skip);
        AppendNames(names, units, length);
    }

    UniChar root[3] = {drive, u':', u'\\'};
    fullPath.AssignUnits(root, 3);
    nameStart = 3;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            fullPath.AppendUnits(u"\\", 1);
        // Overwritten on each pass, so it ends at the last name: for "C:\Books\A.txt" it goes from
        // 3 to 9.
        nameStart = fullPath.Length();
        fullPath.Append(*names[i]);
        names[i]->Release();
    }
    // A part naming a folder ("Books\") has an empty name part.
    if (IsSeparator(units[length - 1]) && !names.empty()) {
        // The strings were released in the loop, but the vector still counts them, so only its
        // emptiness may be asked here.
        fullPath.AppendUnits(u"\\", 1);
        nameStart = fullPath.Length();
    }
    return true;
}

bool PlatformStoredName(const String& path, String& storedName)
{
    int slash = path.FindChar(u'\\', String::kFindLast | String::kFindCaseSensitive);
    if (slash < 0 || u32(slash) + 1 >= path.Length())
        return false;
    String folderPath, name;
    // The folder keeps its backslash: "C:\A\b.txt" has its last one at 4, which gives "C:\A\" and
    // "b.txt".
    path.Substring(folderPath, 0, u32(slash) + 1);
    path.Substring(name, u32(slash) + 1, path.Length() - u32(slash) - 1);
    File folder(folderPath);
    StoredNameFinder finder(name);
    folder.List(finder, name, false);
    if (!finder.m_found)
        return false;
    storedName.Assign(finder.m_name);
    return true;
}
