#pragma once
// The Windows SettingsStore: one REG_BINARY value per settings key under
// HKEY_CURRENT_USER\Software\Orra\<application name>, in the stored form of
// SettingValue.h ({u16 tag, little-endian; data}). Reads go through one key held
// open for reading (a start-up reads a hundred values or more, and each open is a
// round trip to the registry); every write and removal opens the key, writes and
// closes it, so nothing waits for a flush and nothing is lost when the program
// ends abruptly. A key deleted while held is opened anew at the next read.
//
// Registry values are outside input (anyone may edit them): a value that is not
// REG_BINARY, is shorter than its tag, is larger than kMaxValueBytes, or holds a
// String without its zero unit reads as absent.

#include "foundation/String.h"
#include "framework/SettingsStore.h"
#include "platform/win32/GdiObjects.h"

class RegistrySettings final : public SettingsStore {
public:
    // Larger values are never read (nothing this program writes comes close).
    static constexpr u32 kMaxValueBytes = 1u << 20;

    explicit RegistrySettings(const String& applicationName);

    bool Flush() override;
    bool Exists(int scope, const String& key) override;
    bool Remove(int scope, const String& key) override;
    bool Read(int scope, const String& key, u16 tag, void* buffer, u32 size) override;
    bool Write(int scope, const String& key, u16 tag, const void* data, u32 size) override;

    // "Software\Orra\" + the application name.
    String& SubKey(String& subKey) const;

private:
    // The held read key, opened when first needed; null while the key does not
    // exist.
    HKEY ReadKey();
    // RegQueryValueEx on the held key, opened anew once when it went stale.
    // ERROR_FILE_NOT_FOUND when the key or the value is missing.
    LONG Query(const String& key, DWORD* type, BYTE* data, DWORD* length);

    String m_name;
    RegistryKey m_read;
};
