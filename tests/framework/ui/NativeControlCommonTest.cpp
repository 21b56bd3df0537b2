// The native controls' cases that every platform can answer, run natively and
// under Wine; NativeControlTest.cpp holds those that read the headless peers.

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
#include "tests/framework/ui/UiTestCommon.h"

namespace {

using NativeControlTest = UiTest;

// The controls share one id, so the same handler can serve whichever control a test is looking at.
constexpr int kId = 340;

// Writes down every command with the control's id that reaches it: "index" and
// " double" for list commands, "code position" for scroll commands, "-" otherwise.
class Commands : public EventHandler {
public:
    // State queries are answered with "enabled" but not written down, so `seen` holds only
    // commands that were really sent. Commands with another id pass by unclaimed.
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != kId)
            return false;
        if (type == EventUpdateCommand) {
            command->enabled = 1;
            return true;
        }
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

// The box asks its handlers for its state and takes on checked, mixed and enabled from the answer.
// When nobody answers, it ends up unchecked and disabled.
TEST_F(NativeControlTest, CheckBoxShowsItsCommandState)
{
    struct Case {
        const char* name;
        bool answered;
        bool checked;
        bool mixed;
        bool enabled;
        bool showsChecked;
        bool showsMixed;
    };
    const Case cases[] = {
        {"answered checked", true, true, false, true, true, false},
        {"answered unchecked", true, false, false, true, false, false},
        // A mixed box also reads as checked, as the native control says.
        {"answered mixed", true, false, true, true, true, true},
        {"answered disabled", true, true, false, false, true, false},
        {"no answer at all", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckBox box(kId, Text(u"Wrap"), nullptr);
        // Starting out checked makes the unchecked rows meaningful: the update has to clear the
        // mark, not just leave it alone.
        box.SetChecked(true);
        FunctionHandler answer([&](EventType type, Event* payload) {
            CommandEvent* command = AsCommandEvent(payload);
            if (type != EventUpdateCommand || !command || !c.answered)
                return false;
            command->checked = c.checked;
            command->mixed = c.mixed;
            command->enabled = c.enabled;
            return true;
        });
        box.AddHandler(&answer, false);
        box.UpdateCommandState();
        EXPECT_EQ(c.showsChecked, box.IsChecked());
        EXPECT_EQ(c.showsMixed, box.IsMixed());
        EXPECT_EQ(c.enabled, box.IsEnabled());
        // The handler is declared after the box and so destroyed before it; it is taken off while
        // both still exist.
        box.RemoveHandler(&answer);
    }
}

// A control changes its mark before it sends its command, so a handler that reads the control sees
// the new state.
TEST_F(NativeControlTest, ClicksChangeCheckStatesFirst)
{
    TestPanel panel(1, nullptr);
    CheckBox* box = new CheckBox(kId, Text(u"A"), &panel);
    RadioButton* first = new RadioButton(kId, Text(u"1"), &panel);
    RadioButton* second = new RadioButton(kId, Text(u"2"), &panel);
    panel.Add(box, nullptr);
    panel.Add(first, nullptr);
    panel.Add(second, nullptr);
    bool checkedWhenRun = false;
    // The handler sits on the panel, not on the controls, so their queries and commands have to
    // travel up to the parent to be answered.
    FunctionHandler run([&](EventType type, Event* payload) {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != kId)
            return false;
        if (type == EventUpdateCommand)
            command->enabled = 1;
        else
            checkedWhenRun = box->IsChecked();
        return true;
    });
    panel.AddHandler(&run, false);
    ASSERT_TRUE(UiClick(*box));
    EXPECT_TRUE(checkedWhenRun);
    ASSERT_TRUE(UiClick(*box));
    EXPECT_FALSE(box->IsChecked());
    // The radio buttons have the same id and the same panel. Choosing the second must clear the
    // first without any help from the handler.
    ASSERT_TRUE(UiClick(*first));
    EXPECT_TRUE(first->IsChecked());
    ASSERT_TRUE(UiClick(*second));
    EXPECT_TRUE(second->IsChecked());
    EXPECT_FALSE(first->IsChecked()) << "radio buttons of one panel form a group";
    panel.RemoveHandler(&run);
}

// Slider and scroll bar both pull a value outside their range back to its nearer end, whether it
// was set by the program or reached by the user.
TEST_F(NativeControlTest, RangesKeepTheirValuesInside)
{
    Slider slider(kId, nullptr);
    slider.SetMaximum(50);
    slider.SetValue(80);
    EXPECT_EQ(50, slider.GetValue());
    // The range is now 10 to 50, so the -3 set next ends up at 10.
    slider.SetMinimum(10);
    slider.SetValue(-3);
    EXPECT_EQ(10, slider.GetValue());
    Commands commands;
    slider.AddHandler(&commands, false);
    ASSERT_TRUE(UiMoveSlider(slider, 30));
    EXPECT_EQ(30, slider.GetValue());
    // The handler was added after the values had been set by the program, so its single entry
    // comes from the user's move.
    EXPECT_EQ(1u, commands.seen.size());
    slider.RemoveHandler(&commands);

    struct Step {
        int code;
        int track;
        const char* seen;  // "code position"
    };
    // The steps build on each other, with a line of 5, a page of 40 and a range of 0 to 50. From 0
    // a line leads to 5 and a page to 45; the next page would reach 85 and stops at 50. A line up
    // gives 45, and dragging to -20 stops at 0. The last page up cannot move, yet its command is
    // still sent, with position 0.
    const Step steps[] = {
        {ScrollCommandEvent::kLineDown, 0, "1 5"},  {ScrollCommandEvent::kPageDown, 0, "3 45"},
        {ScrollCommandEvent::kPageDown, 0, "3 50"}, {ScrollCommandEvent::kLineUp, 0, "0 45"},
        {ScrollCommandEvent::kThumb, -20, "4 0"},   {ScrollCommandEvent::kPageUp, 0, "2 0"},
    };
    ScrollBar bar(kId, false, nullptr);
    EXPECT_FALSE(bar.IsVertical());
    bar.SetMaximum(50);
    bar.SetLineStep(5);
    bar.SetPageStep(40);
    bar.AddHandler(&commands, false);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seen);
        ASSERT_TRUE(UiScroll(bar, step.code, step.track));
        // The list still holds the slider's entry and those of earlier steps, so only the newest
        // one is compared.
        EXPECT_EQ(step.seen, commands.seen.back());
    }
    bar.RemoveHandler(&commands);
    // The range is now 0 to 0, which leaves nothing to scroll, so enabling the bar must have no
    // effect and a scroll attempt must fail.
    bar.SetMaximum(0);
    bar.SetEnabled(true);
    EXPECT_FALSE(bar.IsEnabled()) << "an empty range keeps a scroll bar disabled";
    EXPECT_FALSE(UiScroll(bar, ScrollCommandEvent::kLineDown));
}

// Which property codes each kind answers, asked of every code in turn: the kinds'
// drivers between them must give every code to the kind that knows it and answer
// false for the rest. Where the headless peers answer otherwise than the Windows
// ones today, the row says so.
TEST_F(NativeControlTest, EachKindAnswersTheCodesItKnows)
{
#ifdef _WIN32
    constexpr bool kWindows = true;
#else
    constexpr bool kWindows = false;
#endif
    // The codes are listed in ascending order with single spaces, exactly as the loop below joins
    // them. The whole string is compared, so one answer too many fails just like one missing.
    struct Case {
        const char* name;
        std::function<Component*()> make;
        const char* answered;
        const char* headless;  // null: as on Windows
    };
    // The factories hold this label by reference, so it has to outlive every call to them.
    const String label = Text(u"OK");
    const Case cases[] = {
        {"push button", [&] { return new PushButton(kId, label, nullptr); }, "0 1 2 15 16 17 28 29 30 31",
         "0 1 2 15 16 17"},
        {"icon button", [] { return new IconButton(kId, 0, nullptr); }, "0 1 2 15 16 17 28 29 30 31",
         "0 1 2 15 16 17"},
        {"check box", [&] { return new CheckBox(kId, label, nullptr); }, "0 1 2 17 28 29 30 31", nullptr},
        {"radio button", [&] { return new RadioButton(kId, label, nullptr); }, "0 1 2 17 28 29 30 31", nullptr},
        {"label", [&] { return new Label(kId, label, nullptr); }, "0 1 2", nullptr},
        {"text field", [] { return new TextField(kId, nullptr); }, "0 1 2 18 19 20 21 22", nullptr},
        {"text view", [] { return new TextView(kId, nullptr); }, "0 1 2 18 19 20 21 22", nullptr},
        {"list box", [] { return new ListBox(kId, nullptr); }, "0 1 2 23 24 25 26 27", nullptr},
        {"drop-down list", [] { return new DropDownList(kId, nullptr); }, "0 1 2 23 24 25 26 27 32 33",
         "0 1 2 23 25 26 27 32 33"},
        {"font list", [&] { return new FontList(kId, label, nullptr); }, "0 1 2 23 24 25 26 27 32 33",
         "0 1 2 23 25 26 27 32 33"},
        {"slider", [] { return new Slider(kId, nullptr); }, "0 1 2 3 4 5 6 7 8 13", "0 1 2 3 4 5 6 7 8"},
        {"horizontal scroll bar", [] { return new ScrollBar(kId, false, nullptr); },
         "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14", nullptr},
        {"vertical scroll bar", [] { return new ScrollBar(kId, true, nullptr); }, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14",
         nullptr},
        {"separator", [] { return new Separator(kId, nullptr); }, "0 1 2 34", "0 1 2"},
        // The headless panels write down whatever they are told, for tests to read.
        {"transparent panel", [] { return new TransparentPanel(kId, nullptr); }, "0 1 2 34",
         "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34"},
    };
    // The loop goes one step past both ends of the codes. No row lists -1 or a number above 34, so
    // an answer out there fails the row.
    constexpr int kBeyondTheLastCode = kPropertySetTabStop + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The controls are made without a parent, so the test owns each one and destroys it before
        // the next is made.
        std::unique_ptr<Component> control(c.make());
        ASSERT_TRUE(control->Peer());
        std::string answered;
        for (int code = -1; code <= kBeyondTheLastCode; ++code) {
            // Text and numbers start afresh for every code, so nothing one code writes can reach
            // the next.
            String text;
            int scratch[2] = {0, 0};
            // The argument is an untyped pointer, so each code must get the kind of object it
            // expects; a text code given numbers would treat them as a String. A new code that
            // takes text, nothing or a plain value has to be added to its group here, or it is
            // handed the two ints.
            const bool takesText = code == kPropertyGetText || code == kPropertySetText || code == kPropertyAddItem ||
                                   code == kPropertyGetSelectedText || code == kPropertySelectText;
            const bool carriesNothing = code == kPropertyRealize || code == kPropertySetDefault ||
                                        code == kPropertySetCancel || code == kPropertyClick ||
                                        code == kPropertyEndAdding || code == kPropertyRemoveAll;
            const bool carriesValue = code == kPropertySetNumeric || code == kPropertySetInputKind ||
                                      code == kPropertySetMaxLength || code == kPropertySetTabStop;
            void* argument = takesText ? static_cast<void*>(&text) : static_cast<void*>(scratch);
            // Codes that carry their value in the pointer itself are given null as well, which
            // stands for the number 0.
            if (carriesNothing || carriesValue)
                argument = nullptr;
            if (control->Peer()->Property(code, argument))
                answered += (answered.empty() ? "" : " ") + std::to_string(code);
        }
        // The condition covers the whole "not Windows and a headless list given", so a null list
        // falls back to the one for Windows.
        EXPECT_EQ(!kWindows && c.headless ? c.headless : c.answered, answered);
    }
}

}  // namespace
