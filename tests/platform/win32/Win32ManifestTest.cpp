#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include <windows.h>

namespace {

// Every program that links the platform carries the manifest, this test program
// too: the common controls it loads are the side-by-side ones of version 6, not
// the system folder's (whose DllGetVersion Wine answers 5.81 for both).
TEST(Win32Manifest, CommonControlsOfVersionSix)
{
    HMODULE controls = ::LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(controls, nullptr);
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameW(controls, path, MAX_PATH), 0u);
    std::wstring lower(path);
    for (wchar_t& c : lower)
        c = wchar_t(std::towlower(c));
    EXPECT_NE(lower.find(L"\\winsxs\\"), std::wstring::npos) << "loaded from " << std::string(lower.begin(), lower.end());
    EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos);
    ::FreeLibrary(controls);
}

}  // namespace
