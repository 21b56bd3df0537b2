#pragma once
// The headless peers of components and top-level windows. They keep bounds,
// shown and enabled state, focus and capture, and write down what the program
// asked of them (invalidated areas, draws, updates, cursor refreshes, drop-target
// registration, control properties) for tests to read back. Framework-drawn
// elements paint into their top-level window's back buffer, which HeadlessWindowPeer
// owns. Timers run on the virtual clock of HeadlessUiState.h; posted events wait
// in the headless event queue and are dropped with their payloads when the
// element goes first.

#include <map>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "framework/ui/ControlNaturalSize.h"
#include "framework/ui/PlatformPeer.h"

class Component;
class HeadlessWindowPeer;

// What the component and window peers share.
template <class Interface>
class HeadlessElement : public Interface {
public:
    // The UI font's average character width; a layout unit is half of it.
    static constexpr int kAverageCharWidth = 6;
    static constexpr int kUnitSize = kAverageCharWidth / 2;

    HeadlessElement(Component* owner, Component* parent, int id, int kind);
    HeadlessElement(const HeadlessElement&) = delete;
    HeadlessElement& operator=(const HeadlessElement&) = delete;
    ~HeadlessElement() override;

    void SetShown(bool shown) override;
    bool IsEnabled() override { return m_enabled; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    void TakeFocus() override;
    bool HasFocus() override;
    void GetInsets(int& top, int& left, int& bottom, int& right) override;
    void GetPosition(Point& position) override;
    void SetPosition(const Point& position) override;
    void GetSize(Size& size) override;
    void SetSize(const Size& size) override;
    void GetFrame(Rect& frame) override;
    void SetFrame(const Rect& frame) override;
    void MinimumSize(Size& size) override { size = m_minimum; }
    void PreferredSize(Size& size) override { size = FallbackNaturalSize(); }
    void MaximumSize(Size& size) override { size = Size(-1, -1); }
    void ScreenToClient(Point& point) override;
    void InvalidateRect(int x, int y, int width, int height) override;
    void Update() override { ++m_updates; }
    void TrackPopupMenu(PopupMenu& menu, int x, int y) override;
    void SetDropTarget(bool accept) override;
    Graphics* NewGraphics(int width, int height) override;
    void PostEvent(EventType type, Event* payload, int mode) override;
    bool Property(int code, void* argument) override;
    void RefreshCursor() override { ++m_cursorRefreshes; }
    void SetTimer(int firstDelay, int period, int timerId) override;
    void KillTimer(int timerId) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    int UnitSize() override { return kUnitSize; }
    int UnitsToPixels(int units) override { return units * kAverageCharWidth / 2; }
    void* NativeHandle() override { return this; }

    // What tests read and set.
    Component* Owner() const { return m_owner; }
    int Kind() const { return m_kind; }
    bool ShownFlag() const { return m_shown; }
    const std::vector<Rect>& Invalidations() const { return m_invalidations; }
    void ClearInvalidations() { m_invalidations.clear(); }
    int Draws() const { return m_draws; }
    int Updates() const { return m_updates; }
    int CursorRefreshes() const { return m_cursorRefreshes; }
    int ImmediateRepaints() const { return m_immediateRepaints; }
    bool IsDropTarget() const { return m_dropTarget; }
    bool HasCapture() const;
    void SetMinimum(const Size& size) { m_minimum = size; }
    // Control properties as the program last set them.
    int IntProperty(int getCode) const;
    const std::u16string& Text() const { return m_text; }
    const std::vector<std::u16string>& Items() const { return m_items; }

protected:
    // Where the element's (0, 0) lies on the screen.
    virtual Point ScreenOrigin() = 0;
    virtual void FrameChanged() {}

    Component* m_owner = nullptr;
    Component* m_parent = nullptr;
    int m_id = 0;
    int m_kind = 0;
    bool m_shown = true;
    bool m_enabled = true;
    Rect m_frame{0, 0, 50, 50};
    Size m_minimum{0, 0};
    std::vector<Rect> m_invalidations;
    int m_draws = 0;
    int m_updates = 0;
    int m_cursorRefreshes = 0;
    int m_immediateRepaints = 0;
    bool m_dropTarget = false;
    std::map<int, int> m_ints;  // by get code
    std::u16string m_text;
    std::vector<std::u16string> m_items;
};

// The peer of panels; HeadlessControlPeer builds on it for the native controls.
class HeadlessComponentPeer : public HeadlessElement<PlatformPeer> {
public:
    HeadlessComponentPeer(int id, int kind, Component* owner, Component* parent);

    // Shown, and the parent visible too.
    bool IsShown() override;
    // A panel asks for the fallback size; a transparent panel keeps the size it has.
    void PreferredSize(Size& size) override;
    // Framework-drawn kinds paint into the window's back buffer (a transparent
    // panel paints nothing of its own); with children, so do the framework-drawn
    // elements below.
    void Draw(bool withChildren) override;
    // The element's area of the window's back buffer; null before it was drawn.
    Image* Snapshot() override;

    // The window-relative position of the element's (0, 0).
    Point WindowOrigin();
    // Paints this element alone into the back buffer.
    void DrawSelf();

protected:
    Point ScreenOrigin() override;
    void FrameChanged() override;

private:
    HeadlessWindowPeer* WindowPeerOf();
};

// Framework-drawn elements (panels, transparent panels, separators) below the root.
void HeadlessDrawFrameworkDescendants(Component& root);
// The user clicks a framework-drawn element at a point of its own. As on Windows,
// the press first gives the element the keyboard focus, which one that may not
// keep hands straight back; then the press and the release arrive at that point,
// in screen coordinates (the element must outlive its press). False for an element
// of another kind or not shown.
bool HeadlessClickPanel(Component& panel, const Point& at);
// The headless peer behind a component, or null.
HeadlessComponentPeer* HeadlessPeerOf(Component& component);
