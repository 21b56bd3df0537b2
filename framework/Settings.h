#pragma once
// The facade over the process's one settings store: typed values under string
// keys, kept between runs. The application opens the store under its name at
// start and closes it at the end. Every function answers false and does nothing
// while no store is open; a getter leaves its out value untouched when it answers
// false (missing key, another tag, malformed value), so callers preset the default.
// Nothing is cached: each call goes to the store.

#include "foundation/Types.h"

class String;

namespace Settings {

// False when a store is open already, the name is null or no store can be made.
bool Open(const String* applicationName);
// Flushes and deletes the store.
void Close();
bool IsOpen();
bool Flush();

bool Exists(const String& key);
// True when a value was removed.
bool Remove(const String& key);

// For kSettingTagString use GetString/SetString.
bool GetBytes(const String& key, u16 tag, void* buffer, u32 size);
bool SetBytes(const String& key, u16 tag, const void* data, u32 size);
bool GetInt(const String& key, int& value);
bool SetInt(const String& key, int value);
bool GetBool(const String& key, bool& value);
bool SetBool(const String& key, bool value);
bool GetString(const String& key, String& value);
// Nothing for a null String.
bool SetString(const String& key, const String* value);

// Write only when the key holds no value of any tag: how defaults are written, so
// a value the user already has is never replaced.
bool SetBytesIfAbsent(const String& key, u16 tag, const void* data, u32 size);
bool SetIntIfAbsent(const String& key, int value);
bool SetBoolIfAbsent(const String& key, bool value);
bool SetStringIfAbsent(const String& key, const String* value);

}  // namespace Settings
