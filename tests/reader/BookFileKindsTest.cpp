// The one table of book file kinds, as its two users see it: the Open dialog
// lists one filter per kind, with the names the reader has always shown, and a
// drop takes files of those kinds in any letter case and nothing else, not even
// the sidecars kept for them.

#include "reader/BookFileKinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "framework/DragEvent.h"
#include "framework/FileDialog.h"
#include "framework/FileDropTarget.h"
#include "framework/HandlerChain.h"
#include "tests/framework/StandInApplication.h"
#include "tests/framework/TransferTestPlatform.h"

namespace {

std::u16string Units(const UniChar* text)
{
    std::u16string units;
    while (*text)
        units += char16_t(*text++);
    return units;
}

TEST(BookFileKindsTest, TheOpenDialogListsEveryKindInTheTablesOrder)
{
    StandInApplication application;
    std::unique_ptr<FileDialog> dialog(new FileDialog(FileDialog::kModeOpen, nullptr));
    AddBookFileFilters(*dialog);
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u".zdb", u"Orra Database"},
        {u".zrc", u"Orra Resource Database"},
    };
    ASSERT_EQ(dialog->FilterCount(), int(expected.size()));
    ASSERT_EQ(kBookFileKindCount, int(expected.size()));
    for (int i = 0; i < dialog->FilterCount(); ++i) {
        FileFilter filter;
        dialog->GetFilter(&filter, i);
        EXPECT_EQ(Units(filter.extension), expected[size_t(i)].first);
        EXPECT_EQ(Units(filter.description), expected[size_t(i)].second);
    }
    EXPECT_EQ(kBookFileKinds[0].fileType, FourCC('Z', 'D', 'B', ' ')) << "the reader's document type";
}

TEST(BookFileKindsTest, ADropTakesTheBookKindsOnly)
{
    StandInApplication application;
    FileDropTarget drops(nullptr);
    AcceptBookFiles(drops);
    HandlerChain rest(nullptr);
    const struct Case {
        const char16_t* file;
        bool accepted;
    } cases[] = {
        {u"C:\\Books\\Novel.zdb", true},  {u"C:\\Books\\NOVEL.ZDB", true}, {u"C:\\Books\\Dict.zrc", true},
        {u"C:\\Books\\Dict.Zrc", true},   {u"C:\\Data\\Novel.kz", false},  {u"C:\\Books\\Novel.txt", false},
        {u"C:\\Books\\zdb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + std::u16string(c.file).size()));
        TestDragData data({c.file}, true);
        DragEvent enter(data.Description());
        EXPECT_EQ(drops.Handle(EventDragEnter, &enter, rest), c.accepted);
        EXPECT_EQ(enter.accepted != 0, c.accepted);
        DragEvent leave(data.Description());
        drops.Handle(EventDragLeave, &leave, rest);
    }
}

}  // namespace
