#include "themes/Theme.h"

#include <cstring>

#include "foundation/ByteArray.h"
#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/Memory.h"
#include "framework/DataFolders.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PngCodec.h"
#include "themes/ThemeManager.h"

namespace {

const char16_t kKeyVersion[] = u"Theme.Version";
const char16_t kKeyAuthor[] = u"Theme.Author";
const char16_t kKeyUrl[] = u"Theme.URL";
const char16_t kKeyTextColor[] = u"Theme.TextColor";
const char16_t kKeyLinkColor[] = u"Theme.LinkColor";
const char16_t kKeySelectionColor[] = u"Theme.SelectionColor";
const char16_t kKeyBackgroundColor[] = u"Theme.BackgroundColor";
const char16_t kKeyTextureIndex[] = u"Theme.TextureIndex";
const char16_t kKeyTexturePlacement[] = u"Theme.TexturePlacement";
const char16_t kKeyTexture[] = u"Theme.Texture";
const char16_t kKeyTextureNonPng[] = u"Theme.TextureNonPNG";
const char16_t kKeyPreview[] = u"Theme.Preview";

constexpr int kThemeFileVersion = 1;
constexpr u32 kThemeFileExtensionLength = 4;  // ".zth"

bool IsKnownTextureIndex(int index)
{
    return index == kTextureOwnImage || index == kTextureNone || (index >= 0 && index < kBuiltInTextureCount);
}

bool IsKnownPlacement(int placement)
{
    return placement == kTextureTile || placement == kTextureStretch;
}

int Int32BE(const u8* p)
{
    return int(GetU32BE(p));
}

// A value shorter than its type holds no number; GetBytes alone would hand back
// the caller's buffer partly filled.
bool ReadInt(const KeyedRecordFile& keyed, const char16_t* key, int& value)
{
    const String name(key);
    if (keyed.GetLength(name) < 4)
        return false;
    u8 bytes[4] = {};
    if (!keyed.GetBytes(name, bytes, sizeof bytes))
        return false;
    value = Int32BE(bytes);
    return true;
}

void ReadColor(const KeyedRecordFile& keyed, const char16_t* key, Color& color)
{
    const String name(key);
    if (keyed.GetLength(name) < 3)
        return;
    u8 bytes[3] = {};
    if (keyed.GetBytes(name, bytes, sizeof bytes))
        color.Set(bytes[0], bytes[1], bytes[2]);
}

void ReadText(const KeyedRecordFile& keyed, const char16_t* key, String& text)
{
    String* value = nullptr;
    if (keyed.GetString(String(key), value)) {
        text.Assign(*value);
        value->Release();
    }
}

// One value of a theme file as it is written.
struct KeyValue {
    const char16_t* key;
    ByteArray bytes;
};

void PutInt(ByteArray& out, int value)
{
    u8 bytes[4];
    PutU32BE(bytes, u32(value));
    out.AppendBytes(bytes, sizeof bytes);
}

void PutColor(ByteArray& out, const Color& color)
{
    const u8 bytes[4] = {color.red, color.green, color.blue, 0};
    out.AppendBytes(bytes, sizeof bytes);
}

// Big-endian UTF-16 up to the first zero unit, then a zero unit, as
// KeyedRecordFile::SetString stores it.
void PutText(ByteArray& out, const String& text)
{
    for (u32 i = 0; i < text.Length() && text.At(i) != 0; ++i) {
        const u8 unit[2] = {u8(text.At(i) >> 8), u8(text.At(i))};
        out.AppendBytes(unit, 2);
    }
    const u8 zero[2] = {0, 0};
    out.AppendBytes(zero, 2);
}

bool HoldsExactly(const KeyedRecordFile& keyed, const KeyValue& value)
{
    const String key(value.key);
    if (keyed.GetLength(key) != int(value.bytes.ByteLength()))
        return false;
    ByteArray* stored = nullptr;
    if (!keyed.GetByteArray(key, stored))
        return false;
    const bool same = value.bytes.ByteLength() == 0 ||
                      std::memcmp(stored->Data(), value.bytes.Data(), value.bytes.ByteLength()) == 0;
    stored->Release();
    return same;
}

// Stores the values into the keyed record file and removes the keys, then checks
// that every value reads back as written: a damaged file may hold a key twice or
// values that overlap, and then a value replaced in place changes another one.
bool StoreValues(KeyedRecordFile& keyed, const KeyValue* values, int count, const char16_t* const* removed,
                 int removedCount)
{
    for (int i = 0; i < count; ++i)
        keyed.SetByteArray(String(values[i].key), values[i].bytes);
    for (int i = 0; i < removedCount; ++i)
        keyed.Remove(String(removed[i]));
    for (int i = 0; i < count; ++i) {
        if (!HoldsExactly(keyed, values[i]))
            return false;
    }
    for (int i = 0; i < removedCount; ++i) {
        if (keyed.GetLength(String(removed[i])) >= 0)
            return false;
    }
    return true;
}

}  // namespace

// The header alone tells a PNG's size, so an oversized one is refused before any
// pixel memory is had. The rows are then decoded once, since some platforms decode
// only when the texture is first drawn: a truncated or damaged stream would give a
// half-black page instead of the theme's plain background.
bool DecodesWhole(const ByteArray* png)
{
    ImageInfo info;
    if (PngReadHeader(png, &info) != 0 || info.width <= 0 || info.height <= 0 ||
        info.width > kMaxThemeTextureSide || info.height > kMaxThemeTextureSide)
        return false;
    const int bytesPerPixel = PngDecodedBytesPerPixel(info);
    if (bytesPerPixel <= 0)
        return false;
    // At most 2048 x 4 bytes a row and 2048 rows: well inside 32 bits.
    const u32 rowBytes = u32(info.width) * u32(bytesPerPixel);
    const u32 total = rowBytes * u32(info.height);
    u8* pixels = static_cast<u8*>(MemAlloc(total));
    if (!pixels)
        return false;
    const bool decoded = PngDecode(pixels, rowBytes, total, png, &info) == 0;
    MemFree(pixels);
    return decoded;
}

namespace {

bool IsDeviceName(const String& full)
{
    // Windows opens the device for "NUL", "NUL.zth" and "NUL .a.zth" alike: what
    // counts is the name before its first dot, without the blanks that end it.
    const int dot = full.FindChar(u'.', 0);
    String name;
    full.Substring(name, 0, dot < 0 ? full.Length() : u32(dot));
    name.TrimSpaces();
    static const char16_t* const kDevices[] = {u"CON", u"PRN", u"AUX", u"NUL"};
    for (const char16_t* device : kDevices) {
        if (name.Compare(String(device), false) == 0)
            return true;
    }
    if (name.Length() != 4 || name.At(3) < u'1' || name.At(3) > u'9')
        return false;
    String stem;
    name.Substring(stem, 0, 3);
    return stem.Compare(String(u"COM"), false) == 0 || stem.Compare(String(u"LPT"), false) == 0;
}

}  // namespace

bool IsValidThemeName(const String& name)
{
    if (name.IsEmpty())
        return false;
    if (name.Compare(String(u"."), true) == 0 || name.Compare(String(u".."), true) == 0)
        return false;
    for (u32 i = 0; i < name.Length(); ++i) {
        const UniChar c = name.At(i);
        if (c < 0x20 || c == 0x7F)
            return false;
        switch (c) {
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return false;
        default:
            break;
        }
    }
    return !IsDeviceName(name);
}

Theme::Theme(const File& file) : m_file(new File(file))
{
    String fileName;
    file.GetName(fileName);
    const u32 length = fileName.Length();
    if (length > kThemeFileExtensionLength)
        fileName.Substring(m_name, 0, length - kThemeFileExtensionLength);
}

Theme::Theme(const String& name, Kind kind, const String& author, const String& url, const Color& text,
             const Color& link, const Color& selection, const Color& background)
    : m_name(name), m_author(author), m_url(url), m_text(text), m_link(link), m_selection(selection),
      m_background(background), m_kind(kind)
{
    if (kind == Kind::User)
        m_file.reset(ThemeFilePath());
}

Theme::~Theme()
{
    if (m_textureImage)
        m_textureImage->Release();
}

Theme* Theme::FromFile(const File& file)
{
    Theme* theme = new Theme(file);
    theme->ReadThemeFile();
    return theme;
}

Theme* Theme::WithTextureIndex(const String& name, Kind kind, const String& author, const String& url,
                               const Color& text, const Color& link, const Color& selection,
                               const Color& background, int textureIndex, int placement)
{
    Theme* theme = new Theme(name, kind, author, url, text, link, selection, background);
    // An own texture needs its image: without one the index means nothing.
    theme->m_textureIndex =
        IsKnownTextureIndex(textureIndex) && textureIndex != kTextureOwnImage ? textureIndex : kTextureNone;
    theme->m_placement = IsKnownPlacement(placement) ? placement : kTextureTile;
    return theme;
}

Theme* Theme::WithTextureImage(const String& name, Kind kind, const String& author, const String& url,
                               const Color& text, const Color& link, const Color& selection,
                               const Color& background, Image* texture, int placement)
{
    Theme* theme = new Theme(name, kind, author, url, text, link, selection, background);
    if (texture)
        texture->Retain();
    theme->m_textureImage = texture;
    theme->m_textureIndex = kTextureOwnImage;
    theme->m_placement = IsKnownPlacement(placement) ? placement : kTextureTile;
    return theme;
}

int Theme::Release()
{
    const int left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

Image* Theme::GetTextureImage() const
{
    if (m_textureIndex == kTextureOwnImage) {
        if (m_textureImage) {
            m_textureImage->Retain();
            return m_textureImage;
        }
        return ReadTextureImage();
    }
    if (m_textureIndex == kTextureNone)
        return nullptr;
    return ThemeManager::LoadTextureImage(m_textureIndex);
}

Image* Theme::ReadTextureImage() const
{
    if (!m_file)
        return nullptr;
    const KeyedRecordFile keyed(*m_file, kThemeFileType, 0, 0);
    ByteArray* bytes = nullptr;
    if (!keyed.GetByteArray(String(kKeyTexture), bytes))
        return nullptr;
    if (IsPngImage(nullptr, bytes) && !DecodesWhole(bytes)) {
        bytes->Release();
        return nullptr;
    }
    Image* image = Image::FromBytes(nullptr, bytes);
    bytes->Release();
    if (image && (image->Width() <= 0 || image->Height() <= 0 || image->Width() > kMaxThemeTextureSide ||
                  image->Height() > kMaxThemeTextureSide)) {
        image->Release();
        return nullptr;
    }
    return image;
}

bool Theme::ReadThemeFile()
{
    m_readAsThemeFile = false;
    if (!m_file)
        return false;
    const KeyedRecordFile keyed(*m_file, kThemeFileType, 0, 0);
    // A file that does not read as a keyed record file loads as an empty one.
    static const char16_t* const kThemeKeys[] = {
        kKeyVersion,        kKeyAuthor,          kKeyUrl,          kKeyTextColor,        kKeyLinkColor,
        kKeySelectionColor, kKeyBackgroundColor, kKeyTextureIndex, kKeyTexturePlacement, kKeyTexture,
        kKeyTextureNonPng,  kKeyPreview,
    };
    for (const char16_t* key : kThemeKeys) {
        if (keyed.GetLength(String(key)) >= 0) {
            m_readAsThemeFile = true;
            break;
        }
    }
    if (!m_readAsThemeFile)
        return false;
    ReadText(keyed, kKeyAuthor, m_author);
    ReadText(keyed, kKeyUrl, m_url);
    ReadColor(keyed, kKeyTextColor, m_text);
    ReadColor(keyed, kKeyLinkColor, m_link);
    ReadColor(keyed, kKeySelectionColor, m_selection);
    ReadColor(keyed, kKeyBackgroundColor, m_background);
    int index = kTextureNone;
    ReadInt(keyed, kKeyTextureIndex, index);
    m_textureIndex = IsKnownTextureIndex(index) ? index : kTextureNone;
    int placement = kTextureTile;
    ReadInt(keyed, kKeyTexturePlacement, placement);
    m_placement = IsKnownPlacement(placement) ? placement : kTextureTile;
    return true;
}

bool Theme::WriteThemeFile(const Image* preview)
{
    if (IsBuiltIn() || !m_file)
        return false;
    enum { kVersion, kAuthor, kUrl, kText, kLink, kSelection, kBackground, kIndex, kPlacement, kTexture, kPreview };
    KeyValue values[] = {
        {kKeyVersion, {}},         {kKeyAuthor, {}},          {kKeyUrl, {}},          {kKeyTextColor, {}},
        {kKeyLinkColor, {}},       {kKeySelectionColor, {}},  {kKeyBackgroundColor, {}}, {kKeyTextureIndex, {}},
        {kKeyTexturePlacement, {}}, {kKeyTexture, {}},        {kKeyPreview, {}},
    };
    PutInt(values[kVersion].bytes, kThemeFileVersion);
    PutText(values[kAuthor].bytes, m_author);
    PutText(values[kUrl].bytes, m_url);
    PutColor(values[kText].bytes, m_text);
    PutColor(values[kLink].bytes, m_link);
    PutColor(values[kSelection].bytes, m_selection);
    PutColor(values[kBackground].bytes, m_background);
    PutInt(values[kIndex].bytes, m_textureIndex);
    PutInt(values[kPlacement].bytes, m_placement);
    int count = kTexture;
    const char16_t* removed[3] = {kKeyTextureNonPng, nullptr, nullptr};
    int removedCount = 1;

    // The texture as GetTextureImage answers it: held, stored before, or built in.
    bool complete = true;
    if (Image* texture = GetTextureImage()) {
        ByteArray* png = texture->EncodePng();
        texture->Release();
        if (png) {
            values[count++].bytes.AppendBytes(png->Data(), png->ByteLength());
            png->Release();
        } else {
            complete = false;
        }
    }
    if (count == kTexture)
        removed[removedCount++] = kKeyTexture;
    if (preview) {
        ByteArray* png = preview->EncodePng();
        if (png) {
            // The slot after the last value written keeps the list without gaps.
            values[count].key = kKeyPreview;
            values[count].bytes.AppendBytes(png->Data(), png->ByteLength());
            ++count;
            png->Release();
        } else {
            complete = false;
        }
    } else {
        removed[removedCount++] = kKeyPreview;
    }

    // A trial on a copy that is never written shows whether the old file's table
    // takes the values; a damaged one (a key twice, values that overlap) could
    // not keep its other keys safely, so the theme then goes into a new file that
    // replaces it.
    bool keepOtherKeys = false;
    {
        KeyedRecordFile trial(*m_file, kThemeFileType, 0, 0);
        keepOtherKeys = StoreValues(trial, values, count, removed, removedCount);
    }
    bool saved = false;
    if (keepOtherKeys) {
        KeyedRecordFile keyed(*m_file, kThemeFileType, kKeyedWritable, 0);
        StoreValues(keyed, values, count, removed, removedCount);
        saved = keyed.Save();
    } else if (!m_file->IsFolder()) {
        String path;
        m_file->GetPath(path);
        path.AppendWide(u".new");
        File fresh(path);
        if (!fresh.Exists() || fresh.Delete()) {
            KeyedRecordFile keyed(fresh, kThemeFileType, kKeyedWritable, 0);
            saved = StoreValues(keyed, values, count, removed, removedCount) && keyed.Save();
        }
        saved = saved && fresh.RenameOver(*m_file) == 0;
        if (!saved && fresh.Exists())
            fresh.Delete();
    }
    saved = saved && complete;
    // The own texture now lives in the file, read back from there when asked for;
    // but only when it really got there, or the theme would lose it.
    if (saved && m_textureImage) {
        m_textureImage->Release();
        m_textureImage = nullptr;
    }
    return saved;
}

bool Theme::DeleteThemeFile()
{
    if (IsBuiltIn() || !m_file)
        return false;
    return m_file->Delete();
}

File* Theme::ThemeFilePath() const
{
    if (!IsValidThemeName(m_name))
        return nullptr;
    File* folder = GetDataFolder(kDataFolderThemes);
    if (!folder)
        return nullptr;
    String fileName(m_name);
    fileName.AppendWide(u".zth");
    File* file = new File(*folder, fileName);
    delete folder;
    return file;
}
