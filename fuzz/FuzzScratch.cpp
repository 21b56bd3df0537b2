/*
 * Gives the fuzz targets a private folder to read their input from and one way to stop on a broken
 * check. The first WriteFuzzInput call makes the folder; later calls reuse it through s_folder and
 * replace the file of the same name. A failed step there ends in FuzzFailure.
 */
#include "fuzz/FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <unistd.h>

namespace {

std::string s_folder;

void RemoveFolder()
{
    if (s_folder.empty())
        return;
    if (DIR* dir = opendir(s_folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                std::remove((s_folder + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(s_folder.c_str());
}

void EnsureFolder()
{
    if (!s_folder.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orra-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        FuzzFailure("cannot make the scratch folder");
    s_folder = pattern;
    // Set before WriteFuzzInput builds its File, so that the name is resolved inside the new
    // folder.
    setenv("ORRA_FILE_ROOT", s_folder.c_str(), 1);
    std::atexit(RemoveFolder);
}

}  // namespace

void FuzzFailure(const char* what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    // abort skips the atexit handlers, so the folder stays on disk after a failure.
    std::abort();
}

File WriteFuzzInput(const char* name, const u8* data, std::size_t size)
{
    EnsureFolder();
    File file(name);
    if (file.Exists() && !file.Delete())
        FuzzFailure("cannot delete the previous input");
    if (file.Create(0, 0) != 0 || file.Open(kFileWrite) != 0)
        FuzzFailure("cannot create the input file");
    if (size > 0 && file.Write(data, u32(size)) != 0)
        FuzzFailure("cannot write the input file");
    file.Close();
    return file;
}
