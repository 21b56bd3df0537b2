#pragma once
// The Auto Scroll Settings dialog: the speed on a slider from slow (90 seconds a
// page) to fast (1 second) and how far each step scrolls. OK stores both through
// the auto-scroll settings; Cancel stores nothing. It cannot be resized.

#include "framework/ui/FrameworkDialog.h"
#include "reader/ReaderEvents.h"
#include "reader/RouteDialogEvent.h"

class DropDownList;
class Slider;

class AutoScrollSettingsDialog : public FrameworkDialog, public DialogCommandTarget {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventAutoScrollSettingsResult;
    static constexpr int kPanelId = 398;
    static constexpr int kLabelId = 399;
    static constexpr int kSliderId = 400;
    static constexpr int kScrollById = 401;
    // One slider step is this many milliseconds.
    static constexpr int kStepMilliseconds = 10;

    // The owner is borrowed and may be null.
    AutoScrollSettingsDialog(int id, Window* owner);

    void GetMinimumSize(Size& size) override;
    void GetMaximumSize(Size& size) override;

    bool OnCommand(CommandEvent& command) override;
    bool OnUpdateCommand(CommandEvent& command) override;

    Slider& Speed() const { return *m_slider; }
    DropDownList& ScrollBy() const { return *m_scrollBy; }

private:
    Slider* m_slider = nullptr;  // children, owned as such
    DropDownList* m_scrollBy = nullptr;
};

// The slider position of a page duration within the bounds, and back.
int AutoScrollSliderPosition(int duration, int maximum);
int AutoScrollDurationAt(int position, int maximum);
