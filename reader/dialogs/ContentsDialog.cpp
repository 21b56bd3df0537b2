/*
 * Lists a book's chapters, each row carrying the chapter's text offset, and selects the current
 * one.
 */
#include "reader/dialogs/ContentsDialog.h"

#include "book/formats/Book.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "reader/ReaderStrings.h"

namespace {

String Title()
{
    const String* text = LocalString(StrContentsTitle);
    return text ? String(*text) : String(u"Contents");
}

}  // namespace

ContentsDialog::ContentsDialog(Book& book, Window* owner, int currentPage, int currentChapter)
    : ListDialog(kCommandId, Title(), currentPage, owner)
{
    const u16 count = book.ChapterCount();
    for (u16 i = 0; i < count; ++i) {
        u32 offset = 0;
        String title;
        // A chapter that cannot be read still gets a row, with an empty title, so that row indexes
        // stay equal to chapter indexes; the selection below relies on it.
        if (!book.Chapter(i, &offset, title))
            title.AssignWide(u"");
        AddRow(title, int(offset), int(offset), i + 1 == count);
    }
    if (currentChapter >= 0 && currentChapter < int(count))
        SetSelectedIndex(currentChapter);
    HandleEvent(EventRefreshCommands, nullptr);
}
