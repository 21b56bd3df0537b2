// The native controls' cases that every platform can answer, run natively and
// under Wine; NativeControlTest.cpp holds those that read the headless peers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/CheckBox.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/ScrollBar.h"
#include "framework/ui/Slider.h"
#include "tests/framework/ui/UiTestCommon.h"

namespace {

using NativeControlTest = UiTest;

constexpr int kId = 340;

// Writes down every command with the control's id that reaches it: "index" and
// " double" for list commands, "code position" for scroll commands, "-" otherwise.
class Commands : public EventHandler {
public:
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
        box.RemoveHandler(&answer);
    }
}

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
    ASSERT_TRUE(UiClick(*first));
    EXPECT_TRUE(first->IsChecked());
    ASSERT_TRUE(UiClick(*second));
    EXPECT_TRUE(second->IsChecked());
    EXPECT_FALSE(first->IsChecked()) << "radio buttons of one panel form a group";
    panel.RemoveHandler(&run);
}

TEST_F(NativeControlTest, RangesKeepTheirValuesInside)
{
    Slider slider(kId, nullptr);
    slider.SetMaximum(50);
    slider.SetValue(80);
    EXPECT_EQ(50, slider.GetValue());
    slider.SetMinimum(10);
    slider.SetValue(-3);
    EXPECT_EQ(10, slider.GetValue());
    Commands commands;
    slider.AddHandler(&commands, false);
    ASSERT_TRUE(UiMoveSlider(slider, 30));
    EXPECT_EQ(30, slider.GetValue());
    EXPECT_EQ(1u, commands.seen.size());
    slider.RemoveHandler(&commands);

    struct Step {
        int code;
        int track;
        const char* seen;  // "code position"
    };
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
        EXPECT_EQ(step.seen, commands.seen.back());
    }
    bar.RemoveHandler(&commands);
    bar.SetMaximum(0);
    bar.SetEnabled(true);
    EXPECT_FALSE(bar.IsEnabled()) << "an empty range keeps a scroll bar disabled";
    EXPECT_FALSE(UiScroll(bar, ScrollCommandEvent::kLineDown));
}

}  // namespace
