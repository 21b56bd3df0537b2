/*
 * Gives a test its own empty folder under the scratch root and builds paths and File objects
 * inside it. The constructor names the folder after the running test, removes what an earlier run
 * left there through DeleteTree, then creates it anew and sets m_ready by checking that it exists.
 */
#include "tests/foundation/TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CollectEntries final : public FileVisitor {
public:
    bool Visit(File& file) override
    {
        String name;
        file.GetName(name);
        // The entries "." and ".." stand for the folder itself and its parent; DeleteTree would
        // otherwise recurse into them.
        bool dotName = (name.Length() == 1 && name.At(0) == u'.') ||
                       (name.Length() == 2 && name.At(0) == u'.' && name.At(1) == u'.');
        if (!dotName) {
            entries.push_back(std::make_unique<File>(file));
        }
        return true;
    }

    std::vector<std::unique_ptr<File>> entries;
};

std::string RunningTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "global";
    // Test names can hold characters such as the "/" of parameterized tests, which would split the
    // path; they become "_".
    for (char& c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!plain) {
            c = '_';
        }
    }
    return name;
}

}  // namespace

bool DeleteTree(File& folder)
{
    if (!folder.Exists()) {
        return true;
    }
    if (!folder.IsFolder()) {
        return folder.Delete();
    }
    // The entries are gathered first, so nothing is deleted while the listing is still running.
    CollectEntries collect;
    folder.List(collect, String(), false);
    for (auto& entry : collect.entries) {
        if (entry->IsFolder()) {
            DeleteTree(*entry);
        } else {
            entry->Delete();
        }
    }
    return folder.Delete();
}

TestFolder::TestFolder(const char* name)
{
    if (!GetScratchRoot(m_path)) {
        return;
    }
    std::string leaf = RunningTestName() + "-" + name;
    m_path.AppendWide(u"\\");
    m_path.AppendNarrow(leaf.c_str(), kCodePageHandheld);
    File folder(m_path);
    DeleteTree(folder);
    folder.CreateFolder();
    m_ready = folder.IsFolder();
}

String TestFolder::PathOf(const char* name) const
{
    String path(m_path);
    path.AppendWide(u"\\");
    path.AppendNarrow(name, kCodePageHandheld);
    return path;
}

File TestFolder::FileNamed(const char* name) const
{
    return File(PathOf(name));
}

File TestFolder::Folder() const
{
    return File(m_path);
}
