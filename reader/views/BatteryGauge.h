#pragma once
// The battery's state in a full-screen reading view on a machine with a battery:
// the level drawn into a battery outline, or a charging or mains picture, redrawn
// every 30 seconds. A page control (PageControl.h): the view adds it to its
// handler chain, lays it out and paints it.
//
// The view calls SetActive whenever it lays itself out; only a change of state
// starts or stops the timer, since starting it again would push the next tick back
// each time and a view laid out often would never see one.

#include "foundation/Color.h"
#include "framework/EventHandler.h"
#include "framework/graphics/Geometry.h"

class Component;
class Graphics;
class Image;

class BatteryGauge : public EventHandler {
public:
    static constexpr int kPeriod = 30000;
    static constexpr int kWidth = 18;
    static constexpr int kHeight = 43;
    // The level bar: a full battery fills this many pixels, bottom-aligned.
    static constexpr int kLevelLeft = 2;
    static constexpr int kLevelWidth = 14;
    static constexpr int kLevelBottom = 41;
    static constexpr int kLevelFull = 37;

    // The view is borrowed and outlives the gauge.
    BatteryGauge(int id, Component& view);
    BatteryGauge(const BatteryGauge&) = delete;
    BatteryGauge& operator=(const BatteryGauge&) = delete;
    // Stops the timer.
    ~BatteryGauge() override;

    int GetId() const { return m_id; }
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    void SetColors(const Color& text, const Color& background, const Color& selection);
    Size PreferredSize() const { return Size(kWidth, kHeight); }
    void SetBounds(int x, int y, int width, int height);
    const Rect& GetBounds() const { return m_bounds; }
    // The height of the level bar for a battery percentage (255: unknown, full).
    static int LevelHeight(int percent);

    void Paint(Graphics& graphics);
    // The timer (EventBatteryTimer) redraws the gauge; never handled, so the view
    // sees the tick too.
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    enum Picture : int { kOnBattery = 0, kCharging = 1, kOnMains = 2 };

    int m_id = 0;
    Component& m_view;
    Rect m_bounds{0, 0, 10, 10};
    bool m_active = true;
    bool m_timerRunning = false;
    Image* m_images[3] = {nullptr, nullptr, nullptr};  // one reference each, or null
    Color m_tint{0, 0, 0};
    Color m_levelColor{0, 0, 0};
};
