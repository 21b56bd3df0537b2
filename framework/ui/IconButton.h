#pragma once
// A native push button that shows one of the built-in arrow icons at 24 x 24
// pixels: selector 0 the up arrow (resource 106), 1 the down arrow (107). Clicks
// arrive as EventCommand with its id, like a PushButton's.

#include "framework/ui/Component.h"

enum IconSelector : int {
    kIconArrowUp = 0,
    kIconArrowDown = 1,
};

// The arrows' icons. On Windows icons are resources of their own kind, so these
// numbers do not meet the images of the same numbers (the reader's buttons use
// 106 and 107); the same arrows as grey PNG images, 24 x 24, are kept under the
// image ids after them for the platforms that draw them as images.
enum IconButtonResource : int {
    kResourceIconArrowUp = 106,
    kResourceIconArrowDown = 107,
    kResourceIconArrowUpImage = 10106,
    kResourceIconArrowDownImage = 10107,
};

class IconButton : public Component {
public:
    IconButton(int id, int selector, Component* parent);

    int GetIconSelector() const { return m_selector; }

private:
    int m_selector = kIconArrowUp;
};
