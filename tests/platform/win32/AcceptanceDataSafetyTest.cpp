// What the program keeps safe when things go wrong around it: a run ended from
// outside, books taken away between runs, a data folder that refuses writes for a
// while, a highlight of a single letter, and a theme change the reader cancels.
// Each scenario starts the program on a state of its own and starts it again
// where what survives a restart is the point, so the group shares no run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

// This is the introduction's title when the program runs in English, the language FreshState
// stores. A run in another language needs that language's title, as the taskkill scenario shows
// with its French literal.
const wchar_t kIntroductionTitle[] = L"Using Orra Reader";

// The name becomes the file name, and SidecarPathFor derives the sidecar from the same path, so
// two books alive in one scenario need different names.
std::wstring BookPath(const wchar_t* name)
{
    return ScratchFolder(L"orra-acceptance-data") + L"\\" + name + L".zdb";
}

// The opening goes ahead of the generated prose, so a scenario can fix the very first letters of
// the first page. The seed varies the prose, which lets page captures tell one book from another,
// and the title is what the window is later found by.
Bytes ProseBook(const char* title, u32 seed, const std::string& opening = std::string())
{
    EBookSource source;
    source.title = title;
    source.text = opening + ProseText(9000, seed) + "\n";
    return WriteEBook(source);
}

// Pages count from 0, so a book turned on twice from its start is stored as 2. The page starts at
// -1, which is no page number, so a value that could not be read is not mistaken for the first
// page. The sidecar is opened anew on each call, which lets WaitUntil poll this.
int StoredPage(const std::wstring& book)
{
    int page = -1;
    SidecarContents(SidecarPathFor(book)).ReadInt("CurrentPage", page);
    return page;
}

// A machine that never ran the program, in English.
void FreshState()
{
    // The wipe comes first, so that it cannot take away the language stored after it.
    WipeReaderState();
    StoreLanguage(L"en");
}

// Turns pages on with Page Down and answers the page's text area once it rests.
Capture TurnOn(HWND window, int pages)
{
    // The first turn needs a settled picture to compare with. If the page were still being drawn,
    // its own changes would pass for a page turn.
    Capture page;
    CaptureUntilSteady(window, page, 400, kBound);
    for (int i = 0; i < pages; ++i) {
        // The comparison base is taken anew before each key press, and the next key waits until
        // the text differs from it. Sending the keys in one burst would leave no way to tell that
        // a press was lost. A page that fails to turn is recorded as a failure, but the loop goes
        // on.
        const Capture before = TextAreaOf(page);
        Press(VK_NEXT);
        if (!CaptureUntil(window, page, [&](const Capture& c) { return !(TextAreaOf(c) == before); }))
            ADD_FAILURE() << "Page Down did not turn the page";
    }
    // The wait above ends at the first difference, which may be a half-drawn page. Callers compare
    // the answer pixel by pixel after a restart, so it has to be a page at rest.
    CaptureUntilSteady(window, page, 400, kBound);
    return TextAreaOf(page);
}

// Answers the alert showing, with Enter, once it names the text given; false when
// no such alert came within the bound.
bool AnswerAlert(ReaderProcess& reader, const wchar_t* text, DWORD bound = kBound)
{
    // The bound is a parameter because an alert raised during start-up takes longer to come than
    // one raised by a key press.
    HWND alert = reader.WaitForWindow(kMessageBoxClass, bound);
    if (!alert) {
        ADD_FAILURE() << "no alert naming \"" << Narrow(text) << "\": " << reader.WindowList();
        return false;
    }
    // The texts are read before Enter, since the alert's controls are gone once it closes. A wrong
    // text is recorded as a failure, yet the alert is still answered, so it does not stay in the
    // way of the steps that follow.
    const std::wstring texts = StaticTexts(alert);
    EXPECT_NE(texts.find(text), std::wstring::npos) << Narrow(texts);
    BringForward(alert);
    Press(VK_RETURN);
    return WaitGone(alert) && texts.find(text) != std::wstring::npos;
}

class DataSafety : public ::testing::Test {
protected:
    void SetUp() override { FreshState(); }
};

// A killed program runs none of its exit code, so whatever the second start finds was written
// while the book lay open. That start is given no path: the book can come back only from the
// stored state.
TEST_F(DataSafety, AfterAHardKillTheBookReopensAtThePageItRestedOn)
{
    const std::wstring book = BookPath(L"Night Crossing");
    ASSERT_TRUE(WriteBookFile(book, ProseBook("Night Crossing", 41)));
    Capture rested;
    {
        ReaderProcess reader;
        HWND window = StartOn(reader, {book}, L"Night Crossing");
        ASSERT_NE(window, nullptr) << reader.WindowList();
        // Two turns from page 0 rest on page 2, the number the sidecar is polled for before the
        // kill. Killing before that number is stored would race the save under test.
        rested = TurnOn(window, 2);
        // At rest the reading state is written without an exit.
        EXPECT_TRUE(WaitUntil([&] { return StoredPage(book) == 2; }, 8000)) << "stored page " << StoredPage(book);
        ASSERT_TRUE(reader.Kill());
    }
    // Read between the two runs, this shows that the list of open books was already stored before
    // the kill and not rebuilt by the next start.
    int count = 0;
    EXPECT_TRUE(ReadIntSetting(L"ReaderState.OpenWindowCount", count)) << "the open books were not listed";
    EXPECT_EQ(count, 1);

    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    HWND window = again.WaitForTitled(kReaderWindowClass, L"Night Crossing");
    ASSERT_NE(window, nullptr) << "the book did not come back: " << again.WindowList();
    ASSERT_TRUE(BringForward(window));
    Capture page;
    // Equality of the whole text area stands for the same page: same lines, same layout, same
    // look.
    EXPECT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return TextAreaOf(c) == rested; }))
        << "not at the page it rested on";
    SavePng(page, ShotPath("data-safety-after-kill.png"));
    ExitThroughTheMenu(window);
    EXPECT_EQ(again.WaitForExit(), 0);
}

TEST_F(DataSafety, BooksDeletedBetweenRunsAreToldAndTheIntroductionOpens)
{
    const std::wstring first = BookPath(L"Gone North");
    const std::wstring second = BookPath(L"Gone South");
    ASSERT_TRUE(WriteBookFile(first, ProseBook("Gone North", 42)));
    ASSERT_TRUE(WriteBookFile(second, ProseBook("Gone South", 43)));
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({first, second}));
        ASSERT_NE(reader.WaitForTitled(kReaderWindowClass, L"Gone North"), nullptr) << reader.WindowList();
        HWND window = reader.WaitForTitled(kReaderWindowClass, L"Gone South");
        ASSERT_NE(window, nullptr) << reader.WindowList();
        // A first run on a wiped state also opens the introduction. It is closed before the exit
        // so that the count below covers the two books alone.
        CloseIntroduction(reader);
        ExitThroughTheMenu(window);
        ASSERT_EQ(reader.WaitForExit(), 0);
    }
    int count = 0;
    EXPECT_TRUE(ReadIntSetting(L"ReaderState.OpenWindowCount", count));
    EXPECT_EQ(count, 2);
    // The files go after the program has exited with both books listed as open, so the next start
    // looks for books that are no longer there.
    ASSERT_TRUE(::DeleteFileW(first.c_str()));
    ASSERT_TRUE(::DeleteFileW(second.c_str()));

    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    // One alert is expected for each missing book, and each has to be answered before the next can
    // be waited for. AnswerAlert returns only once the alert is gone, so the second pass cannot
    // find the first alert again.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "first alert" : "second alert");
        ASSERT_TRUE(AnswerAlert(again, L"File not found", kStartBound));
    }
    HWND introduction = again.WaitForTitled(kReaderWindowClass, kIntroductionTitle);
    ASSERT_NE(introduction, nullptr) << "no introduction: " << again.WindowList();
    ASSERT_TRUE(BringForward(introduction));
    Capture page;
    EXPECT_TRUE(CaptureUntil(introduction, page, LooksLikeAPageOfText));
    SavePng(page, ShotPath("data-safety-books-gone.png"));
    EXPECT_FALSE(again.HasEnded());
    // Checked after the introduction shows its page, when the start has run its course; a look
    // right after the second answer could come too early to see another alert.
    EXPECT_EQ(again.FindWindowOf(kMessageBoxClass), nullptr) << "a third alert: " << again.WindowList();
    EXPECT_EQ(again.Windows(kReaderWindowClass).size(), size_t(1)) << again.WindowList();
    ExitThroughTheMenu(introduction);
    EXPECT_EQ(again.WaitForExit(), 0);
}

// The sidecar is written beside itself first and then renamed over: a folder in
// the way of that new file fails the save as a folder refusing writes does, and
// taking it away lets the next save through.
TEST_F(DataSafety, ABookmarkAddedWhileBookDataCannotBeWrittenIsSavedOnceItCan)
{
    const std::wstring book = BookPath(L"Low Tide Ledger");
    ASSERT_TRUE(WriteBookFile(book, ProseBook("Low Tide Ledger", 44)));
    ReaderProcess reader;
    HWND window = StartOn(reader, {book}, L"Low Tide Ledger");
    ASSERT_NE(window, nullptr) << reader.WindowList();
    const std::wstring sidecar = SidecarPathFor(book);
    // The first save, once the book is paginated, happens while writes still work.
    ASSERT_TRUE(WaitUntil([&] { return FileExists(sidecar); })) << "no sidecar written";
    // Taken before the bookmark is added, this is the corner without a ribbon that the later
    // capture is measured against.
    Capture plain;
    ASSERT_TRUE(CaptureUntilSteady(window, plain, 400, kBound));
    // The suffix has to match the name the program gives its new file. With any other name the
    // folder would block nothing and the save would succeed.
    const std::wstring blocker = sidecar + L".tmp";
    ASSERT_TRUE(::CreateDirectoryW(blocker.c_str(), nullptr));

    ASSERT_TRUE(BringForward(window));
    Press('B', kCtrl);
    Capture marked;
    // The ribbon is recognised by the dark pixels it adds to the corner, so its exact shape and
    // shade do not matter. It has to appear even though the save fails: the bookmark lives in the
    // program's memory first.
    EXPECT_TRUE(CaptureUntil(window, marked, [&](const Capture& c) {
        return DarkPixels(CornerOf(c)) > DarkPixels(CornerOf(plain));
    })) << "no ribbon";
    SavePng(marked, ShotPath("data-safety-unwritable-ribbon.png"));
    EXPECT_TRUE(AnswerAlert(reader, L"Error Saving Book Data"));
    // The rename never happened, so the sidecar on disk is still the one from the first save,
    // without bookmarks.
    EXPECT_TRUE(SidecarContents(sidecar).BookmarkOffsets().empty()) << "the save worked after all";
    // A page turned and rested on fails to save again, and is not told again.
    ASSERT_TRUE(BringForward(window));
    TurnOn(window, 1);
    // Here null is the wanted answer, so the wait runs its full 3.5 seconds. That leaves time for
    // the save made at rest to fail and for an alert to show, if one were coming.
    EXPECT_EQ(reader.WaitForWindow(kMessageBoxClass, 3500), nullptr) << "told again: " << reader.WindowList();

    // The folder is empty, which RemoveDirectoryW requires.
    ASSERT_TRUE(::RemoveDirectoryW(blocker.c_str()));
    ASSERT_TRUE(BringForward(window));
    // This second turn rests on page 2 and sets off the next save. That one save has to carry both
    // the new page and the bookmark still waiting since the failure.
    TurnOn(window, 1);
    EXPECT_TRUE(WaitUntil([&] { return SidecarContents(sidecar).BookmarkOffsets().size() == 1; }, 8000))
        << "the bookmark was not saved once the folder took writes";
    EXPECT_TRUE(WaitUntil([&] { return StoredPage(book) == 2; })) << "stored page " << StoredPage(book);
    EXPECT_EQ(reader.FindWindowOf(kMessageBoxClass), nullptr) << reader.WindowList();
    ExitThroughTheMenu(window);
    EXPECT_EQ(reader.WaitForExit(), 0);
    // Counted again after the exit, because ending the program may save once more and must neither
    // drop the bookmark nor store it twice.
    EXPECT_EQ(SidecarContents(sidecar).BookmarkOffsets().size(), 1u);
}

// ---- The one-letter highlight ----

// The box of the pixels that turned into the page's own pixels blended with the
// colour; empty when none did.
RECT ShadedBox(const Capture& before, const Capture& after, const u8 (&colour)[3])
{
    // The box starts inside out, with its left edge at the full width and its right edge at 0, so
    // the first matching pixel sets all four sides. A single match at (12,30) gives
    // (12,30)-(13,31), right and bottom being exclusive. With no match, right stays below left and
    // the empty box is returned.
    RECT box{after.width, after.height, 0, 0};
    if (before.width != after.width || before.height != after.height)
        return RECT{0, 0, 0, 0};
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const u8* was = PixelAt(before, x, y);
            const u8* now = PixelAt(after, x, y);
            // The pixel must have changed at all. Without this test, a pixel whose blend with the
            // colour is close to what it already was would count as shaded while nothing was drawn
            // there.
            bool blended = !(was[0] == now[0] && was[1] == now[1] && was[2] == now[2]);
            // All three channels must match the expected blend, with a difference of 1 allowed for
            // rounding. Colour and pixels are compared index by index, so the colour must be given
            // in the capture's channel order; magenta reads the same with red and blue swapped.
            for (int i = 0; i < 3 && blended; ++i)
                blended = std::abs(now[i] - HighlightBlend(colour[i], was[i])) <= 1;
            if (!blended)
                continue;
            // The type is spelled out because RECT holds LONG and x is an int, and std::min cannot
            // deduce one type from the two.
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box.right > box.left ? box : RECT{0, 0, 0, 0};
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

TEST_F(DataSafety, AHighlightOfOneLetterIsShadedAndKeptAfterARestart)
{
    // The first pen's colour before the user changes it.
    const u8 magenta[3] = {255, 0, 255};
    const std::wstring book = BookPath(L"A Ship Seen");
    ASSERT_TRUE(WriteBookFile(book, ProseBook("A Ship Seen", 45, "I saw a ship.\n")));
    // Declared outside the block, since it is compared with the page of the second run after the
    // first reader is gone.
    Capture highlighted;
    {
        ReaderProcess reader;
        HWND window = StartOn(reader, {book}, L"A Ship Seen");
        ASSERT_NE(window, nullptr) << reader.WindowList();
        Capture plain;
        ASSERT_TRUE(CaptureUntilSteady(window, plain, 400, kBound));
        const Capture text = TextAreaOf(plain);
        const std::vector<TextBand> lines = TextLines(text);
        ASSERT_FALSE(lines.empty()) << "no text on the page";
        const TextBand line = lines.front();
        RECT client;
        ::GetClientRect(window, &client);
        // The line's position counts from the corner of the text area, while the mouse needs
        // client coordinates, so the area's left and top are added to it below.
        const RECT area = PageTextArea(client.right, client.bottom);
        Press('1', kCtrl | kShift);
        // Down the stroke of the I, from its top to its bottom: the drag never
        // leaves the letter.
        const int x = area.left + line.left + 1;
        // The line's bottom is exclusive, hence the 1 taken off to end on its last row. Both
        // points share one x, a pixel inside the line's left edge.
        DragFromTo(window, POINT{x, area.top + line.top}, POINT{x, area.top + line.bottom - 1});
        ASSERT_TRUE(WaitUntil(MenuListShown)) << "the selection showed no menu";
        // Highlight is the menu's second item.
        Press(VK_DOWN);
        Press(VK_DOWN);
        Press(VK_RETURN);
        // The box lives outside the lambda so that the checks below see the last one measured.
        RECT box{0, 0, 0, 0};
        EXPECT_TRUE(CaptureUntil(window, highlighted, [&](const Capture& c) {
            box = ShadedBox(text, TextAreaOf(c), magenta);
            // The menu has to be gone as well, since it may cover part of the page and would then
            // be in the capture that is kept.
            return box.right > box.left && !MenuListShown();
        })) << "the I was not shaded";
        SavePng(highlighted, ShotPath("data-safety-one-letter.png"));
        // The box of one letter: from the line's start, narrower than "I saw".
        EXPECT_LE(box.left, line.left + 1) << Describe(box);
        EXPECT_LT(box.right - box.left, (line.bottom - line.top)) << "more than the I: " << Describe(box);
        EXPECT_LE(box.top, line.top) << Describe(box);
        EXPECT_GE(box.bottom, line.bottom) << Describe(box);
        // Captured again once nothing moves, because the restarted program's page has to equal
        // this picture exactly.
        ASSERT_TRUE(CaptureUntilSteady(window, highlighted, 400, kBound));
        ExitThroughTheMenu(window);
        ASSERT_EQ(reader.WaitForExit(), 0);
    }
    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    HWND window = again.WaitForTitled(kReaderWindowClass, L"A Ship Seen");
    ASSERT_NE(window, nullptr) << again.WindowList();
    ASSERT_TRUE(BringForward(window));
    Capture page;
    EXPECT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return TextAreaOf(c) == TextAreaOf(highlighted); }))
        << "the highlight did not come back as it was";
    SavePng(page, ShotPath("data-safety-one-letter-restarted.png"));
    ExitThroughTheMenu(window);
    EXPECT_EQ(again.WaitForExit(), 0);
}

// ---- The Custom theme ----

std::wstring ListText(HWND list, LRESULT index)
{
    // The buffer holds 255 characters and a terminator, so a longer entry is refused before it is
    // copied. CB_ERR as index means nothing is selected and also gives an empty text.
    wchar_t text[256] = {};
    if (index == CB_ERR || ::SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(index), 0) >= 255)
        return std::wstring();
    ::SendMessageW(list, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring SelectedText(HWND list)
{
    return ListText(list, ::SendMessageW(list, CB_GETCURSEL, 0, 0));
}

std::wstring ThemeFile(const wchar_t* name)
{
    return DocumentsDataFolder() + L"\\Themes\\" + name + L".zth";
}

// A file that cannot be opened gives the same empty answer as an empty file, so a caller who needs
// the file to exist has to check for that.
Bytes FileBytes(const std::wstring& path)
{
    Bytes bytes;
    // Sharing is granted for reading, writing and deleting, because the program is still running
    // and may have the file open or replace it.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    u8 chunk[4096];
    DWORD read = 0;
    // At the end of a file ReadFile succeeds with 0 bytes read, which is why the count is tested
    // along with the result.
    while (::ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), chunk, chunk + read);
    ::CloseHandle(file);
    return bytes;
}

TEST_F(DataSafety, CancelAfterTheCustomThemeWasAppliedKeepsTheAppliedLook)
{
    const std::wstring book = BookPath(L"Harbour Colours");
    ASSERT_TRUE(WriteBookFile(book, ProseBook("Harbour Colours", 46)));
    Capture applied;
    std::wstring appliedTexture;
    {
        ReaderProcess reader;
        HWND window = StartOn(reader, {book}, L"Harbour Colours");
        ASSERT_NE(window, nullptr) << reader.WindowList();
        Capture start;
        ASSERT_TRUE(CaptureUntilSteady(window, start, 400, kBound));
        const Capture before = TextAreaOf(start);
        HWND settings = OpenViewSettings(reader, window);
        ASSERT_NE(settings, nullptr) << "Ctrl+S opened no View Settings";
        HWND textures = ControlOf(settings, kTextureList);
        ASSERT_NE(textures, nullptr) << Dump(ControlsOf(settings));
        const LRESULT count = ::SendMessageW(textures, CB_GETCOUNT, 0, 0);
        const LRESULT initial = ::SendMessageW(textures, CB_GETCURSEL, 0, 0);
        ASSERT_GE(count, 3) << "too few textures to choose from";
        // The texture to apply must differ from the current one, or Apply would change nothing
        // visible. Index 1 serves unless it is the current one; then 2 does.
        const LRESULT first = initial == 1 ? 2 : 1;
        // The lowest index that is neither the current texture nor the applied one. From 0 the
        // picks are 1 and 2, from 1 they are 2 and 0, so three textures are enough and also the
        // least that will do.
        LRESULT second = 0;
        while (second == initial || second == first)
            ++second;
        // Kept as text, to be compared with what the list shows when the window is opened again.
        appliedTexture = ListText(textures, first);
        ChooseInList(textures, int(first));
        HWND themes = ControlOf(settings, kThemeList);
        ASSERT_NE(themes, nullptr);
        // Choosing a texture by hand moves the theme list to Custom. Waiting for that makes sure
        // the choice has been taken in before Apply is clicked.
        EXPECT_TRUE(WaitUntil([&] { return SelectedText(themes) == L"Custom"; })) << Narrow(SelectedText(themes));
        ::SendMessageW(ControlOf(settings, kApplyButton), BM_CLICK, 0, 0);
        // Chosen after Apply and never applied, this is the change that Cancel has to drop.
        ChooseInList(textures, int(second));
        EXPECT_TRUE(WaitUntil([&] { return SelectedText(textures) == ListText(textures, second); }));
        ::SendMessageW(ControlOf(settings, kCancelButton), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitGone(settings));
        Capture drawn;
        // Turning on and back makes the program draw the page afresh, so the capture shows the
        // look in force and not pixels left from before.
        EXPECT_TRUE(PageDrawnAgain(window, drawn)) << "the page did not turn on and back";
        applied = TextAreaOf(drawn);
        SavePng(applied, ShotPath("data-safety-custom-applied.png"));
        // Without this check the comparison after the restart could pass with the old look, had
        // Apply done nothing.
        EXPECT_FALSE(applied == before) << "Apply left the page in the old look";

        // Shown again, the window has the applied texture, not the cancelled one.
        settings = OpenViewSettings(reader, window);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(Narrow(SelectedText(ControlOf(settings, kTextureList))), Narrow(appliedTexture));
        EXPECT_EQ(Narrow(SelectedText(ControlOf(settings, kThemeList))), "Custom");
        ::SendMessageW(ControlOf(settings, kCancelButton), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitGone(settings));
        ExitThroughTheMenu(window);
        ASSERT_EQ(reader.WaitForExit(), 0);
    }

    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    HWND window = again.WaitForTitled(kReaderWindowClass, L"Harbour Colours");
    ASSERT_NE(window, nullptr) << again.WindowList();
    ASSERT_TRUE(BringForward(window));
    Capture page;
    EXPECT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return TextAreaOf(c) == applied; }))
        << "after a restart the page is not in the applied look";
    SavePng(page, ShotPath("data-safety-custom-restarted.png"));

    // The user theme Custom is the program's own: a theme saved under its name,
    // in any case, would overwrite it.
    const Bytes custom = FileBytes(ThemeFile(L"Custom"));
    // FileBytes answers empty for a missing file too, and two empty answers would make the
    // comparison at the end pass with no theme there at all.
    ASSERT_FALSE(custom.empty()) << "no Custom theme file";
    HWND settings = OpenViewSettings(again, window);
    ASSERT_NE(settings, nullptr);
    ::SendMessageW(ControlOf(settings, kSaveThemeButton), BM_CLICK, 0, 0);
    HWND save = again.WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(save, nullptr) << "Save... opened no Save Theme dialog";
    HWND name = WaitForControl(save, kThemeNameField);
    ASSERT_NE(name, nullptr) << Dump(ControlsOf(save));
    ClickCentre(name);
    // With the caret at the end, one Backspace per character clears whatever name the field
    // suggests.
    Press(VK_END);
    for (size_t i = TextOf(name).size(); i > 0; --i)
        Press(VK_BACK);
    TypeText(L"cUsToM");
    // The keys reach another process and are handled in its own time, so the name is waited for
    // before the button is pressed.
    EXPECT_TRUE(WaitUntil([&] { return TextOf(name) == L"cUsToM"; })) << Narrow(TextOf(name));
    // The click on this button is posted, not sent. The refusal puts up an alert, and a sent click
    // might not return until that is answered, which is the test's own next step.
    HWND saveButton = ControlOf(save, kOkButton);
    ASSERT_NE(saveButton, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(saveButton) != 0; }));
    ::PostMessageW(saveButton, BM_CLICK, 0, 0);
    EXPECT_TRUE(AnswerAlert(again, L"Cannot overwrite theme."));
    // Refused, the dialog comes back for another name.
    save = again.WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(save, nullptr) << again.WindowList();
    EXPECT_TRUE(WaitUntil([&] { return Narrow(TitleOf(save)) == "Save Theme"; })) << Narrow(TitleOf(save));
    EXPECT_TRUE(BringForward(save));
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitGone(save));
    EXPECT_EQ(Narrow(SelectedText(ControlOf(settings, kThemeList))), "Custom");
    ::SendMessageW(ControlOf(settings, kCancelButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitGone(settings));
    // Comparing the bytes catches an overwrite that the theme list would not show, since the name
    // there stays the same.
    EXPECT_EQ(FileBytes(ThemeFile(L"Custom")), custom) << "the refused save wrote over Custom";
    std::wstring current;
    EXPECT_TRUE(ReadStringSetting(L"ThemeManager.defaultThemeName", current));
    EXPECT_EQ(Narrow(current), "Custom");
    ExitThroughTheMenu(window);
    const long code = again.WaitForExit();
    EXPECT_EQ(code, 0) << again.WindowList();
}

// The languages the program speaks; the scenario below runs in each.
struct Language {
    // The value handed to StoreLanguage, while the name below goes into test names and screenshot
    // names.
    const wchar_t* code;
    const char* name;
};

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so Language names
// must keep to these and be unique.
std::string LanguageName(const ::testing::TestParamInfo<Language>& info)
{
    return info.param.name;
}

class EndedFromOutside : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        WipeReaderState();
        StoreLanguage(GetParam().code);
    }
    // Wiped afterwards too, so that the stored French does not reach tests that run later in the
    // same state.
    void TearDown() override { WipeReaderState(); }

    // The language leads the name, as in fr-after-taskkill-2.png, so the runs do not overwrite
    // each other's pictures.
    std::string Shot(const char* name) const { return ShotPath((std::string(GetParam().name) + "-" + name).c_str()); }
};

// taskkill without /f asks every top-level window to close: that is the program
// asked to end, not the reader closing books one by one, so each book open then
// comes back at the next start, at its page.
TEST_P(EndedFromOutside, EveryBookOpenWhenTaskkillEndedTheProgramComesBackAtItsPage)
{
    struct Book {
        const wchar_t* title;
        u32 seed;
        int pages;  // turned before the end
        // The initialisers let the table below give three values per book; path and picture are
        // filled in as the scenario goes.
        std::wstring path = std::wstring();
        Capture rested = Capture();
    };
    // Seeds and page counts all differ, so a book that came back with another's place would not
    // match its own capture.
    Book books[] = {{L"Taskkill North", 51, 1}, {L"Taskkill Harbour", 52, 2}, {L"Taskkill Lantern", 53, 3}};
    std::vector<std::wstring> paths;
    for (Book& book : books) {
        book.path = BookPath(book.title);
        ASSERT_TRUE(WriteBookFile(book.path, ProseBook(Narrow(book.title).c_str(), book.seed)));
        paths.push_back(book.path);
    }
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start(paths));
        for (Book& book : books)
            ASSERT_NE(reader.WaitForTitled(kReaderWindowClass, book.title), nullptr) << reader.WindowList();
        // The introduction has to go before the end, or it would be listed as a fourth open window
        // and come back with the books.
        ASSERT_TRUE(CloseIntroduction(reader));
        for (Book& book : books) {
            SCOPED_TRACE(Narrow(book.title));
            HWND window = reader.WaitForTitled(kReaderWindowClass, book.title);
            // Key presses go to the window in front, so each book is activated before its pages
            // are turned.
            ASSERT_TRUE(Activate(window));
            book.rested = TurnOn(window, book.pages);
        }
        ASSERT_TRUE(reader.TaskKill());
        // Exit code 0 tells a program that closed itself on request from one that was cut off.
        EXPECT_EQ(reader.WaitForExit(), 0) << "the program ended cleanly; windows: " << reader.WindowList();
    }
    int count = 0;
    EXPECT_TRUE(ReadIntSetting(L"ReaderState.OpenWindowCount", count));
    EXPECT_EQ(count, 3) << "every open book was listed";

    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    HWND last = nullptr;
    for (Book& book : books) {
        SCOPED_TRACE(Narrow(book.title));
        HWND window = again.WaitForTitled(kReaderWindowClass, book.title);
        ASSERT_NE(window, nullptr) << "the book did not come back: " << again.WindowList();
        ASSERT_TRUE(Activate(window));
        Capture page;
        EXPECT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return TextAreaOf(c) == book.rested; }))
            << "not back at the page it was left on";
        SavePng(page, Shot(("after-taskkill-" + std::to_string(book.pages) + ".png").c_str()));
        last = window;
    }
    // Both titles are looked for in both runs. The one in the other language can never match,
    // which spares the test a choice by language.
    EXPECT_EQ(again.FindWindowOf(kReaderWindowClass, kIntroductionTitle), nullptr) << again.WindowList();
    EXPECT_EQ(again.FindWindowOf(kReaderWindowClass, L"Utiliser Orra Reader"), nullptr) << again.WindowList();
    EXPECT_EQ(again.WaitForWindow(kMessageBoxClass, 300), nullptr) << "an alert came: " << again.WindowList();
    // Exit from any one window ends the whole program, so the last book's window serves for all
    // three.
    ExitThroughTheMenu(last);
    EXPECT_EQ(again.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(InEnglish, EndedFromOutside, ::testing::Values(Language{L"en", "en"}), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, EndedFromOutside, ::testing::Values(Language{L"fr", "fr"}), LanguageName);

}  // namespace
