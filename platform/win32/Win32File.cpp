#include "foundation/FilePeer.h"
