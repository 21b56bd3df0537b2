/*
 * Serves resource bytes by id: a load is counted, then an override entry decides, and the built-in
 * table answers when there is no entry. Both maps are process-wide, so what one test sets stays in
 * force until HeadlessResetResources. Bytes go out as a fresh copy that belongs to the caller.
 */
#include "platform/headless/HeadlessResources.h"

#include <map>

#include "foundation/ByteArray.h"
#include "framework/Resources.h"
#include "resources/BuiltInResources.h"

namespace {

struct Override {
    bool hidden = false;
    std::vector<u8> bytes;
};

std::map<int, Override>& Overrides()
{
    static std::map<int, Override> overrides;
    return overrides;
}

ByteArray* CopyBytes(const u8* bytes, u32 size)
{
    ByteArray* copy = new ByteArray();
    if (size > 0) {
        // A failed reserve gives null, which a caller cannot tell from a missing resource.
        if (!copy->Reserve(size)) {
            copy->Release();
            return nullptr;
        }
        copy->AppendBytes(bytes, size);
    }
    return copy;
}

std::map<int, int>& Loads()
{
    static std::map<int, int> loads;
    return loads;
}

}  // namespace

int HeadlessResourceLoads(int id)
{
    auto found = Loads().find(id);
    return found == Loads().end() ? 0 : found->second;
}

void HeadlessOverrideResource(int id, const std::vector<u8>& bytes)
{
    Override& entry = Overrides()[id];
    entry.hidden = false;
    entry.bytes = bytes;
}

void HeadlessHideResource(int id)
{
    Override& entry = Overrides()[id];
    entry.hidden = true;
    entry.bytes.clear();
}

void HeadlessResetResources()
{
    Overrides().clear();
    Loads().clear();
}

ByteArray* PlatformLoadResource(int id)
{
    ++Loads()[id];
    auto found = Overrides().find(id);
    if (found != Overrides().end()) {
        // An override with no bytes is not hidden: it answers an empty ByteArray, not null.
        if (found->second.hidden)
            return nullptr;
        return CopyBytes(found->second.bytes.data(), u32(found->second.bytes.size()));
    }
    const BuiltInResource* resource = FindBuiltInResource(id);
    return resource ? CopyBytes(resource->bytes, resource->size) : nullptr;
}
