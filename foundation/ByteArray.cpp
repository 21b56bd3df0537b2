#include "foundation/Types.h"
