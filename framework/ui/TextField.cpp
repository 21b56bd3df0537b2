/*
 * Wraps a native edit field: text and selection live in the peer and are fetched on demand, while
 * input kind and length limit are also kept here for the getters.
 */
#include "framework/ui/TextField.h"

#include "framework/ui/ControlProperty.h"

// Delegates to the protected constructor, so the peer is realized exactly once.
TextField::TextField(int id, Component* parent)
    : TextField(id, CreateComponentPeer(id, kPeerTextField, this, parent), parent)
{
}

TextField::TextField(int id, PlatformPeer* peer, Component* parent) : Component(id, peer, parent)
{
    ControlProperty(*this, kPropertyRealize, nullptr);
}

void TextField::SetNumeric(bool numeric)
{
    // Switching numeric off sets the kind to plain text, whatever SetInputKind chose before.
    m_inputKind = numeric ? kInputNumeric : kInputText;
    ControlValueProperty(*this, kPropertySetNumeric, numeric ? 1 : 0);
}

void TextField::SetInputKind(int kind)
{
    m_inputKind = kind;
    ControlValueProperty(*this, kPropertySetInputKind, kind);
}

void TextField::SetMaxLength(int length)
{
    m_maxLength = length;
    ControlValueProperty(*this, kPropertySetMaxLength, length);
}

void TextField::GetText(String& text)
{
    ControlProperty(*this, kPropertyGetText, &text);
}

void TextField::SetText(const String& text)
{
    ControlTextProperty(*this, kPropertySetText, text);
}

void TextField::GetSelection(int* start, int* end)
{
    // Start and end travel as one array; the zeros remain if the peer does not fill it in.
    int range[2] = {0, 0};
    ControlProperty(*this, kPropertyGetSelection, range);
    if (start)
        *start = range[0];
    if (end)
        *end = range[1];
}

void TextField::SetSelection(int start, int end)
{
    int range[2] = {start, end};
    ControlProperty(*this, kPropertySetSelection, range);
}
