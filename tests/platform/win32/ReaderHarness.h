#pragma once
// Drives the real reader program, OrraReader.exe, under Wine as a user would: it
// starts the program as a process of its own on a reader state of the test's
// choosing, finds its windows, types and clicks with SendInput, reads back what
// the screen shows, and afterwards reads what the program stored (its registry
// settings and a book's sidecar). The end-to-end tests, the acceptance scenarios
// and the launch timer share it.
//
// Everything here happens in another process, so nothing is ever known to be done
// at once: every wait polls a condition every kPoll milliseconds within a bound
// (WaitUntil and the functions built on it), and answers whether it held. Input is
// asynchronous too: a key sent is handled by the program later, so a test waits
// for what the key changes (a window, a picture, a file), never for a time.
//
// A scenario in short:
//
//     WipeReaderState();
//     const std::wstring book = ScratchFolder(L"orra-acceptance") + L"\\Novel.zdb";
//     ASSERT_TRUE(WriteBookFile(book, WriteEBook(source)));
//     ReaderProcess reader;
//     ASSERT_TRUE(reader.Start({book}));
//     HWND window = reader.WaitForTitled(kReaderWindowClass, L"A Title");
//     ASSERT_TRUE(BringForward(window));
//     Capture page;
//     ASSERT_TRUE(CaptureUntil(window, page, LooksLikeAPageOfText));
//     Press(VK_NEXT);
//     Capture next;
//     EXPECT_TRUE(CaptureUntil(window, next, [&](const Capture& c) { return !(c == page); }));
//     SavePng(next, ShotPath("page-2.png"));
//     ExitThroughTheMenu(window);
//     EXPECT_EQ(reader.WaitForExit(), 0);
//     EXPECT_TRUE(SidecarContents(SidecarPathFor(book)).Exists());
//
// SharedReader keeps one program run for a group of scenarios, so that each does
// not pay for a start of its own.
//
// Adding an acceptance scenario (reader_acceptance_tests, Acceptance*.cpp): a
// scenario is a TEST_F of a group, a test suite whose fixture holds a static
// SharedReader; AcceptanceOpeningTest.cpp shows one. A new scenario in a group
// needs nothing more. A new group gets its own Acceptance*.cpp (added to the
// executable's sources) and its name in acceptance_groups in this folder's
// CMakeLists.txt, so it runs as a test of its own and in one process, which is
// what lets its scenarios share their program run; a group not listed still
// runs, in reader_acceptance_other_groups. Scenarios compare what the screen
// shows (CaptureUntil with a condition, PageTextArea, Crop, ColourBounds) and
// what the program stored (ReadIntSetting and the others, SidecarContents), and
// keep screenshots with SavePng(capture, ShotPath("name.png")) in the build's
// acceptance/ folder.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Types.h"
#include "tests/platform/win32/ScreenCapture.h"
#include "tools/bookwriter/ReferenceBookWriter.h"

// ---- Bounds ----

constexpr DWORD kPoll = 50;
// A start of the program, up to its first window, on a loaded machine.
constexpr DWORD kStartBound = 30000;
// A window opening or closing, or the picture changing, after an input.
constexpr DWORD kBound = 10000;
// The program ending after Exit (it writes its sidecars and settings first).
constexpr DWORD kExitBound = 20000;

// ---- Window classes of the program ----

constexpr wchar_t kReaderWindowClass[] = L"Orra Reader Window";
constexpr wchar_t kReferenceWindowClass[] = L"Orra Reader Reference Window";
constexpr wchar_t kDialogClass[] = L"LMR Framework Dialog";
constexpr wchar_t kAboutBoxClass[] = L"Orra Reader About Box";
constexpr wchar_t kViewSettingsClass[] = L"Orra Reader Theme Manager Window";
constexpr wchar_t kPenColorsClass[] = L"Orra Reader Highlighter Colors Window";
// The system's message boxes (the program's alerts).
constexpr wchar_t kMessageBoxClass[] = L"#32770";

// ---- Control ids of the View Settings window and its Save Theme dialog ----

constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;
constexpr int kApplyButton = 360;
constexpr int kFontList = 363;
constexpr int kSizeField = 364;
constexpr int kThemeList = 372;
constexpr int kTextureList = 380;
constexpr int kSaveThemeButton = 383;
constexpr int kThemeNameField = 388;

// ---- Waiting ----

// Polls the condition every poll milliseconds until it holds or the bound has
// passed; asks once more at the end, so a condition met in the last poll counts.
bool WaitUntil(const std::function<bool()>& done, DWORD bound = kBound, DWORD poll = kPoll);
// Until the window is destroyed or hidden.
bool WaitGone(HWND window, DWORD bound = kBound);
// The window's frames (GetWindowRect, the whole window on the screen), read one
// after another without a pause from now on, until one satisfies the condition
// and the frame then stays as it is for the quiet time, within the bound. Every
// frame the window took on the way is in the trail, once each, in order: one the
// program held long enough to paint is always seen. False when the frame did not
// arrive and settle within the bound; the trail holds what was seen either way.
bool FollowFrame(HWND window, std::vector<RECT>& trail, const std::function<bool(const RECT&)>& arrived,
                 DWORD quiet = 500, DWORD bound = kBound);
// "left,top to right,bottom", for failure messages.
std::string DescribeFrame(const RECT& rect);
// A user's close of one window, as its close box, Alt+F4 and its window menu give
// it (SC_CLOSE). A bare WM_CLOSE is the system or a tool asking the whole program to
// end, and the program quits as on Exit.
void CloseByHand(HWND window);

// ---- Text ----

// ASCII as it is, everything else as '?': for failure messages and comparisons
// with ASCII literals.
std::string Narrow(const std::wstring& text);
// The title of a top-level window.
std::wstring TitleOf(HWND window);
// WM_GETTEXT itself, within a bound: GetWindowText does not read the text of
// another process's controls.
std::wstring TextOf(HWND control);
std::wstring ClassOf(HWND window);

// ---- The program's state, files and scratch space ----

// %APPDATA%\LMR\Orra Reader User Data: sidecars ("Book Data"), the introduction book.
std::wstring UserDataFolder();
// My Documents\LMR\Orra Reader User Data: the user's themes ("Themes").
std::wstring DocumentsDataFolder();
// The sidecar the program keeps for the book file: "Book Data\<name>.kz", the
// book's name without its extension (the plain name; two books of one name in
// different folders are not told apart here).
std::wstring SidecarPathFor(const std::wstring& bookPath);
// The state of a machine that never ran the program: its settings key and both
// data folders removed.
void WipeReaderState();
// %TEMP%\<name>, made when missing.
std::wstring ScratchFolder(const wchar_t* name);
bool FileExists(const std::wstring& path);
// Removes a folder with everything in it, also beyond the old path limit.
void DeleteTree(const std::wstring& folder);
// Writes the book through the program's own File, as the tests' books are read
// back by it. False when the file cannot be written.
bool WriteBookFile(const std::wstring& path, const std::vector<u8>& bytes);
// Paragraphs of a lighthouse keeper's evenings, three in turn, one a line: prose
// that fills pages alike wherever a scenario needs plain pages of a book.
std::string KeeperProse(int paragraphs);
// A dictionary (a reference book of the dictionary type) of that title and
// entries, as a book file holds it.
std::vector<u8> DictionaryBook(const char* title, const std::vector<ReferenceEntry>& entries);

// <folder>\<name>, the folder made when missing.
std::string ShotPathIn(const std::wstring& folder, const char* name);
#ifdef ORRA_E2E_SHOTS
// Where this executable keeps its screenshots (ORRA_E2E_SHOTS, a folder in the
// build that each end-to-end executable names).
inline std::string ShotPath(const char* name)
{
    return ShotPathIn(ORRA_E2E_SHOTS, name);
}
#endif

// ---- Settings, as the program stores them ----
//
// One REG_BINARY value per key under HKCU\Software\Orra\Orra Reader: a u16 tag
// (little-endian) and the data. Read and written here byte by byte, so that the
// stored form itself is checked, not only that the program reads back what it
// wrote.

enum SettingTagValue : u16 {
    kSettingTagIntValue = 1,     // 4 bytes, little-endian
    kSettingTagBytesValue = 2,   // raw bytes
    kSettingTagBoolValue = 4,    // 1 byte
    kSettingTagStringValue = 5,  // UTF-16 and a zero unit
};

struct StoredSetting {
    u16 tag = 0;
    std::vector<u8> data;
};

// False when the key holds no value, or one too short for its tag.
bool ReadStoredSetting(const wchar_t* key, StoredSetting& setting);
// False when absent or stored under another tag or length.
bool ReadIntSetting(const wchar_t* key, int& value);
bool ReadBoolSetting(const wchar_t* key, bool& value);
bool ReadStringSetting(const wchar_t* key, std::wstring& value);
// Stores a value the way the program would have stored it in an earlier run.
bool StoreSetting(const wchar_t* key, u16 tag, const std::vector<u8>& data);
bool StoreStringSetting(const wchar_t* key, const std::wstring& value);
// The language the program starts in ("fr", "en").
bool StoreLanguage(const wchar_t* code);

// ---- A book's sidecar, read back ----

// The sidecar file as the program reads it, through its own keyed record file
// (read only: nothing is ever written back) and, for bookmarks and notes, its own
// annotation store. A snapshot: the file is read when the object is made.
class SidecarContents {
public:
    explicit SidecarContents(const std::wstring& path);
    ~SidecarContents();
    SidecarContents(const SidecarContents&) = delete;
    SidecarContents& operator=(const SidecarContents&) = delete;

    bool Exists() const { return m_exists; }
    // A 4-byte little-endian value ("CurrentPage", "CurrentOffset", ...); false when
    // absent or of another length.
    bool ReadInt(const char* key, int& value) const;
    // The bookmarks' text offsets, ascending.
    std::vector<u32> BookmarkOffsets() const;
    int NoteCount() const;

private:
    struct Records;
    std::unique_ptr<Records> m_records;
    bool m_exists = false;
};

// ---- The program's process ----

// The OrraReader.exe of this build.
std::wstring ReaderExePath();

// One run of the program (or of any program: the launch timer runs its own
// trivial one through it). The destructor ends a run that is still going, so a
// failed test leaves nothing behind.
class ReaderProcess {
public:
    ReaderProcess() = default;
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;
    ~ReaderProcess();

    // Starts the program with the books on its command line, each quoted, then
    // the further arguments as they stand. Wine on a loaded machine now and then
    // refuses a start outright; it is tried again a few times.
    bool Start(const std::vector<std::wstring>& books = {}, const std::wstring& arguments = L"");
    bool StartProgram(const std::wstring& exe, const std::wstring& arguments);

    DWORD Id() const { return m_info.dwProcessId; }
    HANDLE Handle() const { return m_info.hProcess; }
    bool IsStarted() const { return m_info.hProcess != nullptr; }
    bool HasEnded() const;
    // Ends the process at once (TerminateProcess), as a crash or a power cut
    // would: nothing is saved. True once it has ended.
    bool Kill();
    // Asks the program to end as the system's tools do: "taskkill /pid" without
    // /f, which posts WM_CLOSE to each of its top-level windows. True once
    // taskkill itself has finished (the program may still be ending).
    bool TaskKill();
    // The exit code once the program has ended within the bound, else -1.
    long WaitForExit(DWORD bound = kExitBound);

    // The visible top-level windows of the process, of the class when one is
    // given, in the system's z order.
    std::vector<HWND> Windows(const wchar_t* className = nullptr) const;
    // Every top-level window of the process, hidden ones too (what the system
    // tells at the end of a session).
    std::vector<HWND> AllWindows() const;
    // The first such window of the class and, when given, title; null when none.
    HWND FindWindowOf(const wchar_t* className, const wchar_t* title = nullptr) const;
    // The same within the bound; null when none appeared or the process ended.
    HWND WaitForWindow(const wchar_t* className, DWORD bound = kStartBound) const;
    HWND WaitForTitled(const wchar_t* className, const std::wstring& title, DWORD bound = kStartBound) const;
    // The classes and titles of its visible top-level windows, for failure messages.
    std::string WindowList() const;

    // Closes every reader and reference window one by one (a user clicking their
    // close boxes) and answers the exit code once the program has ended within the
    // bound, else -1.
    long CloseAll(DWORD bound = kExitBound);

private:
    PROCESS_INFORMATION m_info{};
};

// The first start on a wiped machine opens the introduction book beside the
// books of the command line: closes its window (English or French title) when it
// shows within the bound. True when it was closed or never showed.
bool CloseIntroduction(ReaderProcess& reader, DWORD bound = 5000);
// A window the program just opened, made ready for a scenario: the introduction
// closed, the window activated (Activate) and its page drawn and at rest (pagination
// has stopped moving the page slider). The capture is that page. False when any
// of it did not come within its bound.
bool ShowsItsFirstPage(ReaderProcess& reader, HWND window, Capture& page);
// Starts the program on the books and answers the window of the title once it
// shows its first page so, or null; the page, when asked for, is that capture.
HWND StartOn(ReaderProcess& reader, const std::vector<std::wstring>& books, const std::wstring& title,
             Capture* page = nullptr);

// One program run shared by the scenarios of a group (a GoogleTest suite), so
// that each does not pay for a start of its own. The suite's SetUpTestSuite hands
// it the starter; every scenario calls Ensure first, which starts the run when
// there is none, and starts it again when an earlier scenario ended it, it died,
// or it still shows a dialog or an alert left open by a scenario that failed
// half-way. So a failure stays in its own scenario. TearDownTestSuite calls End.
//
// Scenarios of one group therefore share the program's state: each leaves the
// window as it found it (the first page, one page, not full screen) or says in its
// comment what it leaves.
class SharedReader {
public:
    // Brings a new run to where every scenario of the group starts (wipes the
    // state, writes the books, starts the program, waits for its window) and
    // answers the window the scenarios drive, or null when that failed.
    using Starter = std::function<HWND(ReaderProcess&)>;

    void Begin(Starter start);
    bool Ensure();
    // Exit through the menu; a run that does not end within the bound is killed.
    // Answers the exit code, -1 when it was killed or there was no run.
    long End();

    ReaderProcess& Process() { return *m_process; }
    HWND Window() const { return m_window; }

private:
    bool ShowsADialog() const;

    Starter m_start;
    std::unique_ptr<ReaderProcess> m_process;
    HWND m_window = nullptr;
};

// ---- Input ----

enum KeyModifier : int {
    kNoModifier = 0,
    kShift = 1,
    kCtrl = 2,
    kAlt = 0x10,
};

// A key pressed and released with the modifiers held around it (Press('B', kCtrl)
// is Ctrl+B), to whichever window has the keyboard focus.
void Press(WORD virtualKey, int modifiers = kNoModifier);
// Text typed as characters, whatever the keyboard layout.
void TypeText(const std::wstring& text);

enum class MouseButton { Left, Right };
// The pointer moved to a point of the window's client area.
void MoveTo(HWND window, int x, int y);
// A press and release at a point of the window's client area.
void ClickAt(HWND window, int x, int y, MouseButton button = MouseButton::Left);
// The centre of a window (a child control or a top-level window).
void ClickCentre(HWND window);
// A press at one client point, a drag through the steps to another, a release.
void DragFromTo(HWND window, POINT from, POINT to, int steps = 8);
// Wheel notches with the pointer at a point of the client area: positive turns
// the wheel away from the user (up), negative towards the user (down).
void Wheel(HWND window, int x, int y, int notches);
// Makes the window the foreground window, so that keys reach it; false when it
// did not become so within a few seconds.
bool BringForward(HWND window);
// One of several windows of the program brought to the top and made the one that
// takes the keys, as a click on a part of it that shows would do. Made the
// foreground window alone, it stays under the others on this desktop, where no
// window manager raises it, and the screen shows the window on top.
bool Activate(HWND window);
// The window of the thread of the window that has the keyboard focus, or null.
HWND FocusOf(HWND window);

// ---- Menus ----

// Whether a menu's drop-down list is on the screen.
bool MenuListShown();
// Whether the window's thread is in a menu's loop (after Alt, or with a list open).
bool InMenuMode(HWND window);
// What the window's menus show: its menu bar and every menu list on the screen
// (a drop-down, a submenu, a context or system menu), each where it is. Which item
// is selected cannot be read from another process (the menus are the program's
// own), but it can be seen: a key taken in a menu changes this picture.
struct MenusPicture {
    std::vector<RECT> places;
    std::vector<Capture> pictures;
    // Every list shown has its selected item drawn.
    bool listsSelected = true;
    bool operator==(const MenusPicture& other) const;
};
MenusPicture MenusOf(HWND window);
// A key pressed while the window's thread is in a menu's loop, waited for until
// the menus show its effect (the selection moved, a list opened or closed) and
// every list shown has its selected item drawn. False when that did not come
// within the bound.
bool PressInMenu(HWND window, WORD virtualKey, int modifiers = kNoModifier, DWORD bound = 5000);
// Opens a menu of the menu bar with the keyboard (Alt, Right to the menu, the
// first being 0, Down), then goes Up from the top the given number of times (the
// first wraps to the last item) to an item counted from the bottom. The window is
// brought forward first; each key is waited for until the menus show it. False
// when one of them was not seen taken within its bound.
bool OpenMenuAt(HWND window, int menu, int itemsFromTheBottom);
// The window's system menu opened with Alt+Space, then Down the given number of
// times from its first item (Restore, Move, Size, Minimize, Maximize, a
// separator, Close). False when it did not open or a key was not seen taken.
bool OpenSystemMenuAt(HWND window, int itemsFromTheTop);
// The same, and Enter chooses the item.
bool ChooseFromMenu(HWND window, int menu, int itemsFromTheBottom);
// File > Exit, the File menu's last item.
void ExitThroughTheMenu(HWND window);
// View Settings opened from the reader window with its shortcut (Ctrl+S): its
// window once its controls are there, or null.
HWND OpenViewSettings(ReaderProcess& reader, HWND window);

// ---- Native controls ----

struct NativeControl {
    HWND window = nullptr;
    std::wstring className;
    int id = 0;
    std::wstring text;
    bool enabled = false;
    bool visible = false;
    int checked = 0;  // buttons: BM_GETCHECK
};

// Every child window of the window, at any depth, in the order EnumChildWindows
// gives.
std::vector<NativeControl> ControlsOf(HWND window);
const NativeControl* ControlWithId(const std::vector<NativeControl>& controls, int id);
// The visible child of that id at any depth, or null. The program gives every
// control (native or drawn on a panel of its own) its command id.
HWND ControlOf(HWND window, int id);
// The same within the bound.
HWND WaitForControl(HWND window, int id, DWORD bound = kBound);
// One line per control: class, id, text, state. For failure messages.
std::string Dump(const std::vector<NativeControl>& controls);
// A user's pick in a drop-down list: the selection, then the notification the
// list sends its parent.
void ChooseInList(HWND list, int index);
// The texts of the window's Static children, one per line (an alert's message).
std::wstring StaticTexts(HWND window);
// The first Edit child at any depth (a reference window's word field), or null.
HWND EditOf(HWND window);

// ---- The screen ----

// Captures the window's client area until the picture satisfies the condition
// (the program repaints in its own time), within the bound; the last capture is
// kept either way.
bool CaptureUntil(HWND window, Capture& capture, const std::function<bool(const Capture&)>& done,
                  DWORD bound = 15000);
// The same for the whole window, frame included.
bool CaptureWindowUntil(HWND window, Capture& capture, const std::function<bool(const Capture&)>& done,
                        DWORD bound = 15000);
// Captures the client area until it has not changed for the quiet time: the
// program has stopped repainting (background pagination redraws the page slider
// after every slice).
bool CaptureUntilSteady(HWND window, Capture& capture, DWORD quiet = 1000, DWORD bound = 20000);

// The page of a reader window drawn anew by a page on and back (Page Down, Page
// Up), at rest: where a window was hidden over it the screen keeps that window's
// picture until the page is drawn again. False when the page did not turn; the
// capture is then the page as it was.
bool PageDrawnAgain(HWND window, Capture& page);

// The rectangle of the capture, clipped to it.
Capture Crop(const Capture& capture, const RECT& area);
// The three bytes (red, green, blue) of a pixel inside the capture.
const u8* PixelAt(const Capture& capture, int x, int y);
// Dark enough to be ink: a letter on a light page, a bookmark ribbon.
bool IsTextPixel(const u8* pixel);
int DarkPixels(const Capture& capture);
// Pixels within the tolerance (per channel) of the colour.
int CountColour(const Capture& capture, u8 red, u8 green, u8 blue, int tolerance = 0);
// Pixels in the system's highlight colour: the selected row of a list.
int HighlightPixels(const Capture& capture);
// Pixels in the face colour of dialogs, out of every thousand: what a dialog just
// closed leaves until the page is drawn again.
int FacePerMille(const Capture& capture);
// A channel of a page's pixel under a highlighter pen of that channel's value:
// the pen's colour blended over what was there.
u8 HighlightBlend(u8 colour, u8 pixel);
// The bounding box of those pixels; empty when there are none.
RECT ColourBounds(const Capture& capture, u8 red, u8 green, u8 blue, int tolerance = 0);
// The share of pure black pixels: a window shown but not yet drawn, or a control
// not drawn yet, captures black.
double BlackShare(const Capture& capture);
// Less than half of it black.
bool MostlyPainted(const Capture& capture);
// Whether much of the capture is the face colour of dialogs and little of it the
// black of controls not drawn yet: a dialog once painted.
bool DialogPainted(const Capture& capture);

// What a reader sees in a page: the page is the light area in the middle of the
// window; text on it is rows of darker pixels in separate bands (lines).
struct PageLook {
    double lightShare = 0;  // of the middle half of the capture
    int lines = 0;          // bands of rows holding text pixels, in the middle half
};
PageLook Look(const Capture& capture);
// Bands of rows holding text pixels across the whole width of the capture: the
// lines of a text area, short ones included.
int LinesOfText(const Capture& capture);
// Light, with at least 8 lines of text.
bool LooksLikeAPageOfText(const Capture& capture);
// The rows of a text area that hold text pixels (IsTextPixel), as bands of rows
// from top to bottom: one band a line of text.
struct TextBand {
    int top = 0;
    int bottom = 0;  // past the last row
    int left = 0;    // of the first text pixel of any of its rows
    int Middle() const { return (top + bottom) / 2; }
};
std::vector<TextBand> TextLines(const Capture& text);
std::string Describe(const PageLook& look);

// Where a book view draws a page's text in a client area of the given width and
// height with the margin on every side (80 pixels unless View Settings changed
// it): the area inside the margins, or in two-page mode that of the left (page 0)
// or right (page 1) page. The page controls lie outside it, so two captures of
// this area compare the text alone.
RECT PageTextArea(int clientWidth, int clientHeight, bool twoPages = false, int page = 0, int margin = 80);
// That area of a capture of a reader window's client area.
Capture TextAreaOf(const Capture& client, bool twoPages = false, int page = 0);
// The client area's top left corner, inside the margin: where the bookmark ribbon
// is drawn.
Capture CornerOf(const Capture& client, int margin = 80);
