#include "tests/foundation/TestFolder.h"

#include "platform/headless/PosixFilePeer.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

bool GetScratchRoot(String& path)
{
    const char* tmp = std::getenv("ORRA_TEST_TMP");
    std::string root = tmp && *tmp ? tmp : "test-tmp";
    // The root itself is outside the mapping, so it is made here, level by level.
    for (std::size_t slash = root.find('/', 1); slash != std::string::npos; slash = root.find('/', slash + 1)) {
        ::mkdir(root.substr(0, slash).c_str(), 0777);
    }
    ::mkdir(root.c_str(), 0777);
    SetHeadlessFileRoot(root.c_str());

    File drive("C:");
    drive.CreateFolder();
    path.AssignWide(u"C:\\Scratch");
    File scratch(path);
    scratch.CreateFolder();
    return scratch.IsFolder();
}
