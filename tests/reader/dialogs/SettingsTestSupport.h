#pragma once
// What the settings window tests share: the user's click on a framework-drawn
// button (colour buttons and links), which the headless peers do not make, sent as
// the press and release of the left button at the button's middle; and the
// click on a row of an owner-drawn list.

#include "framework/Event.h"
#include "framework/ui/Component.h"
#include "framework/ui/OwnerDrawnList.h"

inline bool ClickAt(Component& target, const Point& local)
{
    Point origin(0, 0);
    target.ScreenToLocal(origin);
    const Point at(local.x - origin.x, local.y - origin.y);
    MouseEvent press(MouseEvent::kPress, MouseEvent::kLeftButton, at, 0);
    MouseEvent release(MouseEvent::kRelease, MouseEvent::kLeftButton, at, 0);
    const bool pressed = target.HandleEvent(EventMouse, &press);
    return target.HandleEvent(EventMouse, &release) && pressed;
}

inline bool ClickDrawnButton(Component& button)
{
    Size size;
    button.GetSize(size);
    return ClickAt(button, Point(size.width / 2, size.height / 2));
}

inline bool ClickListRow(OwnerDrawnList& list, int index)
{
    const Rect row = list.RowRect(index);
    return ClickAt(list, Point(row.x + row.width / 2, row.y + row.height / 2));
}
