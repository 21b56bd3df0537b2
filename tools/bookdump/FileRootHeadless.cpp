#include "tools/bookdump/FileRoot.h"

#include "platform/headless/PosixFilePeer.h"

// The headless peer maps every path below its root; rooted at "/", an absolute
// POSIX path names the file it says.
void PrepareFileRoot()
{
    SetHeadlessFileRoot("/");
}
