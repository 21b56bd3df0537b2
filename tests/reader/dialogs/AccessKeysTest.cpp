// The access keys of every dialog, in the whole program over the headless peers,
// in English and in French: within a dialog no two controls mark the same key,
// every button, check box and radio button marks one, and a label's key reaches
// the control of its own row, as Alt with the letter reaches it on Windows.

#include <map>
#include <string>
#include <vector>

#include "framework/AccessKey.h"
#include "framework/ui/FrameworkCommands.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderWindow.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/dialogs/PenColorsWindow.h"
#include "reader/dialogs/ThemeEditorPanel.h"
#include "reader/dialogs/ThemeManagerWindow.h"
#include "reader/views/BookView.h"
#include "reader/ReaderWiring.h"
#include "tests/reader/ReaderAppHarness.h"
#include "tests/reader/dialogs/DialogTestSupport.h"

namespace {

constexpr char16_t kBook[] = u"C:\\Books\\Keys.zdb";

bool IsAccessKeyKind(int kind)
{
    return kind == kPeerPushButton || kind == kPeerCheckBox || kind == kPeerRadioButton || kind == kPeerLabel;
}

// The shown elements in the order a dialog looks for an access key.
void Collect(Component& root, std::vector<HeadlessComponentPeer*>& elements)
{
    if (!root.IsContainer())
        return;
    Container& container = static_cast<Container&>(root);
    for (int i = 0; i < container.ChildCount(); ++i) {
        Component* child = container.ChildAt(i);
        auto* peer = child ? dynamic_cast<HeadlessComponentPeer*>(child->Peer()) : nullptr;
        if (!peer || !peer->IsShown())
            continue;
        elements.push_back(peer);
        Collect(*child, elements);
    }
}

bool IsWithin(Component* component, Component* container)
{
    for (; component; component = component->GetParent()) {
        if (component == container)
            return true;
    }
    return false;
}

// The control a label stands for: the first one after it in its own row (the
// label's panel, nested panels included) that takes the keyboard, before the next
// label of the row. Null when there is none: a label that only informs.
Component* RowControlOf(HeadlessComponentPeer& label, const std::vector<HeadlessComponentPeer*>& elements)
{
    auto at = std::find(elements.begin(), elements.end(), &label);
    Component* row = label.Owner()->GetParent();
    for (++at; at != elements.end() && IsWithin((*at)->Owner(), row); ++at) {
        Component* owner = (*at)->Owner();
        const bool control = dynamic_cast<HeadlessControlPeer*>(*at) != nullptr;
        if (control && (*at)->Kind() == kPeerLabel)
            return nullptr;
        if (control ? (*at)->Kind() != kPeerScrollBar : owner->IsFocusable())
            return owner;
    }
    return nullptr;
}

std::string Shown(const std::u16string& text)
{
    return Narrow(text);
}

class AccessKeysTest : public ReaderAppHarness {
protected:
    BookView& View()
    {
        return *static_cast<ReaderWindow*>(program.App()->Windows()->First())->GetBookView();
    }

    // Checks one open window; names its keys for the trace.
    void CheckKeys(Window& window, const char* name)
    {
        SCOPED_TRACE(name);
        std::vector<HeadlessComponentPeer*> elements;
        Collect(window, elements);
        // A button whose text a label shares (one UI string, as "Find:" and "Find")
        // leaves the key to the label.
        std::vector<std::u16string> labelled;
        for (HeadlessComponentPeer* element : elements) {
            if (element->Kind() != kPeerLabel)
                continue;
            const String shown = WithoutAccessKey(String(element->Text().c_str()));
            std::u16string text(shown.Data(), shown.Length());
            if (!text.empty() && text.back() == u':')
                text.pop_back();
            labelled.push_back(text);
        }
        std::map<char16_t, std::u16string> taken;
        int keys = 0;
        for (HeadlessComponentPeer* element : elements) {
            if (!IsAccessKeyKind(element->Kind()) || element->Text().empty())
                continue;
            const String text(element->Text().c_str());
            const char16_t key = AccessKeyOf(text);
            SCOPED_TRACE(Shown(element->Text()));
            if (element->Kind() != kPeerLabel) {
                if (std::find(labelled.begin(), labelled.end(), element->Text()) == labelled.end()) {
                    EXPECT_NE(key, 0) << "a button, check box or radio button without an access key";
                }
            } else if (RowControlOf(*element, elements)) {
                EXPECT_NE(key, 0) << "a label before a control without an access key";
            }
            if (!key)
                continue;
            ++keys;
            const auto [other, fresh] = taken.emplace(key, element->Text());
            EXPECT_TRUE(fresh) << "the key of \"" << Shown(other->second) << "\" too";
            if (element->Kind() != kPeerLabel)
                continue;
            // Alt with the letter, from the first control of the window.
            Component* expected = RowControlOf(*element, elements);
            ASSERT_NE(expected, nullptr) << "a label's key that reaches no control of its row";
            HeadlessUi().focused = elements.front();
            ASSERT_TRUE(HeadlessPressAccessKey(window, key));
            EXPECT_EQ(HeadlessUi().focused, expected->Peer()) << "the key went elsewhere";
        }
        EXPECT_GT(keys, 0);
    }

    // The window of the control that has the focus: the dialog just opened.
    Window* FocusedWindow()
    {
        auto* peer = static_cast<HeadlessComponentPeer*>(HeadlessUi().focused);
        return peer && peer->Owner() ? peer->Owner()->GetWindow() : nullptr;
    }

    void CheckDialogOf(CommandTarget& target, int command, const char* name)
    {
        ASSERT_TRUE(target.FireAction(command)) << name;
        Pump();
        Window* dialog = FocusedWindow();
        ASSERT_NE(dialog, nullptr) << name;
        CheckKeys(*dialog, name);
        dialog->FireAction(CmdCancel);
        Pump();
    }

    void CheckEveryDialog()
    {
        HeadlessAdvanceTime(5000);
        Pump();
        if (View().GetAnnotations().BookmarkCount() == 0)
            View().FireAction(CmdToggleBookmark);  // for the bookmark chooser's Remove
        CheckDialogOf(View(), CmdFind, "Find");
        CheckDialogOf(View(), CmdGoToPage, "Go To Page");
        CheckDialogOf(View(), CmdGoToChapter, "Contents");
        CheckDialogOf(View(), CmdBookmarks, "Choose Bookmark");
        CheckDialogOf(*program.App(), CmdPreferences, "Preferences");
        CheckDialogOf(*program.App(), CmdAutoScrollSettings, "Auto Scroll Settings");

        ASSERT_TRUE(View().FireAction(CmdNotes));
        Pump();
        Window* notes = FocusedWindow();
        ASSERT_NE(notes, nullptr);
        // A note to edit, so that the editor's controls are enabled.
        ASSERT_TRUE(HeadlessClick(*FindControl(*notes, 334)));
        Pump();
        CheckKeys(*notes, "Notes");
        notes->FireAction(331);  // Done
        Pump();

        program.App()->FireAction(CmdPenColors);
        Pump();
        ASSERT_NE(program.Wiring()->GetPenColors(), nullptr);
        CheckKeys(*program.Wiring()->GetPenColors(), "Pen Colors");
        program.Wiring()->GetPenColors()->FireAction(CmdOk);
        Pump();

        program.App()->FireAction(CmdViewSettings);
        Pump();
        ThemeManagerWindow* settings = program.Wiring()->GetViewSettings();
        ASSERT_NE(settings, nullptr);
        CheckKeys(*settings, "View Settings");
        Component* save = FindControl(*settings, ThemeEditorPanel::kSaveId);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(HeadlessClick(*save));
        Pump();
        Window* saveTheme = FocusedWindow();
        ASSERT_NE(saveTheme, nullptr);
        ASSERT_NE(saveTheme, settings);
        CheckKeys(*saveTheme, "Save Theme");
        saveTheme->FireAction(CmdCancel);
        Pump();
        settings->FireAction(CmdCancel);
        Pump();
    }
};

TEST_F(AccessKeysTest, EveryDialogMarksUniqueKeysAndALabelsKeyReachesItsControlInEnglishAndFrench)
{
    EBookSource source;
    source.title = "Keys";
    for (int i = 0; i < 40; ++i)
        source.text += "Paragraph " + std::to_string(i) + " of a book with chapters, long enough for pages.\n";
    source.chapters = {{0, "One"}, {600, "Two"}};
    ASSERT_EQ(SaveBookBytes(File(String(kBook)), WriteEBook(source)), 0);
    for (const char16_t* language : {u"en", u"fr"}) {
        SCOPED_TRACE(Narrow(language));
        StoreString(u"LocalStringManager.PreferredLanguage", language);
        if (language[0] == u'e')
            StartReading({kBook});
        else
            Restart();
        ASSERT_NE(program.App()->Windows()->First(), nullptr);
        CheckEveryDialog();
        Exit();
    }
}

TEST_F(AccessKeysTest, AButtonsKeyClicksItAndAKeyNoControlMarksDoesNothing)
{
    Start();
    program.App()->FireAction(CmdPreferences);
    Pump();
    Window* dialog = FocusedWindow();
    ASSERT_NE(dialog, nullptr);
    auto* look = HeadlessControlPeerOf(*FindControl(*dialog, 346));  // "Look up selection"
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->CheckState(), 0);
    EXPECT_TRUE(HeadlessPressAccessKey(*dialog, u'l')) << "either letter case";
    EXPECT_EQ(look->CheckState(), 1);
    EXPECT_EQ(HeadlessUi().focused, look) << "a clicked radio button takes the focus";
    EXPECT_FALSE(HeadlessPressAccessKey(*dialog, u'z'));
    dialog->FireAction(CmdCancel);
    Pump();
    Exit();
}

}  // namespace
