#pragma once
// The user's texts by 0-based string id, from the built-in UI string table of the
// chosen language. The language follows the setting
// "LocalStringManager.PreferredLanguage" (a code of the language table below), or
// the system's UI language when the setting says automatic ("**"). The table is
// chosen once at start; a new preference takes effect at the next start.

#include "foundation/String.h"
#include "foundation/Types.h"

class ObjectList;
class String;

// The language table's indexes: 0 automatic, then "en", "fr", "de", "it", "es",
// "pt", "ja", "zh_CN", "zh_TW".
enum LanguageIndex : int {
    kLanguageAutomatic = 0,
    kLanguageEnglish = 1,
    kLanguageFrench = 2,
    kLanguageChineseSimplified = 8,
    kLanguageCount = 10,
};

// Made after the settings store is open; reads the preference and loads a table.
void CreateLocalStringManager();
// Releases the table and writes the preference back as a valid code.
void DestroyLocalStringManager();

int GetLanguageIndex();
// Keeps the index (0-9; others are ignored) and writes its code into the setting.
void SetPreferredLanguage(int index);

// Borrowed from the manager: never release or change it. Null when no table is
// loaded. An id the loaded table lacks answers the English text of that id, or an
// empty String when no table has it.
const String* LocalString(int id);
// The string, or the fallback where no table gives one (or the id is negative,
// which names none).
String LocalStringOr(int id, const char16_t* fallback);
// The text with every "^1" replaced by the argument's text (nothing for a null
// argument). The three composed forms answer one shared String, overwritten by the
// next call of any of them: copy it to keep it. The argument may be that shared
// result itself. Null when no table is loaded.
const String* LocalStringFormat(int id, const String* argument);
// The text followed by ":".
const String* LocalStringColon(int id);
// The text followed by "...".
const String* LocalStringEllipsis(int id);

// Appends the strings of a table (UTF-16 with a byte-order mark; big-endian when
// the first byte is 0xFE) to the list, one per non-empty line, with each "\n"
// turned into a line feed. Lines end at LF, CR or U+2028; text after the last line
// end is not kept; an odd last byte is ignored.
void ParseStringTable(const u8* bytes, u32 length, ObjectList& strings);
