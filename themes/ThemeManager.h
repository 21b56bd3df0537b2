#pragma once
// The ThemeManager is the one process-wide holder of the display themes and of the
// default text settings every book is shown with: the 16 built-in textures, the
// built-in and user themes, font, size, smoothing, line spacing, margin,
// justification, link underlining and the current theme's name. It stores the
// defaults in the settings store and tells the views that registered with it
// (EventThemeChanged) when they change. Every operation is a plain function over
// the one instance and answers the neutral value its comment gives while there is
// none.

#include "foundation/File.h"
#include "foundation/String.h"
#include "foundation/Types.h"
#include "framework/EventTypes.h"
#include "themes/Theme.h"

class CommandTarget;
class Image;

// The built-in theme textures, PNG, in the ThemeManager's texture order.
enum TextureResource : int {
    kResourceTextureParchment = 3,
    kResourceTextureCanvas = 4,
    kResourceTextureMarble = 5,
    kResourceTextureNotePaper = 6,
    kResourceTextureLegalPad = 7,
    kResourceTextureTornParchment = 8,
    kResourceTextureSandstone = 9,
    kResourceTexturePapyrus = 10,
    kResourceTextureBrushedAluminum = 11,
    kResourceTextureSmokeAndMirrors = 12,
    kResourceTextureBlueDenim = 13,
    kResourceTextureGothicPurple = 14,
    kResourceTextureDeepBlueSea = 15,
    kResourceTextureGreenMarble = 16,
    kResourceTextureSky = 17,
    kResourceTextureMoltenLava = 18,
};

// Sent or posted, without payload, to every theme listener when the defaults or
// the current theme change.
enum : EventType { EventThemeChanged = 67 };

struct TextureEntry {
    String Name;
    u16 ResourceId = 0;
};

struct ThemeListener {
    CommandTarget* view = nullptr;  // null once removed during a walk
    ThemeListener* previous = nullptr;
    ThemeListener* next = nullptr;
};

enum class ReplaceTheme { No, Yes };
enum class WriteThemeFile { No, Yes };
enum class DeleteThemeFile { No, Yes };
enum class PostThemeChange { No, Yes };

enum AddThemeStatus : int {
    kThemeAdded = 0,
    kThemeNameTaken = 1,    // a theme of that name stays listed; nothing was added or written
    kThemeNameInvalid = 2,  // a user theme whose name cannot be a file name; not added
    kThemeWriteFailed = 3,  // its file could not be written; listed is what is on disk
    kThemeNoManager = 4,
};

// The defaults a stored or given value is held to. A stored value outside its
// range is replaced by the default (and the default stored); a value handed to a
// setter is clamped to the range.
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 144;
constexpr int kMinLineSpacing = 50;
constexpr int kMaxLineSpacing = 400;
constexpr int kMinMargin = 0;
constexpr int kMaxMargin = 400;

// The antialias flags of the book fonts (FontAntialiasFor): fonts take 1 as smoothed.
constexpr int kFontQualityPlain = 0;
constexpr int kFontQualitySmoothed = 1;

// Makes the instance and builds the textures, themes and defaults; nothing when it
// exists already.
void CreateThemeManager();
// Frees the listener entries and both lists; nothing is saved.
void DestroyThemeManager();

// Font size for a work area of this height: (H x 9 / 10 - 160) / 32, rounded up to
// even, at least 12 and at most kMaxFontSize.
int DefaultFontSizeForWorkArea(int height);

class ThemeManager final : public FileVisitor {
public:
    static bool Exists();

    // Textures. An index below 0 answers the first entry, one beyond the end null.
    static int GetTextureCount();
    // Borrowed from the manager.
    static const TextureEntry* GetTexture(int index);
    // A new Image the caller releases; null when the resource is missing or does not decode.
    static Image* LoadTextureImage(int index);

    // Themes; names compare without letter case. The Theme getters answer new
    // references that the caller releases.
    static int GetThemeCount();
    static Theme* GetThemeAt(int index);
    static Theme* FindTheme(const String& name);
    static int IndexOfTheme(const String& name);
    // The theme stays the caller's (the list takes its own reference). With
    // WriteThemeFile::Yes the file is written with the preview (may be null).
    // Answers an AddThemeStatus. When the file fails to write, the theme is not
    // listed; a file of its name still on disk is listed again from there.
    static int AddTheme(Theme* theme, ReplaceTheme replace, WriteThemeFile write, const Image* preview);
    // A built-in theme is never removed; a name not listed changes nothing. False
    // when the theme's file is still on disk after DeleteThemeFile::Yes: the theme
    // then stays listed, as the next start would list it again.
    static bool RemoveTheme(const String& name, DeleteThemeFile deleteFile);
    static Theme* GetCurrentTheme();
    static void SetCurrentTheme(const String& name);

    // Default text settings; each setter makes the manager dirty only when the value
    // changes.
    static String GetDefaultFontName();
    static void SetDefaultFontName(const String& name);
    static int GetDefaultFontSize();
    static void SetDefaultFontSize(int size);
    static int GetDefaultLineSpacing();
    static void SetDefaultLineSpacing(int percent);
    static int GetDefaultMargin();
    static void SetDefaultMargin(int margin);
    static bool GetDefaultFullJustify();
    static void SetDefaultFullJustify(bool on);
    static bool GetDefaultUnderlineLinks();
    static void SetDefaultUnderlineLinks(bool on);
    static bool GetDefaultFontSmoothing();
    static int GetFontSmoothingMode();
    static String GetDefaultThemeName();
    static bool IsDirty();

    // A view already registered keeps its entry, which is answered. The entry is
    // the manager's and lives until the view is removed. Null without a manager.
    static ThemeListener* AddThemeListener(CommandTarget* view);
    // Safe at any time, also from a view's handler while the change is announced.
    static void RemoveThemeListener(CommandTarget* view);
    static int GetThemeListenerCount();
    // When dirty: every registered view gets EventThemeChanged (posted or sent), the
    // manager is no longer dirty and the defaults are stored.
    static void ApplyThemeChanges(PostThemeChange post);

    static void LoadThemeDefaults();
    static void SaveThemeDefaults();

    bool Visit(File& file) override;

private:
    friend void CreateThemeManager();
    friend void DestroyThemeManager();

    struct ThemeNode {
        Theme* theme = nullptr;
        ThemeNode* next = nullptr;
    };

    ThemeManager();
    ~ThemeManager() override;

    void BuildThemes();
    ThemeNode* FindNode(const String& name, ThemeNode** previous) const;
    int Add(Theme* theme, ReplaceTheme replace, WriteThemeFile write, const Image* preview);
    bool Remove(const String& name, DeleteThemeFile deleteFile);
    void LoadDefaults();
    void SaveDefaults() const;
    void Apply(PostThemeChange post);
    void UnlinkListener(ThemeListener* listener);
    void MarkDirtyIf(bool changed);

    String m_fontName;
    int m_fontSize = 12;
    bool m_fontSmoothing = false;
    int m_lineSpacing = 100;
    int m_margin = 80;
    bool m_fullJustify = true;
    bool m_underlineLinks = true;
    String m_themeName;
    TextureEntry m_textures[kBuiltInTextureCount];
    int m_textureCount = 0;
    int m_themeCount = 0;
    ThemeNode* m_firstTheme = nullptr;
    ThemeNode* m_lastTheme = nullptr;
    ThemeListener* m_firstListener = nullptr;
    int m_walks = 0;  // nested ApplyThemeChanges walks under way
    bool m_dirty = false;

    static ThemeManager* s_instance;
};
