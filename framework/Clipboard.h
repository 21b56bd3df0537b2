#pragma once
// The system clipboard as the process's one DataObject, made by the application at
// start and destroyed at the end. Without it Instance answers null and callers
// skip the transfer. Framework text on the clipboard uses CR line ends and no
// terminator; the platform converts to and from its own form.

#include "framework/DataObject.h"

class Clipboard : public DataObject {
public:
    // False when the clipboard cannot be made (or exists already).
    static bool Create();
    static void Destroy();
    // Borrowed; null outside Create and Destroy.
    static Clipboard* Instance();

    // Tells the platform which of its formats stands for the type.
    void RegisterFormat(u32 type, const String& name);

private:
    explicit Clipboard(ClipboardPeer* peer);
    ClipboardPeer* m_clipboardPeer = nullptr;
};
