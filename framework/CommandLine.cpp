#include "framework/CommandLine.h"

#include <string>

#include "foundation/ObjectList.h"
#include "foundation/String.h"

namespace {

constexpr UniChar kQuote = u'"';
constexpr UniChar kBlank = u' ';
constexpr UniChar kTab = u'\t';
constexpr UniChar kBackslash = u'\\';

bool HasWildcard(const String& part)
{
    return part.FindChar(u'*', String::kFindCaseSensitive) >= 0 ||
           part.FindChar(u'?', String::kFindCaseSensitive) >= 0;
}

void AppendPiece(ObjectList& pieces, const UniChar* units, u32 count)
{
    if (count == 0)
        return;
    String* piece = new String();
    piece->AssignUnits(units, count);
    pieces.Append(piece);
    piece->Release();
}

// The part's full path, with the name as stored on disk when the file exists.
void AppendExpanded(ObjectList& pieces, const String& part)
{
    String fullPath;
    u32 nameStart = 0;
    if (!PlatformFullPath(part, fullPath, nameStart) || nameStart > fullPath.Length()) {
        AppendPiece(pieces, part.Data(), part.Length());
        return;
    }
    String stored;
    if (!HasWildcard(part) && PlatformStoredName(fullPath, stored) && !stored.IsEmpty()) {
        String piece;
        piece.AssignUnits(fullPath.Data(), nameStart);
        piece.Append(stored);
        AppendPiece(pieces, piece.Data(), piece.Length());
        return;
    }
    AppendPiece(pieces, fullPath.Data(), fullPath.Length());
}

bool IsArgumentBreak(UniChar unit)
{
    return unit == kBlank || unit == kTab;
}

// A quoted piece is a path as the shell or a launcher wrote it; only its folder is
// made full, so that it names the same file from any current folder.
void AppendFullPath(ObjectList& pieces, const String& part)
{
    String fullPath;
    u32 nameStart = 0;
    if (PlatformFullPath(part, fullPath, nameStart))
        AppendPiece(pieces, fullPath.Data(), fullPath.Length());
    else
        AppendPiece(pieces, part.Data(), part.Length());
}

}  // namespace

void SplitArguments(const String& line, std::vector<CommandLineArgument>& arguments)
{
    const UniChar* units = line.Data();
    const u32 length = line.Length();
    u32 i = 0;
    for (;;) {
        while (i < length && IsArgumentBreak(units[i]))
            ++i;
        if (i >= length)
            return;
        std::u16string text;
        bool quoted = false;
        // 1 inside quotes; the count of quotes in a row decides, as Windows does,
        // whether a doubled quote inside quotes is a quote mark or ends the quotes.
        int quotes = 0;
        u32 backslashes = 0;
        while (i < length && !(IsArgumentBreak(units[i]) && quotes == 0)) {
            const UniChar unit = units[i++];
            if (unit == kBackslash) {
                text.push_back(unit);
                ++backslashes;
                continue;
            }
            if (unit != kQuote) {
                text.push_back(unit);
                backslashes = 0;
                continue;
            }
            quoted = true;
            // 2n backslashes and a quote: n backslashes, and the quote opens or
            // closes; 2n + 1: n backslashes and a quote mark.
            if (backslashes % 2 == 0) {
                text.resize(text.size() - backslashes / 2);
                ++quotes;
            } else {
                text.resize(text.size() - backslashes / 2 - 1);
                text.push_back(kQuote);
            }
            backslashes = 0;
            while (i < length && units[i] == kQuote) {
                ++i;
                if (++quotes == 3) {
                    text.push_back(kQuote);
                    quotes = 0;
                }
            }
            if (quotes == 2)
                quotes = 0;
        }
        CommandLineArgument argument;
        argument.text.AssignUnits(reinterpret_cast<const UniChar*>(text.data()), u32(text.size()));
        argument.quoted = quoted;
        arguments.push_back(argument);
    }
}

void SplitCommandLine(const String& line, ObjectList& pieces)
{
    std::vector<CommandLineArgument> arguments;
    SplitArguments(line, arguments);
    for (const CommandLineArgument& argument : arguments) {
        if (argument.text.IsEmpty())
            continue;
        if (argument.quoted)
            AppendFullPath(pieces, argument.text);
        else
            AppendExpanded(pieces, argument.text);
    }
}

CommandLine::CommandLine(const String* line) : m_arguments(new ObjectList())
{
    if (line && !line->IsEmpty())
        SplitCommandLine(*line, *m_arguments);
}

CommandLine::~CommandLine()
{
    ReleaseAndNull(m_arguments);
}

u32 CommandLine::Count() const
{
    return m_arguments ? m_arguments->Count() : 0;
}

const String* CommandLine::Argument(u32 i) const
{
    if (!m_arguments)
        return nullptr;
    return static_cast<const String*>(m_arguments->Get(i));
}
