#include "reader/views/NotesExport.h"

#include <cstdio>
#include <cstring>

#include "book/formats/Book.h"
#include "book/layout/PaginationCache.h"
#include "foundation/CodePage.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/annotations/NoteQuote.h"

namespace {

const char kDivider[] = "-------------------------------------------";
const u8 kCrLf[2] = {'\r', '\n'};
const u32 kNotesCreator = FourCC('t', 't', 'x', 't');
const u32 kNotesType = FourCC('T', 'E', 'X', 'T');

void AppendBytes(ByteArray& out, const char* text) { out.AppendBytes(text, u32(std::strlen(text))); }

void AppendLineEnd(ByteArray& out) { out.AppendBytes(kCrLf, 2); }

// The text in code page 1, every CR, LF or CR LF inside it written as CR LF.
void AppendText(ByteArray& out, const String& text)
{
    const u32 length = text.Length();
    u32 runStart = 0;
    for (u32 i = 0; i <= length; ++i) {
        const bool end = i == length;
        const UniChar unit = end ? 0 : text.At(i);
        if (!end && unit != u'\r' && unit != u'\n')
            continue;
        if (i > runStart) {
            String run;
            text.Substring(run, runStart, i - runStart);
            AppendBytes(out, run.NarrowText(kCodePageHandheld));
        }
        if (end)
            break;
        AppendLineEnd(out);
        if (unit == u'\r' && i + 1 < length && text.At(i + 1) == u'\n')
            ++i;
        runStart = i + 1;
    }
}

void AppendLine(ByteArray& out, const char* text)
{
    AppendBytes(out, text);
    AppendLineEnd(out);
}

// One-based page number of a text offset.
unsigned PageNumber(const PaginationCache& pages, u32 offset) { return unsigned(pages.PageForOffset(offset)) + 1; }

}  // namespace

void BuildNotesExport(Book& book, const AnnotationStore& notes, const PaginationCache& pages, const String& title,
                      ByteArray& out)
{
    out.SetByteLength(0, false);
    AppendLine(out, kDivider);
    AppendBytes(out, "Notes for: ");
    AppendText(out, title);
    AppendLineEnd(out);
    AppendLine(out, kDivider);
    AppendLineEnd(out);

    const int count = notes.NoteCount();
    for (int i = 0; i < count; ++i) {
        u32 start = 0;
        u32 end = 0;
        int pen = 0;
        String quote;
        String text;
        if (!notes.GetNote(i, start, end, pen, quote, text))
            continue;
        AppendLine(out, kDivider);
        const unsigned first = PageNumber(pages, start);
        const unsigned last = PageNumber(pages, end);
        char label[40];
        if (first == last)
            std::snprintf(label, sizeof label, "p. %u: ", first);
        else
            std::snprintf(label, sizeof label, "pp. %u-%u: ", first, last);
        AppendBytes(out, label);
        // A quote is one line, also one an earlier version made across paragraphs.
        JoinLines(quote);
        AppendText(out, quote);
        AppendLineEnd(out);
        // The book counts the chapters that begin strictly before the position it is
        // given: one past the start counts a chapter beginning on the start itself.
        const int chapter = book.ChapterAtPosition(start < 0xFFFFFFFFu ? start + 1 : start);
        if (chapter >= 0) {
            u32 position = 0;
            String name;
            if (book.Chapter(u16(chapter), &position, name)) {
                AppendBytes(out, "Chapter: ");
                AppendText(out, name);
                AppendLineEnd(out);
            }
        }
        AppendText(out, text);
        AppendLineEnd(out);
        AppendLineEnd(out);
    }
}

int WriteFileReplacing(const File& target, const ByteArray& bytes)
{
    if (!target.HasPeer() || target.IsFolder())
        return 1;
    String path;
    target.GetPath(path);
    path.AppendNarrow(".tmp", kCodePageHandheld);
    File temporary(path);
    if (temporary.Exists() && (temporary.IsFolder() || !temporary.Delete()))
        return 1;
    if (temporary.Create(kNotesCreator, kNotesType) != 0)
        return 1;
    const bool written = temporary.Open(kFileReadWrite) == 0 && temporary.Seek(0) == 0 &&
                         (bytes.ByteLength() == 0 || temporary.Write(bytes.Data(), bytes.ByteLength()) == 0);
    temporary.Close();
    if (!written) {
        temporary.Delete();
        return 1;
    }
    if (temporary.RenameOver(target) != 0) {
        // A platform that cannot replace in one step removes the target first; the
        // new file is then the only copy of the notes and stays.
        if (target.Exists())
            temporary.Delete();
        return 1;
    }
    return 0;
}

void NotesFileNameFor(const String& bookFileName, String& name)
{
    const int dot = bookFileName.FindChar(u'.', String::kFindLast);
    if (dot > 0)
        bookFileName.Substring(name, 0, u32(dot));
    else
        name.Assign(bookFileName);
    name.AppendNarrow(".txt", kCodePageHandheld);
}
