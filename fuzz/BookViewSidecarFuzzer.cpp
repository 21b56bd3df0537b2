// Whole sidecar files from anyone, opened by a book view over a small book: the
// reading state, the page table and the annotations together. The view must open
// and paginate without a fault and end in a sane state: its page inside the table,
// its page no larger than the work area and no smaller than its minimum, the
// reading position reachable once pagination is done, the slider on a page that
// exists; page turns, a bookmark, a note and closing must work on whatever it
// read, and what it writes must open again with the same reading position.

#include <memory>

#include "book/layout/PaginationCache.h"
#include "foundation/File.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "tools/viewsession/BookViewSession.h"
#include "fuzz/FuzzScratch.h"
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
    {
        File sidecar(session.SidecarFile());
        sidecar.Delete();
        if (sidecar.Create(0, 0) != 0 || sidecar.Open(kFileWrite) != 0)
            FuzzFailure("cannot write the sidecar");
        if (size > 0 && sidecar.Write(data, u32(size)) != 0)
            FuzzFailure("cannot write the sidecar");
        sidecar.Close();
    }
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
