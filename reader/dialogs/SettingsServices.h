#pragma once
// Joins the reader's settings windows to the program: the Pen Colors window and
// the View Settings window for the application's commands (and their closing at
// shut-down), and the Notes dialog for the book views. Installed once before the
// ReaderApp is made; the other handlers of both service sets are kept.

void InstallSettingsServices();
