/*
 * Lists a book's bookmarks as rows and removes the selected one from the store. Fill builds the
 * rows in store order, so a row's index is also the bookmark's index, which RemoveSelected depends
 * on. The dialog registers itself as an event handler to catch the Remove command, and rebuilds
 * the whole list after a removal.
 */
#include "reader/dialogs/BookmarkChooser.h"

#include "book/formats/Book.h"
#include "book/layout/PageLayout.h"
#include "book/layout/PaginationCache.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"
#include "reader/annotations/AnnotationStore.h"

namespace {

String Title()
{
    const String* text = LocalString(StrChooseBookmarkTitle);
    return text ? String(*text) : String(u"Choose Bookmark");
}

}  // namespace

u32 LastOffsetOfPage(const PaginationCache& pages, Book& book, u32 page)
{
    // A page of kNoTextPosition skips the lookup, and the test for zero keeps next - 1 from
    // wrapping round. If the next page starts at 500, the result is 499.
    const u32 next = page == kNoTextPosition ? kNoTextPosition : pages.PageStart(page + 1);
    if (next != kNoTextPosition && next > 0)
        return next - 1;
    // The last page known reaches the end of the text.
    const u32 length = book.TextLength();
    return length > 0 ? length - 1 : 0;
}

BookmarkChooser::BookmarkChooser(AnnotationStore& notes, int currentPage, Book& book, PaginationCache& pages,
                                 Window* owner)
    : ListDialog(kCommandId, Title(), currentPage, owner), m_notes(notes), m_book(book), m_pages(pages)
{
    Fill();
    AddHandler(static_cast<EventHandler*>(this), false);
    HandleEvent(EventRefreshCommands, nullptr);
}

// The handler is part of this object, so it must be taken out before the object goes.
BookmarkChooser::~BookmarkChooser() { RemoveHandler(static_cast<EventHandler*>(this)); }

void BookmarkChooser::Fill()
{
    const int count = m_notes.BookmarkCount();
    for (int i = 0; i < count; ++i) {
        const u32 offset = m_notes.BookmarkOffset(i);
        const u32 page = m_pages.PageForOffset(offset);
        String text;
        text.FormatWide(u"p. %d", int(page + 1));
        // A chapter that starts partway down a page gives the row its title, because the page's
        // last character decides.
        const i16 chapter = m_book.ChapterAtPosition(LastOffsetOfPage(m_pages, m_book, page));
        if (chapter >= 0) {
            u32 start = 0;
            String title;
            if (m_book.Chapter(u16(chapter), &start, title)) {
                title.TrimSpaces();
                text.AppendWide(u": ");
                text.Append(title);
            }
        }
        AddRow(text, int(offset), int(offset), i + 1 == count);
    }
}

void BookmarkChooser::RemoveSelected()
{
    const int index = GetSelectedIndex();
    if (index < 0 || !m_notes.RemoveBookmark(index))
        return;
    // Fill only appends, so the old rows must go first.
    Clear();
    Fill();
    ListCommandEvent changed(kListId, 0, -1);
    HandleEvent(EventCommand, &changed);
    if (CommandTarget* target = ResultTarget())
        target->HandleEvent(EventBookmarksChanged, nullptr);
}

bool BookmarkChooser::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type != EventCommand)
        return false;
    CommandEvent* command = AsCommandEvent(payload);
    if (!command || command->id != kRemoveId)
        return false;
    RemoveSelected();
    HandleEvent(EventRefreshCommands, nullptr);
    return true;
}
