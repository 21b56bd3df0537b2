/*
 * Keeps the one list of page themes and the default text settings, and tells registered views when
 * these change. CreateThemeManager publishes the instance and fills it in a fixed order: built-in
 * themes, then theme files, then the stored settings, which may point at a theme by its place in
 * the list. The static methods work on that instance and answer a neutral value while there is
 * none. Setters change only memory and a dirty flag; Apply clears the flag, informs the views and
 * stores the settings. Themes are reference counted: the list holds one reference, and a caller
 * given a Theme must release its own.
 */
#include "themes/ThemeManager.h"

#include "foundation/ByteArray.h"
#include "framework/CommandTarget.h"
#include "framework/DataFolders.h"
#include "framework/Resources.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "framework/Geometry.h"
#include "framework/graphics/Image.h"

namespace {

struct TextureSpec {
    const char16_t* name;
    u16 resourceId;
};

// A row's position is its texture index, which kBuiltInThemes and theme files refer to, so rows
// must keep their places: Sky is row 14 and the Sky theme asks for texture 14.
const TextureSpec kTextureSpecs[kBuiltInTextureCount] = {
    {u"Parchment", kResourceTextureParchment},
    {u"Canvas", kResourceTextureCanvas},
    {u"Marble", kResourceTextureMarble},
    {u"Note Paper", kResourceTextureNotePaper},
    {u"Legal Pad", kResourceTextureLegalPad},
    {u"Torn Parchment", kResourceTextureTornParchment},
    {u"Sandstone", kResourceTextureSandstone},
    {u"Papyrus", kResourceTexturePapyrus},
    {u"Brushed Aluminum", kResourceTextureBrushedAluminum},
    {u"Smoke and Mirrors", kResourceTextureSmokeAndMirrors},
    {u"Blue Denim", kResourceTextureBlueDenim},
    {u"Gothic Purple", kResourceTextureGothicPurple},
    {u"Deep Blue Sea", kResourceTextureDeepBlueSea},
    {u"Green Marble", kResourceTextureGreenMarble},
    {u"Sky", kResourceTextureSky},
    {u"Molten Lava", kResourceTextureMoltenLava},
};

struct Rgb {
    u8 r, g, b;
};

struct BuiltInThemeSpec {
    const char16_t* name;
    Rgb text, link, selection, background;
    int textureIndex;
    int placement;
};

// The order here becomes the order of the list, and a stored kKeyThemeIndex counts in it. Two
// themes without a texture come first, so the theme with texture n is at position n + 2: Parchment
// has texture 0 and position 2.
const BuiltInThemeSpec kBuiltInThemes[] = {
    {u"Plain", {1, 1, 1}, {0, 0, 255}, {0, 64, 96}, {255, 255, 255}, kTextureNone, kTextureTile},
    {u"Inverse", {255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {1, 1, 1}, kTextureNone, kTextureTile},
    {u"Parchment", {96, 0, 0}, {0, 0, 255}, {96, 0, 0}, {250, 240, 205}, 0, kTextureTile},
    {u"Canvas", {1, 1, 1}, {0, 0, 255}, {0, 96, 0}, {250, 240, 239}, 1, kTextureTile},
    {u"Marble", {0, 0, 64}, {0, 0, 255}, {0, 0, 128}, {225, 225, 225}, 2, kTextureTile},
    {u"Note Paper", {1, 1, 1}, {0, 0, 255}, {0, 64, 96}, {255, 255, 255}, 3, kTextureTile},
    {u"Legal Pad", {0, 0, 64}, {0, 0, 255}, {0, 96, 96}, {255, 243, 187}, 4, kTextureTile},
    {u"Torn Parchment", {96, 0, 0}, {0, 0, 255}, {96, 0, 0}, {250, 240, 205}, 5, kTextureStretch},
    {u"Sandstone", {84, 0, 0}, {164, 91, 35}, {115, 37, 0}, {203, 203, 169}, 6, kTextureTile},
    {u"Papyrus", {84, 0, 0}, {199, 37, 0}, {168, 67, 0}, {216, 187, 142}, 7, kTextureTile},
    {u"Brushed Aluminum", {53, 68, 84}, {0, 65, 201}, {102, 104, 100}, {191, 191, 191}, 8, kTextureTile},
    {u"Smoke and Mirrors", {193, 255, 255}, {113, 255, 113}, {64, 159, 255}, {93, 93, 93}, 9, kTextureTile},
    {u"Blue Denim", {198, 255, 248}, {255, 0, 128}, {255, 0, 128}, {39, 1, 90}, 10, kTextureTile},
    {u"Gothic Purple", {187, 192, 255}, {255, 0, 140}, {255, 0, 121}, {91, 0, 60}, 11, kTextureTile},
    {u"Deep Blue Sea", {179, 218, 255}, {101, 199, 136}, {84, 166, 113}, {68, 62, 105}, 12, kTextureTile},
    {u"Green Marble", {222, 255, 228}, {87, 255, 110}, {87, 255, 110}, {80, 114, 115}, 13, kTextureTile},
    {u"Sky", {76, 79, 182}, {180, 62, 155}, {27, 57, 133}, {132, 165, 214}, 14, kTextureTile},
    {u"Molten Lava", {255, 244, 156}, {255, 224, 184}, {255, 138, 41}, {207, 131, 24}, 15, kTextureTile},
};

const char16_t kBuiltInAuthor[] = u"Lumora (built-in)";
// The themes page of the same site as the reader's store address (kStoreAddress).
const char16_t kBuiltInUrl[] = u"https://www.orrareader.example/themes";
// A theme of this name is put at the front of the list by Add; other names go to the end.
const char16_t kCustomThemeName[] = u"Custom";
// Must be a name in kBuiltInThemes. Remove leaves built-in themes alone, so GetCurrentTheme can
// still answer this one when the chosen theme is gone.
const char16_t kFallbackThemeName[] = u"Parchment";

const char16_t kKeyFontName[] = u"ThemeManager.defaultFontName";
const char16_t kKeyFontSize[] = u"ThemeManager.defaultFontSize";
const char16_t kKeyThemeName[] = u"ThemeManager.defaultThemeName";
const char16_t kKeyFullJustify[] = u"ThemeManager.defaultFullJustify";
const char16_t kKeyFontSmoothing[] = u"ThemeManager.defaultFontSmoothing";
const char16_t kKeyUnderlineLinks[] = u"ThemeManager.defaultUnderlineLinks";
const char16_t kKeyLineSpacing[] = u"ThemeManager.defaultLineSpacing";
const char16_t kKeyMargin[] = u"ThemeManager.defaultMargin";
// Read by LoadDefaults to find a theme name when none is stored yet; SaveDefaults does not write
// it.
const char16_t kKeyThemeIndex[] = u"ThemeManager.defaultThemeIndex";

constexpr int kDefaultLineSpacing = 100;
constexpr int kDefaultMargin = 80;
constexpr int kDefaultMarginDoubleSize = 160;
constexpr int kSmallestDefaultFontSize = 12;

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

Color ColorOf(const Rgb& rgb)
{
    return Color(rgb.r, rgb.g, rgb.b);
}

// Registers the default when the key is absent, then reads back what is stored. A
// stored number outside its range (a damaged or hand-edited store) is replaced by
// the default, in memory and in the store.
void LoadInt(const char16_t* key, int& value, int low, int high)
{
    const String name(key);
    // The caller passes the default in through value, so each field must hold its default before
    // it is loaded.
    const int fallback = value;
    Settings::SetIntIfAbsent(name, fallback);
    int stored = fallback;
    if (Settings::GetInt(name, stored) && stored >= low && stored <= high) {
        value = stored;
        return;
    }
    value = fallback;
    Settings::SetInt(name, fallback);
}

// As with LoadInt, value brings the default in and takes the stored setting out, but there is no
// range to check.
void LoadBool(const char16_t* key, bool& value)
{
    const String name(key);
    Settings::SetBoolIfAbsent(name, value);
    Settings::GetBool(name, value);
}

// The text is taken as stored. A theme name read this way may belong to no listed theme, which
// GetCurrentTheme handles with its fallback.
void LoadString(const char16_t* key, String& value)
{
    const String name(key);
    Settings::SetStringIfAbsent(name, &value);
    Settings::GetString(name, value);
}

}  // namespace

ThemeManager* ThemeManager::s_instance = nullptr;

// Takes nine tenths of the height, less 160, in steps of 32. A height of 1080 gives 972 - 160 =
// 812, then 25, rounded up to 26; a height of 600 gives 380, then 11, which becomes 12.
int DefaultFontSizeForWorkArea(int height)
{
    // Wide arithmetic: a work area height is outside data of the platform.
    long long s = (static_cast<long long>(height) * 9 / 10 - 160) / 32;
    // Makes an odd size even by adding 1. For a negative odd value the remainder is -1 and the
    // size sinks further, but the lower limit below catches it.
    s += s % 2;
    if (s <= kSmallestDefaultFontSize)
        return kSmallestDefaultFontSize;
    // The value is narrowed to int only after both limits have been tested, so the cast cannot
    // lose anything.
    return s > kMaxFontSize ? kMaxFontSize : int(s);
}

void CreateThemeManager()
{
    if (ThemeManager::s_instance)
        return;
    ThemeManager* manager = new ThemeManager();
    // Set before BuildThemes runs, so a static call made while the list is being built already
    // finds the manager.
    ThemeManager::s_instance = manager;
    manager->BuildThemes();
}

void DestroyThemeManager()
{
    // Does nothing when there is no manager. Settings are not saved on this path: changes that
    // were neither applied nor saved before are lost.
    delete ThemeManager::s_instance;
    ThemeManager::s_instance = nullptr;
}

// The margin gets its default here and not in LoadDefaults, which sets the other defaults itself.
// A later LoadThemeDefaults therefore falls back to the margin held at that moment.
ThemeManager::ThemeManager() : m_margin(SystemServices::IsDoubleSize() ? kDefaultMarginDoubleSize : kDefaultMargin) {}

ThemeManager::~ThemeManager()
{
    // Only the entries are deleted; the views they point to belong to others.
    ThemeListener* listener = m_firstListener;
    while (listener) {
        ThemeListener* next = listener->next;
        delete listener;
        listener = next;
    }
    ThemeNode* node = m_firstTheme;
    while (node) {
        ThemeNode* next = node->next;
        // Gives up the list's reference only, so a theme that a caller still holds outlives the
        // manager.
        node->theme->Release();
        delete node;
        node = next;
    }
}

bool ThemeManager::Exists()
{
    return s_instance != nullptr;
}

void ThemeManager::BuildThemes()
{
    m_textureCount = 0;
    for (const TextureSpec& recipe : kTextureSpecs) {
        m_textures[m_textureCount].Name.AssignWide(recipe.name);
        m_textures[m_textureCount].ResourceId = recipe.resourceId;
        ++m_textureCount;
    }
    const String author(kBuiltInAuthor);
    const String url(kBuiltInUrl);
    for (const BuiltInThemeSpec& recipe : kBuiltInThemes) {
        Theme* theme = Theme::WithTextureIndex(String(recipe.name), Theme::Kind::BuiltIn, author, url,
                                               ColorOf(recipe.text), ColorOf(recipe.link), ColorOf(recipe.selection),
                                               ColorOf(recipe.background), recipe.textureIndex, recipe.placement);
        // A theme that could not be made is left out, and the ones after it move up one position.
        if (!theme)
            continue;
        Add(theme, ReplaceTheme::Yes, WriteThemeFile::No, nullptr);
        // Drops the reference from construction. Add has taken its own, so the count goes 1, 2, 1
        // and the list alone keeps the theme.
        theme->Release();
    }
    if (File* folder = GetDataFolder(kDataFolderThemes)) {
        // The listing hands the theme files to Visit. It runs after the built-in themes are in,
        // which is what lets them keep their names against a file of the same name.
        folder->List(*this, String(u".zth"), false);
        delete folder;
    }
    // Comes last because a stored theme index can be turned into a name only once the list is
    // full.
    LoadDefaults();
}

// The first file of a name stays: a file named like a built-in theme, or like a
// user theme listed before it, is ignored. So is a file that does not read as a
// theme: listed, it would show as a plain black-on-white theme that is none. It is
// read once, like every theme file, and never written.
bool ThemeManager::Visit(File& file)
{
    if (file.IsFolder())
        return true;
    Theme* theme = Theme::FromFile(file);
    if (theme) {
        if (theme->ReadAsThemeFile())
            Add(theme, ReplaceTheme::No, WriteThemeFile::No, nullptr);
        // When Add refused the theme or was not called, this is the last reference and the theme
        // is deleted.
        theme->Release();
    }
    return true;
}

// ---- textures

int ThemeManager::GetTextureCount()
{
    return s_instance ? s_instance->m_textureCount : 0;
}

const TextureEntry* ThemeManager::GetTexture(int index)
{
    // An index past the end answers null, but a negative one answers the first texture. A caller
    // holding kTextureNone must test for it before asking, or it gets Parchment. The entry is
    // borrowed from the manager.
    if (!s_instance || s_instance->m_textureCount == 0 || index >= s_instance->m_textureCount)
        return nullptr;
    return &s_instance->m_textures[index < 0 ? 0 : index];
}

Image* ThemeManager::LoadTextureImage(int index)
{
    const TextureEntry* entry = GetTexture(index);
    if (!entry)
        return nullptr;
    // The resource is loaded and decoded on each call and no image is kept here. The bytes are
    // released whether or not the decoding worked.
    ByteArray* bytes = LoadResourceBytes(entry->ResourceId);
    if (!bytes)
        return nullptr;
    Image* image = Image::FromBytes(nullptr, bytes);
    bytes->Release();
    return image;
}

// ---- themes

ThemeManager::ThemeNode* ThemeManager::FindNode(const String& name, ThemeNode** previous) const
{
    // The node before the match is handed out so that Remove can unlink from a singly linked list.
    // It is null when the match is first, and *previous is left untouched when nothing matches.
    ThemeNode* before = nullptr;
    for (ThemeNode* node = m_firstTheme; node; node = node->next) {
        if (node->theme->GetName().Compare(name, false) == 0) {
            if (previous)
                *previous = before;
            return node;
        }
        before = node;
    }
    return nullptr;
}

int ThemeManager::GetThemeCount()
{
    return s_instance ? s_instance->m_themeCount : 0;
}

Theme* ThemeManager::GetThemeAt(int index)
{
    if (!s_instance)
        return nullptr;
    // A negative index counts as 0, and an index past the end runs off the list and answers null.
    // The theme comes with a new reference.
    int position = index < 0 ? 0 : index;
    for (ThemeNode* node = s_instance->m_firstTheme; node; node = node->next, --position) {
        if (position == 0) {
            node->theme->Retain();
            return node->theme;
        }
    }
    return nullptr;
}

Theme* ThemeManager::FindTheme(const String& name)
{
    ThemeNode* node = s_instance ? s_instance->FindNode(name, nullptr) : nullptr;
    if (!node)
        return nullptr;
    node->theme->Retain();
    return node->theme;
}

// Counts in the same order as GetThemeAt. The answer holds only until the list changes: adding a
// theme named Custom moves Parchment from 2 to 3.
int ThemeManager::IndexOfTheme(const String& name)
{
    if (!s_instance)
        return -1;
    int index = 0;
    for (ThemeNode* node = s_instance->m_firstTheme; node; node = node->next, ++index) {
        if (node->theme->GetName().Compare(name, false) == 0)
            return index;
    }
    return -1;
}

int ThemeManager::AddTheme(Theme* theme, ReplaceTheme replace, WriteThemeFile write, const Image* preview)
{
    return s_instance ? s_instance->Add(theme, replace, write, preview) : kThemeNoManager;
}

int ThemeManager::Add(Theme* theme, ReplaceTheme replace, WriteThemeFile write, const Image* preview)
{
    if (!theme)
        return kThemeNameInvalid;
    // This refers into the theme itself, and Remove below may release the list's reference to that
    // same theme. The caller must hold its own reference for the whole call.
    const String& name = theme->GetName();
    // Its name would become a path under "Themes", which a later delete removes.
    if (!theme->IsBuiltIn() && !IsValidThemeName(name))
        return kThemeNameInvalid;
    // Takes out a user theme of this name but leaves its file. A built-in theme stays, since
    // Remove does not touch it, so the test that follows answers kThemeNameTaken even when
    // replacing was asked for.
    if (replace == ReplaceTheme::Yes)
        Remove(name, DeleteThemeFile::No);
    if (FindNode(name, nullptr))
        return kThemeNameTaken;

    ThemeNode* node = new ThemeNode();
    theme->Retain();
    node->theme = theme;
    if (name.Compare(String(kCustomThemeName), false) == 0) {
        node->next = m_firstTheme;
        m_firstTheme = node;
        // In an empty list the new node is also the last one; without this the next theme would be
        // linked as first and Custom would be dropped.
        if (!m_lastTheme)
            m_lastTheme = node;
    } else {
        if (m_lastTheme)
            m_lastTheme->next = node;
        else
            m_firstTheme = node;
        m_lastTheme = node;
    }
    ++m_themeCount;
    if (write == WriteThemeFile::Yes && !theme->WriteThemeFile(preview)) {
        // The list holds what the next start will read: not this theme, but the
        // file of its name that the failed write left, if any.
        Remove(name, DeleteThemeFile::No);
        // Visit adds without replacing and without writing, so this cannot lead to another write.
        // A theme read back goes where any new one goes, not to its former place, and the answer
        // is still kThemeWriteFailed.
        if (File* file = theme->ThemeFilePath()) {
            if (file->Exists())
                Visit(*file);
            delete file;
        }
        return kThemeWriteFailed;
    }
    return kThemeAdded;
}

bool ThemeManager::RemoveTheme(const String& name, DeleteThemeFile deleteFile)
{
    return s_instance ? s_instance->Remove(name, deleteFile) : true;
}

// An unknown name and a built-in theme both answer true with nothing changed. False means that the
// file to be deleted still exists; the theme then stays listed, so the list keeps matching the
// folder.
bool ThemeManager::Remove(const String& name, DeleteThemeFile deleteFile)
{
    ThemeNode* previous = nullptr;
    ThemeNode* node = FindNode(name, &previous);
    if (!node || node->theme->IsBuiltIn())
        return true;
    if (deleteFile == DeleteThemeFile::Yes) {
        // Asked whatever the delete answered: under Wine a delete that the folder
        // refuses can still report success, as the file goes only when closed.
        node->theme->DeleteThemeFile();
        const File* file = node->theme->GetFile();
        if (file && file->Exists())
            return false;
    }
    if (previous)
        previous->next = node->next;
    else
        m_firstTheme = node->next;
    // Removing the last node makes the one before it last, or null when it was the only one, so
    // that Add appends at the right place.
    if (m_lastTheme == node)
        m_lastTheme = previous;
    --m_themeCount;
    // The name passed in may live inside this theme, as it does when Add calls, so it must not be
    // read after this release.
    node->theme->Release();
    delete node;
    return true;
}

Theme* ThemeManager::GetCurrentTheme()
{
    if (!s_instance)
        return nullptr;
    // The stored name is kept even when the fallback is answered, so the chosen theme comes back
    // by itself once it is listed again.
    Theme* theme = FindTheme(s_instance->m_themeName);
    return theme ? theme : FindTheme(String(kFallbackThemeName));
}

void ThemeManager::SetCurrentTheme(const String& name)
{
    if (!s_instance)
        return;
    ThemeNode* node = s_instance->FindNode(name, nullptr);
    if (!node)
        return;
    s_instance->m_themeName.Assign(node->theme->GetName());
    // Set even when the name is the same as before, unlike in the setters below, so a theme
    // replaced under its own name can still be announced.
    s_instance->m_dirty = true;
}

// ---- default text settings

void ThemeManager::MarkDirtyIf(bool changed)
{
    // Only ever raises the flag: a setter that changes nothing must not hide an earlier change
    // that is still to be announced.
    if (changed)
        m_dirty = true;
}

String ThemeManager::GetDefaultFontName()
{
    return s_instance ? String(s_instance->m_fontName) : String();
}

void ThemeManager::SetDefaultFontName(const String& name)
{
    if (!s_instance || s_instance->m_fontName.Compare(name, false) == 0)
        return;
    s_instance->m_fontName.Assign(name);
    s_instance->m_dirty = true;
}

int ThemeManager::GetDefaultFontSize()
{
    return s_instance ? s_instance->m_fontSize : 0;
}

void ThemeManager::SetDefaultFontSize(int size)
{
    if (!s_instance)
        return;
    // The limited value is what gets compared, so asking for a size beyond the limit while already
    // at it does not count as a change.
    const int clamped = Clamp(size, kMinFontSize, kMaxFontSize);
    // The comparison has to come before the assignment below, or no change would ever be seen. The
    // other setters keep the same order.
    s_instance->MarkDirtyIf(clamped != s_instance->m_fontSize);
    s_instance->m_fontSize = clamped;
}

int ThemeManager::GetDefaultLineSpacing()
{
    return s_instance ? s_instance->m_lineSpacing : 0;
}

void ThemeManager::SetDefaultLineSpacing(int percent)
{
    if (!s_instance)
        return;
    const int clamped = Clamp(percent, kMinLineSpacing, kMaxLineSpacing);
    s_instance->MarkDirtyIf(clamped != s_instance->m_lineSpacing);
    s_instance->m_lineSpacing = clamped;
}

int ThemeManager::GetDefaultMargin()
{
    return s_instance ? s_instance->m_margin : 0;
}

void ThemeManager::SetDefaultMargin(int margin)
{
    if (!s_instance)
        return;
    const int clamped = Clamp(margin, kMinMargin, kMaxMargin);
    s_instance->MarkDirtyIf(clamped != s_instance->m_margin);
    s_instance->m_margin = clamped;
}

bool ThemeManager::GetDefaultFullJustify()
{
    return s_instance && s_instance->m_fullJustify;
}

void ThemeManager::SetDefaultFullJustify(bool on)
{
    if (!s_instance)
        return;
    s_instance->MarkDirtyIf(on != s_instance->m_fullJustify);
    s_instance->m_fullJustify = on;
}

bool ThemeManager::GetDefaultUnderlineLinks()
{
    return s_instance && s_instance->m_underlineLinks;
}

void ThemeManager::SetDefaultUnderlineLinks(bool on)
{
    if (!s_instance)
        return;
    s_instance->MarkDirtyIf(on != s_instance->m_underlineLinks);
    s_instance->m_underlineLinks = on;
}

bool ThemeManager::GetDefaultFontSmoothing()
{
    return s_instance && s_instance->m_fontSmoothing;
}

int ThemeManager::GetFontSmoothingMode()
{
    return GetDefaultFontSmoothing() ? kFontQualitySmoothed : kFontQualityPlain;
}

String ThemeManager::GetDefaultThemeName()
{
    return s_instance ? String(s_instance->m_themeName) : String();
}

bool ThemeManager::IsDirty()
{
    return s_instance && s_instance->m_dirty;
}

// ---- listeners

ThemeListener* ThemeManager::AddThemeListener(CommandTarget* view)
{
    if (!s_instance || !view)
        return nullptr;
    for (ThemeListener* listener = s_instance->m_firstListener; listener; listener = listener->next) {
        // A view has at most one entry, so adding it twice needs only one removal. An entry
        // emptied during a walk does not match, and a view that registers again then gets a new
        // one.
        if (listener->view == view)
            return listener;
    }
    ThemeListener* listener = new ThemeListener();
    listener->view = view;
    // New entries go to the front, so a view added by a handler during a walk is behind the walk
    // and is not told of that change.
    listener->next = s_instance->m_firstListener;
    if (s_instance->m_firstListener)
        s_instance->m_firstListener->previous = listener;
    s_instance->m_firstListener = listener;
    return listener;
}

// Frees the entry, so a pointer AddThemeListener gave out is invalid afterwards. Only call it
// while no walk can be standing on the entry.
void ThemeManager::UnlinkListener(ThemeListener* listener)
{
    if (listener->previous)
        listener->previous->next = listener->next;
    else
        m_firstListener = listener->next;
    if (listener->next)
        listener->next->previous = listener->previous;
    delete listener;
}

// A view that goes away while the change is being announced (its handler closes
// its window) only has its entry emptied: the walk still stands on it, and the
// entry is unlinked when the last walk ends.
void ThemeManager::RemoveThemeListener(CommandTarget* view)
{
    if (!s_instance || !view)
        return;
    for (ThemeListener* listener = s_instance->m_firstListener; listener; listener = listener->next) {
        if (listener->view != view)
            continue;
        if (s_instance->m_walks > 0)
            listener->view = nullptr;
        else
            s_instance->UnlinkListener(listener);
        return;
    }
}

int ThemeManager::GetThemeListenerCount()
{
    if (!s_instance)
        return 0;
    int count = 0;
    // Entries emptied during a walk are still linked but no longer count as listeners.
    for (ThemeListener* listener = s_instance->m_firstListener; listener; listener = listener->next)
        count += listener->view ? 1 : 0;
    return count;
}

void ThemeManager::ApplyThemeChanges(PostThemeChange post)
{
    if (s_instance)
        s_instance->Apply(post);
}

// The manager is clean before the first view hears of the change, so a view that
// changes a default while it handles the event makes it dirty again rather than
// having its change swallowed.
void ThemeManager::Apply(PostThemeChange post)
{
    // Without a change nothing is announced and nothing is stored.
    if (!m_dirty)
        return;
    m_dirty = false;
    // A counter rather than a flag, because a handler may change a default and apply again. The
    // inner walk then goes from 2 back to 1 and unlinks nothing; the outer one reaches 0 and
    // clears the emptied entries.
    ++m_walks;
    for (ThemeListener* listener = m_firstListener; listener; listener = listener->next) {
        // A handler called earlier in this walk may have removed this view.
        if (!listener->view)
            continue;
        if (post == PostThemeChange::Yes)
            listener->view->PostEvent(EventThemeChanged, nullptr, kPostNormal);
        else
            listener->view->HandleEvent(EventThemeChanged, nullptr);
    }
    if (--m_walks == 0) {
        ThemeListener* listener = m_firstListener;
        while (listener) {
            // Read before UnlinkListener deletes the entry.
            ThemeListener* next = listener->next;
            if (!listener->view)
                UnlinkListener(listener);
            listener = next;
        }
    }
    // Runs after the handlers, so a default changed by one of them is stored now. The flag it
    // raised stays set, and the next Apply announces that change.
    SaveDefaults();
}

// ---- persistence

void ThemeManager::LoadThemeDefaults()
{
    if (s_instance)
        s_instance->LoadDefaults();
}

void ThemeManager::SaveThemeDefaults()
{
    if (s_instance)
        s_instance->SaveDefaults();
}

// Works in two stages: the fields first get their defaults, then each Load call replaces them with
// what is stored, or stores the default when the key is absent. The dirty flag is not touched, so
// loading by itself announces nothing.
void ThemeManager::LoadDefaults()
{
    Rect area;
    SystemServices::WorkArea(area);
    // Counts only until a size is stored. The first load registers it, so a later change of the
    // screen height does not change the text size.
    m_fontSize = DefaultFontSizeForWorkArea(area.height);
    const int platform = SystemServices::PlatformKind();
    m_fontName.AssignWide(platform == 1 || platform == 2 ? u"Times" : u"Times New Roman");
    m_lineSpacing = kDefaultLineSpacing;
    m_underlineLinks = true;
    m_fontSmoothing = false;
    m_fullJustify = true;
    m_themeName.AssignWide(kFallbackThemeName);

    int legacyIndex = 0;
    // Turns a stored position into a theme name: 2 gives Parchment when no Custom theme stands in
    // front. A position past the end leaves the fallback name.
    if (Settings::GetInt(String(kKeyThemeIndex), legacyIndex) && legacyIndex >= 0) {
        int position = legacyIndex;
        for (ThemeNode* node = m_firstTheme; node; node = node->next, --position) {
            if (position == 0) {
                m_themeName.Assign(node->theme->GetName());
                break;
            }
        }
    }

    LoadString(kKeyFontName, m_fontName);
    LoadInt(kKeyFontSize, m_fontSize, kMinFontSize, kMaxFontSize);
    // The name found above serves only as the default here, so a stored theme name wins over a
    // stored index. This must stay below the search.
    LoadString(kKeyThemeName, m_themeName);
    LoadBool(kKeyFullJustify, m_fullJustify);
    LoadBool(kKeyFontSmoothing, m_fontSmoothing);
    LoadBool(kKeyUnderlineLinks, m_underlineLinks);
    LoadInt(kKeyLineSpacing, m_lineSpacing, kMinLineSpacing, kMaxLineSpacing);
    LoadInt(kKeyMargin, m_margin, kMinMargin, kMaxMargin);
}

// Writes the settings whether or not they changed and leaves the dirty flag as it is, so saving
// alone does not stop a pending change from being announced by the next Apply.
void ThemeManager::SaveDefaults() const
{
    Settings::SetString(String(kKeyFontName), &m_fontName);
    Settings::SetInt(String(kKeyFontSize), m_fontSize);
    Settings::SetString(String(kKeyThemeName), &m_themeName);
    Settings::SetBool(String(kKeyFullJustify), m_fullJustify);
    Settings::SetBool(String(kKeyFontSmoothing), m_fontSmoothing);
    Settings::SetBool(String(kKeyUnderlineLinks), m_underlineLinks);
    Settings::SetInt(String(kKeyLineSpacing), m_lineSpacing);
    Settings::SetInt(String(kKeyMargin), m_margin);
    // One flush after the last value covers all the settings written above.
    Settings::Flush();
}
