#include "tools/layoutdigest/ScratchFolder.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

// The headless file peer reads relative names under ORRA_FILE_ROOT.
bool EnterScratchFolder()
{
    std::string root = "/tmp/orra-layoutdigest-XXXXXX";
    if (!mkdtemp(&root[0]))
        return false;
    return setenv("ORRA_FILE_ROOT", root.c_str(), 1) == 0;
}
