#pragma once
// The Windows SettingsStore: one REG_BINARY value per settings key under
// HKEY_CURRENT_USER\Software\Orra\<application name>, in the stored form of
// SettingValue.h ({u16 tag, little-endian; data}). Every operation opens the key,
// does its work and closes it again, so nothing waits for a flush and nothing is
// lost when the program ends abruptly.
//
// Registry values are outside input (anyone may edit them): a value that is not
// REG_BINARY, is shorter than its tag, is larger than kMaxValueBytes, or holds a
// String without its zero unit reads as absent.

#include "foundation/String.h"
#include "framework/SettingsStore.h"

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
    String m_name;
};
