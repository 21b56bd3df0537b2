/*
 * Shows font, spacing, margin and theme choices on a live preview as the user makes them. Refresh
 * fills the controls from the ThemeManager; after that, commands from the child controls arrive in
 * Handle, change the panel's members and ask for a command refresh, and the update for kPreviewId
 * redraws the preview from those members. An edited theme goes to its file at once through
 * SaveEditedTheme, unless it is a "Custom" in use, which is held until SaveHeldEdit. m_filling
 * tells the panel's own changes to its controls from the user's.
 */
#include "reader/dialogs/TextSettingsPanel.h"

#include <algorithm>
#include <new>

#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/graphics/Image.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/FontList.h"
#include "framework/ui/Label.h"
#include "framework/ui/Separator.h"
#include "framework/ui/Slider.h"
#include "framework/ui/TextField.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"
#include "reader/dialogs/ThemeEditorPanel.h"
#include "reader/dialogs/ThemeInfoPanel.h"
#include "reader/views/ThemePreviewView.h"
#include "reader/dialogs/WriteErrorAlert.h"
#include "themes/ThemeManager.h"

namespace {

// A further spacing needs a fallback text, a string id that follows on from StrFirstLineSpacing,
// and a check of both conversions below.
constexpr int kSpacingCount = 4;

const char16_t kCustomName[] = u"Custom";

// Leaves Compare's second argument false, the looser match; the theme editor passes true where the
// exact spelling counts.
bool SameName(const String& a, const String& b)
{
    return a.Compare(b, false) == 0;
}

// "Custom" is the theme in use: an edit of it must wait for Apply.
bool IsCustomInUse(const String& name)
{
    if (!SameName(name, String(kCustomName)))
        return false;
    // The current theme comes with a reference, so the name is compared before the release.
    Theme* current = ThemeManager::GetCurrentTheme();
    const bool inUse = current && SameName(current->GetName(), String(kCustomName));
    if (current)
        current->Release();
    return inUse;
}

String Colon(int id, const char16_t* fallback)
{
    const String* text = LocalStringColon(id);
    return text ? String(*text) : String(fallback);
}

// Wraps the out-parameter call so that a preferred size can be used inside an expression.
Size PreferredOf(Component& component)
{
    Size size;
    component.GetPreferredSize(size);
    return size;
}

// Makes the row as a child of the parent but doesn't add it; the constructor does that once the
// row is filled.
TransparentPanel* Row(Component* parent, int gap)
{
    auto* row = new TransparentPanel(TextSettingsPanel::kRowId, parent);
    const Insets none(0, 0, 0, 0);
    const int vgap = 0;
    row->SetLayout(new FlowLayout(&gap, &vgap, &none));
    return row;
}

}  // namespace

// Position 0 is the one that doesn't fit the formula: it gives 75, while 1, 2 and 3 give 100, 150
// and 200. A position below 0, such as a list without a selection, counts as 0, and one above 3
// counts as 3.
int TextSettingsPanel::SpacingForPosition(int position)
{
    if (position <= 0)
        return 75;
    position = std::min(position, kSpacingCount - 1);
    return (100 * position + 100) / 2;
}

// Rounds down to a step: 100 to 149 give position 1, 150 to 199 give 2, and 200 or more give 3.
// Anything under 100 shows as position 0, so 90 and 75 look the same in the list. That is why
// GetLineSpacing doesn't convert back a value the user hasn't touched.
int TextSettingsPanel::PositionForSpacing(int percent)
{
    if (percent < 100)
        return 0;
    return std::min(percent / 50 - 1, kSpacingCount - 1);
}

TextSettingsPanel::TextSettingsPanel(Component* parent) : TransparentPanel(kId, parent)
{
    // Set ahead of the controls because the font list is built with this name.
    m_fontName.Assign(ThemeManager::GetDefaultFontName());

    auto* font = Row(this, 2);
    font->Add(new Label(kLabelId, Colon(StrFont, u"Font:"), font), nullptr);
    m_fonts = new FontList(kFontListId, m_fontName, font);
    font->Add(m_fonts, nullptr);
    auto* spacer = new TransparentPanel(0, font);
    spacer->SetSize(Size(2, 2));
    font->Add(spacer, nullptr);
    font->Add(new Label(kLabelId, Colon(StrSize, u"Size:"), font), nullptr);
    m_size = new TextField(kSizeId, font);
    m_size->SetNumeric(true);
    m_size->SetColumns(3);
    m_size->SetMaxLength(3);
    font->Add(m_size, nullptr);

    auto* justify = Row(this, 5);
    const String* justifyText = LocalString(StrFullJustification);
    m_justify = new CheckBox(kJustifyId, justifyText ? *justifyText : String(u"Full Justification"), justify);
    justify->Add(m_justify, nullptr);

    auto* spacing = Row(this, 2);
    spacing->Add(new Label(kLabelId, Colon(StrLineSpacing, u"Line Spacing:"), spacing), nullptr);
    m_spacing = new DropDownList(kSpacingId, spacing);
    // The order must match SpacingForPosition, since the list position is what gets converted to a
    // percentage.
    const char16_t* const spacingFallbacks[kSpacingCount] = {u"Tight", u"Normal", u"Wide", u"Wider"};
    for (int i = 0; i < kSpacingCount; ++i) {
        // Relies on the four string ids being consecutive, in the order of the fallbacks.
        const String* text = LocalString(StrFirstLineSpacing + i);
        m_spacing->AddItem(text ? *text : String(spacingFallbacks[i]));
    }
    spacing->Add(m_spacing, nullptr);

    auto* margins = Row(this, 2);
    margins->Add(new Label(kLabelId, Colon(StrMargins, u"Margins:"), margins), nullptr);
    m_margin = new Slider(kMarginId, margins);
    m_margin->SetMinimum(kMinimumMargin);
    m_margin->SetMaximum(kMaximumMargin);
    margins->Add(m_margin, nullptr);

    m_separators[0] = new Separator(kSeparatorId, this);

    auto* theme = Row(this, 2);
    theme->Add(new Label(kLabelId, Colon(StrTheme, u"Theme:"), theme), nullptr);
    m_themes = new DropDownList(kThemeListId, theme);
    theme->Add(m_themes, nullptr);

    // The array holds the rows without the separators, so DoLayout can measure the column by
    // looping over it.
    m_rows[0] = font;
    m_rows[1] = justify;
    m_rows[2] = spacing;
    m_rows[3] = margins;
    m_rows[4] = theme;
    for (Component* row : {m_rows[0], m_rows[1], m_rows[2], m_rows[3], m_separators[0], m_rows[4]})
        Add(row, nullptr);

    // The editor copies what it needs from the theme while it is constructed, so this reference
    // can go right after.
    Theme* current = ThemeManager::GetCurrentTheme();
    m_editor = new ThemeEditorPanel(current, this);
    if (current)
        current->Release();
    Add(m_editor, nullptr);
    m_separators[1] = new Separator(kSeparatorId, this);
    Add(m_separators[1], nullptr);
    m_info = new ThemeInfoPanel(this);
    Add(m_info, nullptr);
    m_preview = new ThemePreviewView(kPreviewId, this);
    Add(m_preview, nullptr);

    // Handlers reach for the controls through their pointers, so the panel starts listening once
    // they all exist. Refresh then gives them their first values.
    AddHandler(static_cast<EventHandler*>(this), false);
    Refresh();
}

// Stops the events first, then lets go of the held edit. An edit still held here is lost, as
// SaveHeldEdit is what writes it.
TextSettingsPanel::~TextSettingsPanel()
{
    RemoveHandler(static_cast<EventHandler*>(this));
    DropHeldEdit();
}

// Runs at construction and can be called again to discard the user's changes. The current theme's
// reference is kept until the editor has loaded from it. Justification and underlining are set as
// plain flags; their check marks follow when OnUpdateCommand is next asked.
void TextSettingsPanel::Refresh()
{
    m_filling = true;
    // Must come before the theme is looked up again, or ThemeNamed would keep answering with the
    // discarded edit.
    DropHeldEdit();
    Theme* current = ThemeManager::GetCurrentTheme();
    m_themeName.Assign(current ? current->GetName() : String());
    m_fontName.Assign(ThemeManager::GetDefaultFontName());
    ShowFontName();
    m_storedSize = ThemeManager::GetDefaultFontSize();
    m_storedSpacing = ThemeManager::GetDefaultLineSpacing();
    m_storedMargin = ThemeManager::GetDefaultMargin();
    // From here the getters return the stored values exactly, even where the control shows a
    // snapped or clamped one: a stored margin of 2 shows as 4 but is still handed back as 2.
    m_sizeTouched = m_spacingTouched = m_marginTouched = false;
    String size;
    size.FormatWide(u"%d", m_storedSize);
    m_size->SetText(size);
    m_spacing->SetSelectedIndex(PositionForSpacing(m_storedSpacing));
    m_margin->SetValue(std::clamp(m_storedMargin, kMinimumMargin, kMaximumMargin));
    m_fullJustify = ThemeManager::GetDefaultFullJustify();
    m_fontSmoothing = ThemeManager::GetDefaultFontSmoothing();
    m_underlineLinks = ThemeManager::GetDefaultUnderlineLinks();
    FillThemeList();
    if (current) {
        m_editor->LoadTheme(*current);
        current->Release();
    }
    // Cleared before the refresh, so that whatever the user does next counts as a change.
    m_filling = false;
    HandleEvent(EventRefreshCommands, nullptr);
}

void TextSettingsPanel::ShowFontName()
{
    // Whether the face is in the list is found out by selecting it and reading the selection back:
    // an empty text means it was not there.
    m_fonts->SelectText(m_fontName);
    String shown;
    m_fonts->GetSelectedText(shown);
    if (!shown.IsEmpty() || m_fontName.IsEmpty())
        return;
    // A stored face this machine lacks is still the setting: the list names it
    // rather than showing nothing.
    m_fonts->AddItem(m_fontName);
    m_fonts->SelectText(m_fontName);
}

// Reads the leading digits and stops at the first other character, so "12a" gives 12. An empty
// field or zero falls back to the default size, and other results are clamped to the allowed
// range.
int TextSettingsPanel::GetFontSize() const
{
    if (!m_sizeTouched)
        return m_storedSize;
    String text;
    m_size->GetText(text);
    int size = 0;
    for (u32 i = 0; i < text.Length(); ++i) {
        const UniChar unit = text.Data()[i];
        if (unit < u'0' || unit > u'9')
            break;
        // The cap keeps the next multiplication far inside int, however many digits the text has.
        size = std::min(size * 10 + int(unit - u'0'), 100000);
    }
    if (size == 0)
        return ThemeManager::GetDefaultFontSize();
    return std::clamp(size, kMinFontSize, kMaxFontSize);
}

// A stored value the controls have no step for is handed back as it was until the
// user changes the control: showing it snapped must not store it snapped.
int TextSettingsPanel::GetLineSpacing() const
{
    if (!m_spacingTouched)
        return m_storedSpacing;
    return SpacingForPosition(m_spacing->GetSelectedIndex());
}

int TextSettingsPanel::GetMargin() const
{
    if (!m_marginTouched)
        return m_storedMargin;
    return std::clamp(m_margin->GetValue(), kMinimumMargin, kMaximumMargin);
}

void TextSettingsPanel::FillThemeList()
{
    // The earlier value is put back at the end instead of false, because Refresh calls this while
    // its own filling is still going on.
    const bool filling = m_filling;
    m_filling = true;
    m_themes->RemoveAll();
    const int count = ThemeManager::GetThemeCount();
    for (int i = 0; i < count; ++i) {
        Theme* theme = ThemeManager::GetThemeAt(i);
        // A missing theme still takes an entry: list positions must equal the ThemeManager's
        // indexes, which ThemeChosen relies on.
        m_themes->AddItem(theme ? theme->GetName() : String());
        if (theme)
            theme->Release();
    }
    SelectThemeInList();
    m_filling = filling;
}

void TextSettingsPanel::SelectThemeInList()
{
    m_themes->SetSelectedIndex(ThemeManager::IndexOfTheme(m_themeName));
}

// Events other than commands and command updates are declined, so that they can go on to another
// handler.
bool TextSettingsPanel::Handle(EventType type, Event* payload, CommandTarget&)
{
    CommandEvent* command = AsCommandEvent(payload);
    if (!command)
        return false;
    if (type == EventCommand)
        return OnCommand(*command);
    if (type == EventUpdateCommand)
        return OnUpdateCommand(*command);
    return false;
}

bool TextSettingsPanel::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case kFontListId:
        if (m_filling)
            return true;
        // Writes straight into the member, so the getter and the preview have the new face at
        // once.
        m_fonts->GetSelectedText(m_fontName);
        break;
    case kSizeId:
        // Once set by the user, the mark stays set through later fillings; Refresh is what clears
        // it.
        m_sizeTouched = m_sizeTouched || !m_filling;
        break;
    case kSpacingId:
        m_spacingTouched = m_spacingTouched || !m_filling;
        break;
    case kMarginId:
        m_marginTouched = m_marginTouched || !m_filling;
        break;
    case kJustifyId:
        // The flag is the truth and the box merely shows it: the command flips the flag, and the
        // refresh below updates the check mark.
        m_fullJustify = !m_fullJustify;
        break;
    case kUnderlineId:
        m_underlineLinks = !m_underlineLinks;
        break;
    case kThemeListId:
        if (m_filling)
            return true;
        ThemeChosen();
        break;
    // The editor fires this action after an edit, a save under a new name or a deletion.
    case ThemeEditorPanel::kId:
        SaveEditedTheme();
        break;
    default:
        return false;
    }
    HandleEvent(EventRefreshCommands, nullptr);
    return true;
}

// Goes from list index to name and then looks the name up again, so that a held edit of "Custom"
// is loaded rather than the version the ThemeManager has.
void TextSettingsPanel::ThemeChosen()
{
    Theme* listed = ThemeManager::GetThemeAt(m_themes->GetSelectedIndex());
    if (!listed)
        return;
    Theme* theme = ThemeNamed(listed->GetName());
    listed->Release();
    if (!theme)
        return;
    m_themeName.Assign(theme->GetName());
    m_editor->LoadTheme(*theme);
    theme->Release();
}

// Retains the held edit before returning it, so callers release the result the same way whichever
// source it came from. Null means that neither source has the name.
Theme* TextSettingsPanel::ThemeNamed(const String& name) const
{
    if (m_heldEdit && SameName(m_heldEdit->GetName(), name)) {
        m_heldEdit->Retain();
        return m_heldEdit;
    }
    return ThemeManager::FindTheme(name);
}

// Clears the pointers after releasing, so that it may be called repeatedly or with nothing held.
void TextSettingsPanel::DropHeldEdit()
{
    if (m_heldEdit)
        m_heldEdit->Release();
    if (m_heldPreview)
        m_heldPreview->Release();
    m_heldEdit = nullptr;
    m_heldPreview = nullptr;
}

// Does nothing when no edit is held. The members are emptied before the write, because
// ShowStoredTheme looks themes up through ThemeNamed, which would otherwise return the very edit
// that failed to be stored. The editor is reloaded after a failure just when that theme is still
// the chosen one.
void TextSettingsPanel::SaveHeldEdit()
{
    Theme* held = m_heldEdit;
    Image* preview = m_heldPreview;
    m_heldEdit = nullptr;
    m_heldPreview = nullptr;
    if (held) {
        if (!StoreTheme(*held, preview) && SameName(m_themeName, held->GetName()))
            ShowStoredTheme(held->GetName());
        held->Release();
        FillThemeList();
    }
    if (preview)
        preview->Release();
}

// Replaces a theme of the same name and takes any result but kThemeWriteFailed as success. Both
// references stay with the caller.
bool TextSettingsPanel::StoreTheme(Theme& theme, const Image* preview)
{
    if (ThemeManager::AddTheme(&theme, ReplaceTheme::Yes, WriteThemeFile::Yes, preview) != kThemeWriteFailed)
        return true;
    ShowWriteErrorAlert(this);
    return false;
}

void TextSettingsPanel::ShowStoredTheme(const String& edited)
{
    Theme* theme = ThemeNamed(edited);
    if (!theme)
        theme = ThemeNamed(m_themeName);
    if (!theme)
        theme = ThemeManager::GetCurrentTheme();
    if (!theme)
        return;
    m_themeName.Assign(theme->GetName());
    m_editor->LoadTheme(*theme);
    theme->Release();
}

// Takes the theme as the editor now has it and decides where it goes: a built-in name is merely
// selected, a "Custom" in use is held, and anything else is written. m_themeName changes to the
// new name only where that succeeds.
void TextSettingsPanel::SaveEditedTheme()
{
    Theme* edited = m_editor->BuildTheme();
    if (!edited)
        return;
    Theme* existing = ThemeManager::FindTheme(edited->GetName());
    const bool builtIn = existing && existing->IsBuiltIn();
    if (existing)
        existing->Release();
    if (builtIn) {
        // The editor names a built-in theme only when it loaded one unchanged.
        m_themeName.Assign(edited->GetName());
    } else {
        // The preview must show the edited theme before the snapshot is taken, as that picture is
        // stored along with the theme.
        m_preview->SetTextFormat(m_fontName, GetFontSize(), m_fontSmoothing, m_fullJustify, GetLineSpacing(), *edited);
        m_info->ShowTheme(*edited);
        m_preview->Invalidate();
        Image* snapshot = m_preview->Snapshot();
        if (IsCustomInUse(edited->GetName())) {
            // A newer edit replaces the one held before, so at most one is waiting at a time.
            DropHeldEdit();
            // One reference for m_heldEdit, beside the one from BuildTheme that is released at the
            // end.
            edited->Retain();
            m_heldEdit = edited;
            m_heldPreview = snapshot;
            // Ownership has passed to m_heldPreview; null keeps the release below from taking it
            // away.
            snapshot = nullptr;
            m_themeName.Assign(edited->GetName());
        } else if (StoreTheme(*edited, snapshot)) {
            m_themeName.Assign(edited->GetName());
        } else {
            ShowStoredTheme(edited->GetName());
        }
        if (snapshot)
            snapshot->Release();
    }
    edited->Release();
    // The store may have added a theme or changed the order, so both the entries and the selection
    // are renewed.
    FillThemeList();
}

// Answers for the ids from kRowId up to the editor's own, leaving out 365 and 367, which lie among
// them but belong to no control here. The preview has no state to report; its update is used as
// the moment to redraw it.
bool TextSettingsPanel::OnUpdateCommand(CommandEvent& command)
{
    const int id = command.id;
    if (id < kRowId || id > ThemeEditorPanel::kId || id == 365 || id == 367)
        return false;
    command.enabled = 1;
    if (id == kJustifyId)
        command.checked = m_fullJustify ? 1 : 0;
    else if (id == kUnderlineId)
        command.checked = m_underlineLinks ? 1 : 0;
    else if (id == kPreviewId)
        UpdatePreview();
    return true;
}

// Looks the theme up by name each time, so it shows a held edit and doesn't depend on a pointer
// kept from earlier. A name that is no longer found falls back to the current theme.
void TextSettingsPanel::UpdatePreview()
{
    Theme* theme = ThemeNamed(m_themeName);
    if (!theme)
        theme = ThemeManager::GetCurrentTheme();
    if (!theme)
        return;
    m_preview->SetTextFormat(m_fontName, GetFontSize(), m_fontSmoothing, m_fullJustify, GetLineSpacing(), *theme);
    m_info->ShowTheme(*theme);
    theme->Release();
    // Framework-drawn: drawn into the window's back buffer first, then shown.
    m_preview->DrawTree();
    m_preview->Invalidate();
}

// Asks for two columns of equal width with a gap between them: with a column of 200 and a gap of
// 10 the width is 410. The height is that of the left column alone, since preview and information
// share whatever height there is.
void TextSettingsPanel::GetPreferredSize(Size& size)
{
    const int a = UnitsToPixels(5);
    const int b = UnitsToPixels(3);
    int width = PreferredOf(*m_editor).width;
    int height = 0;
    for (Component* item : {m_rows[0], m_rows[1], m_rows[2], m_rows[3], m_separators[0], m_rows[4],
                            static_cast<Component*>(m_editor), m_separators[1]}) {
        const Size preferred = PreferredOf(*item);
        width = std::max(width, preferred.width);
        height += preferred.height + b;
    }
    // Each of the items added a gap after itself; the last one has nothing below it, so its gap is
    // taken off.
    size = Size(a + 2 * width, height - b);
}

// Stacks the controls on the left at their preferred heights and gives the rest of the width to
// the preview, with the theme information under it. Items must be in the same order as in
// GetPreferredSize.
void TextSettingsPanel::DoLayout()
{
    const int a = UnitsToPixels(5);
    const int b = UnitsToPixels(3);
    Size panel;
    GetSize(panel);
    int column = PreferredOf(*m_editor).width;
    // Separators are left out of the measuring because they are stretched to the column's width.
    for (Component* row : m_rows)
        column = std::max(column, PreferredOf(*row).width);
    int y = 0;
    for (Component* item : {m_rows[0], m_rows[1], m_rows[2], m_rows[3], m_separators[0], m_rows[4],
                            static_cast<Component*>(m_editor), m_separators[1]}) {
        const Size preferred = PreferredOf(*item);
        const bool centred = item == m_editor;
        const bool across = item == m_separators[0] || item == m_separators[1];
        const int width = across ? column : preferred.width;
        const int x = centred ? (column - preferred.width) / 2 : 0;
        item->SetBounds(Rect(x, y, width, preferred.height));
        // Bounds come first, as a container arranges its children within the size it has.
        if (item->IsContainer())
            static_cast<Container*>(item)->DoLayout();
        y += preferred.height + b;
    }
    const int right = column + a;
    // A panel narrower than the left column gives zero here instead of a negative width.
    const int rightWidth = std::max(0, panel.width - right);
    const int infoHeight = PreferredOf(*m_info).height;
    // The information keeps its preferred height at the bottom, and the preview gets what is above
    // it less the gap: with a height of 400, information of 80 and a gap of 6, the information
    // starts at 320 and the preview is 314 high.
    m_info->SetBounds(Rect(right, std::max(0, panel.height - infoHeight), rightWidth, infoHeight));
    m_info->DoLayout();
    m_preview->SetBounds(Rect(right, 0, rightWidth, std::max(0, panel.height - infoHeight - b)));
    m_preview->DoLayout();
}
