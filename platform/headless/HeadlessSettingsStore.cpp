/*
 * Keeps settings as encoded bytes in one process-wide map, by application name and then by key. A
 * store object holds just its name and looks its values up at each call, so stores of the same
 * name share them and stay usable after the map is cleared or restored. Write encodes and Read
 * decodes by tag, while the raw hooks pass the stored bytes through unchanged.
 */
#include "platform/headless/HeadlessSettingsStore.h"

#include <map>

#include "foundation/ByteArray.h"
#include "foundation/String.h"
#include "framework/SettingValue.h"

namespace {

using Values = std::map<std::u16string, std::vector<u8>>;

HeadlessSettingsValues& AllStores()
{
    static HeadlessSettingsValues stores;
    return stores;
}

std::u16string Units(const String& text)
{
    return std::u16string(text.Data(), text.Length());
}

Values& ValuesOf(const std::u16string& name)
{
    // Indexing makes an empty entry for an unknown name, so even a lookup adds the application to
    // later snapshots. Clearing or restoring the stores can invalidate the reference, so it is
    // fetched anew for each operation.
    return AllStores()[name];
}

}  // namespace

SettingsStore* CreateSettingsStore(const String& applicationName)
{
    return new HeadlessSettingsStore(applicationName);
}

HeadlessSettingsStore::HeadlessSettingsStore(const String& applicationName) : m_name(Units(applicationName)) {}

bool HeadlessSettingsStore::Flush()
{
    return true;
}

bool HeadlessSettingsStore::Exists(int scope, const String& key)
{
    if (scope != kSettingsScopeUser)
        return false;
    Values& values = ValuesOf(m_name);
    return values.find(Units(key)) != values.end();
}

bool HeadlessSettingsStore::Remove(int scope, const String& key)
{
    if (scope != kSettingsScopeUser)
        return false;
    // erase gives the number of keys removed, so removing an absent key answers false.
    return ValuesOf(m_name).erase(Units(key)) > 0;
}

bool HeadlessSettingsStore::Read(int scope, const String& key, u16 tag, void* buffer, u32 size)
{
    if (scope != kSettingsScopeUser)
        return false;
    Values& values = ValuesOf(m_name);
    auto found = values.find(Units(key));
    if (found == values.end())
        return false;
    const std::vector<u8>& value = found->second;
    return DecodeSettingValue(value.data(), u32(value.size()), tag, buffer, size);
}

bool HeadlessSettingsStore::Write(int scope, const String& key, u16 tag, const void* data, u32 size)
{
    if (scope != kSettingsScopeUser)
        return false;
    ByteArray encoded;
    // Encoding comes before the map is touched, so a failed write leaves the former value in
    // place.
    if (!EncodeSettingValue(tag, data, size, encoded))
        return false;
    const u8* bytes = encoded.Data();
    ValuesOf(m_name)[Units(key)] = std::vector<u8>(bytes, bytes + encoded.ByteLength());
    return true;
}

void HeadlessSettingsClearAll()
{
    AllStores().clear();
}

bool HeadlessSettingsGetRaw(const String& applicationName, const String& key, std::vector<u8>& value)
{
    Values& values = ValuesOf(Units(applicationName));
    auto found = values.find(Units(key));
    if (found == values.end())
        return false;
    value = found->second;
    return true;
}

void HeadlessSettingsPutRaw(const String& applicationName, const String& key, const std::vector<u8>& value)
{
    ValuesOf(Units(applicationName))[Units(key)] = value;
}

HeadlessSettingsValues HeadlessSettingsSnapshot()
{
    return AllStores();
}

void HeadlessSettingsRestore(const HeadlessSettingsValues& values)
{
    AllStores() = values;
}
