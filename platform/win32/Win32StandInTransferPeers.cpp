// Stand-ins for the clipboard and drag data peers, so that programs on the
// application peer link before those peers exist: each answers null, which the
// framework takes as "no clipboard" and "no drag data". This file goes when the
// real peers land.

#include "framework/TransferPeer.h"

ClipboardPeer* CreateClipboardPeer()
{
    return nullptr;
}

DragDataPeer* CreateDragDataPeer(DragEvent*, const DragDescription&)
{
    return nullptr;
}
