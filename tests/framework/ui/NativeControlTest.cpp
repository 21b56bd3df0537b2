/*
 * Exercises the native controls on the headless platform and compares three views of each action:
 * what the control answers, what its platform peer holds and which commands come out. A test
 * drives a control either through its own methods, as a program would, or through helpers such as
 * HeadlessClick, HeadlessChoose and HeadlessType, which play the user; where the two paths differ,
 * both are checked. Commands travel from the control to handlers on it or on a containing panel.
 * Those handlers are locals of the test, so they are removed again before they or the control go
 * away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/CheckBox.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/FontList.h"
#include "framework/ui/IconButton.h"
#include "framework/ui/Label.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/ScrollBar.h"
#include "framework/ui/Separator.h"
#include "framework/ui/Slider.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TextView.h"
#include "framework/ui/TransparentPanel.h"
#include "platform/headless/HeadlessControlPeer.h"
#include "tests/framework/ui/UiTestSupport.h"

namespace {

using NativeControlTest = UiTest;

// Shared by the controls under test and the handlers, which ignore any other id. Neighbouring
// controls in the focus tests therefore use different numbers.
constexpr int kId = 340;

// Writes down every command with the control's id that reaches it: "index" and
// " double" for list commands, "code position" for scroll commands, "-" otherwise.
class Commands : public EventHandler {
public:
    // Refuses, by returning false, payloads that are no command and commands with another id, so
    // they stay available to other handlers. Everything else is claimed.
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != kId)
            return false;
        // State queries are answered before anything is logged. Otherwise each refresh of the
        // enabled state would add a "-" to the log and the exact comparisons in the tests would
        // fail.
        if (type == EventUpdateCommand) {
            command->enabled = 1;
            return true;
        }
        // All commands under test carry the same id, so only the dynamic type tells a list command
        // from a scroll command or a plain one. A double click on row 1 becomes "1 double", a
        // scroll to 40 with code 2 becomes "2 40".
        if (ListCommandEvent* list = dynamic_cast<ListCommandEvent*>(command))
            seen.push_back(std::to_string(list->index) + (list->doubleClick ? " double" : ""));
        else if (ScrollCommandEvent* scroll = dynamic_cast<ScrollCommandEvent*>(command))
            seen.push_back(std::to_string(scroll->code) + " " + std::to_string(scroll->position));
        else
            seen.push_back("-");
        return true;
    }

    std::vector<std::string> seen;
};

String Text(const char16_t* text)
{
    return String(text);
}

// Only the return value of Property is checked here: true means the peer knows the code, false
// that it does not. What a property does to the control is left to the tests below.
TEST_F(NativeControlTest, PropertiesAnswerOnlyForTheKindsThatKnowThem)
{
    struct Case {
        const char* name;
        // A factory instead of a finished control, so that each one is created inside the loop and
        // destroyed before the next case starts.
        std::function<Component*()> make;
        std::vector<int> known;
        std::vector<int> unknown;
    };
    // The lambdas in the table capture this by reference, so it has to be declared before the
    // table and outlive the loop that calls them.
    const String label = Text(u"OK");
    const Case cases[] = {
        {"push button", [&] { return new PushButton(kId, label, nullptr); },
         {kPropertySetText, kPropertySetDefault, kPropertySetCancel, kPropertyClick},
         {kPropertySetValue, kPropertyAddItem, kPropertySetChecked, kPropertySetSelection}},
        {"check box", [&] { return new CheckBox(kId, label, nullptr); },
         {kPropertySetChecked, kPropertyIsMixed, kPropertyClick}, {kPropertySetDefault, kPropertyGetSelectedIndex}},
        {"label", [&] { return new Label(kId, label, nullptr); }, {kPropertyGetText, kPropertySetText},
         {kPropertyClick, kPropertyGetValue, kPropertySetMaxLength}},
        {"text field", [] { return new TextField(kId, nullptr); },
         {kPropertyGetSelection, kPropertySetNumeric, kPropertySetInputKind, kPropertySetMaxLength},
         {kPropertyAddItem, kPropertyClick, kPropertySetPageSize}},
        {"list box", [] { return new ListBox(kId, nullptr); },
         {kPropertyAddItem, kPropertyEndAdding, kPropertyRemoveAll, kPropertySetSelectedIndex},
         {kPropertySelectText, kPropertySetChecked}},
        {"drop-down list", [] { return new DropDownList(kId, nullptr); },
         {kPropertyAddItem, kPropertyRemoveAll, kPropertyGetSelectedIndex}, {kPropertyEndAdding, kPropertySetValue}},
        {"slider", [] { return new Slider(kId, nullptr); }, {kPropertySetMinimum, kPropertyGetValue, kPropertySetMaximum},
         {kPropertySetPageSize, kPropertySetLineStep, kPropertyClick}},
        {"scroll bar", [] { return new ScrollBar(kId, true, nullptr); },
         {kPropertySetValue, kPropertySetLineStep, kPropertyGetPageStep, kPropertySetPageSize}, {kPropertyAddItem}},
        {"separator", [] { return new Separator(kId, nullptr); }, {kPropertyRealize}, {kPropertyClick, kPropertySetValue}},
        {"unknown codes", [] { return new Slider(kId, nullptr); }, {}, {-1, 34, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Component> control(c.make());
        PlatformPeer* peer = control->Peer();
        // An assertion rather than an expectation, because the peer is dereferenced in both loops
        // that follow.
        ASSERT_TRUE(peer);
        // A scratch argument large enough for every property's in/out value.
        for (int code : c.known) {
            // Declared inside the loop, so a value written by one property cannot leak into the
            // call for the next.
            String scratchText;
            int scratch[2] = {0, 0};
            // The pointer is untyped, so nothing but this choice keeps text codes paired with a
            // String and the others with integers. A text property added to the table must be
            // added here as well, or the peer would treat two ints as a String.
            void* argument = code == kPropertySetText || code == kPropertyGetText || code == kPropertyAddItem ||
                                     code == kPropertySelectText
                                 ? static_cast<void*>(&scratchText)
                                 : static_cast<void*>(scratch);
            // These codes are called with no argument at all, overriding the choice made just
            // above.
            if (code == kPropertySetNumeric || code == kPropertySetInputKind || code == kPropertySetMaxLength ||
                code == kPropertyClick || code == kPropertySetDefault || code == kPropertySetCancel ||
                code == kPropertyEndAdding || code == kPropertyRemoveAll || code == kPropertyRealize)
                argument = nullptr;
            EXPECT_TRUE(peer->Property(code, argument)) << "code " << code;
        }
        // The last case of the table has no known codes and passes bare numbers, which shows that
        // a code is refused for being unknown and not just for belonging to another kind of
        // control.
        for (int code : c.unknown) {
            int scratch[2] = {0, 0};
            EXPECT_FALSE(peer->Property(code, scratch)) << "code " << code;
        }
    }
}

// Enabled state comes from the command handlers, not from the button: the same button is first
// disabled because nobody answers for its id, then enabled once the panel has a handler that does.
TEST_F(NativeControlTest, PushButtonFollowsItsCommandAndClicksOnlyWhenEnabled)
{
    TestPanel panel(1, nullptr);
    PushButton* button = new PushButton(kId, Text(u"Go"), &panel);
    panel.Add(button, nullptr);
    // Asks the handlers for the current state. The test repeats the call after adding its handler,
    // before it expects the button to be enabled.
    button->UpdateCommandState();
    EXPECT_FALSE(button->IsEnabled()) << "no handler enables its id";
    // The disabled state must stop both paths: this call may not reach the peer, whose click count
    // stays 0, and the simulated user click below is refused.
    button->Click();
    EXPECT_EQ(0, HeadlessControlPeerOf(*button)->Clicks());
    EXPECT_FALSE(HeadlessClick(*button)) << "the user cannot click it either";

    // The handler sits on the panel, not on the button, so each run also proves that the command
    // travels outwards. The count goes to 1 with the program's click and to 2 with the user's.
    CommandAnswer answer(kId, true);
    panel.AddHandler(&answer, false);
    button->UpdateCommandState();
    EXPECT_TRUE(button->IsEnabled());
    button->Click();
    EXPECT_EQ(1, answer.runs) << "the click reaches the containing panel";
    EXPECT_TRUE(HeadlessClick(*button));
    EXPECT_EQ(2, answer.runs);
    button->SetDefault();
    EXPECT_TRUE(HeadlessControlPeerOf(*button)->IsDefaultButton());
    // The handler is declared after the panel and so is destroyed first. Removing it keeps the
    // panel from holding a pointer to a dead object during its own destruction.
    panel.RemoveHandler(&answer);
}

// Both handlers answer the same id, so their run counts reveal where the command started. The
// press moves the focus to the button before the command is sent; with the focus still in the
// field, the field's handler would have counted it.
TEST_F(NativeControlTest, AClickedButtonTakesTheFocusAndItsCommandGoesToIt)
{
    Window* window = new Window(MakeDescription("Main", kWindowMain));
    PushButton* button = new PushButton(kId, Text(u"Go"), window);
    window->Add(button, nullptr);
    TextField* field = new TextField(77, window);
    window->Add(field, nullptr);
    CommandAnswer onField(kId, true);
    field->AddHandler(&onField, false);
    CommandAnswer onButton(kId, true);
    button->AddHandler(&onButton, false);
    window->SetVisible(true);
    field->RequestFocus();
    ASSERT_TRUE(HeadlessClick(*button));
    EXPECT_TRUE(button->HasFocus()) << "as a Windows button does when pressed";
    EXPECT_EQ(1, onButton.runs);
    EXPECT_EQ(0, onField.runs);
    // The handlers are detached while the two controls still exist, which is why this comes before
    // the window is deleted.
    field->RemoveHandler(&onField);
    button->RemoveHandler(&onButton);
    delete window;
}

// Children are added in the order field, label, button. Disabling the field must pass over the
// label and land on the button.
TEST_F(NativeControlTest, DisablingTheFocusedControlMovesTheFocusToTheNextTabStop)
{
    Window* window = new Window(MakeDescription("Main", kWindowMain));
    TextField* first = new TextField(1, window);
    window->Add(first, nullptr);
    // Placed between the two stops on purpose: a search that simply took the next child would end
    // here.
    window->Add(new Label(2, Text(u"Not a stop"), window), nullptr);
    PushButton* second = new PushButton(3, Text(u"Next"), window);
    window->Add(second, nullptr);
    window->SetVisible(true);
    first->RequestFocus();
    first->SetEnabled(false);
    EXPECT_TRUE(second->HasFocus()) << "as on Windows, the focus moves on rather than going nowhere";
    // The search now has nowhere to go, since the first field is still disabled, and the focus has
    // to be given up instead of returning to it.
    second->SetEnabled(false);
    EXPECT_FALSE(second->HasFocus());
    EXPECT_FALSE(first->HasFocus()) << "no enabled stop is left";
    delete window;
}

// A component that is not focusable must neither take the focus nor clear it, whether it is
// clicked or asked directly. The click itself is still delivered, which the assertion in the loop
// confirms.
TEST_F(NativeControlTest, ClicksOnTransparentPanelsAndSeparatorsLeaveTheFocusWhereItWas)
{
    Window* window = new Window(MakeDescription("Main", kWindowMain));
    TextField* field = new TextField(1, window);
    window->Add(field, nullptr);
    TransparentPanel* strip = new TransparentPanel(2, window);
    window->Add(strip, nullptr);
    strip->SetBounds(Rect(0, 40, 200, 30));
    Separator* line = new Separator(3, window);
    window->Add(line, nullptr);
    line->SetBounds(Rect(0, 80, 200, 11));
    window->SetVisible(true);
    field->RequestFocus();
    ASSERT_TRUE(field->HasFocus());
    // The casts give both entries one type; a braced list of two different pointer types could not
    // be deduced.
    for (Component* clicked : {static_cast<Component*>(strip), static_cast<Component*>(line)}) {
        SCOPED_TRACE(clicked->GetId());
        EXPECT_FALSE(clicked->IsFocusable());
        ASSERT_TRUE(HeadlessClickPanel(*clicked, Point(5, 5)));
        EXPECT_TRUE(field->HasFocus()) << "typing and the Edit menu stay with the field";
        // Calling this directly covers the path that does not pass through the mouse at all.
        clicked->RequestFocus();
        EXPECT_TRUE(field->HasFocus());
    }
    delete window;
}

// A list box fires a list command for selections made by the program as well as by the user, in
// contrast to the drop-down list in the next test.
TEST_F(NativeControlTest, ListBoxReportsSelectionsAtOnce)
{
    ListBox list(kId, nullptr);
    Commands commands;
    list.AddHandler(&commands, false);
    EXPECT_EQ(-1, list.GetSelectedIndex()) << "empty";
    for (const char16_t* item : {u"a", u"b", u"c", u"d", u"e"})
        list.AddItem(Text(item));
    // Adding items leaves the peer's redraw suspended until EndAdding is called, so code that
    // fills a list box has to finish with that call.
    HeadlessControlPeer* peer = HeadlessControlPeerOf(list);
    EXPECT_TRUE(peer->IsRedrawSuspended());
    list.EndAdding();
    EXPECT_FALSE(peer->IsRedrawSuspended());
    list.SetSelectedIndex(2);
    EXPECT_EQ((std::vector<std::string>{"2"}), commands.seen);
    EXPECT_EQ(2, list.GetSelectedIndex());
    // The log grows by "4" for the single click, then by "1", "1 double" and "1" for the double
    // click. A handler that acts on every command without looking at doubleClick would thus run
    // three times for one double click.
    ASSERT_TRUE(HeadlessChoose(list, 4));
    ASSERT_TRUE(HeadlessChoose(list, 1, true));
    EXPECT_EQ((std::vector<std::string>{"2", "4", "1", "1 double", "1"}), commands.seen)
        << "a double click is a click, then the double click reported twice, as on Windows";
    // Five items give rows 0 to 4, so 5 is the first index past the end.
    EXPECT_FALSE(HeadlessChoose(list, 5)) << "no such row";
    list.SetSelectedIndex(9);
    EXPECT_EQ(-1, list.GetSelectedIndex()) << "out of range selects nothing";
    list.RemoveHandler(&commands);
}

// Selecting from code stays silent and only a choice by the user fires. That command is a plain
// one, logged as "-", so a handler has to read the index from the control.
TEST_F(NativeControlTest, DropDownListsReportOnlyTheUsersChoice)
{
    DropDownList list(kId, nullptr);
    Commands commands;
    list.AddHandler(&commands, false);
    list.AddItem(Text(u"one"));
    list.AddItem(Text(u"two"));
    list.SetSelectedIndex(1);
    EXPECT_EQ(1, list.GetSelectedIndex());
    EXPECT_TRUE(commands.seen.empty());
    ASSERT_TRUE(HeadlessChoose(list, 0));
    EXPECT_EQ((std::vector<std::string>{"-"}), commands.seen);
    EXPECT_FALSE(HeadlessChoose(list, 0, true)) << "no double clicks in a drop-down list";
    // Clears the selection together with the items, so no index is left pointing into an empty
    // list.
    list.RemoveAll();
    EXPECT_EQ(-1, list.GetSelectedIndex());
    EXPECT_TRUE(HeadlessControlPeerOf(list)->Items().empty());
    list.RemoveHandler(&commands);
}

// The constructor both fills the list and picks the entry for the requested face: the full name,
// or a family that starts with it regardless of case. Without a match no entry is selected and the
// selected text is empty.
TEST_F(NativeControlTest, FontListHoldsTheInstalledFamilies)
{
    struct Case {
        const char* name;
        const char16_t* face;
        const char16_t* selected;
    };
    const Case cases[] = {
        {"exact", u"Verdana", u"Verdana"},
        {"a prefix in another case", u"times", u"Times New Roman"},
        {"not installed", u"Corvel", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontList fonts(kId, Text(c.face), nullptr);
        EXPECT_EQ(HeadlessControlPeer::InstalledFamilies(), HeadlessControlPeerOf(fonts)->Items());
        String selected;
        fonts.GetSelectedText(selected);
        // Compared by length, so the check does not depend on how the text is terminated.
        EXPECT_EQ(std::u16string(c.selected), std::u16string(selected.Data(), selected.Length()));
    }
    FontList fonts(kId, Text(u""), nullptr);
    fonts.AddItem(Text(u"Bodoni"));
    // Index 1 holds as long as exactly one installed family sorts before "Bodoni"; an unsorted
    // list would have put it last. Changing the headless set of families can move this index.
    EXPECT_EQ(u"Bodoni", HeadlessControlPeerOf(fonts)->Items()[1]) << "the list sorts itself";
}

// Two settings make IsNumeric answer true, but only one of them reaches the peer. Each is
// therefore tried separately, with the peer's own flag read alongside the control's answer.
TEST_F(NativeControlTest, TextFieldInputKindSelectionAndTyping)
{
    TextField field(kId, nullptr);
    HeadlessControlPeer* peer = HeadlessControlPeerOf(field);
    field.SetInputKind(kInputNumeric);
    EXPECT_TRUE(field.IsNumeric());
    EXPECT_FALSE(peer->IsNumericField()) << "only SetNumeric changes the native field";
    // Back to plain text first, so that the numeric answer below can only come from SetNumeric.
    field.SetInputKind(kInputText);
    field.SetNumeric(true);
    EXPECT_TRUE(field.IsNumeric());
    EXPECT_TRUE(peer->IsNumericField());

    field.SetText(Text(u"0123456789"));
    // An end of -1 stands for the end of the text, which reads back as 10 for these ten digits.
    field.SetSelection(0, -1);
    // Neither number can be a correct result here, so an output that was never written would show
    // up as -5.
    int start = -5;
    int end = -5;
    field.GetSelection(&start, &end);
    EXPECT_EQ(0, start);
    EXPECT_EQ(10, end);
    // Given backwards, the ends come back in ascending order as 3 and 7. Since start and end still
    // hold 0 and 10, these values also prove that each was written anew.
    field.SetSelection(7, 3);
    // Either pointer may be null when the caller wants just one end, and both may be null, as the
    // last call of this group checks.
    field.GetSelection(&start, nullptr);
    field.GetSelection(nullptr, &end);
    EXPECT_EQ(3, start);
    EXPECT_EQ(7, end);
    field.GetSelection(nullptr, nullptr);

    Commands commands;
    field.AddHandler(&commands, false);
    EXPECT_FALSE(HeadlessType(field, Text(u"12a"))) << "a numeric field refuses letters";
    field.SetMaxLength(3);
    // Typing replaces the ten digits that were there, and five characters are cut to the limit of
    // 3, giving "987". The log then holds a single "-": the refused attempt fired nothing and the
    // accepted one fired once, not once per character.
    EXPECT_TRUE(HeadlessType(field, Text(u"98765")));
    String text;
    field.GetText(text);
    EXPECT_EQ(u"987", std::u16string(text.Data(), text.Length()));
    EXPECT_EQ((std::vector<std::string>{"-"}), commands.seen);
    field.RemoveHandler(&commands);
}

// Expected sizes are written as the products they come from, so a failure can be traced to the
// character width, the line height or the unit.
TEST_F(NativeControlTest, PreferredSizesFollowThePlatformsRules)
{
    // Headless: 6-pixel characters, 13-pixel lines, 3-pixel units, bars 16 wide.
    struct Case {
        const char* name;
        std::function<Component*()> make;
        Size expected;
    };
    // A push button takes its text width plus 2 plus 24, but never less than 75. "OK" would come
    // to 12 + 26 = 38 and is raised to 75, while the 16 characters of the long label give 96 + 26
    // = 122.
    const Case cases[] = {
        {"push button with a short label is 75 wide", [] { return new PushButton(kId, Text(u"OK"), nullptr); },
         Size(75, 22)},
        {"push button with a long label", [] { return new PushButton(kId, Text(u"Open Preferences"), nullptr); },
         Size(16 * 6 + 2 + 24, 22)},
        {"check box", [] { return new CheckBox(kId, Text(u"Wrap"), nullptr); }, Size(4 * 6 + 2 + 24, 15)},
        {"label as wide as its text", [] { return new Label(kId, Text(u"100%"), nullptr); }, Size(26, 13)},
        {"label of 10 columns, several lines",
         [] {
             // The column count replaces the text as the source of the width: "x" alone would need
             // 8 pixels, ten columns give 108. Turning off the single line makes it three lines of
             // 13 high, 39.
             Label* label = new Label(kId, Text(u"x"), nullptr);
             label->SetColumns(10);
             label->SetSingleLine(false);
             return label;
         },
         Size(3 * 3 * 12, 39)},
        {"text field", [] { return new TextField(kId, nullptr); }, Size(3 * 3 * 22, 19)},
        {"text view", [] { return new TextView(kId, nullptr); }, Size(3 * 3 * 22, 13 * 7)},
        {"list box", [] { return new ListBox(kId, nullptr); }, Size(3 * 3 * 42, 13 * 13)},
        {"drop-down list with a 45-character item",
         [] {
             // The item's 45 characters would take 270 pixels at 6 each, yet the expected width is
             // 240: long items do not widen the list without limit.
             DropDownList* list = new DropDownList(kId, nullptr);
             list->AddItem(Text(u"123456789012345678901234567890123456789012345"));
             return list;
         },
         Size(2 * 3 * 40, 20)},
        {"vertical scroll bar", [] { return new ScrollBar(kId, true, nullptr); }, Size(16, 300)},
        {"horizontal scroll bar", [] { return new ScrollBar(kId, false, nullptr); }, Size(300, 16)},
        {"slider", [] { return new Slider(kId, nullptr); }, Size(200, 32)},
        {"separator", [] { return new Separator(kId, nullptr); }, Size(200, 11)},
        {"icon button keeps its size", [] { return new IconButton(kId, kIconArrowDown, nullptr); }, Size(30, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Component> control(c.make());
        Size size;
        control->GetPreferredSize(size);
        // Width and height are compared separately, so a failure names the dimension that is off.
        EXPECT_EQ(c.expected.width, size.width);
        EXPECT_EQ(c.expected.height, size.height);
    }
}

// Both buttons share one id, so the icon code alone decides the resource. The peer is asked for
// the resource number and, separately, whether the icon was really loaded.
TEST_F(NativeControlTest, IconButtonsShowTheirBuiltInArrow)
{
    IconButton up(kId, kIconArrowUp, nullptr);
    IconButton down(kId, kIconArrowDown, nullptr);
    EXPECT_EQ(kResourceIconArrowUp, HeadlessControlPeerOf(up)->IconResource());
    EXPECT_EQ(kResourceIconArrowDown, HeadlessControlPeerOf(down)->IconResource());
    EXPECT_TRUE(HeadlessControlPeerOf(up)->IconLoaded());
    EXPECT_TRUE(HeadlessControlPeerOf(down)->IconLoaded());
}

TEST_F(NativeControlTest, LabelsAndPanels)
{
    Label label(kId, Text(u"Title"), nullptr);
    String text;
    label.GetText(text);
    EXPECT_EQ(u"Title", std::u16string(text.Data(), text.Length()));
    label.SetText(Text(u"Other"));
    // The same String is used again: the new text must replace the old contents, not be appended
    // to them.
    label.GetText(text);
    EXPECT_EQ(u"Other", std::u16string(text.Data(), text.Length()));
    TransparentPanel panel(350, nullptr);
    EXPECT_TRUE(panel.IsContainer());
    EXPECT_EQ(kPeerTransparentPanel, HeadlessPeerOf(panel)->Kind());
    // A panel has a peer but not a control peer, so this lookup answers null while the general one
    // above still finds it. Callers must check before using the result on a panel.
    EXPECT_EQ(nullptr, HeadlessControlPeerOf(panel));
}

}  // namespace
