#pragma once
// Joins the reference books to the program: the ReferenceManager's start-up and
// shut-down and the look-up command, the reference window for reference books,
// and the book views' look-up of selected text and their linked text window.
// Installed once before the ReaderApp is made; the other handlers of both
// service sets are kept.

void InstallReferenceServices();
