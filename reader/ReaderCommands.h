#pragma once
// The reader's command ids. Menus, context menus, accelerators, buttons and dialog
// controls share one numeric space with the framework's ids (FrameworkCommands.h),
// and UI string ids and event types reuse many of the same numbers for other
// things, so every id is named here and nowhere spelled as a bare number.

#include "framework/ui/FrameworkCommands.h"

enum ReaderCommand : int {
    CmdMenuFile = 5,
    CmdMenuEdit = 6,
    CmdUndo = 54,
    CmdCut = 56,
    CmdCopy = 57,
    CmdPaste = 58,
    CmdDelete = 59,
    CmdSelectAll = 60,
    CmdPreferences = 61,
    // The page slider asks by its own id whether it may move.
    CmdPageSlider = 116,
    CmdGoToPage = 117,
    CmdMenuView = 118,
    CmdMenuNavigate = 119,
    CmdOpen = 126,
    CmdLookUpWord = 128,
    CmdRemoveBook = 129,
    CmdExportNotes = 135,
    CmdBookInfo = 136,
    CmdFullScreen = 137,
    CmdTwoPages = 138,
    CmdViewSettings = 141,
    CmdMenuHighlighterPens = 142,
    CmdPenColors = 143,
    CmdPen1 = 144,
    CmdPen2 = 145,
    CmdPen3 = 146,
    CmdPen4 = 147,
    CmdFind = 148,
    CmdFindFirst = 149,
    CmdFindNext = 150,
    CmdBookmarks = 152,
    CmdToggleBookmark = 153,
    CmdToggleBookmarkRight = 154,
    // The left note-count button. 156 is an older number of the same command and
    // is answered alike.
    CmdNotesOfPage = 155,
    CmdNotesOfPageOld = 156,
    CmdNotesOfRightPage = 157,
    CmdNotes = 158,
    CmdAddNote = 159,
    CmdGoToChapter = 161,
    CmdFirstPage = 162,
    CmdLastPage = 163,
    CmdNextPage = 164,
    CmdPreviousPage = 165,
    CmdBack = 166,
    CmdAutoScrollSettings = 167,
    CmdToggleAutoScroll = 168,
    CmdStartAutoScroll = 169,
    CmdStopAutoScroll = 170,
    CmdHelp = 178,
    CmdGetBooks = 179,
    CmdIntroduction = 180,
    // Context menus of a reading view.
    CmdLookUpSelection = 402,
    CmdHighlightSelection = 403,
    CmdAddNoteToSelection = 404,
    CmdEditNote = 405,
    CmdRemoveNote = 406,
};

// Commands that go together by number. Keep each range's ends in step with the ids
// above: an id added between them joins the range.
struct CommandRange {
    int first;
    int last;

    constexpr bool Holds(int id) const { return id >= first && id <= last; }
};

// The book view's commands: besides the slider, Go To Page and Remove Book, these
// ranges. While the text scrolls, all of them but the auto scroll ones are off.
constexpr CommandRange kBookCommands{CmdExportNotes, CmdFullScreen};
constexpr CommandRange kFindCommands{CmdFind, CmdFindNext};
constexpr CommandRange kAnnotationCommands{CmdBookmarks, CmdAddNote};
constexpr CommandRange kNavigationCommands{CmdGoToChapter, CmdBack};
constexpr CommandRange kAutoScrollCommands{CmdToggleAutoScroll, CmdStopAutoScroll};
// The items of the selection and note context menus.
constexpr CommandRange kContextMenuCommands{CmdLookUpSelection, CmdRemoveNote};

constexpr bool IsBookViewCommand(int id)
{
    return id == CmdPageSlider || id == CmdGoToPage || id == CmdRemoveBook || kBookCommands.Holds(id) ||
           kFindCommands.Holds(id) || kAnnotationCommands.Holds(id) || kNavigationCommands.Holds(id) ||
           kAutoScrollCommands.Holds(id) || kContextMenuCommands.Holds(id);
}
