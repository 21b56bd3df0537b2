/*
 * Keeps the table of book kinds and feeds it to the Open dialog and the drop targets, so a row
 * added here reaches both.
 */
#include "reader/BookFileKinds.h"

#include "foundation/String.h"
#include "framework/FileDialog.h"
#include "framework/FileDropTarget.h"

const BookFileKind kBookFileKinds[] = {
    {u".zdb", FourCC('Z', 'D', 'B', ' '), u"Orra Database"},
    {u".zrc", FourCC('Z', 'R', 'C', ' '), u"Orra Resource Database"},
};
// Computed from the table, so it follows when a row is added.
const int kBookFileKindCount = int(sizeof kBookFileKinds / sizeof kBookFileKinds[0]);

const char16_t kSidecarExtension[] = u".kz";

void AddBookFileFilters(FileDialog& dialog)
{
    for (const BookFileKind& kind : kBookFileKinds) {
        FileFilter filter;
        filter.Set(String(kind.extension), String(kind.description));
        dialog.AddFilter(filter);
    }
}

void AcceptBookFiles(FileDropTarget& drops)
{
    for (const BookFileKind& kind : kBookFileKinds)
        drops.AddExtension(String(kind.extension));
}
