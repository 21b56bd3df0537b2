#pragma once
// Where layoutdigest writes its books: a new scratch folder of its own, made the
// place that relative file names are read from. One source per platform.

// False when no folder could be made.
bool EnterScratchFolder();
