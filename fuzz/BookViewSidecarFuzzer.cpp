// Whole sidecar files from anyone, opened by a book view over a small book: the
// reading state, the page table and the annotations together. The view must open
// and paginate without a fault and end in a sane state: its page inside the table,
// its page no larger than the work area and no smaller than its minimum, the
// reading position reachable once pagination is done, the slider on a page that
// exists; page turns, a bookmark, a note and closing must work on whatever it
// read, and what it writes must open again with the same reading position.
// Opened and closed without a change, the file is either kept aside as it was
// ("<name>.bad") or was read whole: its bookmarks and notes come back byte for
// byte, and it held no value that a save writes over unread.

#include <memory>
#include <string>
#include <vector>

#include "book/layout/PaginationCache.h"
#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "reader/model/ReadingState.h"
#include "reader/model/Sidecar.h"
#include "tools/viewsession/BookViewSession.h"
#include "fuzz/FuzzScratch.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "reader/ReaderCommands.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/views/BookView.h"
#include "reader/views/PageSlider.h"

namespace {

// The fuzz target and its seeds share one small book of a few pages.
constexpr std::size_t kBookLength = 4000;

BookViewSession& Session()
{
    static BookViewSession* session = new BookViewSession(kBookLength);
    return *session;
}

void Command(BookView& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventCommand, &command);
}

constexpr u32 kSidecarType = FourCC('V', 'k', 'k', 'z');

std::string BytesOf(const File& file)
{
    File f(file);
    ByteArray bytes;
    if (f.Open(kFileRead) != 0)
        return std::string();
    f.ReadRest(bytes);
    f.Close();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength());
}

void WriteSidecar(const File& file, const u8* data, std::size_t size)
{
    File sidecar(file);
    sidecar.Delete();
    if (sidecar.Create(0, 0) != 0 || sidecar.Open(kFileWrite) != 0)
        FuzzFailure("cannot write the sidecar");
    if (size > 0 && sidecar.Write(data, u32(size)) != 0)
        FuzzFailure("cannot write the sidecar");
    sidecar.Close();
}

File Beside(const File& file, const char16_t* suffix)
{
    String path;
    file.GetPath(path);
    path.AppendWide(suffix);
    return File(path);
}

std::vector<u8> ValueOf(const KeyedRecordFile& records, const char* key)
{
    ByteArray* bytes = nullptr;
    if (!records.GetByteArray(String(key, kCodePageHandheld), bytes) || !bytes)
        return {};
    std::vector<u8> value(bytes->Data(), bytes->Data() + bytes->ByteLength());
    bytes->Release();
    return value;
}

// The input opened by a view and closed again, nothing changed. The book takes
// the file only when it is the book's (or no one's); another book's stays as it
// was. The book's is either set aside with its bytes, or held nothing the view
// could not read: then what the view writes back keeps the bookmarks and notes as
// they were, and a page table read back and written as it was gives its own bytes.
void CheckKeptOrSetAside(BookViewSession& session, const u8* data, std::size_t size)
{
    const File& sidecar = session.SidecarFile();
    File aside = Beside(sidecar, u".bad");
    aside.Delete();
    WriteSidecar(sidecar, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<File> used(SidecarPathForBook(session.BookFile()));
    const bool own = used && IsSameBookPath(*used, sidecar);
    const KeyedRecordFile before(sidecar, kSidecarType, kKeyedWrapped, 0);
    std::vector<std::pair<const char*, std::vector<u8>>> annotations;
    for (const char* key : {"Boomarks.Version", "Boomarks.TotalNumber", "Boomarks.Data", "Notes2.Data"}) {
        if (before.GetLength(String(key, kCodePageHandheld)) >= 0)
            annotations.push_back({key, ValueOf(before, key)});
    }
    const bool legacy = before.GetLength(String(u"Notes.Data")) >= 0;
    {
        KeyedRecordFile copy(sidecar, kSidecarType, kKeyedWrapped, 0);
        PaginationCache pages(&copy);
        if (!pages.IsDamaged()) {
            pages.Save();
            const char* keys[] = {"Pagination.Version", "Pagination.Complete", "Pagination.CurrentPage",
                                  "Pagination.CurrentOffset", "Pagination.CurrentStyle", "Pagination.Data",
                                  "Pagination.TotalPages", "Pagination.PageWidth", "Pagination.PageHeight",
                                  "Pagination.LineSpacing", "Pagination.NormalFont", "Pagination.LargeFont",
                                  "Pagination.NormalFontSize", "Pagination.LargeFontSize",
                                  "Pagination.FontSmoothing", "Pagination.BookLength", "Pagination.BookID"};
            u8 version[4] = {};
            const bool current = before.GetLength(String("Pagination.Version", kCodePageHandheld)) == 4 &&
                                 before.GetBytes(String("Pagination.Version", kCodePageHandheld), version, 4) &&
                                 u32(version[0] | version[1] << 8 | version[2] << 16 | u32(version[3]) << 24) ==
                                     PaginationCache::kVersion;
            for (const char* key : keys) {
                if (current && before.GetLength(String(key, kCodePageHandheld)) >= 0 &&
                    ValueOf(copy, key) != ValueOf(before, key))
                    FuzzFailure("a page table written back otherwise was not called damaged");
            }
        }
    }

    if (!session.Open(BookViewSession::Paginate::No))
        return;
    session.Close();
    if (!own) {
        if (BytesOf(sidecar) != input)
            FuzzFailure("another book's sidecar was changed");
        if (used)
            used->Delete();
        return;
    }
    if (aside.Exists()) {
        if (BytesOf(aside) != input)
            FuzzFailure("the copy set aside is not the file as it was");
        aside.Delete();
        return;
    }
    if (size > 0 && (before.IsUnreadable() || before.LostValues()))
        FuzzFailure("a file that could not be read whole was written over");
    if (IsReadingStateDamaged(before))
        FuzzFailure("a reading state that could not be read was written over");
    const KeyedRecordFile after(sidecar, kSidecarType, kKeyedWrapped, 0);
    for (const auto& value : annotations) {
        if (legacy && std::string(value.first) == "Notes2.Data")
            continue;
        if (ValueOf(after, value.first) != value.second)
            FuzzFailure("bookmarks or notes were written back otherwise and the file was not set aside");
    }
}

void CheckSane(BookView& view)
{
    const int count = view.PageCount();
    if (view.CurrentPage() < -1 || (count > 0 && view.CurrentPage() > count - 1))
        FuzzFailure("the page on view lies outside the table");
    if (count == 0 && view.CurrentPage() > 0)
        FuzzFailure("a page on view without a table");
    Rect text;
    view.GetTextRect(text);
    Rect work;
    SystemServices::WorkArea(work);
    if (text.width > work.width || text.height > work.height)
        FuzzFailure("a page larger than the work area");
    if (text.width < TextPageView::kMinimumTextSide || text.height < TextPageView::kMinimumTextSide)
        FuzzFailure("a page below the minimum");
    if (view.Slider().GetCurrentPage() < 0 || (count > 0 && view.Slider().GetCurrentPage() > count - 1))
        FuzzFailure("the slider on a page that does not exist");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    BookViewSession& session = Session();
    HeadlessResetDialogs();
    CheckKeptOrSetAside(session, data, size);
    Beside(session.SidecarFile(), u".bad").Delete();
    WriteSidecar(session.SidecarFile(), data, size);
    BookView* view = session.Open();
    if (!view)
        return 0;
    CheckSane(*view);
    if (view->GetPagination().IsComplete() && !view->IsReadingPositionReachable())
        FuzzFailure("a complete table that does not reach the reading position");

    for (int id : {CmdNextPage, CmdLastPage, CmdPreviousPage, CmdToggleBookmark, CmdAddNote, CmdFirstPage})
        Command(*view, id);
    view->GoToOffset(view->CurrentOffset(), BookView::ShowNow::Yes);
    CheckSane(*view);
    const int notes = view->GetAnnotations().NoteCount();
    const u32 offset = view->CurrentOffset();
    session.Close();

    view = session.Open();
    if (!view)
        return 0;
    CheckSane(*view);
    if (view->GetAnnotations().NoteCount() != notes)
        FuzzFailure("the notes did not come back");
    if (view->CurrentOffset() != offset)
        FuzzFailure("the reading position did not come back");
    session.Close();
    return 0;
}
