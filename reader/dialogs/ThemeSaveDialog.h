#pragma once
// Asks for the name, creator and web address a theme is saved under. "Save" is
// enabled only while the name can be a theme file's name (IsValidThemeName), so a
// typed name never becomes a path outside the themes folder. The creator and
// address saved last are offered again.

#include "foundation/String.h"
#include "framework/EventHandler.h"
#include "framework/ui/FrameworkDialog.h"
#include "reader/ReaderEvents.h"

class CommandEvent;
class PushButton;
class TextField;

class ThemeSaveDialog : public FrameworkDialog, private EventHandler {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventSaveThemeResult;
    static constexpr int kRowId = 386;
    static constexpr int kLabelId = 387;
    static constexpr int kNameId = 388;
    static constexpr int kCreatorId = 389;
    static constexpr int kUrlId = 390;
    static constexpr int kFieldLength = 80;

    ThemeSaveDialog(const String& defaultName, Window* owner);
    ~ThemeSaveDialog() override;

    const String& GetName() const { return m_name; }
    const String& GetCreator() const { return m_creator; }
    const String& GetUrl() const { return m_url; }

    TextField& NameField() const { return *m_nameField; }
    TextField& CreatorField() const { return *m_creatorField; }
    TextField& UrlField() const { return *m_urlField; }
    PushButton& SaveButton() const { return *m_save; }
    PushButton& CancelButton() const { return *m_cancel; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnCommand(CommandEvent& command);

    TextField* m_nameField = nullptr;
    TextField* m_creatorField = nullptr;
    TextField* m_urlField = nullptr;
    PushButton* m_save = nullptr;
    PushButton* m_cancel = nullptr;
    String m_name;
    String m_creator;
    String m_url;
};
