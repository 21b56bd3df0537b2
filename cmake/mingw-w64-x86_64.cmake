# Cross toolchain for the Windows build: Debian's mingw-w64, posix thread model
# (the win32 model lacks std::mutex and std::thread in GCC 12).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The cross-built libpng: tools/setup.sh puts it in <repo>/build/win-prefix, which
# every Windows build folder uses unless told otherwise.
if(NOT ORRA_WIN_PREFIX)
  get_filename_component(ORRA_WIN_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/win-prefix" ABSOLUTE)
endif()
set(ORRA_WIN_PREFIX "${ORRA_WIN_PREFIX}" CACHE PATH "Prefix holding the cross-built libpng")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ORRA_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests run under Wine; tools/wine-run sets up the throwaway prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run")
