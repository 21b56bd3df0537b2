#include "tests/foundation/TestFolder.h"

#include <cstdlib>

bool GetScratchRoot(String& path)
{
    // Wine maps drive Z: onto the POSIX root, so ORRA_TEST_TMP, a POSIX path, is
    // Z: followed by the same names.
    const char* tmp = std::getenv("ORRA_TEST_TMP");
    if (tmp && tmp[0] == '/') {
        path.AssignWide(u"Z:");
    } else {
        path.AssignWide(u"");
    }
    String posix(tmp && *tmp ? tmp : "test-tmp", kCodePageHandheld);
    for (u32 i = 0; i < posix.Length(); ++i) {
        UniChar unit = posix.At(i) == u'/' ? u'\\' : posix.At(i);
        if (unit == u'\\' && i > 0) {
            File level(path);
            level.CreateFolder();
        }
        path.AppendUnits(&unit, 1);
    }
    File scratch(path);
    scratch.CreateFolder();
    return scratch.IsFolder();
}
