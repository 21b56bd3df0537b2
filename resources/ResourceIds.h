#pragma once
// The ids of the program's built-in resources, one list for every platform: the
// headless build embeds the files as byte arrays (resources/CMakeLists.txt), the
// Windows build names the same ids in its resource script. Each layer names the
// ids of what it loads itself, in its own headers, so that no layer includes this
// one from below; this header gathers them and holds the reader's own.

#include "book/layout/MarkupParser.h"
#include "framework/Resources.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/IconButton.h"
#include "themes/ThemeManager.h"

// The reader application's own resources.
enum ResourceId : int {
    // The program's icons (icon resources of the Windows program): the window
    // class icon and the big icon.
    kResourceIconProgram = 1,
    kResourceIconProgramBig = 2,
    // The size grip drawn in the lower right corner of a full-screen book view.
    kResourceSizeGrip = 99,
    // The page slider's arrows: left, left pressed, right, right pressed.
    kResourceSliderLeftArrow = 100,
    kResourceSliderLeftArrowPressed = 101,
    kResourceSliderRightArrow = 102,
    kResourceSliderRightArrowPressed = 103,
    // The first of the six images of each image button, in the order off, on, off
    // pressed, on pressed, disabled, disabled on.
    kResourceBookmarkButton = 104,
    kResourceNoteCountButton = 110,
    kResourceBackButton = 116,
    // The divider down the middle of a two-page view, drawn stretched to its height.
    kResourcePageDivider = 134,
    // The battery gauge: on battery (the level is drawn into it), charging, on
    // mains power.
    kResourceBatteryOnBattery = 135,
    kResourceBatteryCharging = 136,
    kResourceBatteryOnMains = 137,
    // The history button of a reference window: normal, pressed, disabled.
    kResourceHistoryButton = 180,
    kResourceHistoryButtonPressed = 181,
    kResourceHistoryButtonDisabled = 182,
    // The about box's art (a PNG resource, apart from the icon of the same id) and
    // its alternate.
    kResourceAboutArt = 2,
    kResourceAboutArtAlternate = 401,
    // The first of the six images of each picture button of the dialogs, in the
    // order normal, toggled, pressed, pressed and toggled, disabled, disabled and
    // toggled: the Preferences dialog's two page-click modes (top and bottom
    // halves; left and right halves) and the View Image dialog's zoom buttons.
    kResourceClickTopBottomButton = 122,
    kResourceClickLeftRightButton = 128,
    kResourceZoomInButton = 162,
    kResourceZoomOutButton = 168,
    // The introduction book: a complete e-book database, written out as it is.
    kResourceIntroductionBook = 500,
};
