// What becomes of a book's notes, in English and in French: a sidecar an earlier
// run left with its last note cut off opens with the notes before it, tells the
// reader once and keeps the file as it was beside it ("<name>.kz.bad"); and notes
// made on the first page of each chapter are named with the words that begin it,
// a chapter's title and its first line read on with a space, and exported under
// the chapter they begin. Each scenario starts the program on a state of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>
#include <dlgs.h>

#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "reader/dialogs/NoteEditor.h"
#include "reader/dialogs/NotesDialog.h"
#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

struct Language {
    const char* name;  // the screenshots' prefix
    const wchar_t* code;
    const wchar_t* damagedTitle;  // the alert's text
    const wchar_t* notes;         // the Notes dialog's title
};

const Language kEnglish{"English", L"en", L"Error Reading Book Data", L"Notes"};
const Language kFrench{"French", L"fr", L"Erreur de lecture des donn\u00e9es du livre", L"Notes"};

void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.name;
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& info)
{
    return info.param.name;
}

std::string ShotOf(const Language& language, const char* name)
{
    return ShotPath((std::string(language.name) + "-book-data-" + name + ".png").c_str());
}

std::wstring Scratch()
{
    return ScratchFolder(L"orra-acceptance-book-data");
}

String PathString(const std::wstring& path)
{
    return String(reinterpret_cast<const UniChar*>(path.c_str()));
}

std::string FileBytes(const std::wstring& path)
{
    std::string bytes;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char block[4096];
        size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, n);
        std::fclose(file);
    }
    return bytes;
}

// Bytes as C escapes, for a failure message that shows line ends and accents.
std::string Escaped(const std::string& bytes)
{
    std::string text;
    for (unsigned char c : bytes) {
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n\n";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        } else {
            text += char(c);
        }
    }
    return text;
}

// A screenshot of the whole window once its client area is drawn.
void KeepShot(HWND window, const std::string& path)
{
    Capture shot;
    CaptureUntil(window, shot, [](const Capture& c) { return BlackShare(c) < 0.02; }, 5000);
    CaptureWindow(window, shot);
    SavePng(shot, path);
}

HWND WaitForDialog(ReaderProcess& reader, const wchar_t* title)
{
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = reader.FindWindowOf(kDialogClass, title)) != nullptr; });
    return dialog;
}

void ClickControl(HWND dialog, int id)
{
    BringForward(dialog);
    if (HWND control = ControlOf(dialog, id))
        ClickCentre(control);
}

class BookData : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        WipeReaderState();
        ASSERT_TRUE(StoreLanguage(GetParam().code));
    }
};

// ---- A damaged notes value ----

const wchar_t kDamagedTitle[] = L"Harbour Ledger";

std::vector<u8> Utf16z(const std::u16string& text)
{
    std::vector<u8> out;
    for (char16_t unit : text) {
        out.push_back(u8(unit));
        out.push_back(u8(unit >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// One record of "Notes2.Data": start, end and pen big-endian, then the quote and
// the text.
std::vector<u8> NoteRecord(u32 start, u32 end, u32 pen, const std::u16string& quote, const std::u16string& text)
{
    std::vector<u8> out;
    for (u32 v : {start, end, pen}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(u8(v >> shift));
    }
    for (const std::vector<u8>& s : {Utf16z(quote), Utf16z(text)})
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

TEST_P(BookData, ANoteValueCutShortIsToldOnceAndTheFileIsKeptAside)
{
    const Language& language = GetParam();
    const std::wstring book = Scratch() + L"\\Harbour Ledger " + language.code + L".zdb";
    EBookSource source;
    source.title = "Harbour Ledger";
    source.text = KeeperProse(40);
    ASSERT_TRUE(WriteBookFile(book, WriteEBook(source)));

    // The sidecar an earlier run left: a whole note on the first words, then one
    // that runs past the end of the value.
    const std::wstring sidecar = SidecarPathFor(book);
    for (const std::wstring& folder : {UserDataFolder().substr(0, UserDataFolder().rfind(L'\\')), UserDataFolder(),
                                       UserDataFolder() + L"\\Book Data"})
        ::CreateDirectoryW(folder.c_str(), nullptr);
    {
        KeyedRecordFile records(File(PathString(sidecar)), FourCC('V', 'k', 'k', 'z'), kKeyedWritable | kKeyedWrapped,
                                0);
        std::vector<u8> notes = NoteRecord(0, 9, 0, u"\"kept\"", u"the first note");
        std::vector<u8> cut = NoteRecord(400, 420, 1, u"\"lost\"", u"the second note");
        cut.resize(cut.size() - 5);
        notes.insert(notes.end(), cut.begin(), cut.end());
        records.SetBytes(String(u"Notes2.Data"), notes.data(), u32(notes.size()));
    }
    const std::string damaged = FileBytes(sidecar);
    ASSERT_FALSE(damaged.empty());

    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        HWND alert = reader.WaitForWindow(kMessageBoxClass);
        ASSERT_NE(alert, nullptr) << "no alert: " << reader.WindowList();
        std::wstring texts;
        EXPECT_TRUE(WaitUntil([&] {
            texts = StaticTexts(alert);
            return texts.find(language.damagedTitle) != std::wstring::npos;
        })) << Narrow(texts);
        EXPECT_NE(texts.find(kDamagedTitle), std::wstring::npos) << "the alert names the book: " << Narrow(texts);
        KeepShot(alert, ShotOf(language, "alert"));
        // The copy is made before the alert shows, and before anything is written.
        EXPECT_EQ(FileBytes(sidecar + L".bad"), damaged) << "the file as it was is not kept aside";
        BringForward(alert);
        Press(VK_RETURN);
        ASSERT_TRUE(WaitGone(alert));
        EXPECT_TRUE(WaitUntil([&] { return SidecarContents(sidecar).NoteCount() == 1; }))
            << "the note before the damage is not in the sidecar";

        CloseIntroduction(reader);
        HWND window = reader.WaitForTitled(kReaderWindowClass, kDamagedTitle);
        ASSERT_NE(window, nullptr) << reader.WindowList();
        Capture page;
        ASSERT_TRUE(ShowsItsFirstPage(reader, window, page));
        SavePng(page, ShotOf(language, "kept-note"));
        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0);
    }
    EXPECT_EQ(SidecarContents(sidecar).NoteCount(), 1);

    // The sidecar written since reads whole: nothing to tell, nothing set aside.
    ReaderProcess again;
    HWND window = StartOn(again, {book}, kDamagedTitle);
    ASSERT_NE(window, nullptr) << again.WindowList();
    EXPECT_EQ(again.WaitForWindow(kMessageBoxClass, 3500), nullptr) << "told again: " << again.WindowList();
    ExitThroughTheMenu(window);
    EXPECT_EQ(again.WaitForExit(), 0);
    EXPECT_FALSE(FileExists(sidecar + L".2.bad"));
    EXPECT_EQ(FileBytes(sidecar + L".bad"), damaged);
    EXPECT_EQ(SidecarContents(sidecar).NoteCount(), 1);
}

// ---- Notes on chapter starts ----

const wchar_t kChaptersTitle[] = L"Two Harbours";
// Add Note quotes the 35 characters that begin the page: the first line whole,
// and on the second chapter's page its title and the first words after it.
const wchar_t kFirstQuote[] = L"\"Ropes lay coiled along the harbour.\"";
const wchar_t kSecondQuote[] = L"\"The Lighthouse The lamp was lit\"";

EBookSource ChaptersBook()
{
    EBookSource source;
    source.title = "Two Harbours";
    std::string& t = source.text;
    source.chapters.push_back({0, "The Quay"});
    t += "Ropes lay coiled along the harbour.\n";
    t += "Gulls called over the boats at dawn.\n";
    // The title begins a page of its own.
    source.chapters.push_back({u32(t.size()), "The Lighthouse"});
    t += "\\xThe Lighthouse\\x\n";
    t += "The lamp was lit at dusk.\n";
    t += KeeperProse(12);
    return source;
}

// Add Note on the page on view: the Notes dialog shows the new note's name, and
// Done closes it.
void AddNoteOnThePage(ReaderProcess& reader, HWND window, const Language& language, const wchar_t* name,
                      const char* shot)
{
    ASSERT_TRUE(BringForward(window));
    Press('N', kCtrl);
    HWND notes = WaitForDialog(reader, language.notes);
    ASSERT_NE(notes, nullptr) << "Ctrl+N opened no Notes dialog; windows: " << reader.WindowList();
    HWND field = WaitForControl(notes, NoteEditor::kNameId);
    ASSERT_NE(field, nullptr) << Dump(ControlsOf(notes));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == name; })) << Narrow(TextOf(field));
    KeepShot(notes, ShotOf(language, shot));
    ClickControl(notes, NotesDialog::kDoneId);
    EXPECT_TRUE(WaitGone(notes)) << "Done did not close the Notes dialog";
}

TEST_P(BookData, NotesOnChapterStartsAreExportedUnderTheirChapter)
{
    const Language& language = GetParam();
    const std::wstring book = Scratch() + L"\\TwoHarbours.zdb";
    ASSERT_TRUE(WriteBookFile(book, WriteEBook(ChaptersBook())));
    ReaderProcess reader;
    Capture first;
    HWND window = StartOn(reader, {book}, kChaptersTitle, &first);
    ASSERT_NE(window, nullptr) << reader.WindowList();

    AddNoteOnThePage(reader, window, language, kFirstQuote, "first-chapter-note");
    ASSERT_TRUE(BringForward(window));
    Press(VK_NEXT);
    Capture second;
    ASSERT_TRUE(CaptureUntil(window, second, [&](const Capture& c) { return !(TextAreaOf(c) == TextAreaOf(first)); }))
        << "Page Down did not turn the page";
    AddNoteOnThePage(reader, window, language, kSecondQuote, "second-chapter-note");

    const std::wstring target = Scratch() + L"\\Chapter notes " + language.code + L".txt";
    ::DeleteFileW(target.c_str());
    // Export Notes is the item above Exit (past a separator).
    ChooseFromMenu(window, 0, 2);
    HWND save = reader.WaitForWindow(kMessageBoxClass, kBound);
    ASSERT_NE(save, nullptr) << "Export Notes showed no Save dialog; windows: " << reader.WindowList();
    HWND name = ::GetDlgItem(save, cmb13);
    if (!name)
        name = ::GetDlgItem(save, edt1);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(name) == L"TwoHarbours.txt"; })) << Narrow(TextOf(name));
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
    BringForward(save);
    ClickCentre(::GetDlgItem(save, IDOK));
    EXPECT_TRUE(WaitGone(save));

    const std::string divider = std::string(43, '-') + "\r\n";
    const std::string expected = divider + "Notes for: Two Harbours\r\n" + divider + "\r\n" + divider +
                                 "p. 1: \"Ropes lay coiled along the harbour.\"\r\nChapter: The Quay\r\n\r\n\r\n" +
                                 divider +
                                 "p. 2: \"The Lighthouse The lamp was lit\"\r\nChapter: The Lighthouse\r\n\r\n\r\n";
    std::string bytes;
    EXPECT_TRUE(WaitUntil([&] { return (bytes = FileBytes(target)) == expected; }))
        << "exported:\n" << Escaped(bytes) << "\nexpected:\n" << Escaped(expected);
    Capture page;
    CaptureUntilSteady(window, page, 400, kBound);
    SavePng(page, ShotOf(language, "second-chapter-page"));
    ExitThroughTheMenu(window);
    EXPECT_EQ(reader.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(English, BookData, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(French, BookData, ::testing::Values(kFrench), LanguageName);

}  // namespace
