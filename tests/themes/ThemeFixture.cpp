/*
 * Gives each theme test its own headless environment and turns keys, values and grey levels into
 * the files and images the tests need. SetUp points process-wide state (file root, settings,
 * system services, current application) at a directory named after the running test, and TearDown
 * takes it down again, theme manager first. The file helpers go through KeyedRecordFile, and
 * GreyImage decodes what GreyPng encoded.
 */
#include "tests/themes/ThemeFixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "foundation/ByteArray.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/Memory.h"
#include "framework/Event.h"
#include "framework/CurrentApplication.h"
#include "framework/DataFolders.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "platform/headless/HeadlessResources.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/PosixFilePeer.h"
#include "themes/Theme.h"
#include "themes/ThemeManager.h"

std::string Narrow(const String& text)
{
    return text.NarrowText(kCodePageHandheld);
}

bool RecordingView::HandleEvent(EventType type, Event*)
{
    sent.push_back(type);
    // The type is recorded before the callback runs, so a callback that looks at sent already
    // finds this event there.
    if (onEvent)
        onEvent();
    return true;
}

// Takes ownership of the payload and deletes it, because nothing is queued for later delivery.
// HandleEvent leaves its payload alone.
void RecordingView::PostEvent(EventType type, Event* payload, int)
{
    posted.push_back(type);
    delete payload;
}

void ThemeTest::SetUp()
{
    const char* scratch = std::getenv("ORRA_TEST_TMP");
    // An unset and an empty variable both give the relative base, for example
    // "test-tmp/themes-ThemeManagerTest.OlderPlatformsGetTimes".
    const std::string base = scratch && *scratch ? scratch : "test-tmp";
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string root = base + "/themes-" + info->test_suite_name() + "." + info->name();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    SetHeadlessFileRoot(root.c_str());
    HeadlessSettingsClearAll();
    HeadlessSystemReset();
    HeadlessResetResources();
    SystemServices::Create();
    Settings::Close();
    ASSERT_TRUE(Settings::Open(&m_appName));
    SetCurrentApplication(&m_app, &m_appName);
}

void ThemeTest::TearDown()
{
    // Goes first, while the settings and services still exist. Some tests have already destroyed
    // the manager, so this also runs with none.
    DestroyThemeManager();
    ClearCurrentApplication(&m_app);
    Settings::Close();
    SystemServices::Destroy();
    HeadlessResetResources();
    HeadlessSettingsClearAll();
    HeadlessSystemReset();
    SetHeadlessFileRoot(nullptr);
}

File ThemeTest::ThemesFolder() const
{
    File* folder = GetDataFolder(kDataFolderThemes);
    EXPECT_NE(folder, nullptr);
    // A method that returns a value cannot use ASSERT, so a missing folder is reported above and a
    // fixed path lets the test go on.
    File copy(folder ? *folder : File(u"C:\\Themes"));
    delete folder;
    return copy;
}

File ThemeTest::ThemeFileNamed(const char* fileName) const
{
    return File(ThemesFolder(), String(fileName, kCodePageHandheld));
}

void ThemeTest::WriteThemeFile(const File& file, const KeyValues& values) const
{
    File target(file);
    if (target.Exists())
        target.Delete();
    KeyedRecordFile keyed(target, kThemeFileType, kKeyedWritable, 0);
    for (const auto& [key, value] : values)
        keyed.SetBytes(String(key.c_str(), kCodePageHandheld), value.data(), u32(value.size()));
    ASSERT_TRUE(keyed.Save());
}

// An empty result can mean a missing key or an empty value; present tells the two apart.
Bytes ThemeTest::ReadValue(const File& file, const char* key, bool* present) const
{
    const KeyedRecordFile keyed(file, kThemeFileType, 0, 0);
    ByteArray* bytes = nullptr;
    const bool found = keyed.GetByteArray(String(key, kCodePageHandheld), bytes);
    if (present)
        *present = found;
    if (!found)
        return {};
    Bytes out(bytes->Data(), bytes->Data() + bytes->ByteLength());
    bytes->Release();
    return out;
}

Bytes GreyPng(int width, int height, u8 level)
{
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = 8;
    // Depth 8 is one byte per pixel and rows have no padding, so a 4 x 3 image takes 12 bytes.
    buffer.rowBytes = width;
    buffer.pixels = static_cast<u8*>(MemAlloc(std::size_t(width) * height));
    std::memset(buffer.pixels, level, std::size_t(width) * height);
    ByteArray* png = PngEncode(&buffer);
    EXPECT_NE(png, nullptr);
    if (!png)
        return {};
    Bytes out(png->Data(), png->Data() + png->ByteLength());
    png->Release();
    return out;
}

Image* GreyImage(int width, int height, u8 level)
{
    const Bytes png = GreyPng(width, height, level);
    ByteArray bytes;
    bytes.AppendBytes(png.data(), u32(png.size()));
    return Image::FromBytes(nullptr, &bytes);
}
