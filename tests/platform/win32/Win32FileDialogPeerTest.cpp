#include <gtest/gtest.h>

#include <string>

#include "foundation/File.h"
#include "framework/CommandTarget.h"
#include "framework/Event.h"
#include "framework/FileDialog.h"
#include "platform/win32/Win32FileDialogPeer.h"

#include <commdlg.h>
#undef ChooseColor

namespace {

FileDialog* MakeDialog(int mode, int filters, CommandTarget* owner)
{
    FileDialog* dialog = new FileDialog(mode, owner);
    const char16_t* extensions[] = {u".zdb", u".zrc", u".zth", u".kz", u".txt", u".zok"};
    for (int i = 0; i < filters; ++i) {
        FileFilter filter;
        filter.Set(String(extensions[i]), String(u"Books"));
        dialog->AddFilter(filter);
    }
    return dialog;
}

TEST(Win32FileDialogPeer, FilterListPlacesAllFilesByModeAndCount)
{
    const std::u16string zdb = std::u16string(u"Books (*.zdb)\0*.zdb\0", 20);
    const std::u16string zrc = std::u16string(u"Books (*.zrc)\0*.zrc\0", 20);
    const std::u16string all = std::u16string(u"All Files (*.*)\0*.*\0", 20);
    struct Case {
        const char* name;
        int mode;
        int filters;
        std::u16string prefix;  // the list begins so
        bool endsWithAll;
    } cases[] = {
        {"open with two filters lists All Files last", FileDialog::kModeOpen, 2, zdb + zrc, true},
        {"open with five filters lists All Files first", FileDialog::kModeOpen, 5, all + zdb, false},
        {"save with one filter has no All Files", FileDialog::kModeSave, 1, zdb, false},
        {"save with no filter has only All Files", FileDialog::kModeSave, 0, all, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialog* dialog = MakeDialog(c.mode, c.filters, nullptr);
        const std::u16string list = Win32FileDialogPeer::FilterList(*dialog);
        delete dialog;
        EXPECT_EQ(list.compare(0, c.prefix.size(), c.prefix), 0);
        // A second zero ends the list.
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list[list.size() - 1], 0);
        EXPECT_EQ(list[list.size() - 2], 0);
        const bool endsWithAll = list.size() > all.size() &&
                                 list.compare(list.size() - 1 - all.size(), all.size(), all) == 0;
        EXPECT_EQ(endsWithAll, c.endsWithAll);
        size_t count = 0;
        for (size_t at = 0; (at = list.find(u"All Files", at)) != std::u16string::npos; ++at)
            ++count;
        EXPECT_EQ(count, c.filters > 4 || c.endsWithAll ? 1u : 0u);
    }
}

TEST(Win32FileDialogPeer, SaveAsksBeforeReplacingAndNeitherMovesTheCurrentFolder)
{
    const DWORD open = Win32FileDialogPeer::Flags(FileDialog::kModeOpen);
    const DWORD save = Win32FileDialogPeer::Flags(FileDialog::kModeSave);
    EXPECT_EQ(open & 0xC80020u, 0xC80020u);
    EXPECT_NE(open & OFN_NOCHANGEDIR, 0u);
    EXPECT_NE(save & OFN_NOCHANGEDIR, 0u);
    EXPECT_NE(save & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_EQ(open & OFN_OVERWRITEPROMPT, 0u);
}

TEST(Win32FileDialogPeer, HookCentresAndIncludesEveryItem)
{
    const Point origin = Win32FileDialogPeer::CentredOrigin(Rect(0, 30, 1024, 738), 501, 300);
    EXPECT_EQ(origin.x, 512 - 250);
    EXPECT_EQ(origin.y, 30 + 369 - 150);
    EXPECT_TRUE(Win32FileDialogPeer::IncludeNotification(CDN_INCLUDEITEM));
    EXPECT_FALSE(Win32FileDialogPeer::IncludeNotification(CDN_SELCHANGE));
}

// Keeps the results the dialog sends.
class ResultTarget : public CommandTarget {
public:
    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    bool HandleEvent(EventType type, Event* payload) override
    {
        types.push_back(type);
        auto* opened = static_cast<OpenBookEvent*>(payload);
        if (opened && opened->GetFile())
            opened->GetFile()->GetPath(path);
        return true;
    }
    void PostEvent(EventType, Event* payload, int) override { delete payload; }
    std::vector<EventType> types;
    String path;
};

struct Asked {
    DWORD flags = 0;
    DWORD filterIndex = 0;
    std::u16string initialName;
    bool save = false;
};
Asked s_asked;
const char16_t* s_answerPath = nullptr;
DWORD s_answerFilter = 0;

BOOL ScriptedDialog(tagOFNW* record, bool save)
{
    s_asked = {record->Flags, record->nFilterIndex,
               std::u16string(reinterpret_cast<const char16_t*>(record->lpstrFile)), save};
    if (!s_answerPath)
        return FALSE;
    std::u16string path(s_answerPath);
    if (path.size() >= record->nMaxFile)
        return FALSE;
    for (size_t i = 0; i <= path.size(); ++i)
        record->lpstrFile[i] = WCHAR(path.c_str()[i]);
    record->nFilterIndex = s_answerFilter;
    return TRUE;
}

TEST(Win32FileDialogPeer, ChosenPathAndFilterReachTheTarget)
{
    Win32FileDialogPeer::SetDialogForTesting(ScriptedDialog);
    // A name no 8-bit code page holds whole comes back as the system gave it.
    const char16_t* chosen = u"C:\\Books\\\u65E5\u672C.zdb";
    {
        ResultTarget target;
        FileDialog* dialog = MakeDialog(FileDialog::kModeOpen, 2, &target);
        const String initial(u"Novel.zdb");
        dialog->SetFileName(&initial);
        dialog->SetFilterIndex(0);
        s_answerPath = chosen;
        s_answerFilter = 2;
        CreateFileDialogPeer(dialog)->Run();  // deletes the dialog and the peer
        EXPECT_FALSE(s_asked.save);
        EXPECT_EQ(s_asked.filterIndex, 1u);
        EXPECT_EQ(s_asked.initialName, u"Novel.zdb");
        ASSERT_EQ(target.types.size(), 1u);
        EXPECT_EQ(target.types[0], EventType(EventOpenFile));
        EXPECT_EQ(std::u16string(target.path.Data(), target.path.Length()), std::u16string(chosen));
    }
    {
        ResultTarget target;
        FileDialog* dialog = MakeDialog(FileDialog::kModeSave, 1, &target);
        s_answerPath = nullptr;
        CreateFileDialogPeer(dialog)->Run();
        EXPECT_TRUE(s_asked.save);
        EXPECT_NE(s_asked.flags & OFN_OVERWRITEPROMPT, 0u);
        ASSERT_EQ(target.types.size(), 1u);
        EXPECT_EQ(target.types[0], EventType(EventQuitIfNoMainWindow));
    }
    Win32FileDialogPeer::SetDialogForTesting(nullptr);
}

}  // namespace
