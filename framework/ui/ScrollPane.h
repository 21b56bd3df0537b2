#pragma once
// A view onto a content rectangle larger than the pane, in the pane's own
// coordinates: two scroll bars move the content, and so does dragging it with the
// mouse. The content never leaves a gap inside the view when it is larger than
// the view, and sits at the view's top-left corner when it fits. Subclasses draw
// the content, clipped to the view.

#include "framework/ui/Panel.h"

class ScrollBar;

constexpr int kPaneHorizontalBarId = 112;
constexpr int kPaneVerticalBarId = 113;

class ScrollPane : public Panel {
public:
    ScrollPane(int id, Component* parent);

    virtual void DrawContent(Graphics& graphics, const Rect& view, const Rect& content) = 0;
    void Paint(Graphics& graphics) override;
    void DoLayout() override;

    // Clamped and shown on the bars once the pane was laid out.
    void SetContentRect(const Rect& content, bool redraw);
    void GetViewRect(Rect& view) const { view = m_view; }
    void GetContentRect(Rect& content) const { content = m_content; }

    void ClampContent();
    void SyncScrollBars();
    // The pane's size whose view is of that size, bars and frame around it (the
    // inverse of DoLayout's view).
    void SizeForView(const Size& view, Size& pane);

private:
    friend class ScrollPaneHandler;

    // The view moves to show the content at this origin (clamped), redrawn at once.
    void MoveContent(int x, int y);
    // The thickness of both bars.
    int BarThickness();

    Rect m_view;
    Rect m_content{20, 20, 800, 800};
    ScrollBar* m_horizontal = nullptr;  // children, owned as such
    ScrollBar* m_vertical = nullptr;
    bool m_laidOut = false;
    int m_edge = 0;
};

// The pane's input: the two bars and dragging the content.
class ScrollPaneHandler : public EventHandler {
public:
    explicit ScrollPaneHandler(ScrollPane& pane) : m_pane(pane) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    ScrollPane& m_pane;
    bool m_dragging = false;
    int m_grabX = 0;
    int m_grabY = 0;
};
