# libpng and zlib for both configurations, as the targets orra::png and orra::zlib
# (link those; PNG::PNG and ZLIB::ZLIB exist as well, found the same way).
# Natively they come from Debian's -dev packages. For Windows zlib is Debian's
# mingw-w64 package and libpng the static library that tools/setup.sh
# cross-builds into ORRA_WIN_PREFIX; both are pinned to their static archives
# because the Windows executables are linked -static and Wine has no zlib1.dll.
if(TARGET orra_png)
  return()
endif()

add_library(orra_zlib INTERFACE)
add_library(orra_png INTERFACE)
add_library(orra::zlib ALIAS orra_zlib)
add_library(orra::png ALIAS orra_png)

if(WIN32)
  if(NOT ORRA_WIN_PREFIX)
    get_filename_component(ORRA_WIN_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/win-prefix" ABSOLUTE)
  endif()
  set(ORRA_WIN_PREFIX "${ORRA_WIN_PREFIX}" CACHE PATH "Prefix holding the cross-built libpng")
  find_library(ZLIB_LIBRARY NAMES libz.a PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH)
  find_path(ZLIB_INCLUDE_DIR zlib.h PATHS /usr/x86_64-w64-mingw32/include NO_DEFAULT_PATH)
  find_library(PNG_LIBRARY_RELEASE NAMES libpng16.a PATHS "${ORRA_WIN_PREFIX}/lib" NO_DEFAULT_PATH)
  find_path(PNG_PNG_INCLUDE_DIR png.h PATHS "${ORRA_WIN_PREFIX}/include" NO_DEFAULT_PATH)
  find_package(ZLIB REQUIRED)
  find_package(PNG QUIET)
  if(NOT PNG_FOUND)
    message(WARNING "libpng for Windows not found under ${ORRA_WIN_PREFIX}: run tools/setup.sh "
                    "(or pass -DORRA_WIN_PREFIX=<prefix holding lib/libpng16.a>)")
  endif()
else()
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
endif()

target_link_libraries(orra_zlib INTERFACE ZLIB::ZLIB)
if(TARGET PNG::PNG)
  target_link_libraries(orra_png INTERFACE PNG::PNG orra_zlib)
endif()
