#pragma once
// What the dialog tests share: finding a dialog's controls by id, the dialog
// that holds the keyboard focus (the one just opened), and reading back what the
// headless control peers show.

#include <string>
#include <vector>

#include "framework/ui/Container.h"
#include "framework/ui/FrameworkDialog.h"
#include "platform/headless/HeadlessComponentPeer.h"
#include "platform/headless/HeadlessControlPeer.h"
#include "platform/headless/HeadlessUiState.h"

// The first control of that id, depth first; null when there is none.
inline Component* FindControl(Container& root, int id)
{
    for (int i = 0; i < root.ChildCount(); ++i) {
        Component* child = root.ChildAt(i);
        if (child->GetId() == id)
            return child;
        if (child->IsContainer()) {
            if (Component* found = FindControl(*static_cast<Container*>(child), id))
                return found;
        }
    }
    return nullptr;
}

// The window of the focused control, as the dialog it is; null without focus.
template <typename Dialog>
Dialog* FocusedDialog()
{
    auto* peer = static_cast<HeadlessComponentPeer*>(HeadlessUi().focused);
    if (!peer || !peer->Owner())
        return nullptr;
    Window* window = peer->Owner()->GetWindow();
    return window ? static_cast<Dialog*>(static_cast<FrameworkDialog*>(window)) : nullptr;
}

inline std::u16string PeerText(Component& control)
{
    auto* peer = static_cast<HeadlessComponentPeer*>(control.Peer());
    return peer ? peer->Text() : std::u16string();
}

inline std::vector<std::u16string> PeerItems(Component& control)
{
    auto* peer = static_cast<HeadlessComponentPeer*>(control.Peer());
    return peer ? peer->Items() : std::vector<std::u16string>();
}
