#pragma once
// The "Write Error" alert the theme editors show when a theme file cannot be
// written or deleted; its answer goes to the target as EventBookViewInfoAnswer,
// which nothing needs to handle.

class CommandTarget;

void ShowWriteErrorAlert(CommandTarget* target);
