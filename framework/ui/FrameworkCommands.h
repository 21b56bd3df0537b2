#pragma once
// The framework's own command ids. Commands share one numeric space with the
// reader's ids, and dialog controls use the same numbers (the OK button is 1).

enum FrameworkCommand : int {
    CmdOk = 1,
    CmdCancel = 2,
    CmdMenuHelp = 7,
    CmdAbout = 8,
    CmdOpenFileDialog = 10,
    CmdClose = 11,
    CmdCloseAll = 12,
    CmdMenuOpenRecent = 16,
    CmdOpenRecent1 = 17,
    CmdOpenRecent10 = 26,
    CmdClearRecent = 27,
    CmdExit = 28,
};
