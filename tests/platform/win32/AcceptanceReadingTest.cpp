// Reading a book as a reader does, in English and in French: following the
// footnote, sidebar and hyperlinks of a page, going to a page, to a chapter and
// back, finding words with and without the dialog's options; and marking a page
// with the four highlighter pens, adding and editing a note in the Notes dialog
// and exporting the notes to a text file. Each scenario checks what the window
// shows by its pixels and what the files and the settings hold afterwards, and
// keeps a screenshot of every window it met (acceptance/<language>-*.png).
//
// Each group runs once per language, on a program run of its own started with
// that language stored, as an earlier run would have stored it. Every scenario
// of the links group starts and ends on the first page; the scenarios of the
// highlights group build on each other's notes, in order.
//
// Pages are told apart by the pixels of their text area alone: the first pages
// are captured once by the page keys when the run starts, and every other way of
// reaching a page must show exactly those pixels. A highlight or a find match is
// recognised by the page's own pixels blended with its colour, as the program
// shades them: (colour x 90 + pixel x 165) / 256 per channel, so the check holds
// on any part of the page's texture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>
#include <dlgs.h>

#include "foundation/Memory.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "reader/dialogs/FindDialog.h"
#include "reader/dialogs/GoToPageDialog.h"
#include "reader/dialogs/NoteEditor.h"
#include "reader/dialogs/NotesDialog.h"
#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

// ---- The languages ----

struct Language {
    const char* name;  // the test suite's prefix and the screenshots'
    const wchar_t* code;
    const wchar_t* goToPage;
    const wchar_t* pageCountPrefix;  // the Go To Page dialog's "of N"
    const wchar_t* contents;
    const wchar_t* find;
    const wchar_t* notes;
    const wchar_t* removeNoteQuestion;
    const wchar_t* footnote;  // the titles of the linked text windows
    const wchar_t* sidebar;
    // What the reader types into the Notes dialog, and how the export writes it.
    const wchar_t* noteName;
    const wchar_t* noteText;
    const char* noteNameBytes;
    const char* noteTextBytes;
};

const Language kEnglish{
    "English",
    L"en",
    L"Go To Page",
    L"of ",
    L"Contents",
    L"Find",
    L"Notes",
    L"Remove Note?",
    L"Footnote",
    L"Sidebar",
    L"Harbour rules",
    L"Mind the tide at dusk.",
    "Harbour rules",
    "Mind the tide at dusk.",
};

const Language kFrench{
    "French",
    L"fr",
    L"Aller \u00e0 la page",
    L"sur ",
    L"Table des mati\u00e8res",
    L"Rechercher",
    L"Notes",
    L"Supprimer la note ?",
    L"Note de bas de page",
    L"Encadr\u00e9",
    L"R\u00e8gles du port",
    L"Mar\u00e9e haute \u00e0 l'aube.",
    "R\xe8gles du port",
    "Mar\xe9""e haute \xe0 l'aube.",
};

// Failure messages name the language rather than dump its bytes.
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
    return ShotPath((std::string(language.name) + "-" + name + ".png").c_str());
}

// ---- Pixels ----

struct Rgb {
    u8 red, green, blue;
};

// The colours a first start shows: the Parchment theme's links and find matches,
// and the four pens' colours as the program has them before the user changes any.
constexpr Rgb kLinkColour{0, 0, 255};
constexpr Rgb kSelectionColour{96, 0, 0};
constexpr Rgb kPenColours[4] = {{255, 0, 255}, {255, 255, 0}, {0, 255, 255}, {0, 0, 255}};

// The pictures of the book: solid colours found nowhere else on a page.
constexpr Rgb kFootnotePicture{0, 160, 80};
constexpr Rgb kSidebarPicture{0, 140, 200};
constexpr Rgb kSecondChapterPicture{230, 120, 0};
constexpr Rgb kThirdChapterPicture{120, 40, 200};
constexpr int kPictureWidth = 48;
constexpr int kPictureHeight = 36;

constexpr int kMargin = 80;
// The Find dialog's Find button is its OK.
constexpr int kFindButton = 1;

Bytes SolidPng(const Rgb& colour)
{
    PixelBuffer buffer;
    buffer.width = kPictureWidth;
    buffer.height = kPictureHeight;
    buffer.depth = 24;
    buffer.rowBytes = 3 * kPictureWidth;
    const size_t size = size_t(buffer.rowBytes) * size_t(kPictureHeight);
    buffer.pixels = static_cast<u8*>(MemAlloc(size));  // the buffer frees them
    for (size_t i = 0; i + 2 < size; i += 3) {
        buffer.pixels[i] = colour.red;
        buffer.pixels[i + 1] = colour.green;
        buffer.pixels[i + 2] = colour.blue;
    }
    Bytes bytes;
    if (ByteArray* png = PngEncode(&buffer)) {
        bytes.assign(png->Data(), png->Data() + png->ByteLength());
        png->Release();
    }
    return bytes;
}

WriterImage Picture(const char* name, const Rgb& colour)
{
    return WriterImage{name, kPictureWidth, kPictureHeight, SolidPng(colour)};
}

int PixelsOf(const Capture& capture, const Rgb& colour, int tolerance = 0)
{
    return CountColour(capture, colour.red, colour.green, colour.blue, tolerance);
}

// Nearly the whole picture is on view (a frame or a border may cover its edge).
bool ShowsPicture(const Capture& capture, const Rgb& colour)
{
    return PixelsOf(capture, colour) >= kPictureWidth * kPictureHeight * 8 / 10;
}

// The top-right corner of the window, beside the header: the note-count button.
Capture NoteButtonOf(const Capture& client)
{
    return Crop(client, RECT{client.width - kMargin, 0, client.width, kMargin});
}

// The bottom-left corner, beside the page slider: the Back button.
Capture BackButtonOf(const Capture& client)
{
    return Crop(client, RECT{0, client.height - kMargin, kMargin, client.height});
}

POINT BackButtonCentre(HWND window)
{
    RECT client;
    ::GetClientRect(window, &client);
    return POINT{kMargin / 2, client.bottom - kMargin / 2};
}

// Bands of the rows holding link-coloured pixels; gaps of a few rows (between
// the letters and their underline) stay in one band.
std::vector<TextBand> LinkLines(const Capture& text)
{
    std::vector<TextBand> bands;
    int lastRow = -100;
    for (int y = 0; y < text.height; ++y) {
        int first = -1;
        int count = 0;
        for (int x = 0; x < text.width; ++x) {
            const u8* p = PixelAt(text, x, y);
            if (std::abs(p[0] - kLinkColour.red) <= 40 && std::abs(p[1] - kLinkColour.green) <= 40 &&
                std::abs(p[2] - kLinkColour.blue) <= 40) {
                ++count;
                if (first < 0)
                    first = x;
            }
        }
        if (count < 2)
            continue;
        if (y - lastRow > 6)
            bands.push_back(TextBand{y, y + 1, first});
        bands.back().bottom = y + 1;
        bands.back().left = std::min(bands.back().left, first);
        lastRow = y;
    }
    return bands;
}

// What changed between two captures of one page, and how much of the change is
// the page's own pixels blended with the colour.
struct Shading {
    int changed = 0;
    int blended = 0;
    RECT bounds{0, 0, 0, 0};  // of the blended pixels
};

Shading ShadingBetween(const Capture& before, const Capture& after, const Rgb& colour)
{
    Shading shading;
    if (before.width != after.width || before.height != after.height)
        return shading;
    RECT& b = shading.bounds;
    b = RECT{after.width, after.height, 0, 0};
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const u8* was = PixelAt(before, x, y);
            const u8* now = PixelAt(after, x, y);
            if (was[0] == now[0] && was[1] == now[1] && was[2] == now[2])
                continue;
            ++shading.changed;
            const bool blended = std::abs(now[0] - HighlightBlend(colour.red, was[0])) <= 1 &&
                                 std::abs(now[1] - HighlightBlend(colour.green, was[1])) <= 1 &&
                                 std::abs(now[2] - HighlightBlend(colour.blue, was[2])) <= 1;
            if (!blended)
                continue;
            ++shading.blended;
            b.left = std::min<LONG>(b.left, x);
            b.top = std::min<LONG>(b.top, y);
            b.right = std::max<LONG>(b.right, x + 1);
            b.bottom = std::max<LONG>(b.bottom, y + 1);
        }
    }
    if (shading.blended == 0)
        b = RECT{0, 0, 0, 0};
    return shading;
}

std::string Describe(const Shading& s)
{
    char text[120];
    std::snprintf(text, sizeof text, "%d pixels changed, %d of them blended, in (%ld, %ld)-(%ld, %ld)", s.changed,
                  s.blended, s.bounds.left, s.bounds.top, s.bounds.right, s.bounds.bottom);
    return text;
}

// A word's box shaded in the colour, and nothing else changed: a highlight is
// blended over everything in its box (the letters too).
bool ShadesOneWord(const Shading& s, int lineHeight)
{
    const int width = s.bounds.right - s.bounds.left;
    const int height = s.bounds.bottom - s.bounds.top;
    return s.blended >= 200 && s.blended * 100 >= s.changed * 98 && width < 200 && height <= lineHeight * 2;
}

// A find match: its box is blended under the letters, which are drawn again over
// it, so only most of the change is the blend.
bool BoxesOneWord(const Shading& s)
{
    const int width = s.bounds.right - s.bounds.left;
    const int height = s.bounds.bottom - s.bounds.top;
    return s.blended >= 150 && s.blended * 3 >= s.changed * 2 && width > 10 && width < 250 && height < 80;
}

// ---- Windows and files ----

// The dialog of the class with the title, within the bound; null when none showed.
HWND WaitForDialog(ReaderProcess& reader, const wchar_t* title, const wchar_t* className = kDialogClass)
{
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = reader.FindWindowOf(className, title)) != nullptr; });
    return dialog;
}

// A screenshot of the whole window once its client area is drawn (a control not
// drawn yet captures black; the frame of a window may stay black here).
void KeepShot(HWND window, const std::string& path)
{
    Capture shot;
    CaptureUntil(window, shot, [](const Capture& c) { return BlackShare(c) < 0.02; }, 5000);
    CaptureWindow(window, shot);
    SavePng(shot, path);
}

void ClickControl(HWND dialog, int id)
{
    BringForward(dialog);
    if (HWND control = ControlOf(dialog, id))
        ClickCentre(control);
}

// A check box clicked until it shows the state wanted.
bool SetCheck(HWND dialog, int id, bool on)
{
    HWND box = ControlOf(dialog, id);
    if (!box)
        return false;
    auto checked = [box] { return (::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED); };
    if (checked() == on)
        return true;
    ClickCentre(box);
    return WaitUntil([&] { return checked() == on; });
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
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n\n";
        else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        } else
            text += char(c);
    }
    return text;
}

// ---- The links book ----
//
// Page 1 holds a footnote link, a sidebar link and a hyperlink on lines of their
// own, then the words the find scenario looks for; pages 2 and 3 are cut by page
// breaks; the second and third chapters begin on pages of their own with a
// picture each, and the hyperlink leads to the third.

const wchar_t kLinksTitle[] = L"The Harbour Light";

std::wstring Scratch()
{
    return ScratchFolder(L"orra-acceptance-reading");
}

std::wstring LinksBookPath()
{
    return Scratch() + L"\\HarbourLight.zdb";
}

EBookSource LinksBook()
{
    EBookSource source;
    source.title = "The Harbour Light";
    std::string& t = source.text;
    t += "The keeper's winter notes.\n";
    t += "\\Fn=\"lens\"The footnote on the lens\\Fn\n";
    t += "A plain line between the links.\n";
    t += "\\Sd=\"beacons\"The sidebar on beacons\\Sd\n";
    t += "Another plain line.\n";
    t += "\\q=\"#shore\"Across to the far shore\\q\n";
    t += "The Lantern Room sits at the top of the tower, where the old lamplighter kept his "
         "logbook, his kettle and a chair that faced the sea.\n";
    t += "\\pDown at the quay a lantern swung from the mast of the last boat in, and the nets were "
         "hung to dry along the wall where the children played. \xC9lise mended them.\n";
    t += "\\pAt six he lit the lamp and wound the clockwork, then sat with his tea to watch the beam "
         "go round over the rocks and the water.\n";
    source.chapters.push_back({0, "The Keeper's Notes"});
    t += "\\p";
    source.chapters.push_back({u32(t.size()), "The Red Buoy"});
    t += "\\m=\"buoy\"\n" + ProseText(900, 3) + "\n";
    t += "\\p";
    source.chapters.push_back({u32(t.size()), "The Far Shore"});
    source.anchors.push_back({u32(t.size()), "shore"});
    t += "\\m=\"shore\"\n" + ProseText(900, 4) + "\n";
    source.footnotes.push_back({"lens", "The lens was ground by hand and carried up the steps in pieces.\n"
                                        "\\m=\"glass\"\n"});
    source.sidebars.push_back({"beacons", "Beacons burned on the headland long before the tower was built.\n"
                                          "\\m=\"fire\"\n"});
    source.images.push_back(Picture("glass", kFootnotePicture));
    source.images.push_back(Picture("fire", kSidebarPicture));
    source.images.push_back(Picture("buoy", kSecondChapterPicture));
    source.images.push_back(Picture("shore", kThirdChapterPicture));
    return source;
}

// ---- Links, pages and find ----

// The program run a group shares, in the language of the suite: a group runs
// once per language, so a suite of the other language ends the run and starts
// its own.
struct LanguageRun {
    using Starter = HWND (*)(ReaderProcess&, const Language&);

    bool Ensure(const Language& wanted, Starter start)
    {
        if (language != wanted.name) {
            reader.End();
            language = wanted.name;
            const Language copy = wanted;
            reader.Begin([copy, start](ReaderProcess& process) { return start(process, copy); });
        }
        return reader.Ensure();
    }
    void End()
    {
        reader.End();
        language.clear();
    }

    SharedReader reader;
    std::string language;
};

class LinksAndNavigation : public ::testing::TestWithParam<Language> {
protected:
    static void TearDownTestSuite() { s_run.End(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_run.Ensure(GetParam(), Start)) << "the program did not start on its first page";
        m_window = s_run.reader.Window();
        ASSERT_TRUE(BringForward(m_window));
    }

    // Every scenario ends on the first page, as it began, also one that failed
    // half-way (a run left with a dialog open is started again instead).
    void TearDown() override
    {
        if (!s_run.reader.Ensure())
            return;
        m_window = s_run.reader.Window();
        BringForward(m_window);
        Press(VK_HOME);
        Capture page;
        EXPECT_TRUE(CaptureUntil(m_window, page, [](const Capture& c) { return TextAreaOf(c) == s_pages[0]; }))
            << "Home did not bring back the first page";
    }

    static HWND Start(ReaderProcess& reader, const Language& language)
    {
        WipeReaderState();
        if (!StoreLanguage(language.code) || !WriteBookFile(LinksBookPath(), WriteEBook(LinksBook())))
            return nullptr;
        Capture page;
        HWND window = StartOn(reader, {LinksBookPath()}, kLinksTitle, &page);
        if (!window)
            return nullptr;
        s_pages[0] = TextAreaOf(page);
        s_backOff = BackButtonOf(page);
        for (int i = 1; i < 3; ++i) {
            Press(VK_NEXT);
            if (!CaptureUntil(window, page, [i](const Capture& c) { return !(TextAreaOf(c) == s_pages[i - 1]); }))
                return nullptr;
            s_pages[i] = TextAreaOf(page);
        }
        Press(VK_HOME);
        if (!CaptureUntil(window, page, [](const Capture& c) { return TextAreaOf(c) == s_pages[0]; }))
            return nullptr;
        return window;
    }

    ReaderProcess& Reader() { return s_run.reader.Process(); }

    // Waits for the text area to show the page; false with a screenshot of what
    // was shown instead.
    bool Shows(const Capture& text, const char* shot)
    {
        Capture page;
        if (CaptureUntil(m_window, page, [&](const Capture& c) { return TextAreaOf(c) == text; }))
            return true;
        SavePng(page, ShotOf(GetParam(), shot));
        return false;
    }

    // The point of the client area at the middle of the n-th line of links of the
    // first page.
    POINT LinkOnFirstPage(size_t n)
    {
        const std::vector<TextBand> links = LinkLines(s_pages[0]);
        if (n >= links.size())
            return POINT{-1, -1};
        const TextBand& band = links[n];
        const Capture line = Crop(s_pages[0], RECT{0, band.top, s_pages[0].width, band.bottom});
        const RECT bounds = ColourBounds(line, kLinkColour.red, kLinkColour.green, kLinkColour.blue, 40);
        RECT client;
        ::GetClientRect(m_window, &client);
        const RECT area = PageTextArea(client.right, client.bottom);
        return POINT{area.left + (bounds.left + bounds.right) / 2, area.top + band.Middle()};
    }

    // Opens Find, types the text over the last search (checked when given), sets
    // the options and presses Find; the dialog's screenshot is kept under the name.
    void FindWithTheDialog(const wchar_t* text, bool caseSensitive, bool wholeWord, const wchar_t* lastSearch,
                           const char* shot)
    {
        BringForward(m_window);
        Press('F', kCtrl);
        HWND dialog = WaitForDialog(Reader(), GetParam().find);
        ASSERT_NE(dialog, nullptr) << "Ctrl+F opened no Find dialog; windows: " << Reader().WindowList();
        HWND field = WaitForControl(dialog, FindDialog::kFieldId);
        ASSERT_NE(field, nullptr);
        if (lastSearch) {
            EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == lastSearch; }))
                << "the dialog shows " << Narrow(TextOf(field)) << ", not the last search";
        }
        ASSERT_TRUE(BringForward(dialog));
        // The last search is selected, so typing replaces it.
        TypeText(text);
        EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == text; })) << Narrow(TextOf(field));
        EXPECT_TRUE(SetCheck(dialog, FindDialog::kCaseSensitiveId, caseSensitive));
        EXPECT_TRUE(SetCheck(dialog, FindDialog::kWholeWordId, wholeWord));
        if (shot)
            KeepShot(dialog, ShotOf(GetParam(), shot));
        ClickControl(dialog, kFindButton);
        EXPECT_TRUE(WaitGone(dialog)) << "Find left the dialog open";
    }

    // Waits until the text area shows the page with one word boxed.
    bool ShowsABoxOn(int page, const char* shot)
    {
        Capture client;
        Shading shading;
        const bool boxed = CaptureUntil(m_window, client, [&](const Capture& c) {
            shading = ShadingBetween(s_pages[page], TextAreaOf(c), kSelectionColour);
            return BoxesOneWord(shading);
        });
        SavePng(client, ShotOf(GetParam(), shot));
        if (!boxed)
            ADD_FAILURE() << "no word boxed on page " << page + 1 << ": " << Describe(shading);
        return boxed;
    }

    static LanguageRun s_run;
    static Capture s_pages[3];
    static Capture s_backOff;
    HWND m_window = nullptr;
};

LanguageRun LinksAndNavigation::s_run;
Capture LinksAndNavigation::s_pages[3];
Capture LinksAndNavigation::s_backOff;

TEST_P(LinksAndNavigation, FootnoteAndSidebarLinksOpenTheirTextWithItsPicture)
{
    const Language& language = GetParam();
    {
        Capture window;
        CaptureWindowUntil(m_window, window, MostlyPainted);
        SavePng(window, ShotOf(language, "links-page"));
    }
    ASSERT_EQ(LinkLines(s_pages[0]).size(), 3u) << "the first page shows three lines of links";
    const struct {
        const char* name;
        size_t line;
        Rgb picture;
        const wchar_t* title;
    } cases[] = {
        {"footnote", 0, kFootnotePicture, language.footnote},
        {"sidebar", 1, kSidebarPicture, language.sidebar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT link = LinkOnFirstPage(c.line);
        ClickAt(m_window, link.x, link.y);
        HWND linked = Reader().WaitForWindow(kDialogClass, kBound);
        ASSERT_NE(linked, nullptr) << "the link opened no window; windows: " << Reader().WindowList();
        EXPECT_TRUE(WaitUntil([&] { return TitleOf(linked) == c.title; })) << Narrow(TitleOf(linked));
        BringForward(linked);
        Capture shown;
        EXPECT_TRUE(CaptureWindowUntil(linked, shown, [&](const Capture& s) {
            return ShowsPicture(s, c.picture) && Look(s).lines >= 2;
        })) << PixelsOf(shown, c.picture) << " pixels of the picture, " << Describe(Look(shown));
        SavePng(shown, ShotOf(language, c.name));
        ClickControl(linked, 1);
        EXPECT_TRUE(WaitGone(linked)) << "OK did not close the linked text";
        EXPECT_TRUE(Shows(s_pages[0], "after-linked-text")) << "the page changed under the linked text";
    }
}

TEST_P(LinksAndNavigation, AHyperlinkLeadsToItsTargetAndBackReturns)
{
    const Language& language = GetParam();
    enum class Return { BackButton, AltLeft };
    for (Return way : {Return::BackButton, Return::AltLeft}) {
        SCOPED_TRACE(way == Return::BackButton ? "the Back button" : "Alt+Left");
        const POINT link = LinkOnFirstPage(2);
        ClickAt(m_window, link.x, link.y);
        Capture target;
        EXPECT_TRUE(CaptureUntil(m_window, target, [](const Capture& c) {
            return ShowsPicture(TextAreaOf(c), kThirdChapterPicture) && !(BackButtonOf(c) == s_backOff);
        })) << "no page of the third chapter, with Back enabled";
        SavePng(target, ShotOf(language, "hyperlink-target"));
        if (way == Return::BackButton) {
            const POINT back = BackButtonCentre(m_window);
            ClickAt(m_window, back.x, back.y);
        } else {
            Press(VK_LEFT, kAlt);
        }
        Capture returned;
        EXPECT_TRUE(CaptureUntil(m_window, returned, [](const Capture& c) {
            return TextAreaOf(c) == s_pages[0] && BackButtonOf(c) == s_backOff;
        })) << "Back did not return to the first page and disable itself";
    }
}

TEST_P(LinksAndNavigation, GoToPageShowsThePageTyped)
{
    const Language& language = GetParam();
    Press('J', kCtrl);
    HWND dialog = WaitForDialog(Reader(), language.goToPage);
    ASSERT_NE(dialog, nullptr) << "Ctrl+J opened no Go To Page dialog; windows: " << Reader().WindowList();
    HWND field = WaitForControl(dialog, GoToPageDialog::kFieldId);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"1"; }))
        << "the dialog opens on " << Narrow(TextOf(field)) << ", not on the current page";
    // Its label of the page count ("of 7"); the book has at least five pages.
    const std::wstring prefix = language.pageCountPrefix;
    EXPECT_TRUE(WaitUntil([&] {
        for (const NativeControl& c : ControlsOf(dialog)) {
            if (c.id == GoToPageDialog::kLabelId && c.text.compare(0, prefix.size(), prefix) == 0)
                return _wtoi(c.text.c_str() + prefix.size()) >= 5;
        }
        return false;
    })) << "no page count of the book; " << Dump(ControlsOf(dialog));
    KeepShot(dialog, ShotOf(language, "go-to-page"));
    ASSERT_TRUE(BringForward(dialog));
    TypeText(L"3");
    EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"3"; })) << Narrow(TextOf(field));
    Press(VK_RETURN);
    EXPECT_TRUE(WaitGone(dialog));
    EXPECT_TRUE(Shows(s_pages[2], "go-to-page-3")) << "page 3 is not the third page the page keys showed";
}

TEST_P(LinksAndNavigation, TheContentsGoToAChapterAndCancelReturns)
{
    const Language& language = GetParam();
    auto openContents = [&]() -> HWND {
        BringForward(m_window);
        Press('D', kCtrl);
        HWND dialog = WaitForDialog(Reader(), language.contents);
        if (dialog)
            BringForward(dialog);
        return dialog;
    };

    // A chapter chosen in the list is shown at once; Cancel goes back.
    HWND contents = openContents();
    ASSERT_NE(contents, nullptr) << "Ctrl+D opened no Contents; windows: " << Reader().WindowList();
    KeepShot(contents, ShotOf(language, "contents"));
    Press(VK_DOWN);
    Capture chapter;
    EXPECT_TRUE(CaptureUntil(m_window, chapter, [](const Capture& c) {
        return PixelsOf(TextAreaOf(c), kSecondChapterPicture) > 0;
    })) << "the second chapter's row showed not its page";
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitGone(contents));
    EXPECT_TRUE(Shows(s_pages[0], "contents-cancelled")) << "Cancel did not return to the page left";

    // Two rows down and OK: the third chapter's first page.
    contents = openContents();
    ASSERT_NE(contents, nullptr);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_TRUE(CaptureUntil(m_window, chapter, [](const Capture& c) {
        return PixelsOf(TextAreaOf(c), kThirdChapterPicture) > 0;
    })) << "the third chapter's row showed not its page";
    Press(VK_RETURN);
    EXPECT_TRUE(WaitGone(contents));
    EXPECT_TRUE(CaptureUntil(m_window, chapter, [](const Capture& c) {
        return ShowsPicture(TextAreaOf(c), kThirdChapterPicture);
    })) << "OK did not keep the third chapter";
    SavePng(chapter, ShotOf(language, "contents-third-chapter"));
}

TEST_P(LinksAndNavigation, FindBoxesEachHitWithItsOptionsAndAMissBoxesNothing)
{
    // Page 1 has "Lantern" and "lamplighter", page 2 "lantern", page 3 "lamp".
    FindWithTheDialog(L"lantern", true, false, L"", "find-dialog");
    EXPECT_TRUE(ShowsABoxOn(1, "find-case-sensitive")) << "a search in the case passes over Lantern";
    bool option = false;
    std::wstring stored;
    EXPECT_TRUE(WaitUntil([&] { return ReadBoolSetting(L"Find.caseSensitive", option) && option; }));
    EXPECT_TRUE(WaitUntil([&] { return ReadStringSetting(L"Find.lastSearchString", stored) && stored == L"lantern"; }))
        << Narrow(stored);

    FindWithTheDialog(L"LANTERN", false, false, L"lantern", nullptr);
    EXPECT_TRUE(ShowsABoxOn(0, "find-any-case")) << "a search in any case finds Lantern";

    BringForward(m_window);
    Press(VK_F3);
    EXPECT_TRUE(ShowsABoxOn(1, "find-next")) << "F3 goes on to the next hit";

    FindWithTheDialog(L"lamp", false, false, L"LANTERN", nullptr);
    EXPECT_TRUE(ShowsABoxOn(0, "find-inside-a-word")) << "lamp is found inside lamplighter";
    FindWithTheDialog(L"lamp", false, true, L"lamp", "find-dialog-whole-word");
    EXPECT_TRUE(ShowsABoxOn(2, "find-whole-word")) << "a whole word passes over lamplighter";
    EXPECT_TRUE(WaitUntil([&] { return ReadBoolSetting(L"Find.wholeWord", option) && option; }));

    FindWithTheDialog(L"zeppelin", false, false, L"lamp", nullptr);
    EXPECT_TRUE(Shows(s_pages[2], "find-miss")) << "after a miss a box is still drawn, or the page moved";
    EXPECT_TRUE(WaitUntil([&] { return ReadStringSetting(L"Find.lastSearchString", stored) && stored == L"zeppelin"; }))
        << Narrow(stored);
}

// A reader types a name in small letters: without the case option, the name
// typed with a small e acute finds it written with a capital E acute on page 2;
// with the option, nothing.
TEST_P(LinksAndNavigation, FindInAnyCaseFindsAnAccentedCapitalByItsSmallLetter)
{
    FindWithTheDialog(L"\u00e9lise", false, false, nullptr, "find-dialog-accented");
    EXPECT_TRUE(ShowsABoxOn(1, "find-accented-capital")) << "the small letter did not find the accented capital";
    FindWithTheDialog(L"\u00e9lise", true, false, L"\u00e9lise", nullptr);
    EXPECT_TRUE(Shows(s_pages[1], "find-accented-in-case")) << "with the case option it found something, or the page moved";
}

INSTANTIATE_TEST_SUITE_P(English, LinksAndNavigation, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(French, LinksAndNavigation, ::testing::Values(kFrench), LanguageName);

// ---- The highlights book ----
//
// One chapter from its start. Lines 2 to 5 of page 1 begin with a word each for
// the four pens.

const wchar_t kPensTitle[] = L"Four Pens at the Caf\u00e9";
const char* const kPenWords[4] = {"Amber", "Birch", "Cedar", "Dune"};
// A note added on a page quotes the 35 characters that begin it: the first line,
// whole.
const wchar_t kAddedNoteQuote[] = L"\"Four pens and four colours: a page.\"";

std::wstring PensBookPath()
{
    return Scratch() + L"\\FourPens.zdb";
}

EBookSource PensBook()
{
    EBookSource source;
    source.title = "Four Pens at the Caf\xe9";
    source.text = "Four pens and four colours: a page.\n"
                  "Amber lights the harbour.\n"
                  "Birch bends in the wind.\n"
                  "Cedar smells of rain.\n"
                  "Dune grass holds the sand.\n" +
                  ProseText(3000, 7) + "\n";
    source.chapters.push_back({0, "Morning Light"});
    return source;
}

// The export file a reader gets after the scenarios below: the note added and
// edited in the Notes dialog first (it begins the page, and the chapter, which
// begins the book), then the four highlights, each a one-word quote in the
// book's chapter.
std::string ExpectedExport(const Language& language)
{
    const std::string divider = std::string(43, '-') + "\r\n";
    std::string expected = divider + "Notes for: Four Pens at the Caf\xe9\r\n" + divider + "\r\n";
    expected += divider + "p. 1: " + language.noteNameBytes + "\r\nChapter: Morning Light\r\n" +
                language.noteTextBytes + "\r\n\r\n";
    for (const char* word : kPenWords)
        expected += divider + "p. 1: \"" + word + "\"\r\nChapter: Morning Light\r\n\r\n\r\n";
    return expected;
}

class HighlightsAndNotes : public ::testing::TestWithParam<Language> {
protected:
    static void TearDownTestSuite() { s_run.End(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_run.Ensure(GetParam(), Start)) << "the program did not start on its first page";
        m_window = s_run.reader.Window();
        ASSERT_TRUE(BringForward(m_window));
    }

    static HWND Start(ReaderProcess& reader, const Language& language)
    {
        WipeReaderState();
        if (!StoreLanguage(language.code) || !WriteBookFile(PensBookPath(), WriteEBook(PensBook())))
            return nullptr;
        Capture page;
        HWND window = StartOn(reader, {PensBookPath()}, kPensTitle, &page);
        if (!window)
            return nullptr;
        s_page = page;
        return window;
    }

    ReaderProcess& Reader() { return s_run.reader.Process(); }

    // The window once nothing covers it any more (no menu, nothing of a dialog
    // left on it) and the note-count button differs from the one given.
    bool NoteButtonChanges(const Capture& from, Capture& client)
    {
        return CaptureUntil(m_window, client, [&](const Capture& c) {
            return !(NoteButtonOf(c) == NoteButtonOf(from)) && LooksLikeAPageOfText(c) && !MenuListShown() &&
                   FacePerMille(c) < 5;
        });
    }

    static LanguageRun s_run;
    // The page as the last scenario left it.
    static Capture s_page;
    HWND m_window = nullptr;
};

LanguageRun HighlightsAndNotes::s_run;
Capture HighlightsAndNotes::s_page;

TEST_P(HighlightsAndNotes, EachPenShadesTheWordSelectedInItsColour)
{
    const Language& language = GetParam();
    RECT client;
    ::GetClientRect(m_window, &client);
    const RECT area = PageTextArea(client.right, client.bottom);
    const std::vector<TextBand> lines = TextLines(TextAreaOf(s_page));
    ASSERT_GE(lines.size(), 8u) << "the first page shows too few lines";
    const int lineHeight = lines[2].top - lines[1].top;
    for (int pen = 0; pen < 4; ++pen) {
        SCOPED_TRACE(kPenWords[pen]);
        BringForward(m_window);
        Press(WORD('1' + pen), kCtrl | kShift);
        // A drag within the first word of its line selects the word, and the
        // selection's menu offers Highlight second.
        const TextBand& line = lines[size_t(pen + 1)];
        const POINT from{area.left + line.left + 2, area.top + line.Middle()};
        DragFromTo(m_window, from, POINT{from.x + 14, from.y});
        ASSERT_TRUE(WaitUntil(MenuListShown)) << "the selection showed no menu";
        if (pen == 0) {
            HWND menu = ::FindWindowW(L"#32768", nullptr);
            Capture shot;
            CaptureWindowUntil(menu, shot, MostlyPainted, 5000);
            SavePng(shot, ShotOf(language, "selection-menu"));
        }
        // Keys wait in the input queue in order, and the menu's loop takes them
        // once it runs: the list is shown.
        Press(VK_DOWN);
        Press(VK_DOWN);
        Press(VK_RETURN);
        Capture after;
        Shading shading;
        EXPECT_TRUE(CaptureUntil(m_window, after, [&](const Capture& c) {
            shading = ShadingBetween(TextAreaOf(s_page), TextAreaOf(c), kPenColours[pen]);
            return ShadesOneWord(shading, lineHeight) && !MenuListShown();
        })) << Describe(shading);
        const int middle = (shading.bounds.top + shading.bounds.bottom) / 2;
        EXPECT_TRUE(middle >= line.top && middle < line.bottom && shading.bounds.left <= line.left + 2)
            << "the shading is not on the word: " << Describe(shading);
        Capture settled;
        EXPECT_TRUE(NoteButtonChanges(s_page, settled)) << "the note-count button did not change";
        s_page = settled;
    }
    SavePng(s_page, ShotOf(language, "four-pens"));
}

TEST_P(HighlightsAndNotes, AnAddedNoteIsEditedInTheNotesDialog)
{
    const Language& language = GetParam();
    Press('N', kCtrl);
    HWND notes = WaitForDialog(Reader(), language.notes);
    ASSERT_NE(notes, nullptr) << "Ctrl+N opened no Notes dialog; windows: " << Reader().WindowList();
    HWND name = WaitForControl(notes, NoteEditor::kNameId);
    HWND text = WaitForControl(notes, NoteEditor::kTextId);
    ASSERT_TRUE(name && text) << Dump(ControlsOf(notes));
    // A note added on a page quotes the page's first words.
    EXPECT_TRUE(WaitUntil([&] { return TextOf(name) == kAddedNoteQuote; })) << Narrow(TextOf(name));
    ASSERT_TRUE(BringForward(notes));
    // The name field has the focus with its text selected: typing replaces it.
    TypeText(language.noteName);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(name) == language.noteName; })) << Narrow(TextOf(name));
    ClickCentre(text);
    TypeText(language.noteText);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(text) == language.noteText; })) << Narrow(TextOf(text));
    KeepShot(notes, ShotOf(language, "notes-dialog"));

    // Add makes a second note at the page's start; Remove asks first and takes
    // the selected one away, and the next note in the list is shown.
    ClickControl(notes, NotesDialog::kAddId);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(name) == kAddedNoteQuote; })) << Narrow(TextOf(name));
    ClickControl(notes, NotesDialog::kRemoveId);
    HWND alert = Reader().WaitForWindow(kMessageBoxClass, kBound);
    ASSERT_NE(alert, nullptr) << "Remove asked nothing";
    EXPECT_TRUE(WaitUntil([&] { return StaticTexts(alert).find(language.removeNoteQuestion) != std::wstring::npos; }))
        << Narrow(StaticTexts(alert));
    KeepShot(alert, ShotOf(language, "remove-note-alert"));
    BringForward(alert);
    ClickCentre(::GetDlgItem(alert, IDOK));
    EXPECT_TRUE(WaitGone(alert));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(name) == L"\"Amber\""; })) << Narrow(TextOf(name));

    ClickControl(notes, NotesDialog::kDoneId);
    EXPECT_TRUE(WaitGone(notes)) << "Done did not close the Notes dialog";
    Capture page;
    EXPECT_TRUE(NoteButtonChanges(s_page, page)) << "the note-count button did not count the note";
    // A note on the page is kept at the page's first character, so it marks the
    // first word, where a click opens it again.
    EXPECT_FALSE(TextAreaOf(page) == TextAreaOf(s_page)) << "the page's note marks nothing";
    s_page = page;
    SavePng(page, ShotOf(language, "after-notes"));
}

TEST_P(HighlightsAndNotes, ExportedNotesHoldEveryNoteInTheirOrder)
{
    const Language& language = GetParam();
    const std::wstring target = Scratch() + L"\\Exported notes " + std::wstring(language.code) + L".txt";
    ::DeleteFileW(target.c_str());
    // Export Notes is the item above Exit (past a separator).
    ChooseFromMenu(m_window, 0, 2);
    HWND save = Reader().WaitForWindow(kMessageBoxClass, kBound);
    ASSERT_NE(save, nullptr) << "Export Notes showed no Save dialog; windows: " << Reader().WindowList();
    HWND name = ::GetDlgItem(save, cmb13);
    if (!name)
        name = ::GetDlgItem(save, edt1);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(name) == L"FourPens.txt"; })) << Narrow(TextOf(name));
    KeepShot(save, ShotOf(language, "export-notes"));
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
    BringForward(save);
    ClickCentre(::GetDlgItem(save, IDOK));
    EXPECT_TRUE(WaitGone(save));
    ASSERT_TRUE(WaitUntil([&] { return FileExists(target); })) << "no file " << Narrow(target);
    std::string bytes;
    const std::string expected = ExpectedExport(language);
    EXPECT_TRUE(WaitUntil([&] { return (bytes = FileBytes(target)) == expected; }))
        << "exported:\n" << Escaped(bytes) << "\nexpected:\n" << Escaped(expected);
}

TEST_P(HighlightsAndNotes, TheNotesAndThePensAreKeptAfterExit)
{
    EXPECT_EQ(s_run.reader.End(), 0) << "File > Exit did not end the program cleanly";
    SidecarContents sidecar(SidecarPathFor(PensBookPath()));
    ASSERT_TRUE(sidecar.Exists());
    EXPECT_EQ(sidecar.NoteCount(), 5);
    for (int pen = 0; pen < 4; ++pen) {
        const std::wstring key = L"HighlightWindow.Pen" + std::to_wstring(pen + 1);
        StoredSetting stored;
        ASSERT_TRUE(ReadStoredSetting(key.c_str(), stored)) << Narrow(key);
        EXPECT_EQ(stored.tag, kSettingTagBytesValue);
        const Rgb& colour = kPenColours[pen];
        EXPECT_EQ(stored.data, (std::vector<u8>{colour.red, colour.green, colour.blue})) << Narrow(key);
    }
    int current = -1;
    EXPECT_TRUE(ReadIntSetting(L"HighlightWindow.CurrentPen", current));
    EXPECT_EQ(current, 3) << "the pen used last is the current pen";
}

INSTANTIATE_TEST_SUITE_P(English, HighlightsAndNotes, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(French, HighlightsAndNotes, ::testing::Values(kFrench), LanguageName);

}  // namespace
