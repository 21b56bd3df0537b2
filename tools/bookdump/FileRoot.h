#pragma once
// Lets the tool open the paths it is given as the operating system names them.

void PrepareFileRoot();
