/*
 * Reads a dropped file list through the drag data peer, once with the wide and once with the
 * narrow Windows calls. A TestDataObject supplies the names and counts mediums and references,
 * which shows whether the peer gave everything back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "foundation/File.h"
#include "foundation/String.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32DragDataPeer.h"
#include "tests/platform/win32/TestDataObject.h"

namespace {

// Dropped names read through DragQueryFileW on the NT family and DragQueryFileA on
// Windows 9x, each with the length the shell reports, never a fixed buffer.
class DragDataForms : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The setting is shared by the whole process, so it is saved here and restored in
        // TearDown.
        m_was = IsUnicodePlatform();
        SetUnicodePlatformForTesting(GetParam());
    }
    void TearDown() override { SetUnicodePlatformForTesting(m_was); }

private:
    bool m_was = true;
};

INSTANTIATE_TEST_SUITE_P(Forms, DragDataForms, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; });

TEST_P(DragDataForms, NamesComeWholeAndEveryMediumGoesBack)
{
    std::wstring deep = L"C:\\Books";
    // From 8 units, steps of 7 reach 400 after 56 rounds; the file name brings the path to 409,
    // well past MAX_PATH (260).
    while (deep.size() < 400)
        deep += L"\\folder";
    const std::vector<std::wstring> files = {L"C:\\a.zdb", deep + L"\\Deep.zdb"};
    TestDataObject* data = new TestDataObject();
    data->SetFiles(files);
    {
        // The inner scope ends the peer before the reference count is checked.
        DragDescription description;
        description.platformData = static_cast<IDataObject*>(data);
        Win32DragDataPeer peer(description);
        EXPECT_EQ(peer.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            String path;
            ASSERT_TRUE(peer.FileNameAt(i, path));
            EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(path.Data()), path.Length()), files[size_t(i)]);
        }
        String none;
        // Two names make 0 and 1 valid; these are the nearest indexes outside.
        EXPECT_FALSE(peer.FileNameAt(2, none));
        EXPECT_FALSE(peer.FileNameAt(-1, none));
        File* file = nullptr;
        EXPECT_EQ(peer.FileAt(file, 0), kTransferOk);
        ASSERT_NE(file, nullptr);
        delete file;
        // Checked while the peer still lives, so it may not keep a medium between calls.
        EXPECT_EQ(data->Outstanding(), 0) << "every medium went back";
        // Without this, a peer that never asked for data would pass the check above.
        EXPECT_GT(data->Given(), 0);
    }
    EXPECT_EQ(data->References(), 1u) << "the peer let go of the data";
    data->Release();
}

}  // namespace
