#pragma once
// Event payloads: plain objects (not reference counted) owned by whoever holds
// them. A sent payload usually lives on the sender's stack; a posted one is on the
// heap and belongs to the platform, which deletes it after delivery. Each payload
// deletes what it owns (a command's label, an open request's File, ...).
// The drag payload lives in DragEvent.h.

#include "foundation/Types.h"
#include "framework/Geometry.h"

class CommandLine;
class CommandTarget;
class File;
class String;
class ValueObject;
class Window;

class Event {
public:
    enum Kind : i16 {
        kKindPlain = 0,
        kKindMouse = 1,
        kKindKey = 5,
        kKindCommand = 6,
        kKindQuitRequest = 13,
    };

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;
    virtual i16 GetKind() const { return m_kind; }

protected:
    explicit Event(i16 kind) : m_kind(kind) {}

private:
    i16 m_kind = kKindPlain;
};

// The payload of EventCommand and EventUpdateCommand, and of alert answers. A new
// command is disabled: only a handler that knows the id enables it.
class CommandEvent : public Event {
public:
    explicit CommandEvent(int commandId = 0) : Event(kKindCommand), id(commandId) {}
    ~CommandEvent() override;

    // Takes over one reference of the label (may be null) and releases the old one.
    void SetLabel(ValueObject* label);
    // A new String copy of the text becomes the label.
    void SetLabelText(const String& text);
    // Borrowed; null when no handler set a label.
    ValueObject* Label() const { return m_label; }

    int id = 0;
    u8 enabled = 0;
    u8 checked = 0;
    u8 mixed = 0;

private:
    ValueObject* m_label = nullptr;
};

// Answers the payload as a command when it is one, else null, so handlers of
// EventCommand and EventUpdateCommand tolerate a missing or foreign payload.
CommandEvent* AsCommandEvent(Event* payload);

class ListCommandEvent : public CommandEvent {
public:
    ListCommandEvent(int commandId, int isDoubleClick, int selectedIndex)
        : CommandEvent(commandId), doubleClick(isDoubleClick), index(selectedIndex) {}

    int doubleClick = 0;
    int index = 0;
};

class ScrollCommandEvent : public CommandEvent {
public:
    enum ScrollCode : int {
        kLineUp = 0,
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumb = 4,
    };

    ScrollCommandEvent(int commandId, int scrollCode, int newPosition)
        : CommandEvent(commandId), code(scrollCode), position(newPosition) {}

    int code = 0;
    int position = 0;
};

class MouseEvent : public Event {
public:
    enum Phase : int {
        kPress = 0,
        kRelease = 1,
        kMove = 2,
        kDrag = 3,  // a move while this window holds the mouse capture
    };
    enum Button : int {
        kNoButton = 0,
        kLeftButton = 1,
        kRightButton = 2,
    };

    MouseEvent(int mousePhase, int mouseButton, Point screenPosition, u8 keyModifiers)
        : Event(kKindMouse), phase(mousePhase), button(mouseButton), position(screenPosition), modifiers(keyModifiers) {}

    int phase = 0;
    int button = 0;
    Point position;  // screen coordinates
    u8 modifiers = 0;
};

class KeyEvent : public Event {
public:
    KeyEvent(int keyAction, UniChar typed, int key, u8 keyModifiers)
        : Event(kKindKey), action(keyAction), character(typed), keyCode(key), modifiers(keyModifiers) {}

    int action = 0;  // 0: pressed, the only action the platforms produce
    UniChar character = 0;
    int keyCode = 0;  // a KeyCode, 0 when the key has none
    u8 modifiers = 0;
};

class QuitRequestEvent : public Event {
public:
    QuitRequestEvent() : Event(kKindQuitRequest) {}

    u8 allowed = 0;  // a handler sets it to let the program end now
};

// A request to open (or save) one file of a batch of count files.
class OpenBookEvent : public Event {
public:
    // Takes ownership of the file (may be null).
    OpenBookEvent(File* file, int indexInBatch, int batchSize);
    ~OpenBookEvent() override;

    // Borrowed; lives as long as the event.
    File* GetFile() const { return m_file; }

    int index = 0;
    int count = 0;

private:
    File* m_file = nullptr;
};

// The result of a modal dialog; the finished dialog is deleted with the event.
class DialogResultEvent : public Event {
public:
    DialogResultEvent(int resultValue, CommandTarget* dialog) : value(resultValue), m_dialog(dialog) {}
    ~DialogResultEvent() override;

    CommandTarget* Dialog() const { return m_dialog; }

    int value = 0;

private:
    CommandTarget* m_dialog = nullptr;
};

// Names a window without owning it.
class WindowEvent : public Event {
public:
    explicit WindowEvent(Window* target) : window(target) {}

    Window* window = nullptr;
};

class CommandLineEvent : public Event {
public:
    // Takes ownership of the command line (may be null).
    explicit CommandLineEvent(CommandLine* line) : m_line(line) {}
    ~CommandLineEvent() override;

    CommandLine* GetCommandLine() const { return m_line; }

private:
    CommandLine* m_line = nullptr;
};
