#pragma once
// The about box: a small palette window showing the program's art with the version
// and build date written on it, and two link rows (the online help and the store's
// home page) that open in the browser when clicked. The program's wiring keeps the
// one there is: showing it again brings it forward. Closed, it deletes itself. Enter closes it through a default button kept out of
// sight. Typing a hidden word swaps the art for its alternate, and back.

#include <array>

#include "foundation/String.h"
#include "framework/EventHandler.h"
#include "framework/Geometry.h"
#include "framework/ui/Window.h"

class Font;
class Image;
class KeyEvent;
class MouseEvent;
class PushButton;

class AboutBox : public Window, private EventHandler {
public:
    static constexpr int kRowCount = 2;
    static constexpr int kNoArtWidth = 420;
    static constexpr int kNoArtHeight = 541;
    static const char16_t kHiddenWord[];

    AboutBox();
    ~AboutBox() override;

    void GetPreferredSize(Size& size) override;
    void DoLayout() override;
    void Paint(Graphics& graphics) override;

    bool ShowsAlternateArt() const { return m_alternate; }
    // Where row i's link text was drawn (computed at the first paint or click).
    Rect LinkRect(int row);
    int PressedRow() const { return m_pressed; }
    bool PointerInside() const { return m_inside; }

private:
    struct LinkRow {
        String caption;
        String text;
        String page;
        Rect hot;
    };

    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnMouse(MouseEvent& event);
    bool OnKey(const KeyEvent& event);
    void LoadArt(int id);
    // The art's place in the window and its scale b / a.
    Rect ArtRect(int& b, int& a);
    void LayoutRows(Graphics& graphics);
    void MeasureRows();
    int RowAt(const Point& point);
    void RedrawRow(int row);

    Image* m_art = nullptr;  // one reference, or null
    Font* m_versionFont = nullptr;  // one reference each
    Font* m_captionFont = nullptr;
    Font* m_linkFont = nullptr;
    PushButton* m_ok = nullptr;  // a child, owned as such
    LinkRow m_rows[kRowCount];
    bool m_rowsMeasured = false;
    int m_pressed = -1;
    bool m_inside = false;
    std::array<char16_t, 6> m_typed{};
    bool m_alternate = false;
};
