#pragma once
// A Theme is the look of a page: text, link, selection and background colours and
// a background texture with its placement. Built-in themes come from the
// ThemeManager and have no file; user themes live as ".zth" theme files (plain
// keyed record files of type 'Vkth') in the "Themes" data folder. Theme files are
// shared between people, so everything read from one is checked: a value that is
// too short, an unknown texture index or placement, or a texture that does not
// decode or is too large leaves the default in place.
//
// Reference counted on its own (not a ValueObject): one reference at construction,
// the last Release deletes it.

#include <memory>

#include "foundation/Color.h"
#include "foundation/String.h"
// The texture placements are the framework's: a theme's placement goes to the view unchanged.
#include "framework/graphics/BackgroundSource.h"

class ByteArray;
class File;
class Image;


// Texture index values besides the built-in textures 0 to kBuiltInTextureCount - 1.
constexpr int kTextureOwnImage = -2;
constexpr int kTextureNone = -1;
constexpr int kBuiltInTextureCount = 16;

// A texture decoded from a theme file is refused past these sides, before any
// pixel memory is had for it: a tile or a stretched page background never needs more.
constexpr int kMaxThemeTextureSide = 2048;

constexpr u32 kThemeFileType = FourCC('V', 'k', 't', 'h');

// True when the name can become a theme file's name: not empty, not "." or "..",
// no path or wildcard character (\ / : * ? " < > |), no control character and not a
// device name of Windows (CON, PRN, AUX, NUL, COM1-9, LPT1-9 in any letter case,
// with any extension),
// so a theme name can never point the file it is stored in, or deleted from,
// somewhere else.
bool IsValidThemeName(const String& name);

// True when the PNG's header gives a texture within kMaxThemeTextureSide and all
// its rows decode: a stream cut short or damaged would draw as a black page.
bool DecodesWhole(const ByteArray* png);

class Theme {
public:
    enum class Kind { BuiltIn, User };

    // A user theme read from its file; defaults for every key the file lacks (see
    // ReadAsThemeFile). Never null unless memory runs out.
    static Theme* FromFile(const File& file);

    // A user theme whose name is not IsValidThemeName gets no file at all: it can be
    // listed nowhere (ThemeManager::AddTheme refuses it) and never written.
    Theme(const String& name, Kind kind, const String& author, const String& url, const Color& text,
          const Color& link, const Color& selection, const Color& background);
    // With a built-in texture index (or kTextureNone); an index or placement out of
    // range becomes kTextureNone or kTextureTile.
    static Theme* WithTextureIndex(const String& name, Kind kind, const String& author, const String& url,
                                   const Color& text, const Color& link, const Color& selection,
                                   const Color& background, int textureIndex, int placement);
    // Retains the image (may be null: then the theme has no texture until written and read).
    static Theme* WithTextureImage(const String& name, Kind kind, const String& author, const String& url,
                                   const Color& text, const Color& link, const Color& selection,
                                   const Color& background, Image* texture, int placement);

    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    void Retain() { ++m_references; }
    // Answers the new count; the theme is deleted at 0.
    int Release();

    const String& GetName() const { return m_name; }
    const String& GetAuthor() const { return m_author; }
    const String& GetUrl() const { return m_url; }
    const Color& GetTextColor() const { return m_text; }
    const Color& GetLinkColor() const { return m_link; }
    const Color& GetSelectionColor() const { return m_selection; }
    const Color& GetBackgroundColor() const { return m_background; }
    int GetTextureIndex() const { return m_textureIndex; }
    int GetTexturePlacement() const { return m_placement; }
    bool IsBuiltIn() const { return m_kind == Kind::BuiltIn; }
    // Borrowed; null for a built-in theme and for a user theme with an invalid name.
    const File* GetFile() const { return m_file.get(); }

    // A new reference (the caller releases it) or null: the held image for an own
    // texture, else the one stored in the file (decoded anew on every call), the
    // built-in texture by index, null for no texture.
    Image* GetTextureImage() const;
    // The texture stored under "Theme.Texture", decoded anew, or null when it is
    // missing, does not decode or exceeds kMaxThemeTextureSide.
    Image* ReadTextureImage() const;
    // Reads the file's values over the defaults. False when the file does not read
    // as a theme file: missing, empty, not a keyed record file (random or cut-off
    // bytes) or one holding no key of a theme; the defaults then stay.
    bool ReadThemeFile();
    // What the last ReadThemeFile answered; false for a theme never read from a file.
    bool ReadAsThemeFile() const { return m_readAsThemeFile; }
    // Rewrites the theme file through a temporary file (so a failed write leaves the
    // old file whole); preview may be null. Keys of the old file that are not the
    // theme's stay, unless its table is damaged (a key twice, values that overlap):
    // then the theme is written into a new file that replaces the old one. False
    // when the file could not be written whole: a built-in theme, no file, a save
    // that failed or an image that would not encode; an own texture image is held
    // until a write succeeds.
    bool WriteThemeFile(const Image* preview);
    // False for a theme without a file or when the file could not be deleted.
    bool DeleteThemeFile();
    // A new File owned by the caller: "<name>.zth" in the "Themes" folder; null when
    // there is no Themes folder or the name is not IsValidThemeName.
    File* ThemeFilePath() const;

private:
    Theme(const File& file);
    ~Theme();

    String m_name;
    String m_author;
    String m_url;
    int m_references = 1;
    Color m_text{0, 0, 0};
    Color m_link{0, 0, 255};
    Color m_selection{0, 0, 0};
    Color m_background{255, 255, 255};
    Image* m_textureImage = nullptr;
    int m_textureIndex = kTextureNone;
    int m_placement = kTextureTile;
    std::unique_ptr<File> m_file;
    Kind m_kind = Kind::User;
    bool m_readAsThemeFile = false;
};
