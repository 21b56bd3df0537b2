/*
 * Draws the battery state and asks for a redraw on each timer tick while active. The timer belongs
 * to the view; the gauge starts and stops it and remembers in m_timerRunning whether it runs.
 * Paint queries the power state afresh, so no reading is kept between ticks.
 */
#include "reader/views/BatteryGauge.h"

#include <algorithm>

#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "reader/ReaderEvents.h"
#include "reader/views/PageControl.h"
#include "resources/ResourceIds.h"

BatteryGauge::BatteryGauge(int id, Component& view)
    : m_id(id)
    , m_view(view)
{
    m_images[kOnBattery] = Image::LoadResource(kResourceBatteryOnBattery);
    m_images[kCharging] = Image::LoadResource(kResourceBatteryCharging);
    m_images[kOnMains] = Image::LoadResource(kResourceBatteryOnMains);
}

BatteryGauge::~BatteryGauge()
{
    m_view.StopTimer(EventBatteryTimer);
    for (Image* image : m_images) {
        if (image)
            image->Release();
    }
}

void BatteryGauge::SetActive(bool active)
{
    m_active = active;
    // Tested against m_timerRunning because m_active starts true with no timer running; comparing
    // m_active would keep the first SetActive(true) from starting it.
    if (active && !m_timerRunning) {
        m_view.StartTimer(kPeriod, kPeriod, EventBatteryTimer);
        m_timerRunning = true;
    } else if (!active && m_timerRunning) {
        m_view.StopTimer(EventBatteryTimer);
        m_timerRunning = false;
    }
}

void BatteryGauge::SetColors(const Color& text, const Color& background, const Color& selection)
{
    m_levelColor.Assign(selection);
    BlendColor(m_tint, text, background, 2, 4);
}

void BatteryGauge::SetBounds(int x, int y, int width, int height)
{
    m_bounds = Rect(x, y, width, height);
}

int BatteryGauge::LevelHeight(int percent)
{
    // Clamping first makes 255 count as 100, a height of 37. Multiplying before dividing keeps
    // precision: 50 gives 1850 / 100 = 18, while 2 gives 0 and Paint draws no bar.
    return std::max(0, std::min(percent, 100)) * kLevelFull / 100;
}

void BatteryGauge::Paint(Graphics& g)
{
    if (!m_active)
        return;
    bool charging = false;
    bool onMains = false;
    int percent = kPowerPercentUnknown;
    SystemServices::PowerStatus(charging, onMains, percent);
    const int x = m_bounds.x;
    const int y = m_bounds.y;
    Picture picture = kOnBattery;
    if (charging) {
        picture = kCharging;
    } else if (onMains) {
        picture = kOnMains;
    } else {
        const int level = LevelHeight(percent);
        if (level > 0) {
            g.SetColor(m_levelColor);
            // The bar grows upward: a level of 18 starts at y + 23.
            g.HighlightRect(x + kLevelLeft, y + kLevelBottom - level, kLevelWidth, level);
        }
    }
    g.SetColor(m_tint);
    g.DrawImage(m_images[picture], Point(x, y), Tint::On);
}

bool BatteryGauge::Handle(EventType type, Event*, CommandTarget&)
{
    // A tick arriving after SetActive(false) asks for no redraw.
    if (type == EventBatteryTimer && m_active)
        RedrawView(m_view, m_bounds, RedrawNow::No);
    return false;
}
