/*
 * Builds a path from the running test's suite and name plus a tag, under the folder
 * BookFormatsTest, and saves the book there, so saving twice with one tag in a test writes the
 * same file.
 */
#include "tests/book/formats/BookFiles.h"

#include <gtest/gtest.h>

#include <string>

std::unique_ptr<File> TestBookFolder()
{
    std::unique_ptr<File> folder(new File("BookFormatsTest"));
    if (!folder->IsFolder())
        folder->CreateFolder();
    return folder;
}

std::unique_ptr<File> SaveTestBook(const Bytes& bytes, const char* tag)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    // The names of parameterised tests contain slashes, which would otherwise be taken as folder
    // separators.
    for (char& c : name) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    name += "-";
    name += tag;
    name += ".zdb";
    std::unique_ptr<File> folder = TestBookFolder();
    String fileName(name.c_str(), kCodePageHandheld);
    std::unique_ptr<File> file(new File(*folder, fileName));
    EXPECT_EQ(SaveBookBytes(*file, bytes), 0) << name;
    return file;
}

void PokeU16(Bytes& bytes, std::size_t at, u16 value)
{
    bytes[at] = u8(value >> 8);
    bytes[at + 1] = u8(value);
}

