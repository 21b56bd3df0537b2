#pragma once
// Roots the headless file peer in a fresh folder under ORRA_TEST_TMP for one test,
// with the folder "C:\Books" made, and puts the default root back afterwards.
// The folder is named after the running test, as CTest runs tests side by side,
// and after the process: two runs of one test at once (two CTest runs on one build
// folder) would otherwise empty and write each other's books and sidecars, which
// looks like a reader losing its place. The folder of a test that passed is
// removed; a failed test's is kept to look into.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "foundation/File.h"
#include "foundation/String.h"
#include "platform/headless/PosixFilePeer.h"

class ScratchRoot {
public:
    explicit ScratchRoot(const char* name)
    {
        const char* scratch = std::getenv("ORRA_TEST_TMP");
        EXPECT_NE(scratch, nullptr) << "ORRA_TEST_TMP names the scratch folder";
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::string(scratch ? scratch : "test-tmp") + "/framework-" + name;
        if (test)
            m_root += std::string("-") + test->test_suite_name() + "." + test->name();
        m_root += "-" + std::to_string(long(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root + "/C/Books");
        SetHeadlessFileRoot(m_root.c_str());
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;
    ~ScratchRoot()
    {
        SetHeadlessFileRoot(nullptr);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (test && !test->result()->Failed()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_root, ignored);
        }
    }

    // The POSIX folder that the Windows-form paths map into.
    const std::string& Path() const { return m_root; }

    // Creates an empty file at the Windows-form path.
    static void MakeFile(const char16_t* path)
    {
        File file{String(path)};
        EXPECT_EQ(file.Create(0, 0), 0);
    }

private:
    std::string m_root;
};
