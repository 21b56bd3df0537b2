#pragma once
// The whole reader program over the headless peers, for end-to-end tests: a
// scratch file system (the books in "C:\Books", the data folders under
// "C:\Users\Reader"), the settings store scripted through its test hooks, the
// alerts and file dialogs answered by script, and the message loop run until it
// is dry. A test starts the program with a command line, looks at its windows,
// settings and files, and ends it through File > Exit as a user would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "book/formats/BookStatus.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Settings.h"
#include "framework/ui/Application.h"
#include "framework/ui/MenuBar.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowList.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessMenuPeers.h"
#include "platform/headless/HeadlessResources.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "reader/ReaderApp.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderProgram.h"
#include "reader/ReaderWindow.h"
#include "resources/ResourceIds.h"
#include "tests/framework/ScratchRoot.h"
#include "tools/bookwriter/BookWriter.h"

// The user-data folder and its "Book Data" folder, as the program names them.
constexpr char16_t kUserData[] = u"C:\\Users\\Reader\\AppData\\LMR\\Orra Reader User Data";
constexpr char16_t kBookData[] = u"C:\\Users\\Reader\\AppData\\LMR\\Orra Reader User Data\\Book Data";

inline std::u16string Text(const String& text)
{
    return std::u16string(text.Data(), text.Length());
}

inline std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t unit : text)
        narrow += unit < 0x80 ? char(unit) : '?';
    return narrow;
}

// The kinds of book file a test writes.
enum class BookKind {
    Readable,
    Reference,
    NewerVersion,   // a header version this program does not know
    Incomplete,     // cut before its last record
    NotABook,       // a database of no known kind
};

// Writes a book at the Windows-form path.
inline void WriteTestBook(const char16_t* path, const char* title, BookKind kind = BookKind::Readable)
{
    EBookSource source;
    source.title = title;
    source.text = std::string("\\c\\b") + title + "\\b\\c\nThe first paragraph of " + title + ".\n";
    if (kind == BookKind::Reference)
        source.type = FourCC('Y', 'r', 'm', 'x');
    Bytes bytes;
    if (kind == BookKind::NewerVersion) {
        std::vector<ZdbRecord> records = EBookRecords(source);
        records[0].bytes[1] = 7;
        bytes = BuildZdb("Book", source.type, FourCC('V', 'e', 'k', 'k'), records);
    } else if (kind == BookKind::NotABook) {
        bytes = BuildZdb("Book", FourCC('D', 'A', 'T', 'A'), FourCC('n', 'o', 'n', 'e'), EBookRecords(source));
    } else {
        bytes = WriteEBook(source);
    }
    if (kind == BookKind::Incomplete) {
        const size_t count = (size_t(bytes[76]) << 8) | bytes[77];
        const size_t at = 78 + 8 * (count - 1);
        const size_t last = (size_t(bytes[at]) << 24) | (size_t(bytes[at + 1]) << 16) | (size_t(bytes[at + 2]) << 8) |
                            bytes[at + 3];
        bytes.resize(last - 1);
    }
    ASSERT_EQ(SaveBookBytes(File(String(path)), bytes), 0);
}

// The introduction book as the build wrote it.
inline std::vector<u8> IntroductionBookBytes()
{
    std::ifstream in(ORRA_INTRODUCTION_BOOK, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReaderAppHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const std::vector<u8> introduction = IntroductionBookBytes();
        ASSERT_FALSE(introduction.empty()) << ORRA_INTRODUCTION_BOOK;
        HeadlessOverrideResource(kResourceIntroductionBook, introduction);
        HeadlessDiscardEvents();
        HeadlessUiReset();
        HeadlessSystemReset();
        HeadlessSettingsClearAll();
        HeadlessResetDialogs();
        m_root.reset(new ScratchRoot("reader-app"));
    }

    void TearDown() override
    {
        program.Finish();
        HeadlessDiscardEvents();
        HeadlessUiReset();
        HeadlessResetDialogs();
        HeadlessResetResources();
        m_root.reset();
    }

    // Starts the program as the platform would with this command line, and runs
    // the loop until nothing is left to do.
    void Start(const char16_t* commandLine = u"")
    {
        String line(commandLine);
        ASSERT_TRUE(program.Start(nullptr, &line));
        program.Run();
    }

    // Starts the program as if these books were open when it last ended, so they
    // reopen (in this order) and the introduction book stays closed.
    void StartReading(const std::vector<std::u16string>& books)
    {
        int count = int(books.size());
        StoreInt(u"ReaderState.OpenWindowCount", count);
        for (int i = 0; i < count; ++i) {
            std::u16string key = u"ReaderState.OpenWindow" + Number(count - 1 - i);
            StoreString(key.c_str(), books[size_t(i)]);
        }
        Start();
    }

    static std::u16string Number(int n)
    {
        std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    }

    // Runs whatever was posted since.
    void Pump() { program.Run(); }

    // File > Exit, chosen in the menu of the newest window (or sent to the
    // application when none is open), then the program's end.
    void Exit()
    {
        ReaderApp* app = program.App();
        ASSERT_NE(app, nullptr);
        Window* window = app->Windows()->Last();
        HeadlessMenuBarPeer* bar =
            window && window->GetMenuBar() ? static_cast<HeadlessMenuBarPeer*>(window->GetMenuBar()->Peer()) : nullptr;
        if (bar)
            EXPECT_TRUE(bar->Choose(CmdExit));
        else
            app->PostAction(CmdExit, kPostNormal);
        program.Run();
        program.Finish();
    }

    // The program ends as a kill (or a crash, or a power cut) ends it: what it had
    // written to its files and settings by now stays, nothing else. The program
    // object still goes, as the test must not leak it, but whatever its going
    // writes is thrown away.
    void Kill()
    {
        const std::string& root = m_root->Path();
        const std::string kept = root + ".killed";
        std::filesystem::remove_all(kept);
        std::filesystem::copy(root, kept, std::filesystem::copy_options::recursive);
        const HeadlessSettingsValues settings = HeadlessSettingsSnapshot();
        program.Finish();
        HeadlessSettingsRestore(settings);
        std::filesystem::remove_all(root);
        std::filesystem::rename(kept, root);
    }

    // The same program started again on what the last run left behind.
    void Restart(const char16_t* commandLine = u"")
    {
        HeadlessDiscardEvents();
        HeadlessUiReset();
        HeadlessResetDialogs();
        Start(commandLine);
    }

    // The books of the open windows, oldest window first.
    std::vector<std::u16string> OpenBooks()
    {
        std::vector<std::u16string> books;
        WindowList* windows = program.App() ? program.App()->Windows() : nullptr;
        if (!windows)
            return books;
        std::unique_ptr<WindowListIterator> it(windows->Begin());
        while (Window* window = windows->Next(*it)) {
            std::unique_ptr<File> file(window->GetFile());
            String path;
            if (file)
                file->GetPath(path);
            books.push_back(Text(path));
        }
        return books;
    }

    std::vector<std::u16string> Titles()
    {
        std::vector<std::u16string> titles;
        WindowList* windows = program.App() ? program.App()->Windows() : nullptr;
        if (!windows)
            return titles;
        std::unique_ptr<WindowListIterator> it(windows->Begin());
        while (Window* window = windows->Next(*it)) {
            String title;
            window->GetTitle(title);
            titles.push_back(Text(title));
        }
        return titles;
    }

    // "caption: message" of each alert shown, oldest first.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> alerts;
        for (const HeadlessShownAlert& alert : HeadlessShownAlerts())
            alerts.push_back(Narrow(alert.caption) + ": " + Narrow(alert.message));
        return alerts;
    }

    // Settings of the program while it is not running, through the store's hooks.
    static bool StoredInt(const char16_t* key, int& value)
    {
        std::vector<u8> raw;
        if (!HeadlessSettingsGetRaw(String(u"Orra Reader"), String(key), raw) || raw.size() != 6)
            return false;
        value = int(raw[2] | (raw[3] << 8) | (raw[4] << 16) | (u32(raw[5]) << 24));
        return true;
    }
    static bool StoredString(const char16_t* key, std::u16string& value)
    {
        std::vector<u8> raw;
        if (!HeadlessSettingsGetRaw(String(u"Orra Reader"), String(key), raw) || raw.size() < 2)
            return false;
        value.clear();
        for (size_t i = 2; i + 1 < raw.size(); i += 2) {
            char16_t unit = char16_t(raw[i] | (raw[i + 1] << 8));
            if (!unit)
                break;
            value += unit;
        }
        return true;
    }
    static bool StoredKey(const char16_t* key)
    {
        std::vector<u8> raw;
        return HeadlessSettingsGetRaw(String(u"Orra Reader"), String(key), raw);
    }
    static void StoreInt(const char16_t* key, int value)
    {
        std::vector<u8> raw = {1, 0, u8(value), u8(value >> 8), u8(value >> 16), u8(u32(value) >> 24)};
        HeadlessSettingsPutRaw(String(u"Orra Reader"), String(key), raw);
    }
    static void StoreString(const char16_t* key, const std::u16string& value)
    {
        std::vector<u8> raw = {5, 0};
        for (char16_t unit : value) {
            raw.push_back(u8(unit));
            raw.push_back(u8(unit >> 8));
        }
        raw.push_back(0);
        raw.push_back(0);
        HeadlessSettingsPutRaw(String(u"Orra Reader"), String(key), raw);
    }

    ReaderProgram program;

private:
    std::unique_ptr<ScratchRoot> m_root;
};
