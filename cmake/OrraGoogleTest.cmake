# GoogleTest: natively the installed library; for Windows it is built from the
# sources that Debian's googletest package installs under /usr/src/googletest.
include(GoogleTest)

if(WIN32 OR ORRA_GTEST_FROM_SOURCE)
  set(ORRA_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources")
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory("${ORRA_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  add_library(orra_gtest_main INTERFACE)
  target_link_libraries(orra_gtest_main INTERFACE gtest gtest_main)
else()
  find_package(GTest REQUIRED)
  add_library(orra_gtest_main INTERFACE)
  target_link_libraries(orra_gtest_main INTERFACE GTest::gtest GTest::gtest_main)
endif()
