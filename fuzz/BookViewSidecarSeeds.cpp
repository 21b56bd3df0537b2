// Writes the seed corpus of fuzz_bookview_sidecar: whole sidecar files as book
// view sessions over the fuzz target's book leave them (a fresh one, one with
// bookmarks and notes on a later page, one from two-page mode), and the same with
// the older window-size keys and with the page table cut short.
// Usage: bookview_sidecar_seeds <corpus folder>

#include <cstdio>
#include <string>

#include "book/layout/PaginationCache.h"
#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/Settings.h"
#include "tools/viewsession/BookViewSession.h"
#include "reader/ReaderCommands.h"
#include "reader/views/BookView.h"

namespace {

// The fuzz target and its seeds share one small book of a few pages.
constexpr std::size_t kBookLength = 4000;

std::string s_folder;

bool Save(const File& sidecar, const char* name)
{
    File file(sidecar);
    ByteArray bytes;
    if (file.Open(kFileRead) != 0)
        return false;
    file.ReadRest(bytes);
    file.Close();
    const std::string path = s_folder + "/" + name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool ok = std::fwrite(bytes.Data(), 1, bytes.ByteLength(), out) == bytes.ByteLength();
    return std::fclose(out) == 0 && ok;
}

void Command(BookView& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventCommand, &command);
}

void PutInt(KeyedRecordFile& sidecar, const char* key, int value)
{
    const u32 v = u32(value);
    const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
    sidecar.SetBytes(String(key, kCodePageHandheld), b, 4);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    s_folder = argv[1];
    BookViewSession session(kBookLength);
    bool ok = true;
    File(session.SidecarFile()).Delete();
    session.Open();
    session.Close();
    ok = Save(session.SidecarFile(), "fresh.kz") && ok;

    if (BookView* view = session.Open()) {
        view->GoToPage(5, BookView::ShowNow::Yes);
        Command(*view, CmdToggleBookmark);
        view->AddHighlight(view->CurrentOffset() + 10, view->CurrentOffset() + 60, 2, false);
        Command(*view, CmdAddNote);
    }
    session.Close();
    ok = Save(session.SidecarFile(), "annotated.kz") && ok;

    Settings::SetBool(String(u"TwoPages"), true);
    session.Open();
    session.Close();
    Settings::SetBool(String(u"TwoPages"), false);
    ok = Save(session.SidecarFile(), "two-pages.kz") && ok;

    {
        KeyedRecordFile sidecar(session.SidecarFile(), FourCC('V', 'k', 'k', 'z'), kKeyedWritable | kKeyedWrapped, 0);
        sidecar.Remove(String(u"ReaderPageWidth"));
        sidecar.Remove(String(u"ReaderPageHeight"));
        PutInt(sidecar, "ReaderWidth", 760);
        PutInt(sidecar, "ReaderHeight", 5000);
        PutInt(sidecar, "CurrentPage", 400);
    }
    ok = Save(session.SidecarFile(), "older-keys.kz") && ok;

    {
        KeyedRecordFile sidecar(session.SidecarFile(), FourCC('V', 'k', 'k', 'z'), kKeyedWritable | kKeyedWrapped, 0);
        const u8 incomplete = 0;
        sidecar.SetBytes(String(u"Pagination.Complete"), &incomplete, 1);
        PutInt(sidecar, "Pagination.TotalPages", 2);
        PutInt(sidecar, "CurrentOffset", 8000);
    }
    ok = Save(session.SidecarFile(), "cut-table.kz") && ok;
    return ok ? 0 : 1;
}
