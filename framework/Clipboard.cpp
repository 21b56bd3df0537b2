/*
 * Keeps at most one Clipboard behind a static pointer, which stays null until Create succeeds.
 */
#include "framework/Clipboard.h"

namespace {

Clipboard* s_clipboard = nullptr;

}  // namespace

// The base owns and deletes the peer; m_clipboardPeer is the same object, kept under its own type
// for RegisterType.
Clipboard::Clipboard(ClipboardPeer* peer) : DataObject(peer), m_clipboardPeer(peer) {}

bool Clipboard::Create()
{
    if (s_clipboard)
        return false;
    ClipboardPeer* peer = CreateClipboardPeer();
    if (!peer)
        return false;
    s_clipboard = new Clipboard(peer);
    return true;
}

void Clipboard::Destroy()
{
    delete s_clipboard;
    s_clipboard = nullptr;
}

Clipboard* Clipboard::Instance()
{
    return s_clipboard;
}

void Clipboard::RegisterFormat(u32 type, const String& name)
{
    m_clipboardPeer->RegisterType(type, name);
}
