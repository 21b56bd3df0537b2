#pragma once
// The program's command line as a list of arguments, normally book paths. The
// reader gives Run (it opens each path); the base only splits and keeps.
//
// Splitting works on UTF-16 text, so paths keep every character the platform
// passed (the platform hands over its wide command line where it has one):
// - a line holding a double quote yields the runs between each pair of quotes
//   (text outside them is dropped; an unclosed quote runs to the end of the line);
// - otherwise the line is split at blanks (empty parts are skipped) and each part
//   becomes its full path, the file's name as stored on disk when the file exists,
//   else the full path of the name as given (so the opener can report the missing
//   file by name). Parts with wildcards ("*" or "?") are never searched for.

#include "foundation/Types.h"

class ObjectList;
class String;

class CommandLine {
public:
    // A null or empty line gives no arguments.
    explicit CommandLine(const String* line);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;
    virtual ~CommandLine();
    virtual void Run() = 0;

    u32 Count() const;
    // Borrowed; null when i is not below Count.
    const String* Argument(u32 i) const;

private:
    ObjectList* m_arguments = nullptr;
};

// Appends the pieces of the line to the list as new Strings.
void SplitCommandLine(const String& line, ObjectList& pieces);

// The platform's two file-system look-ups behind the splitting.
// The full path of the part (relative parts are taken from the current folder) and
// the index at which its file-name part begins; false when no path can be made.
bool PlatformFullPath(const String& part, String& fullPath, u32& nameStart);
// The name of the existing file or folder at the path as stored on disk (its long
// name, in its stored letter case); false when nothing is there. The path holds
// no wildcards.
bool PlatformStoredName(const String& path, String& storedName);
