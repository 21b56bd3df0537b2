/*
 * Only supplies its peer kind; TextField's protected constructor realizes it.
 */
#include "framework/ui/TextView.h"

TextView::TextView(int id, Component* parent) : TextField(id, CreateComponentPeer(id, kPeerTextView, this, parent), parent)
{
}
