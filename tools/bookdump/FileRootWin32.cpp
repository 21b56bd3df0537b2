#include "tools/bookdump/FileRoot.h"

// Windows paths reach the file system as they are.
void PrepareFileRoot()
{
}
