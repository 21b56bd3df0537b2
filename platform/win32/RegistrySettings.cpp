#include "platform/win32/RegistrySettings.h"

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/SettingValue.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextBridge.h"

namespace {

// A String value must hold its zero unit: the data after the tag is whole units
// and one of them is zero.
bool HasTerminatedText(const u8* value, u32 length)
{
    if (length < 4 || (length - 2) % 2 != 0) {
        return false;
    }
    for (u32 i = 2; i + 1 < length; i += 2) {
        if (value[i] == 0 && value[i + 1] == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

SettingsStore* CreateSettingsStore(const String& applicationName)
{
    return new RegistrySettings(applicationName);
}

RegistrySettings::RegistrySettings(const String& applicationName) : m_name(applicationName) {}

String& RegistrySettings::SubKey(String& subKey) const
{
    subKey.AssignWide(u"Software\\Orra\\");
    subKey.Append(m_name);
    return subKey;
}

bool RegistrySettings::Flush()
{
    return true;
}

bool RegistrySettings::Exists(int scope, const String& key)
{
    if (scope != kSettingsScopeUser) {
        return false;
    }
    return Query(key, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

HKEY RegistrySettings::ReadKey()
{
    if (!m_read) {
        String subKey;
        UniRegOpenKeyEx(HKEY_CURRENT_USER, SubKey(subKey), KEY_READ, m_read.Out());
    }
    return m_read.Get();
}

LONG RegistrySettings::Query(const String& key, DWORD* type, BYTE* data, DWORD* length)
{
    // A read handle outlives the key when someone deletes it (and perhaps makes
    // it anew): the handle then answers errors, and one fresh open finds what
    // is there now. A missing value is an answer, not a stale handle.
    const DWORD asked = length ? *length : 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        HKEY opened = ReadKey();
        if (!opened) {
            return ERROR_FILE_NOT_FOUND;
        }
        if (length) {
            *length = asked;
        }
        LONG status = UniRegQueryValueEx(opened, key, type, data, length);
        if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND || status == ERROR_MORE_DATA) {
            return status;
        }
        m_read.Reset(nullptr);
    }
    return ERROR_FILE_NOT_FOUND;
}

bool RegistrySettings::Remove(int scope, const String& key)
{
    if (scope != kSettingsScopeUser || !Exists(scope, key)) {
        return false;
    }
    String subKey;
    RegistryKey opened;
    if (UniRegOpenKeyEx(HKEY_CURRENT_USER, SubKey(subKey), KEY_ALL_ACCESS, opened.Out()) != ERROR_SUCCESS) {
        return false;
    }
    return UniRegDeleteValue(opened.Get(), key) == ERROR_SUCCESS;
}

bool RegistrySettings::Read(int scope, const String& key, u16 tag, void* buffer, u32 size)
{
    if (scope != kSettingsScopeUser || !buffer) {
        return false;
    }
    DWORD type = 0;
    DWORD length = 0;
    if (Query(key, &type, nullptr, &length) != ERROR_SUCCESS || type != REG_BINARY || length < 2 ||
        length > kMaxValueBytes) {
        return false;
    }
    u8* value = static_cast<u8*>(MemAlloc(length));
    if (!value) {
        return false;
    }
    // The value may have changed since its length was asked: the second answer's
    // length is the one that counts, and it never exceeds the buffer.
    DWORD read = length;
    bool ok = Query(key, &type, value, &read) == ERROR_SUCCESS && type == REG_BINARY && read >= 2 && read <= length;
    if (ok && tag == kSettingTagString && !HasTerminatedText(value, read)) {
        ok = false;
    }
    if (ok) {
        ok = DecodeSettingValue(value, read, tag, buffer, size);
    }
    MemFree(value);
    return ok;
}

bool RegistrySettings::Write(int scope, const String& key, u16 tag, const void* data, u32 size)
{
    if (scope != kSettingsScopeUser) {
        return false;
    }
    ByteArray encoded;
    if (!EncodeSettingValue(tag, data, size, encoded)) {
        return false;
    }
    String subKey;
    RegistryKey opened;
    if (UniRegCreateKeyEx(HKEY_CURRENT_USER, SubKey(subKey), m_name, KEY_ALL_ACCESS, opened.Out()) != ERROR_SUCCESS) {
        return false;
    }
    // A value of another kind is replaced like any other: the key now means what
    // the program last stored under it. The value reaches the registry now; the
    // read handle, when the key did not exist until this write, opens at the next
    // read.
    return UniRegSetValueEx(opened.Get(), key, REG_BINARY, encoded.Data(), encoded.ByteLength()) == ERROR_SUCCESS;
}
