#pragma once
// The program's command line as a list of arguments, normally book paths. The
// reader gives Run (it opens each path); the base only splits and keeps.
//
// Splitting works on UTF-16 text, so paths keep every character the platform
// passed (the platform hands over its wide command line where it has one). The
// line is split into arguments by Windows' own rules (SplitArguments), so that
// quoted and unquoted paths on one line are all kept, as a launcher that quotes
// only the paths with blanks in them expects; empty arguments are skipped. Every
// argument then becomes a full path, so it names the same file whichever folder
// the program later runs from:
// - an argument with quotes in it becomes the full path of the text as given;
// - one without becomes its full path with the file's name as stored on disk when
//   the file exists, else the full path of the name as given (so the opener can
//   report the missing file by name). Parts with wildcards ("*" or "?") are never
//   searched for.

#include <vector>

#include "foundation/String.h"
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

// One argument of a line: its text, and whether quotes took part in it.
struct CommandLineArgument {
    String text;
    bool quoted = false;
};
// The arguments of a line (without the program's own name) as Windows splits them
// (CommandLineToArgvW): blanks and tabs outside quotes separate; quotes group and
// are removed; 2n backslashes before a quote give n backslashes, 2n + 1 give n and a
// quote mark; other backslashes stay; a quote doubled inside quotes gives a quote
// mark and ends the quotes; an unclosed quote runs to the end. Empty arguments ("")
// are kept.
void SplitArguments(const String& line, std::vector<CommandLineArgument>& arguments);

// The platform's two file-system look-ups behind the splitting.
// The full path of the part (relative parts are taken from the current folder) and
// the index at which its file-name part begins; false when no path can be made.
bool PlatformFullPath(const String& part, String& fullPath, u32& nameStart);
// The name of the existing file or folder at the path as stored on disk (its long
// name, in its stored letter case); false when nothing is there. The path holds
// no wildcards.
bool PlatformStoredName(const String& path, String& storedName);
