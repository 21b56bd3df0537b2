#include "framework/CommandLine.h"

#include "foundation/ObjectList.h"
#include "foundation/String.h"

namespace {

constexpr UniChar kQuote = u'"';
constexpr UniChar kBlank = u' ';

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

void SplitQuoted(const String& line, ObjectList& pieces)
{
    const UniChar* units = line.Data();
    u32 length = line.Length();
    u32 i = 0;
    while (i < length) {
        while (i < length && units[i] != kQuote)
            ++i;
        if (i >= length)
            break;
        u32 start = ++i;
        while (i < length && units[i] != kQuote)
            ++i;
        AppendPiece(pieces, units + start, i - start);
        ++i;  // past the closing quote (or the end)
    }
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

void SplitAtBlanks(const String& line, ObjectList& pieces)
{
    const UniChar* units = line.Data();
    u32 length = line.Length();
    u32 i = 0;
    while (i < length) {
        while (i < length && units[i] == kBlank)
            ++i;
        u32 start = i;
        while (i < length && units[i] != kBlank)
            ++i;
        if (i > start) {
            String part;
            part.AssignUnits(units + start, i - start);
            AppendExpanded(pieces, part);
        }
    }
}

}  // namespace

void SplitCommandLine(const String& line, ObjectList& pieces)
{
    if (line.FindChar(kQuote, String::kFindCaseSensitive) >= 0)
        SplitQuoted(line, pieces);
    else
        SplitAtBlanks(line, pieces);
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
