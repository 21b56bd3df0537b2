#include "foundation/Memory.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// The end of memory for `new` is the program's end with a message, never a null
// that callers would have to test.
TEST(MemoryDeathTest, OutOfMemoryForNewEndsTheProgramWithAMessage)
{
    EXPECT_DEATH(
        {
            InstallOutOfMemoryHandler();
            std::new_handler handler = std::get_new_handler();
            if (handler)
                handler();
        },
        "out of memory");
}

}  // namespace
