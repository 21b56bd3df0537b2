#pragma once
// The modal Go To Page dialog: a page number field and a slider over the book's
// pages that follow each other. OK sends the typed page to the result target as
// EventGoToPage (the book view clamps it into its range); Cancel sends nothing.

#include "framework/ui/FrameworkDialog.h"
#include "reader/ReaderEvents.h"
#include "reader/RouteDialogEvent.h"

class Label;
class Slider;
class String;
class TextField;

class GoToPageDialog : public FrameworkDialog, public DialogCommandTarget {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventGoToPageDialogResult;
    static constexpr int kPanelId = 336;
    static constexpr int kLabelId = 337;
    static constexpr int kSliderId = 338;
    static constexpr int kFieldId = 339;
    static constexpr int kFieldColumns = 6;

    // The page is 0-based. The owner is borrowed and may be null.
    GoToPageDialog(int id, int currentPage, int pageCount, Window* owner);

    // A count of 0 or less leaves a slider of one position.
    void SetPages(int page, int count);

    bool OnCommand(CommandEvent& command) override;
    bool OnUpdateCommand(CommandEvent& command) override;

    TextField& Field() const { return *m_field; }
    Slider& PageSlider() const { return *m_slider; }
    Label& CountLabel() const { return *m_count; }

private:
    void SyncControls(int id);
    int FieldValue();

    TextField* m_field = nullptr;  // children, owned as such
    Label* m_count = nullptr;
    Slider* m_slider = nullptr;
    int m_pageCount = 0;
    bool m_updating = false;
};

// The page number typed: leading blanks and one sign allowed, digits up to the
// first other character, 0 without digits; saturates at plus or minus INT_MAX
// instead of overflowing, so one less than it is always an int.
int ParsePageNumber(const String& text);
