/*
 * Loads string tables into lists where a text's position is its id, and answers lookups from them.
 * Creation settles the language from the setting or the system, then loads that table, with
 * English beside it when the table is another language. Lookups try the chosen table, then
 * English, then an empty text. All state hangs on s_manager, so before creation and after
 * destruction lookups answer null. The composed forms build their result locally and then copy it
 * into one shared String.
 */
#include "framework/LocalString.h"

#include <string>

#include "foundation/ByteArray.h"
#include "foundation/ObjectList.h"
#include "foundation/String.h"
#include "framework/Resources.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"

namespace {

// The order must match LanguageIndex, because an index is turned into its code by direct lookup
// here.
const char16_t* const kLanguageCodes[kLanguageCount] = {
    u"**", u"en", u"fr", u"de", u"it", u"es", u"pt", u"ja", u"zh_CN", u"zh_TW",
};

const char16_t kPreferredLanguageKey[] = u"LocalStringManager.PreferredLanguage";

constexpr UniChar kLineFeed = 0x000A;
constexpr UniChar kCarriageReturn = 0x000D;
constexpr UniChar kLineSeparator = 0x2028;
constexpr UniChar kByteOrderMark = 0xFEFF;

struct Manager {
    int preferred = kLanguageAutomatic;
    ObjectList* strings = nullptr;
    ObjectList* english = nullptr;  // ids the chosen table lacks, when it is not English
    String* shared = nullptr;
    // LocalString hands out its address, so it has to live as long as the manager.
    String empty;
};

Manager* s_manager = nullptr;

// An unknown code counts as automatic, so a damaged setting falls back to the system's language.
int IndexOfCode(const String& code)
{
    for (int i = 0; i < kLanguageCount; ++i) {
        if (code.Compare(String(kLanguageCodes[i]), true) == 0)
            return i;
    }
    return kLanguageAutomatic;
}

ObjectList* LoadTable(int resourceId)
{
    ByteArray* bytes = LoadResourceBytes(resourceId);
    if (!bytes)
        return nullptr;
    ObjectList* strings = new ObjectList();
    // Parsing builds new Strings, so the raw bytes can be released right after it.
    ParseStringTable(bytes->Data(), bytes->ByteLength(), *strings);
    bytes->Release();
    return strings;
}

int ResourceForLanguage(int language)
{
    if (language == kLanguageFrench)
        return kResourceStringsFrench;
    if (language == kLanguageChineseSimplified)
        return kResourceStringsChineseSimplified;
    // Languages without a table of their own, such as index 3 (de), get the English one.
    return kResourceStringsEnglish;
}

const String* StringAt(const ObjectList* list, int id)
{
    if (!list || id < 0 || u32(id) >= list->Count())
        return nullptr;
    return static_cast<const String*>(list->Get(u32(id)));
}

void AppendLine(ObjectList& strings, const std::u16string& line)
{
    // Blank lines take up no id: a text's id is its position among the non-empty lines. Adding or
    // removing a non-empty line shifts every id after it.
    if (line.empty())
        return;
    std::u16string text;
    text.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        // Only a backslash directly followed by n is replaced, two units becoming one. Any other
        // backslash is kept, also one at the end of the line.
        if (line[i] == u'\\' && i + 1 < line.size() && line[i + 1] == u'n') {
            text.push_back(kLineFeed);
            ++i;
        } else {
            text.push_back(line[i]);
        }
    }
    String* string = new String();
    string->AssignUnits(text.data(), u32(text.size()));
    strings.Append(string);
    string->Release();
}

// The shared result of the composed forms, replaced whole so that an argument that
// is the shared result itself is read before it is overwritten.
const String* SetShared(const String& text)
{
    if (!s_manager->shared)
        s_manager->shared = new String();
    s_manager->shared->Assign(text);
    return s_manager->shared;
}

}  // namespace

void ParseStringTable(const u8* bytes, u32 length, ObjectList& strings)
{
    if (!bytes || length < 2)
        return;
    bool bigEndian = bytes[0] == 0xFE;
    u32 units = length / 2;
    std::u16string line;
    for (u32 i = 0; i < units; ++i) {
        u8 first = bytes[2 * i], second = bytes[2 * i + 1];
        // For the bytes FF FE 41 00 0A 00 the first unit is 0xFF | 0xFE << 8 = 0xFEFF, which is
        // skipped; then 0x0041 is collected and 0x000A ends the line "A".
        UniChar unit = bigEndian ? UniChar((first << 8) | second) : UniChar(first | (second << 8));
        if (i == 0 && unit == kByteOrderMark)
            continue;
        // CR LF needs no special case: the CR ends the line, and the LF then finds an empty one,
        // which AppendLine drops.
        if (unit == kLineFeed || unit == kCarriageReturn || unit == kLineSeparator) {
            AppendLine(strings, line);
            line.clear();
        } else {
            line.push_back(unit);
        }
    }
}

void CreateLocalStringManager()
{
    if (s_manager)
        return;
    s_manager = new Manager();
    String key(kPreferredLanguageKey);
    String automatic(kLanguageCodes[kLanguageAutomatic]);
    Settings::SetStringIfAbsent(key, &automatic);
    String code;
    if (Settings::GetString(key, code))
        s_manager->preferred = IndexOfCode(code);

    int language = s_manager->preferred != kLanguageAutomatic ? s_manager->preferred : SystemServices::UiLanguage();
    int resource = ResourceForLanguage(language);
    if (resource != kResourceStringsEnglish)
        s_manager->strings = LoadTable(resource);
    // If the chosen table fails to load, English becomes the main table and the second list stays
    // null. If English fails as well, strings is null and LocalString answers null.
    if (!s_manager->strings)
        s_manager->strings = LoadTable(kResourceStringsEnglish);
    else
        s_manager->english = LoadTable(kResourceStringsEnglish);
}

void DestroyLocalStringManager()
{
    if (!s_manager)
        return;
    Manager* manager = s_manager;
    // Cleared before anything is released, so a lookup made during the teardown gets null and not
    // a dying list.
    s_manager = nullptr;
    ReleaseAndNull(manager->strings);
    ReleaseAndNull(manager->english);
    ReleaseAndNull(manager->shared);
    String code(kLanguageCodes[manager->preferred]);
    Settings::SetString(String(kPreferredLanguageKey), &code);
    delete manager;
}

int GetLanguageIndex()
{
    return s_manager ? s_manager->preferred : kLanguageAutomatic;
}

void SetPreferredLanguage(int index)
{
    if (!s_manager || index < 0 || index >= kLanguageCount)
        return;
    s_manager->preferred = index;
    String code(kLanguageCodes[index]);
    Settings::SetString(String(kPreferredLanguageKey), &code);
}

const String* LocalString(int id)
{
    if (!s_manager || !s_manager->strings)
        return nullptr;
    if (const String* text = StringAt(s_manager->strings, id))
        return text;
    if (const String* text = StringAt(s_manager->english, id))
        return text;
    return &s_manager->empty;
}

String LocalStringOr(int id, const char16_t* fallback)
{
    // The fallback does not cover an unknown id while a table is loaded: LocalString then answers
    // an empty String, not null.
    const String* text = id >= 0 ? LocalString(id) : nullptr;
    return text ? String(*text) : String(fallback);
}

const String* LocalStringFormat(int id, const String* argument)
{
    const String* text = LocalString(id);
    if (!text)
        return nullptr;
    String result;
    const UniChar* units = text->Data();
    u32 length = text->Length();
    u32 runStart = 0;
    // With "Open ^1?" and the argument "A", the match at i = 5 appends "Open " and "A" and sets
    // runStart to 7; the rest "?" follows after the loop. Writing the test as i + 1 < length keeps
    // it correct for length 0, where length - 1 would wrap. Marks inside the argument are not
    // expanded.
    for (u32 i = 0; i + 1 < length; ++i) {
        if (units[i] == u'^' && units[i + 1] == u'1') {
            result.AppendUnits(units + runStart, i - runStart);
            if (argument)
                result.Append(*argument);
            runStart = i + 2;
            ++i;
        }
    }
    result.AppendUnits(units + runStart, length - runStart);
    return SetShared(result);
}

const String* LocalStringColon(int id)
{
    const String* text = LocalString(id);
    if (!text)
        return nullptr;
    // The suffix goes onto a copy, because the text belongs to the table and later lookups need it
    // unchanged.
    String result(*text);
    result.AppendUnits(u":", 1);
    return SetShared(result);
}

const String* LocalStringEllipsis(int id)
{
    const String* text = LocalString(id);
    if (!text)
        return nullptr;
    String result(*text);
    result.AppendUnits(u"...", 3);
    return SetShared(result);
}
