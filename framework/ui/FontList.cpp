/*
 * Every operation here is a property request to the native peer, made when the list is
 * constructed; the selection is not kept in a member.
 */
#include "framework/ui/FontList.h"

#include "framework/ui/ControlProperty.h"

FontList::FontList(int id, const String& face, Component* parent)
    : DropDownList(id, CreateComponentPeer(id, kPeerFontList, this, parent), parent)
{
    // The face is requested before the realize request is sent.
    SelectText(face);
    ControlProperty(*this, kPropertyRealize, nullptr);
}

void FontList::GetSelectedText(String& face)
{
    ControlProperty(*this, kPropertyGetSelectedText, &face);
}

void FontList::SelectText(const String& face)
{
    ControlTextProperty(*this, kPropertySelectText, face);
}
