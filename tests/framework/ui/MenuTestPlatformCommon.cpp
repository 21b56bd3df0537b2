/*
 * Searches a tree of shown menus depth first, skipping separators; the result points into the
 * caller's vector.
 */
#include "tests/framework/ui/MenuTestPlatform.h"

const ShownMenuItem* FindShown(const std::vector<ShownMenuItem>& menus, int commandId)
{
    for (const ShownMenuItem& item : menus) {
        if (!item.separator && item.commandId == commandId)
            return &item;
        if (const ShownMenuItem* found = FindShown(item.items, commandId))
            return found;
    }
    return nullptr;
}
