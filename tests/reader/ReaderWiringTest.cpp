// The single instances of the program, as its wiring makes them: the about box,
// View Settings and Pen Colors are made at their first command and the same one
// comes back for every later one, from the application or from a reader window's
// menu; the reference manager is made once and is the one the reference windows
// report to and the views' look-ups reach; and the application's end closes every
// one of them while the application still stands.

#include <gtest/gtest.h>

#include <string>

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/ui/TextField.h"
#include "framework/ui/Window.h"
#include "reader/ReaderApp.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderWiring.h"
#include "reader/dialogs/AboutBox.h"
#include "reader/dialogs/PenColorsWindow.h"
#include "reader/dialogs/ThemeManagerWindow.h"
#include "reader/reference/ReferenceManager.h"
#include "reader/reference/ReferencePanel.h"
#include "reader/reference/ReferenceWindow.h"
#include "tests/reader/ReaderAppHarness.h"
#include "tools/bookwriter/ReferenceBookWriter.h"

namespace {

constexpr char16_t kWords[] = u"C:\\Books\\Words.zdb";
constexpr char16_t kLexicon[] = u"C:\\Books\\Lexicon.zdb";

void WriteWords(const char16_t* path, const char* title)
{
    ReferenceBookSource source;
    source.book.type = FourCC('Y', 'r', 'm', 'x');
    source.book.title = title;
    for (const char* word : {"abbey", "beacon", "beam", "beard"})
        source.entries.push_back({word, std::string("the meaning of ") + word + "."});
    ASSERT_EQ(SaveBookBytes(File(String(path)), WriteReferenceBook(source)), 0);
}

class ReaderWiringTest : public ReaderAppHarness {
protected:
    ReaderWiring& Wiring() { return *program.Wiring(); }

    Window* ReaderWindowShown() { return program.App()->Windows()->Last(); }

    ReferenceWindow* Reference(int n = 0)
    {
        std::unique_ptr<WindowListIterator> it(program.App()->Windows()->Begin());
        while (Window* window = program.App()->Windows()->Next(*it)) {
            if (auto* reference = dynamic_cast<ReferenceWindow*>(window)) {
                if (n-- == 0)
                    return reference;
            }
        }
        return nullptr;
    }
};

// The floating windows are only hidden when closed: the one made first is shown
// again by every later command, whoever gives it.
TEST_F(ReaderWiringTest, EachFloatingWindowIsMadeOnceAndShownAgain)
{
    struct Case {
        const char* name;
        int command;
        Window* (*shown)(ReaderWiring&);
    } cases[] = {
        {"View Settings", CmdViewSettings, [](ReaderWiring& w) -> Window* { return w.GetViewSettings(); }},
        {"Pen Colors", CmdPenColors, [](ReaderWiring& w) -> Window* { return w.GetPenColors(); }},
    };
    Start();
    ASSERT_NE(ReaderWindowShown(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shown(Wiring()), nullptr) << "made at its first use only";
        EXPECT_TRUE(program.App()->FireAction(c.command));
        Pump();
        Window* first = c.shown(Wiring());
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->IsVisible());
        // From the reader window's menu, as the user chooses it: the same one.
        EXPECT_TRUE(ReaderWindowShown()->FireAction(c.command));
        Pump();
        EXPECT_EQ(c.shown(Wiring()), first);
        // The close box hides it; the next command shows that one again.
        first->HandleEvent(EventCloseWindow, nullptr);
        Pump();
        EXPECT_EQ(c.shown(Wiring()), first);
        EXPECT_FALSE(first->IsVisible());
        EXPECT_TRUE(program.App()->FireAction(c.command));
        Pump();
        EXPECT_EQ(c.shown(Wiring()), first);
        EXPECT_TRUE(first->IsVisible());
    }
    Exit();
}

// The about box deletes itself when closed: the wiring lets go of it then, and
// the next command makes a new one.
TEST_F(ReaderWiringTest, TheAboutBoxIsOneWhileOpenAndANewOneAfterItClosed)
{
    Start();
    EXPECT_EQ(Wiring().GetAboutBox(), nullptr);
    EXPECT_TRUE(program.App()->FireAction(CmdAbout));
    AboutBox* box = Wiring().GetAboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(ReaderWindowShown()->FireAction(CmdAbout));
    EXPECT_EQ(Wiring().GetAboutBox(), box);
    box->HandleEvent(EventCloseWindow, nullptr);
    EXPECT_EQ(Wiring().GetAboutBox(), nullptr);
    EXPECT_TRUE(program.App()->FireAction(CmdAbout));
    ASSERT_NE(Wiring().GetAboutBox(), nullptr);
    EXPECT_TRUE(Wiring().GetAboutBox()->IsVisible());
    Exit();
}

// Every reference window is handed the wiring's one manager: it hears the window
// show from the application's chain, keeps the panel's history, and the look-ups
// the views give the wiring reach that panel.
TEST_F(ReaderWiringTest, TheReferenceManagerIsOneAndEveryReferenceWindowHasIt)
{
    WriteWords(kWords, "Words");
    WriteWords(kLexicon, "Lexicon");
    Start(kWords);
    ReferenceManager* manager = Wiring().References();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Wiring().References(), manager);
    ReferenceWindow* words = Reference();
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(manager->OpenPanelCount(), 1);
    EXPECT_EQ(manager->OpenPanel(0), words->Panel());

    // A word replaced in the panel goes into the manager's history.
    words->Panel()->SetWord(String(u"abbey"));
    words->Panel()->SetWord(String(u"beam"));
    ASSERT_EQ(manager->GetHistoryCount(), 1);
    String* kept = manager->GetHistoryItem(0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Text(*kept), u"abbey");
    kept->Release();

    // A second book's window reports to the same manager, and a look-up given to
    // the wiring reaches both panels.
    OpenBookEvent open(new File(String(kLexicon)), 0, 1);
    program.App()->HandleEvent(EventOpenFile, &open);
    Pump();
    ASSERT_NE(Reference(1), nullptr);
    EXPECT_EQ(Wiring().References(), manager);
    EXPECT_EQ(manager->OpenPanelCount(), 2);
    Wiring().LookUp(String(u"beard"));
    for (ReferenceWindow* window : {Reference(0), Reference(1)}) {
        String field;
        window->Panel()->WordField().GetText(field);
        EXPECT_EQ(Text(field), u"beard");
    }
    Exit();
}

// The application's end closes what the wiring made while the settings are still
// open, so that the wiring holds none of them once the application is gone.
TEST_F(ReaderWiringTest, TheApplicationsEndClosesEverySingleInstance)
{
    ReaderWiring wiring;
    {
        ReaderApp app(nullptr, wiring);
        wiring.ShowAboutBox();
        wiring.ShowViewSettings();
        wiring.ShowPenColors();
        ASSERT_NE(wiring.GetAboutBox(), nullptr);
        ASSERT_NE(wiring.GetViewSettings(), nullptr);
        ASSERT_NE(wiring.GetPenColors(), nullptr);
        ASSERT_NE(wiring.References(), nullptr) << "readied by the application";
        wiring.GetPenColors()->SetLocation(Point(123, 45));
    }
    EXPECT_EQ(wiring.GetAboutBox(), nullptr);
    EXPECT_EQ(wiring.GetViewSettings(), nullptr);
    EXPECT_EQ(wiring.GetPenColors(), nullptr);
    EXPECT_EQ(wiring.References(), nullptr) << "not made again after the end";
    int x = 0;
    EXPECT_TRUE(StoredInt(u"HighlightWindow.XPos", x)) << "hidden, and so stored, before the settings closed";
    EXPECT_EQ(x, 123);
}

}  // namespace
