#pragma once
// What the theme tests share: a fresh file root, settings store, system services
// and current application per test, so the "Themes" data folder and the
// ThemeManager's settings start empty; a view that records the events it gets;
// and helpers that write theme files key by key and make small PNGs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/CommandTarget.h"

class Image;

using Bytes = std::vector<u8>;
using KeyValues = std::vector<std::pair<std::string, Bytes>>;

std::string Narrow(const String& text);

class RecordingView : public CommandTarget {
public:
    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    bool HandleEvent(EventType type, Event* payload) override;
    void PostEvent(EventType type, Event* payload, int mode) override;

    std::vector<EventType> sent;
    std::vector<EventType> posted;
    std::function<void()> onEvent;  // runs inside HandleEvent
};

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The Themes data folder (made when missing).
    File ThemesFolder() const;
    File ThemeFileNamed(const char* fileName) const;
    // A plain keyed record file of the theme type holding exactly these values.
    void WriteThemeFile(const File& file, const KeyValues& values) const;
    Bytes ReadValue(const File& file, const char* key, bool* present = nullptr) const;

    String m_appName{u"Orra Reader"};
    RecordingView m_app;
};

// PNG bytes of a grey image w x h (depth 8), every pixel `level`.
Bytes GreyPng(int width, int height, u8 level);
// A new Image (the caller releases it) from GreyPng.
Image* GreyImage(int width, int height, u8 level);
