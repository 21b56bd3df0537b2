#pragma once
// The headless side of command-line splitting: full paths are made from a current
// folder that tests set, and stored names are looked up through File.

class String;

// A Windows-form folder path such as "C:\Books" (with or without the final "\");
// the default is "C:\".
void SetHeadlessCurrentFolder(const String& folder);
