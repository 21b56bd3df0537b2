/*
 * Edits one theme's colours, texture and placement, and lets the user save it under a name or
 * delete it. The controls and m_name, m_author, m_url and m_image together are the working copy:
 * LoadTheme fills it and BuildTheme makes a new Theme from it. A change renames the copy to
 * "Custom" and fires the action kId, on which TextSettingsPanel builds the theme and stores or
 * holds it. File dialog, save dialog and alerts answer later, as events in Handle, so what they
 * need is kept in members meanwhile.
 */
#include "reader/dialogs/ThemeEditorPanel.h"

#include <algorithm>
#include <new>

#include "foundation/File.h"
#include "framework/AccessKey.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/FileDialog.h"
#include "framework/LocalString.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Image.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/GridLayout.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Window.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"
#include "reader/ReadingFormatKeeper.h"
#include "reader/dialogs/ThemeSaveDialog.h"
#include "reader/dialogs/WriteErrorAlert.h"
#include "themes/ThemeManager.h"

namespace {

constexpr int kNoString = -1;

// The labels of the colour rows, then the texture and placement rows.
constexpr int kRowStrings[] = {StrTextColor,       StrLinkColor, StrSelectionColor,
                               StrBackgroundColor, StrTexture,   StrPlacement};
// Runs parallel to kRowStrings: entries 0 to 3 are the colours in the order of m_colors, 4 is the
// texture and 5 the placement.
const char16_t* const kRowFallbacks[] = {u"Text:", u"Link:", u"Selection:", u"Background:", u"Texture:",
                                         u"Placement:"};

const char16_t kCustomName[] = u"Custom";
const char16_t kParchmentName[] = u"Parchment";

struct ImageFilter {
    const char16_t* extension;
    const char16_t* description;
};
// Narrows what the file dialog offers; whether a chosen file can be used is settled in
// ImageChosen.
const ImageFilter kImageFilters[] = {
    {u".png", u"Portable Network Graphics File"},
    {u".gif", u"Graphics Interchange File"},
    {u".jpg", u"Joint Photographic Experts Group File"},
    {u".bmp", u"Windows Bitmap File"},
};

// A PNG is decoded whole once, as a texture from a theme file is, since the image
// itself decodes a stream cut short into rows of black. Other formats are the
// platform's to refuse.
bool ReadsWhole(File& file)
{
    String name;
    file.GetName(name);
    if (file.Open(kFileRead) != 0)
        return false;
    ByteArray bytes;
    const int read = file.ReadRest(bytes);
    // Closed whether or not the read succeeded, since ImageChosen goes on to load the image from
    // the same File.
    file.Close();
    // Zero means the read succeeded. The decoding is reached for a PNG alone; other formats pass
    // once their bytes were read.
    return read == 0 && (!IsPngImage(&name, &bytes) || DecodesWhole(&bytes));
}

String Colon(int id, const char16_t* fallback)
{
    const String* text = LocalStringColon(id);
    return text ? String(*text) : String(fallback);
}

String Ellipsis(int id, const char16_t* fallback)
{
    const String* text = LocalStringEllipsis(id);
    return text ? String(*text) : String(fallback);
}

bool SameName(const String& a, const String& b)
{
    return a.Compare(b, false) == 0;
}

}  // namespace

// The theme may be null; the colour buttons then stay black until a theme is loaded. The theme is
// only read during the call, so the caller may release it afterwards.
ThemeEditorPanel::ThemeEditorPanel(const Theme* theme, Component* parent) : TransparentPanel(kId, parent)
{
    auto* rows = new TransparentPanel(kLabelId, this);
    const int gap = 2;
    rows->SetLayout(new GridLayout(0, 2, &gap, &gap, nullptr));
    GridCellAlignment label;
    label.horizontal = kGridEnd;
    label.vertical = kGridCentre;
    GridCellAlignment control;
    control.horizontal = kGridStart;
    control.vertical = kGridCentre;
    for (int i = 0; i < kColorCount; ++i) {
        rows->Add(new Label(kLabelId, Colon(kRowStrings[i], kRowFallbacks[i]), rows), &label);
        // Ids run on from kFirstColorId, so OnCommand gets the index of the colour by subtraction.
        m_colors[i] = new ColorButton(kFirstColorId + i, Color(0, 0, 0), rows);
        rows->Add(m_colors[i], &control);
    }
    rows->Add(new Label(kLabelId, Colon(kRowStrings[4], kRowFallbacks[4]), rows), &label);
    m_textures = new DropDownList(kTextureListId, rows);
    // The list has "None" at 0, the ThemeManager's textures from 1 on and "Other..." last.
    // LoadTheme, BuildTheme and OtherPosition all count on this arrangement.
    m_textures->AddItem(LocalStringOr(StrNone, u"None"));
    for (int i = 0; i < ThemeManager::GetTextureCount(); ++i) {
        const TextureEntry* texture = ThemeManager::GetTexture(i);
        // A missing texture still gets an entry, or the positions after it would no longer match
        // the indexes.
        m_textures->AddItem(texture ? texture->Name : String());
    }
    m_textures->AddItem(Ellipsis(StrOther, u"Other..."));
    rows->Add(m_textures, &control);
    rows->Add(new Label(kLabelId, Colon(kRowStrings[5], kRowFallbacks[5]), rows), &label);
    m_placement = new DropDownList(kPlacementListId, rows);
    m_placement->AddItem(LocalStringOr(StrTile, u"Tile"));
    // Stretch must stay at position 1, which LoadTheme and BuildTheme use for it.
    m_placement->AddItem(LocalStringOr(StrStretch, u"Stretch"));
    rows->Add(m_placement, &control);

    auto* buttons = new TransparentPanel(kLabelId, this);
    auto* flow = new FlowLayout(&gap, nullptr, nullptr);
    flow->SetAlignment(kFlowCentre);
    buttons->SetLayout(flow);
    m_save = new PushButton(kSaveId, Ellipsis(StrSave, u"Save..."), buttons);
    buttons->Add(m_save, nullptr);
    m_delete = new PushButton(kDeleteId, Ellipsis(StrDeleteLabel, u"Delete..."), buttons);
    buttons->Add(m_delete, nullptr);

    auto* layout = new GridLayout(0, 1, &gap, &gap, nullptr);
    SetLayout(layout);
    GridCellAlignment centred;
    centred.horizontal = kGridCentre;
    centred.vertical = kGridCentre;
    Add(rows, &centred);
    Add(buttons, &centred);

    m_placement->SetSelectedIndex(0);
    // Starts listening once the controls exist, as the handlers use them without checking.
    AddHandler(static_cast<EventHandler*>(this), false);
    if (theme)
        LoadTheme(*theme);
}

// Removes the handler before the image goes, so that no event reaches a panel half taken down.
ThemeEditorPanel::~ThemeEditorPanel()
{
    RemoveHandler(static_cast<EventHandler*>(this));
    if (m_image)
        m_image->Release();
}

// With 6 textures the entry is at 7, after "None" at 0 and the textures at 1 to 6. The list is
// filled once, in the constructor, so this holds while the number of textures stays the same.
int ThemeEditorPanel::OtherPosition() const
{
    return ThemeManager::GetTextureCount() + 1;
}

// Replaces the whole working copy, including the name, so an unchanged theme is built again under
// its own name and not as "Custom".
void ThemeEditorPanel::LoadTheme(const Theme& theme)
{
    m_name.Assign(theme.GetName());
    m_author.Assign(theme.GetAuthor());
    m_url.Assign(theme.GetUrl());
    m_colors[0]->SetColor(theme.GetTextColor());
    m_colors[1]->SetColor(theme.GetLinkColor());
    m_colors[2]->SetColor(theme.GetSelectionColor());
    m_colors[3]->SetColor(theme.GetBackgroundColor());
    const int index = theme.GetTextureIndex();
    // Texture index 2 becomes position 3, and the theme's own image becomes "Other...". An index
    // outside the ThemeManager's range shows as "None".
    int position = 0;
    if (index == kTextureOwnImage)
        position = OtherPosition();
    else if (index >= 0 && index < ThemeManager::GetTextureCount())
        position = index + 1;
    m_textures->SetSelectedIndex(position);
    // Remembered as the place to return to when choosing an image file is cancelled or fails.
    m_lastTexture = position;
    m_placement->SetSelectedIndex(theme.GetTexturePlacement() == kTextureStretch ? 1 : 0);
    // The image of the theme loaded before is released here; the new one is kept until the next
    // load, the next chosen image or the destructor.
    if (m_image)
        m_image->Release();
    m_image = theme.GetTextureImage();
}

// Gives the caller a new theme to release. It is made as a user theme even when it bears a
// built-in name, so TextSettingsPanel looks the name up before it stores anything.
Theme* ThemeEditorPanel::BuildTheme() const
{
    Color colors[kColorCount];
    for (int i = 0; i < kColorCount; ++i)
        m_colors[i]->GetColor(colors[i]);
    const int placement = m_placement->GetSelectedIndex() == 1 ? kTextureStretch : kTextureTile;
    const int position = m_textures->GetSelectedIndex();
    // m_image counts only at this position. It may still be there from earlier while another
    // texture is selected, and is then ignored.
    if (position == OtherPosition())
        return Theme::WithTextureImage(m_name, Theme::Kind::User, m_author, m_url, colors[0], colors[1], colors[2],
                                       colors[3], m_image, placement);
    // The reverse of LoadTheme: position 3 gives index 2, while 0 or no selection gives no
    // texture.
    const int index = position >= 1 && position <= ThemeManager::GetTextureCount() ? position - 1 : kTextureNone;
    return Theme::WithTextureIndex(m_name, Theme::Kind::User, m_author, m_url, colors[0], colors[1], colors[2],
                                   colors[3], index, placement);
}

// Receives the controls' commands as well as the later answers of the dialogs and alerts, each
// told apart by its event type. Returning true ends the event here.
bool ThemeEditorPanel::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnCommand(*command);
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnUpdateCommand(*command);
    }
    case EventOpenFile:
        // The image chosen for the texture: answered here, so that the open queue
        // above never takes it for a book.
        ImageChosen(payload);
        return true;
    // Must be answered here for the same reason as the chosen file: it concerns this dialog, not
    // the program's windows.
    case EventQuitIfNoMainWindow:
        // The texture's file dialog was cancelled.
        m_choosingFile = false;
        m_textures->SetSelectedIndex(m_lastTexture);
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    case EventSaveThemeResult:
        SaveResult(payload);
        return true;
    // The answer to whether an existing user theme may be overwritten. Anything but OK leaves
    // things as they are.
    case EventThemeEditorAnswer1: {
        const CommandEvent* answer = AsCommandEvent(payload);
        if (answer && answer->id == Alert::kAnswerOk)
            SaveUnderEnteredName();
        return true;
    }
    // Follows the notice that a name is protected: the save dialog opens again with that name,
    // ready to be changed.
    case EventThemeEditorAnswer2:
        ShowSaveDialog(m_enteredName);
        return true;
    // The answer to the question asked by kDeleteId; the deletion itself happens here and not in
    // OnCommand.
    case EventThemeEditorAnswer3: {
        const CommandEvent* answer = AsCommandEvent(payload);
        if (answer && answer->id == Alert::kAnswerOk)
            DeleteTheme();
        return true;
    }
    default:
        return false;
    }
}

bool ThemeEditorPanel::OnCommand(CommandEvent& command)
{
    const int id = command.id;
    if (id >= kFirstColorId && id < kFirstColorId + kColorCount) {
        ChooseColor(id - kFirstColorId);
        return true;
    }
    switch (id) {
    case kTextureListId:
        TextureChosen();
        return true;
    case kPlacementListId:
        // Renaming comes before the action, because the listener builds the theme with the name it
        // finds.
        BecomeCustom();
        FireAction(kId);
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    case kSaveId: {
        // Suggests a name made from the current one, so that OK without typing doesn't aim at the
        // loaded theme itself. Without the format text the plain name is offered.
        const String* copy = LocalStringFormat(StrCopyOf, &m_name);
        String name(copy ? *copy : m_name);
        ShowSaveDialog(name);
        return true;
    }
    case kDeleteId:
        ShowAlert(EventThemeEditorAnswer3, kNoString, u"Delete Theme", StrDeleteThemeQuestion, StrDeleteThemeDetail,
                  Alert::kButtonsOkCancel);
        return true;
    default:
        return false;
    }
}

bool ThemeEditorPanel::OnUpdateCommand(CommandEvent& command)
{
    const int id = command.id;
    if ((id >= kLabelId && id <= kTextureListId) || id == kSaveId) {
        command.enabled = 1;
        return true;
    }
    if (id == kPlacementListId) {
        // Position 0 is "None", and without a texture there is nothing to place.
        command.enabled = m_textures->GetSelectedIndex() != 0 ? 1 : 0;
        return true;
    }
    if (id == kDeleteId) {
        Theme* theme = ThemeManager::FindTheme(m_name);
        // Deletable is a theme the ThemeManager knows under this name that is neither built-in nor
        // "Custom".
        const bool deletable = theme && !theme->IsBuiltIn() && !SameName(m_name, String(kCustomName));
        if (theme)
            theme->Release();
        command.enabled = deletable ? 1 : 0;
        return true;
    }
    return false;
}

// Clears creator and address too, so that a changed theme doesn't go on naming the creator of the
// one it started from. Colours, texture and image are untouched.
void ThemeEditorPanel::BecomeCustom()
{
    m_name.AssignWide(kCustomName);
    m_author.AssignWide(u"");
    m_url.AssignWide(u"");
}

void ThemeEditorPanel::ChooseColor(int index)
{
    Color chosen;
    m_colors[index]->GetColor(chosen);
    // A separate copy, because the chooser writes its result into the other variable.
    const Color initial(chosen);
    const String title = WithoutAccessKey(Colon(kRowStrings[index], kRowFallbacks[index]));
    // On cancel the theme keeps its name, as nothing has been changed yet.
    if (!SystemServices::ChooseColor(title, initial, chosen, this))
        return;
    BecomeCustom();
    m_colors[index]->SetColor(chosen);
    FireAction(kId);
}

// An ordinary entry takes effect at once. "Other..." only opens the file dialog: the theme stays
// unchanged until ImageChosen has an image, and m_lastTexture still has the former position to go
// back to.
void ThemeEditorPanel::TextureChosen()
{
    const int position = m_textures->GetSelectedIndex();
    if (position != OtherPosition()) {
        m_lastTexture = position;
        BecomeCustom();
        FireAction(kId);
        HandleEvent(EventRefreshCommands, nullptr);
        return;
    }
    // Keeps a further command from the list from opening a second dialog while the first is
    // waiting.
    if (m_choosingFile)
        return;
    m_choosingFile = true;
    FileDialog* dialog = new (std::nothrow) FileDialog(FileDialog::kModeOpen, GetWindow());
    if (!dialog) {
        m_choosingFile = false;
        m_textures->SetSelectedIndex(m_lastTexture);
        return;
    }
    // The outcome comes to Handle: EventOpenFile with the file, or EventQuitIfNoMainWindow on
    // cancel.
    dialog->SetTarget(this);
    for (const ImageFilter& filter : kImageFilters) {
        FileFilter record;
        record.Set(String(filter.extension), String(filter.description));
        dialog->AddFilter(record);
    }
    dialog->Run();
}

// Completes what TextureChosen began. A missing event, a missing file, a PNG cut short and a
// failed load all end the same way: the selection goes back, the user is told, and the theme keeps
// its name and its image.
void ThemeEditorPanel::ImageChosen(Event* payload)
{
    // Cleared first, so that the user can try again after a failure as well.
    m_choosingFile = false;
    OpenBookEvent* chosen = static_cast<OpenBookEvent*>(payload);
    File* file = chosen ? chosen->GetFile() : nullptr;
    Image* image = file && ReadsWhole(*file) ? Image::LoadFile(file) : nullptr;
    if (!image) {
        // Not an image this program can read whole: the texture stays as it was.
        m_textures->SetSelectedIndex(m_lastTexture);
        HandleEvent(EventRefreshCommands, nullptr);
        const String title = LocalStringOr(StrReadError, u"Read Error");
        const String detail = LocalStringOr(StrReadErrorDetail, u"The file could not be read.");
        // Handle has no case for this answer, since the notice calls for no further step.
        Alert* alert = new (std::nothrow)
            Alert(EventBookViewInfoAnswer, &title, &detail, nullptr, Alert::kIconError, Alert::kButtonsOk, this);
        if (alert)
            alert->Show();
        return;
    }
    // The old image is given up only now that the new one has loaded.
    if (m_image)
        m_image->Release();
    m_image = image;
    BecomeCustom();
    // A later cancel now returns to this image and not to the texture chosen before it.
    m_lastTexture = OtherPosition();
    m_textures->SetSelectedIndex(m_lastTexture);
    FireAction(kId);
    HandleEvent(EventRefreshCommands, nullptr);
}

// Returns at once; the outcome arrives in Handle as EventSaveThemeResult.
void ThemeEditorPanel::ShowSaveDialog(const String& name)
{
    auto* dialog = new (std::nothrow) ThemeSaveDialog(name, GetWindow());
    if (!dialog)
        return;
    dialog->SetResultTarget(this);
    dialog->Show();
}

// Sorts the entered name into three cases: a new name is saved directly, an existing user theme
// needs the user's consent, and a protected name is refused.
void ThemeEditorPanel::SaveResult(Event* payload)
{
    const DialogResultEvent* result = static_cast<DialogResultEvent*>(payload);
    const ThemeSaveDialog* dialog = result ? dynamic_cast<const ThemeSaveDialog*>(result->Dialog()) : nullptr;
    if (!dialog || result->value != CmdOk)
        return;
    // Copied into members because an alert's answer comes in a later event, which doesn't bring
    // the dialog along.
    m_enteredName.Assign(dialog->GetName());
    m_enteredCreator.Assign(dialog->GetCreator());
    m_enteredUrl.Assign(dialog->GetUrl());
    Theme* existing = ThemeManager::FindTheme(m_enteredName);
    // "Custom" is refused also before any edit has made it: the next edit would
    // write over a theme saved under that name.
    const bool protectedName = SameName(m_enteredName, String(kCustomName)) || (existing && existing->IsBuiltIn());
    if (existing)
        existing->Release();
    // The reference is already released; the pointer serves here just to tell whether a theme was
    // found.
    if (!existing && !protectedName) {
        SaveUnderEnteredName();
        return;
    }
    if (protectedName)
        ShowAlert(EventThemeEditorAnswer2, StrSaveTheme, u"Save Theme", StrCannotOverwrite, StrCannotOverwriteDetail,
                  Alert::kButtonsOk);
    else
        ShowAlert(EventThemeEditorAnswer1, StrSaveTheme, u"Save Theme", StrThemeExists, StrOverwriteDetail,
                  Alert::kButtonsOkCancel);
}

// Runs straight from SaveResult or after the overwrite question, so it looks the name up afresh
// instead of relying on the earlier result. It writes no file: it puts the entered name, creator
// and address on the working copy, and the action makes TextSettingsPanel build and store the
// theme.
void ThemeEditorPanel::SaveUnderEnteredName()
{
    // The dialog refuses such names; a name that reaches here otherwise stays unsaved.
    if (!IsValidThemeName(m_enteredName))
        return;
    Theme* existing = ThemeManager::FindTheme(m_enteredName);
    if (existing) {
        const bool builtIn = existing->IsBuiltIn();
        // A user theme of the same name in another spelling goes with its file, so
        // that one file, under the new spelling, is left.
        if (!builtIn && existing->GetName().Compare(m_enteredName, true) != 0)
            ThemeManager::RemoveTheme(existing->GetName(), DeleteThemeFile::Yes);
        // Held until here because the removal above is given the name that belongs to this theme.
        existing->Release();
        if (builtIn)
            return;
    }
    m_name.Assign(m_enteredName);
    m_author.Assign(m_enteredCreator);
    m_url.Assign(m_enteredUrl);
    FireAction(kId);
    HandleEvent(EventRefreshCommands, nullptr);
}

// Removes the theme with its file, moves the program to Parchment if the theme was in use, and
// loads whatever theme is current then.
void ThemeEditorPanel::DeleteTheme()
{
    Theme* current = ThemeManager::GetCurrentTheme();
    // Has to be found out before the removal, while the current theme can still be compared with
    // the one to go.
    const bool inUse = current && SameName(current->GetName(), m_name);
    if (current)
        current->Release();
    // A file that stays (its folder takes no changes) keeps its theme, in use if it
    // was, as the next start will find it; the user is told.
    if (!ThemeManager::RemoveTheme(m_name, DeleteThemeFile::Yes)) {
        ShowWriteErrorAlert(this);
        HandleEvent(EventRefreshCommands, nullptr);
        return;
    }
    if (inUse) {
        // Starts from the stored format so that the theme is the one thing replaced in it.
        ReadingFormat format = ReadingFormatKeeper::Stored();
        Theme* parchment = ThemeManager::FindTheme(String(kParchmentName));
        format.SetTheme(parchment);
        if (parchment)
            parchment->Release();
        // With a keeper the change goes through it as a whole format; without one the theme is set
        // and announced directly through the ThemeManager.
        if (m_keeper) {
            m_keeper->Change(format);
        } else {
            ThemeManager::SetCurrentTheme(String(kParchmentName));
            ThemeManager::ApplyThemeChanges(PostThemeChange::Yes);
        }
    }
    current = ThemeManager::GetCurrentTheme();
    if (current) {
        LoadTheme(*current);
        current->Release();
    }
    // Makes TextSettingsPanel take over the loaded theme's name and rebuild its list, which still
    // has the deleted entry.
    FireAction(kId);
    HandleEvent(EventRefreshCommands, nullptr);
}

// Doesn't wait: the answer comes to Handle as the event given by id. If the alert can't be
// allocated, no answer comes and the step it asked about is not taken.
void ThemeEditorPanel::ShowAlert(EventType id, int title, const char16_t* fixedTitle, int text, int detail,
                                 int buttons)
{
    const String titleText = LocalStringOr(title, fixedTitle);
    const String message = LocalStringOr(text, u"");
    const String more = LocalStringOr(detail, u"");
    Alert* alert =
        new (std::nothrow) Alert(id, &titleText, &message, &more, Alert::kIconWarning, buttons, this);
    if (alert)
        alert->Show();
}
