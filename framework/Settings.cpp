/*
 * Forwards typed reads and writes to the single store in s_store, which Open creates and Close
 * deletes. Ints and bools pass through GetBytes and SetBytes as 4 bytes and 1 byte, while strings
 * go to the store directly because their buffer is a String object. The IfAbsent functions ask
 * Exists first and then use the ordinary setter.
 */
#include "framework/Settings.h"

#include "foundation/String.h"
#include "framework/SettingsStore.h"

namespace {

SettingsStore* s_store = nullptr;

}  // namespace

namespace Settings {

bool Open(const String* applicationName)
{
    // A second Open fails instead of replacing the store, which would lose the only pointer to the
    // first one.
    if (s_store || !applicationName)
        return false;
    s_store = CreateSettingsStore(*applicationName);
    return s_store != nullptr;
}

void Close()
{
    if (!s_store)
        return;
    SettingsStore* store = s_store;
    // Cleared before the flush and the delete, so a call to Settings made during either finds no
    // store instead of a dying one.
    s_store = nullptr;
    store->Flush();
    delete store;
}

bool IsOpen()
{
    return s_store != nullptr;
}

bool Flush()
{
    return s_store && s_store->Flush();
}

bool Exists(const String& key)
{
    return s_store && s_store->Exists(kSettingsScopeUser, key);
}

bool Remove(const String& key)
{
    return s_store && s_store->Remove(kSettingsScopeUser, key);
}

bool GetBytes(const String& key, u16 tag, void* buffer, u32 size)
{
    // The store would treat the buffer of a string read as a String object, so raw memory must not
    // get through under that tag.
    if (!s_store || tag == kSettingTagString || !buffer)
        return false;
    return s_store->Read(kSettingsScopeUser, key, tag, buffer, size);
}

bool SetBytes(const String& key, u16 tag, const void* data, u32 size)
{
    // Null data is accepted with size 0, which asks for a value with a tag and no bytes.
    if (!s_store || tag == kSettingTagString || (!data && size > 0))
        return false;
    return s_store->Write(kSettingsScopeUser, key, tag, data, size);
}

bool GetInt(const String& key, int& value)
{
    int read = 0;
    if (!GetBytes(key, kSettingTagInt, &read, sizeof read))
        return false;
    value = read;
    return true;
}

bool SetInt(const String& key, int value)
{
    return SetBytes(key, kSettingTagInt, &value, sizeof value);
}

bool GetBool(const String& key, bool& value)
{
    // Read as a byte: a stored byte other than 0 or 1 must not become an invalid bool.
    u8 byte = 0;
    if (!GetBytes(key, kSettingTagBool, &byte, 1))
        return false;
    value = byte != 0;
    return true;
}

bool SetBool(const String& key, bool value)
{
    u8 byte = value ? 1 : 0;
    return SetBytes(key, kSettingTagBool, &byte, 1);
}

bool GetString(const String& key, String& value)
{
    return s_store && s_store->Read(kSettingsScopeUser, key, kSettingTagString, &value, 0);
}

bool SetString(const String& key, const String* value)
{
    if (!s_store || !value)
        return false;
    return s_store->Write(kSettingsScopeUser, key, kSettingTagString, value, 0);
}

bool SetBytesIfAbsent(const String& key, u16 tag, const void* data, u32 size)
{
    // False can mean that a value was there already as well as that the write failed.
    return s_store && !Exists(key) && SetBytes(key, tag, data, size);
}

bool SetIntIfAbsent(const String& key, int value)
{
    return s_store && !Exists(key) && SetInt(key, value);
}

bool SetBoolIfAbsent(const String& key, bool value)
{
    return s_store && !Exists(key) && SetBool(key, value);
}

bool SetStringIfAbsent(const String& key, const String* value)
{
    return s_store && value && !Exists(key) && SetString(key, value);
}

}  // namespace Settings
