# Helpers shared by every folder: one to add a library, one to add its tests.

get_filename_component(ORRA_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# Warnings and sanitizer flags for the project's own targets only.
function(orra_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(ORRA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(WIN32)
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501)
  endif()
endfunction()

# orra_add_library(name SOURCES a.cpp ... DEPS lib ...)
# Includes are rooted at the repository, so a header is named by its path:
# #include "foundation/String.h".
function(orra_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${ORRA_ROOT}")
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  orra_target_options(${name})
endfunction()

# orra_add_test(name SOURCES a.cpp ... DEPS lib ...)
# Under the Windows toolchain the test runs through CMAKE_CROSSCOMPILING_EMULATOR.
function(orra_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orra_gtest_main)
  orra_target_options(${name})
  if(WIN32)
    target_link_options(${name} PRIVATE -static)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORRA_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
