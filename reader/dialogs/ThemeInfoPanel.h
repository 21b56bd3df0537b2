#pragma once
// Under the View Settings preview: the chosen theme's name and creator, and its
// web address as a link. The link is opened by the shell only when it is a web
// address (the hyperlink label's rule), since theme files come from anyone.

#include "framework/ui/TransparentPanel.h"

class HyperlinkLabel;
class Label;
class Theme;

class ThemeInfoPanel : public TransparentPanel {
public:
    static constexpr int kId = 391;
    static constexpr int kPartId = 392;

    explicit ThemeInfoPanel(Component* parent);
    ~ThemeInfoPanel() override;

    void ShowTheme(const Theme& theme);

    void GetPreferredSize(Size& size) override;
    void DoLayout() override;

    Label& TitleLine() const { return *m_title; }
    Label& CreatorLine() const { return *m_creator; }
    HyperlinkLabel& Link() const { return *m_link; }

private:
    class Handler;

    Label* m_title = nullptr;
    Label* m_creator = nullptr;
    HyperlinkLabel* m_link = nullptr;
    EventHandler* m_handler = nullptr;  // owned by the chain
};
