#pragma once
// The first page of a fixed sample passage (UI string 230) in whatever text
// format and theme it is given, framed in black: the preview of the View
// Settings window. It paginates nothing and takes no input; its owner changes
// its look with SetTextFormat.

#include "reader/views/TextPageView.h"

class ThemePreviewView : public TextPageView {
public:
    static constexpr int kMargin = 30;

    ThemePreviewView(int id, Component* parent);
    ~ThemePreviewView() override;

    void Paint(Graphics& graphics) override;
};
