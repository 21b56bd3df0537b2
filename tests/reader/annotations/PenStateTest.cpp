/*
 * Checks the highlight pens: the current pen, four colours, and the targets told when they change.
 * The pen state is global, is loaded from the settings at its first use and stays in memory until
 * SavePenSettings writes it and lets it go, so the next call loads it afresh. The tests use that
 * as the end of one run and the start of the next. They write and read the stored bytes directly
 * in the headless store, so the stored form is checked apart from the code that produces it.
 */
#include "reader/annotations/PenState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "framework/CommandTarget.h"
#include "framework/Event.h"
#include "framework/Settings.h"
#include "framework/SettingsStore.h"
#include "platform/headless/HeadlessSettingsStore.h"

namespace {

using Bytes = std::vector<u8>;

// The raw helpers and Settings::Open must use the same name, or the tests would look at other
// values than the pens do.
const String kAppName(u"Orra Reader");

class RecordingTarget : public CommandTarget {
public:
    explicit RecordingTarget(std::vector<std::string>* log = nullptr, const char* name = "") : m_log(log), m_name(name)
    {
    }
    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    // Sent and posted events are logged apart, because the pens send to their window but post to
    // their listeners.
    bool HandleEvent(EventType type, Event*) override
    {
        sent.push_back(type);
        return true;
    }
    void PostEvent(EventType type, Event* payload, int) override
    {
        posted.push_back(type);
        if (m_log)
            m_log->push_back(m_name);
        // A posted payload belongs to the receiver, so it is deleted here; a null one does no
        // harm.
        delete payload;
    }

    std::vector<EventType> sent;
    std::vector<EventType> posted;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// The stored form of a value: a little-endian tag, then the data.
Bytes Stored(u16 tag, const Bytes& data)
{
    // Sized first: GCC 12 at -O3 sees a two-byte vector grown by insert as an
    // out-of-bounds copy.
    Bytes out(2 + data.size());
    // The low byte of the tag comes first, and no length is stored: it follows from the size of
    // the whole value.
    out[0] = u8(tag);
    out[1] = u8(tag >> 8);
    std::copy(data.begin(), data.end(), out.begin() + 2);
    return out;
}

Bytes StoredInt(int v)
{
    return Stored(kSettingTagInt, {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)});
}

class PenStateTest : public testing::Test {
protected:
    // The store is emptied before the settings open, so each test begins as a first run.
    void SetUp() override
    {
        HeadlessSettingsClearAll();
        Settings::Close();
        ASSERT_TRUE(Settings::Open(&kAppName));
    }
    void TearDown() override
    {
        // Ends the pens' run while the settings are still open, so no pen state reaches the next
        // test.
        SavePenSettings();
        Settings::Close();
        HeadlessSettingsClearAll();
    }

    static void Put(const char* key, const Bytes& stored)
    {
        HeadlessSettingsPutRaw(kAppName, String(key, kCodePageHandheld), stored);
    }
    static Bytes Raw(const char* key)
    {
        std::vector<u8> value;
        HeadlessSettingsGetRaw(kAppName, String(key, kCodePageHandheld), value);
        return value;
    }
    static Bytes Rgb(int pen)
    {
        const Color& c = GetPenColor(pen);
        return {c.red, c.green, c.blue};
    }
};

const char* const kPenKeys[] = {"HighlightWindow.Pen1", "HighlightWindow.Pen2", "HighlightWindow.Pen3",
                                "HighlightWindow.Pen4"};
const Bytes kDefaults[] = {{255, 0, 255}, {255, 255, 0}, {0, 255, 255}, {0, 0, 255}};

TEST_F(PenStateTest, FirstRunWritesTheDefaults)
{
    // This first call loads the pens, and loading writes a default for each missing value, which
    // the raw checks then find.
    EXPECT_EQ(GetCurrentPen(), 0);
    EXPECT_EQ(Raw("HighlightWindow.CurrentPen"), StoredInt(0));
    for (int pen = 0; pen < kPenCount; ++pen) {
        SCOPED_TRACE(pen);
        EXPECT_EQ(Raw(kPenKeys[pen]), Stored(kSettingTagBytes, kDefaults[pen]));
        EXPECT_EQ(Rgb(pen), kDefaults[pen]);
    }
    EXPECT_TRUE(PenColorsAreDefault());
}

TEST_F(PenStateTest, StoredValuesAreReadAndBadOnesReadAsDefaults)
{
    struct Case {
        const char* name;
        Bytes currentPen;
        Bytes pen2;
        int expectedPen;
        Bytes expectedColor;
    };
    // A stored pen outside 0 to 3 reads as 0, even 4, unlike one given to SetCurrentPen, which
    // goes to the nearest pen. A colour needs the bytes tag and exactly three bytes. Each value is
    // judged alone, so a bad colour leaves a stored pen of 3 in force.
    const Case cases[] = {
        {"good values", StoredInt(2), Stored(kSettingTagBytes, {1, 2, 3}), 2, {1, 2, 3}},
        {"pen past the four", StoredInt(4), Stored(kSettingTagBytes, {1, 2, 3}), 0, {1, 2, 3}},
        {"negative pen", StoredInt(-1), Stored(kSettingTagBytes, {1, 2, 3}), 0, {1, 2, 3}},
        {"pen under another tag", Stored(kSettingTagBytes, {3, 0, 0, 0}), Stored(kSettingTagBytes, {1, 2, 3}), 0,
         {1, 2, 3}},
        {"colour of two bytes", StoredInt(3), Stored(kSettingTagBytes, {1, 2}), 3, kDefaults[1]},
        {"colour of four bytes", StoredInt(3), Stored(kSettingTagBytes, {1, 2, 3, 4}), 3, kDefaults[1]},
        {"colour of no bytes", StoredInt(3), Stored(kSettingTagBytes, {}), 3, kDefaults[1]},
        {"colour under the int tag", StoredInt(1), StoredInt(0x030201), 1, kDefaults[1]},
        {"colour of three 0xFF bytes", StoredInt(1), Stored(kSettingTagBytes, {255, 255, 255}), 1, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the values held from the case before, so the next read goes to the store. It has
        // to come before the two writes, or saving would overwrite them.
        SavePenSettings();
        Put("HighlightWindow.CurrentPen", c.currentPen);
        Put("HighlightWindow.Pen2", c.pen2);
        EXPECT_EQ(GetCurrentPen(), c.expectedPen);
        EXPECT_EQ(Rgb(1), c.expectedColor);
        EXPECT_EQ(Rgb(0), kDefaults[0]);
    }
}

TEST_F(PenStateTest, ARunThatNeverTouchesThePensLeavesTheStoredValues)
{
    Put("HighlightWindow.CurrentPen", StoredInt(3));
    Put("HighlightWindow.Pen4", Stored(kSettingTagBytes, {9, 8, 7}));
    // Saving loads the pens first if nothing has used them yet. The stored values are therefore
    // written back unchanged, and the missing first pen gets its default.
    SavePenSettings();
    EXPECT_EQ(Raw("HighlightWindow.CurrentPen"), StoredInt(3));
    EXPECT_EQ(Raw("HighlightWindow.Pen4"), Stored(kSettingTagBytes, {9, 8, 7}));
    EXPECT_EQ(Raw("HighlightWindow.Pen1"), Stored(kSettingTagBytes, kDefaults[0]));
}

TEST_F(PenStateTest, ChangesStayInMemoryUntilShutDown)
{
    SetCurrentPen(2);
    SetPenColor(3, Color(10, 20, 30));
    EXPECT_EQ(Raw("HighlightWindow.CurrentPen"), StoredInt(0));
    EXPECT_EQ(Raw("HighlightWindow.Pen4"), Stored(kSettingTagBytes, kDefaults[3]));
    SavePenSettings();
    EXPECT_EQ(Raw("HighlightWindow.CurrentPen"), StoredInt(2));
    EXPECT_EQ(Raw("HighlightWindow.Pen4"), Stored(kSettingTagBytes, {10, 20, 30}));
    // The next run reads them back.
    EXPECT_EQ(GetCurrentPen(), 2);
    EXPECT_EQ(Rgb(3), Bytes({10, 20, 30}));
}

TEST_F(PenStateTest, IndexesOutsideTheFourPensAreClamped)
{
    SetCurrentPen(7);
    EXPECT_EQ(GetCurrentPen(), 3);
    SetCurrentPen(-2);
    EXPECT_EQ(GetCurrentPen(), 0);
    // Compares addresses, so it shows that both indexes lead to the same pen and not merely to
    // equal colours.
    EXPECT_EQ(&GetPenColor(-1), &GetPenColor(0));
    EXPECT_EQ(&GetPenColor(4), &GetPenColor(3));
    SetPenColor(99, Color(1, 1, 1));
    EXPECT_EQ(Rgb(3), Bytes({1, 1, 1}));
}

TEST_F(PenStateTest, ListenersHearOfColourChangesNewestFirst)
{
    std::vector<std::string> order;
    RecordingTarget first(&order, "first");
    RecordingTarget second(&order, "second");
    RecordingTarget window;
    AddPenListener(&first);
    AddPenListener(&second);
    AddPenListener(&first);  // once only
    SetPenColorsWindow(&window);
    EXPECT_EQ(GetPenListenerCount(), 2);

    // A change of pen goes at once to the window alone; the listeners hear only of colours.
    SetCurrentPen(1);
    EXPECT_EQ(window.sent, std::vector<EventType>({EventRefreshCommands}));
    EXPECT_TRUE(first.posted.empty());

    SetPenColor(2, Color(1, 2, 3));
    // The second target was added last and is told first. Adding the first one again neither
    // doubled it nor moved it to the front.
    EXPECT_EQ(order, std::vector<std::string>({"second", "first"}));
    EXPECT_EQ(first.posted, std::vector<EventType>({EventPenColorsChanged}));
    EXPECT_FALSE(PenColorsAreDefault());

    RemovePenListener(&second);
    order.clear();
    ResetPenColors();
    EXPECT_EQ(order, std::vector<std::string>({"first"}));
    EXPECT_TRUE(PenColorsAreDefault());
    // Resetting the colours leaves the chosen pen alone.
    EXPECT_EQ(GetCurrentPen(), 1);

    SavePenSettings();
    // Saving also forgets the listeners and the window. The targets here are local variables, so
    // pointers kept beyond this test would dangle.
    EXPECT_EQ(GetPenListenerCount(), 0);
    SetCurrentPen(2);
    // Still the one event from the first pen change: neither the colour changes nor this later pen
    // change reached the window.
    EXPECT_EQ(window.sent.size(), 1u);
}

}  // namespace
