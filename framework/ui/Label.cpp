/*
 * Passes the text to and from the native peer by property requests; the label keeps no copy, so
 * GetText asks the peer each time.
 */
#include "framework/ui/Label.h"

#include "framework/ui/ControlProperty.h"

Label::Label(int id, const String& text, Component* parent)
    : Component(id, CreateComponentPeer(id, kPeerLabel, this, parent), parent)
{
    ControlTextProperty(*this, kPropertySetText, text);
    ControlProperty(*this, kPropertyRealize, nullptr);
}

void Label::GetText(String& text)
{
    ControlProperty(*this, kPropertyGetText, &text);
}

void Label::SetText(const String& text)
{
    ControlTextProperty(*this, kPropertySetText, text);
}
