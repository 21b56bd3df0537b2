#pragma once
// The theme editor of the View Settings window: the four colours, the texture
// (none, a built-in one, or an image of the user's) and its placement of the
// theme being edited, with "Save..." under a name of the user's and "Delete..."
// of a user theme. Every change fires the editor's own id; the text settings panel
// then stores the edited theme under the editor's name: "Custom" after any edit,
// the entered name after a save. A built-in theme is never written over.
//
// Names compare without letter case, as the ThemeManager lists them: saving
// "sky" is refused as the built-in "Sky", and saving "mine" over a user theme
// "Mine" asks first and then replaces it, file and all, under the new spelling.

#include "foundation/String.h"
#include "framework/EventHandler.h"
#include "framework/ui/TransparentPanel.h"

class ColorButton;
class CommandEvent;
class DropDownList;
class Image;
class PushButton;
class Theme;

class ReadingFormatKeeper;

class ThemeEditorPanel : public TransparentPanel, private EventHandler {
public:
    static constexpr int kId = 374;
    static constexpr int kLabelId = 375;
    static constexpr int kFirstColorId = 376;  // text, link, selection, background
    static constexpr int kTextureListId = 380;
    static constexpr int kPlacementListId = 381;
    static constexpr int kSaveId = 383;
    static constexpr int kDeleteId = 384;
    static constexpr int kColorCount = 4;

    // The theme is borrowed for the call.
    ThemeEditorPanel(const Theme* theme, Component* parent);
    ~ThemeEditorPanel() override;

    void LoadTheme(const Theme& theme);
    // A new user theme the caller releases: the editor's name, author, address,
    // colours, texture and placement.
    Theme* BuildTheme() const;
    const String& GetName() const { return m_name; }

    ColorButton& ColorButtonAt(int index) const { return *m_colors[index]; }
    DropDownList& TextureList() const { return *m_textures; }
    DropDownList& PlacementList() const { return *m_placement; }
    PushButton& SaveButton() const { return *m_save; }
    PushButton& DeleteButton() const { return *m_delete; }
    // The texture list's position of the user's own image.
    int OtherPosition() const;
    // The owner of the reading format, told when the theme in use is deleted
    // (borrowed; may be null, and then only the stored theme changes).
    void SetFormatKeeper(ReadingFormatKeeper* keeper) { m_keeper = keeper; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnCommand(CommandEvent& command);
    bool OnUpdateCommand(CommandEvent& command);
    void ChooseColor(int index);
    void TextureChosen();
    void ImageChosen(Event* payload);
    void BecomeCustom();
    void ShowSaveDialog(const String& name);
    void SaveResult(Event* payload);
    void SaveUnderEnteredName();
    void DeleteTheme();
    void ShowAlert(EventType id, int title, const char16_t* fixedTitle, int text, int detail, int buttons);

    ColorButton* m_colors[kColorCount] = {};
    DropDownList* m_textures = nullptr;
    DropDownList* m_placement = nullptr;
    PushButton* m_save = nullptr;
    PushButton* m_delete = nullptr;
    String m_name;
    String m_author;
    String m_url;
    String m_enteredName;
    String m_enteredCreator;
    String m_enteredUrl;
    Image* m_image = nullptr;  // one reference, or null
    int m_lastTexture = -1;
    bool m_choosingFile = false;
    ReadingFormatKeeper* m_keeper = nullptr;
};
