#pragma once
// The headless settings store: per application name, an in-memory map from key
// to the stored form of SettingValue.h ({u16 tag, data}), kept for the whole
// process so a store opened again under the same name finds the values of the
// last one, as the registry would. Keys match exactly (unit for unit).

#include <map>
#include <string>
#include <vector>

#include "framework/SettingsStore.h"

class HeadlessSettingsStore final : public SettingsStore {
public:
    explicit HeadlessSettingsStore(const String& applicationName);

    bool Flush() override;
    bool Exists(int scope, const String& key) override;
    bool Remove(int scope, const String& key) override;
    bool Read(int scope, const String& key, u16 tag, void* buffer, u32 size) override;
    bool Write(int scope, const String& key, u16 tag, const void* data, u32 size) override;

private:
    std::u16string m_name;
};

// Test hooks over the stored values of an application, in their stored form.
void HeadlessSettingsClearAll();
bool HeadlessSettingsGetRaw(const String& applicationName, const String& key, std::vector<u8>& value);
void HeadlessSettingsPutRaw(const String& applicationName, const String& key, const std::vector<u8>& value);

// Every stored value of every application, and putting such a copy back in place
// of what is stored then: how a test ends a program as a kill would, with only
// what it had written so far.
using HeadlessSettingsValues = std::map<std::u16string, std::map<std::u16string, std::vector<u8>>>;
HeadlessSettingsValues HeadlessSettingsSnapshot();
void HeadlessSettingsRestore(const HeadlessSettingsValues& values);
