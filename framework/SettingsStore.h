#pragma once
// The platform's store of settings values behind the Settings facade. Every value
// is kept with its SettingTag and reads back only under that tag. Stored values
// come from earlier runs (and, on Windows, from anyone who edits the registry):
// they are decoded with SettingValue's checks, never trusted.

#include "foundation/Types.h"

class String;

enum SettingTag : u16 {
    kSettingTagInt = 1,     // 4 bytes, little-endian
    kSettingTagBytes = 2,   // the caller's bytes
    kSettingTagBool = 4,    // 1 byte, 0 or 1
    kSettingTagString = 5,  // UTF-16 units and a zero unit
};

// The store for the current user; the only scope there is.
constexpr int kSettingsScopeUser = 0;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool Flush() = 0;
    virtual bool Exists(int scope, const String& key) = 0;
    // True when a value was removed.
    virtual bool Remove(int scope, const String& key) = 0;
    // For kSettingTagString the buffer is the String to fill and the size is
    // ignored. False (buffer untouched) when the value is missing, has another tag
    // or is malformed.
    virtual bool Read(int scope, const String& key, u16 tag, void* buffer, u32 size) = 0;
    // Replaces any value under the key, whatever its tag; true when stored. For
    // kSettingTagString the data is a const String and the size is ignored.
    virtual bool Write(int scope, const String& key, u16 tag, const void* data, u32 size) = 0;
};

// A new store for this application (owned by the caller), or null.
SettingsStore* CreateSettingsStore(const String& applicationName);
