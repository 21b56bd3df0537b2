#pragma once
// A scratch folder for tests that touch files. Paths are in the system's Windows
// form, so one test runs in both builds: natively the headless file peer is rooted
// in ORRA_TEST_TMP, and under Wine the same folder is reached through drive Z:.
// Each running test gets its own folder, as CTest runs tests side by side.

#include "foundation/File.h"

class TestFolder {
public:
    // An empty folder <scratch root>\<suite>.<test>-<name>; whatever an earlier run
    // left there is deleted first.
    explicit TestFolder(const char* name);
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // False when the folder could not be made; the tests then fail on their files.
    bool IsReady() const { return m_ready; }
    const String& Path() const { return m_path; }
    // The folder's path + "\" + name; the name is text of code page 1.
    String PathOf(const char* name) const;
    File FileNamed(const char* name) const;
    File Folder() const;

private:
    String m_path;
    bool m_ready = false;
};

// Deletes a folder with everything below it; false when something stays.
bool DeleteTree(File& folder);

// One per build (TestFolderHeadless.cpp, TestFolderWin32.cpp): makes the scratch
// root, ORRA_TEST_TMP or else "test-tmp" in the current folder, and answers it in
// the Windows form.
bool GetScratchRoot(String& path);
