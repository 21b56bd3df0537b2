/*
 * Makes a folder named after the process id in the temporary folder and sets it as the process's
 * current folder.
 */
#include "tools/layoutdigest/ScratchFolder.h"

#include <windows.h>

#include <string>

// The Windows file peer reads relative names from the current folder.
bool EnterScratchFolder()
{
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH, temp);
    if (length == 0 || length > MAX_PATH)
        return false;
    const std::wstring base = std::wstring(temp) + L"orra-layoutdigest-" + std::to_wstring(::GetCurrentProcessId());
    // A folder already there is kept and used with whatever it holds.
    if (!::CreateDirectoryW(base.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    return ::SetCurrentDirectoryW(base.c_str()) != 0;
}
