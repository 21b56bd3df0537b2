#pragma once
// The two settings of auto scroll: how long one page height takes to scroll by,
// and how far one tick moves. The Auto Scroll Settings dialog reads and writes
// them through these functions; a running auto scroll takes a new duration at its
// next speed change or start.

#include "framework/Settings.h"

constexpr int kAutoScrollMinDuration = 1000;
constexpr int kAutoScrollMaxDuration = 90000;
constexpr int kAutoScrollDefaultDuration = 30000;

// Values of "AutoScroll.ScrollBy"; any other value steps one pixel.
enum AutoScrollBy : int {
    kScrollByPixel = 0,
    kScrollByTwoPixels = 1,
    kScrollByLine = 2,
    kScrollByPage = 3,
};
constexpr int kAutoScrollDefaultScrollBy = kScrollByTwoPixels;

extern const char16_t kAutoScrollPageDurationKey[];
extern const char16_t kAutoScrollScrollByKey[];

// Writes the two defaults where absent.
void WriteAutoScrollDefaults();
int ClampAutoScrollDuration(int duration);
// Writes the defaults where absent, then answers the stored duration (clamped),
// the allowed range and the stored scroll-by.
void GetAutoScrollSettings(int& duration, int& minimum, int& maximum, int& scrollBy);
// Stores the duration clamped to the allowed range, and the scroll-by.
void SetAutoScrollSettings(int duration, int scrollBy);
