#pragma once
// The body of the View Settings window: font and size, line spacing, margins, full
// justification and theme, the theme editor, the chosen theme's information and a
// live preview. It works on its own copy of the values; the window reads them back
// on Apply. Refresh puts every control back to the ThemeManager's defaults.
//
// The stored defaults are outside data: a line spacing the list has no entry for
// shows its nearest entry (and is handed back unchanged unless the user picks
// another), a font this machine lacks is named in the list all the same, and an
// empty or zero size field reads as the default size rather than the smallest one.

#include "foundation/String.h"
#include "framework/EventHandler.h"
#include "framework/ui/TransparentPanel.h"

class CheckBox;
class CommandEvent;
class DropDownList;
class FontList;
class Image;
class Slider;
class TextField;
class Theme;
class ThemeEditorPanel;
class ThemeInfoPanel;
class ThemePreviewView;

class TextSettingsPanel : public TransparentPanel, private EventHandler {
public:
    static constexpr int kId = 359;
    static constexpr int kRowId = 361;
    static constexpr int kLabelId = 362;
    static constexpr int kFontListId = 363;
    static constexpr int kSizeId = 364;
    static constexpr int kSpacingId = 366;
    static constexpr int kMarginId = 368;
    static constexpr int kJustifyId = 369;
    static constexpr int kUnderlineId = 370;
    static constexpr int kSeparatorId = 371;
    static constexpr int kThemeListId = 372;
    static constexpr int kPreviewId = 373;
    static constexpr int kMinimumMargin = 4;
    static constexpr int kMaximumMargin = 240;

    // Line spacing in percent and its list position (Tight, Normal, Wide, Wider).
    static int SpacingForPosition(int position);
    static int PositionForSpacing(int percent);

    explicit TextSettingsPanel(Component* parent);
    ~TextSettingsPanel() override;

    void Refresh();
    // An edit of "Custom" made while "Custom" is the theme in use waits here rather
    // than in its theme file, so that Cancel leaves the theme in use as it was. The
    // window stores it on Apply, before it sets the theme in use; Refresh drops it.
    void SaveHeldEdit();

    const String& GetFontName() const { return m_fontName; }
    int GetFontSize() const;
    int GetLineSpacing() const;
    int GetMargin() const;
    bool GetFullJustify() const { return m_fullJustify; }
    bool GetUnderlineLinks() const { return m_underlineLinks; }
    const String& GetThemeName() const { return m_themeName; }

    void GetPreferredSize(Size& size) override;
    void DoLayout() override;

    FontList& Fonts() const { return *m_fonts; }
    TextField& SizeField() const { return *m_size; }
    DropDownList& SpacingList() const { return *m_spacing; }
    Slider& MarginSlider() const { return *m_margin; }
    CheckBox& JustifyBox() const { return *m_justify; }
    DropDownList& ThemeList() const { return *m_themes; }
    ThemeEditorPanel& Editor() const { return *m_editor; }
    ThemeInfoPanel& Info() const { return *m_info; }
    ThemePreviewView& Preview() const { return *m_preview; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnCommand(CommandEvent& command);
    bool OnUpdateCommand(CommandEvent& command);
    void ShowFontName();
    void FillThemeList();
    void SelectThemeInList();
    void ThemeChosen();
    void SaveEditedTheme();
    // Writes the theme's file; on failure tells the user, and the list holds what is
    // on disk. False then.
    bool StoreTheme(Theme& theme, const Image* preview);
    // After a failed write: the edited theme as its file has it, else the theme
    // chosen before, else the current one, goes back into the editor.
    void ShowStoredTheme(const String& edited);
    void DropHeldEdit();
    // A new reference to the theme of the name, the held edit first.
    Theme* ThemeNamed(const String& name) const;
    void UpdatePreview();

    String m_fontName;
    bool m_fullJustify = true;
    bool m_fontSmoothing = false;
    bool m_underlineLinks = true;
    String m_themeName;
    // The defaults as Refresh found them, handed back until the user changes the
    // control that shows them.
    int m_storedSize = 0;
    int m_storedSpacing = 100;
    int m_storedMargin = 80;
    bool m_sizeTouched = false;
    bool m_spacingTouched = false;
    bool m_marginTouched = false;
    Component* m_rows[5] = {};  // font, justification, spacing, margins, theme
    Component* m_separators[2] = {};
    FontList* m_fonts = nullptr;
    TextField* m_size = nullptr;
    DropDownList* m_spacing = nullptr;
    Slider* m_margin = nullptr;
    CheckBox* m_justify = nullptr;
    DropDownList* m_themes = nullptr;
    ThemeEditorPanel* m_editor = nullptr;
    ThemeInfoPanel* m_info = nullptr;
    ThemePreviewView* m_preview = nullptr;
    // Set while the panel fills its own controls: the commands that causes change nothing.
    bool m_filling = false;
    Theme* m_heldEdit = nullptr;      // one reference, or none
    Image* m_heldPreview = nullptr;   // its preview, one reference, or none
};
