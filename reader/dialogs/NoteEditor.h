#pragma once
// The right half of the Notes dialog: the selected note's name (its quote), its
// text and its pen with a swatch of the pen's colour. Every change the user makes
// fires the editor's own id, and the dialog stores it; changes the program makes
// through SetNote fire nothing. Its controls are enabled, and look it, only while
// the editor's own command is (while a note is selected).

#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/EventHandler.h"
#include "framework/ui/Panel.h"
#include "framework/ui/TransparentPanel.h"

class CommandEvent;
class DropDownList;
class TextField;
class TextView;

// The pen colour beside the pen list: filled and framed black, or greyed while
// disabled.
class NoteColorSwatch : public Panel {
public:
    NoteColorSwatch(int id, Component* parent);

    void SetColor(const Color& color);
    const Color& GetColor() const { return m_color; }

    // 8 by 6 layout units.
    void GetPreferredSize(Size& size) override;
    void Paint(Graphics& graphics) override;

private:
    Color m_color{0, 0, 0};
};

class NoteEditor : public TransparentPanel, private EventHandler {
public:
    static constexpr int kId = 324;
    static constexpr int kLabelId = 325;
    static constexpr int kNameId = 326;
    static constexpr int kTextId = 327;
    static constexpr int kPenListId = 328;
    static constexpr int kSwatchId = 329;
    static constexpr int kRowId = 330;
    static constexpr int kNameLength = 80;

    explicit NoteEditor(Component* parent);
    ~NoteEditor() override;

    // Fills the controls without firing: pen -1 is the current pen; null strings
    // are empty.
    void SetNote(int pen, const String* name, const String* text);
    int GetPen() const { return m_pen; }
    const String& GetName() const { return m_name; }
    const String& GetText() const { return m_text; }

    // The focus goes to the name field with its whole text selected.
    void RequestFocus() override;

    TextField& NameField() const { return *m_nameField; }
    TextView& TextArea() const { return *m_textArea; }
    DropDownList& PenList() const { return *m_penList; }
    NoteColorSwatch& Swatch() const { return *m_swatch; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnCommand(CommandEvent& command);
    // Whether the editor's own command is enabled: a note is selected.
    bool EditorEnabled();

    TextField* m_nameField = nullptr;
    TextView* m_textArea = nullptr;
    DropDownList* m_penList = nullptr;
    NoteColorSwatch* m_swatch = nullptr;
    int m_pen = 0;
    String m_name;
    String m_text;
    bool m_updating = false;
};
