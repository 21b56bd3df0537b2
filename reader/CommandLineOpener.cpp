/*
 * Posts the command line's paths as one numbered batch of open events.
 */
#include "reader/CommandLineOpener.h"

#include <new>

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/CommandTarget.h"
#include "framework/Event.h"

void CommandLineOpener::Run()
{
    int count = static_cast<int>(Count());
    if (count == 0) {
        m_application.PostEvent(EventNoFileToOpen, nullptr, kPostNormal);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const String* path = Argument(static_cast<u32>(i));
        File* file = path ? new (std::nothrow) File(*path) : nullptr;
        // Three paths carry 0 of 3, 1 of 3 and 2 of 3; the queue starts opening at index count -
        // 1.
        m_application.PostEvent(EventOpenFile, new (std::nothrow) OpenBookEvent(file, i, count), kPostNormal);
    }
}
