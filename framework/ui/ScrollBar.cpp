/*
 * Gives Slider a direction and step sizes on a peer of its own kind; the inherited range and value
 * calls work on that peer. Steps and page size go straight to it, and no copy is kept here.
 */
#include "framework/ui/ScrollBar.h"

#include "framework/ui/ControlProperty.h"

ScrollBar::ScrollBar(int id, bool vertical, Component* parent)
    : Slider(id, CreateComponentPeer(id, kPeerScrollBar, this, parent), parent), m_vertical(vertical)
{
    // The peer reads the direction when it is realized.
    ControlProperty(*this, kPropertyRealize, nullptr);
}

void ScrollBar::SetLineStep(int step)
{
    ControlIntProperty(*this, kPropertySetLineStep, step);
}

void ScrollBar::SetPageStep(int step)
{
    ControlIntProperty(*this, kPropertySetPageStep, step);
}

void ScrollBar::SetPageSize(int size)
{
    ControlIntProperty(*this, kPropertySetPageSize, size);
}
