/*
 * Keeps the two auto scroll values in the settings store, with the duration clamped on writing and
 * again on reading, while the scroll-by passes through as it is.
 */
#include "reader/views/AutoScrollSettings.h"

#include "foundation/String.h"

const char16_t kAutoScrollPageDurationKey[] = u"AutoScroll.PageDuration";
const char16_t kAutoScrollScrollByKey[] = u"AutoScroll.ScrollBy";

void WriteAutoScrollDefaults()
{
    Settings::SetIntIfAbsent(String(kAutoScrollPageDurationKey), kAutoScrollDefaultDuration);
    Settings::SetIntIfAbsent(String(kAutoScrollScrollByKey), kAutoScrollDefaultScrollBy);
}

int ClampAutoScrollDuration(int duration)
{
    // Both ends are allowed values: 500 becomes 1000, 120000 becomes 90000, and 90000 stays.
    if (duration < kAutoScrollMinDuration)
        return kAutoScrollMinDuration;
    if (duration > kAutoScrollMaxDuration)
        return kAutoScrollMaxDuration;
    return duration;
}

void GetAutoScrollSettings(int& duration, int& minimum, int& maximum, int& scrollBy)
{
    WriteAutoScrollDefaults();
    // Set before the reads, so a GetInt that stores nothing still leaves usable values in the
    // caller's variables.
    duration = kAutoScrollDefaultDuration;
    scrollBy = kAutoScrollDefaultScrollBy;
    Settings::GetInt(String(kAutoScrollPageDurationKey), duration);
    Settings::GetInt(String(kAutoScrollScrollByKey), scrollBy);
    // The store is outside input: a value written by hand must not run the timer at
    // a period the dialog could never have set.
    duration = ClampAutoScrollDuration(duration);
    minimum = kAutoScrollMinDuration;
    maximum = kAutoScrollMaxDuration;
}

void SetAutoScrollSettings(int duration, int scrollBy)
{
    Settings::SetInt(String(kAutoScrollPageDurationKey), ClampAutoScrollDuration(duration));
    Settings::SetInt(String(kAutoScrollScrollByKey), scrollBy);
}
