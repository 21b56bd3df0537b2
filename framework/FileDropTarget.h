#pragma once
// The ready-made handler for dropping files: it accepts a drag when at least one
// dragged file ends with one of its extensions, redraws its component when the
// acceptance changes (so the component can show it), and on the drop posts one
// EventOpenFile (or EventOpenFileAlternate) per accepted file, as one batch.
// Dropped file lists come from other programs: items that give no file, or no
// matching name, are skipped.

#include "framework/EventHandler.h"

class DragEvent;
class File;
class ObjectList;
class String;

// The part of a component that the drop target redraws (the component tree draws
// its tree, invalidates and updates at once).
class DropRedrawTarget {
public:
    virtual ~DropRedrawTarget() = default;
    virtual void RedrawForDrop() = 0;
};

class FileDropTarget : public EventHandler {
public:
    // The component is borrowed and may be null.
    explicit FileDropTarget(DropRedrawTarget* component);
    FileDropTarget(const FileDropTarget&) = delete;
    FileDropTarget& operator=(const FileDropTarget&) = delete;
    ~FileDropTarget() override;

    // Accepts names ending with the text, in any letter case (".zdb").
    void AddExtension(const String& extension);
    // Post EventOpenFileAlternate instead of EventOpenFile.
    void SetAlternate(bool alternate) { m_alternate = alternate; }
    // Where the open requests go; null (the default) means the current application.
    void SetTarget(CommandTarget* target) { m_target = target; }
    bool IsAccepted() const { return m_accepted; }

    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    bool IsAcceptable(const File& file) const;
    bool Drop(DragEvent& drag);

    DropRedrawTarget* m_component = nullptr;
    ObjectList* m_extensions = nullptr;
    bool m_accepted = false;
    bool m_alternate = false;
    CommandTarget* m_target = nullptr;
};
