#pragma once
// Joins the reader's dialogs to the program: the book views' Go To Page, Find,
// bookmark chooser, contents, book information and picture viewer, and the
// application's about box, preferences and auto-scroll settings. Installed once
// before the ReaderApp is made; the other handlers of both service sets, and any of
// these already installed (a test's stand-ins), are kept.

void InstallDialogServices();
