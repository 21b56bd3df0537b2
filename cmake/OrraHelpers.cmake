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

# orra_add_library(name SOURCES a.cpp ... DEPS lib ... [PEERS name_peers])
# Includes are rooted at the repository, so a header is named by its path:
# #include "foundation/String.h". PEERS names the platform's implementation of the
# peer factories this library declares (see orra_add_peers): its objects go into
# this library's own archive, so the layer and its factories link as one and the
# graph of libraries stays the graph of layers, with no cycle.
function(orra_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PEERS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${ORRA_ROOT}")
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PEERS)
    target_link_libraries(${name} PRIVATE ${ARG_PEERS})
  endif()
  orra_target_options(${name})
endfunction()

# orra_add_peers(layer SOURCES a.cpp ... LIBS lib ...)
# Called by the platform folder, before the layers: the peers of one layer for the
# configured platform, as the object library <layer>_peers that the layer links
# (orra_add_library's PEERS). The peer sources see every header (they implement
# interfaces of their own layer and use the layers below) but link nothing of
# their own except LIBS (system libraries, embedded resources), which reach every
# program that links the layer. A layer whose peers this platform does not have
# yet gets an empty <layer>_peers. orra_platform gathers the layers that have
# peers, for programs and tests that want the whole platform.
function(orra_add_peers layer)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    add_library(${layer}_peers INTERFACE)
    return()
  endif()
  add_library(${layer}_peers OBJECT ${ARG_SOURCES})
  target_include_directories(${layer}_peers PUBLIC "${ORRA_ROOT}")
  if(ARG_LIBS)
    target_link_libraries(${layer}_peers INTERFACE ${ARG_LIBS})
  endif()
  orra_target_options(${layer}_peers)
  if(NOT TARGET orra_platform)
    add_library(orra_platform INTERFACE)
  endif()
  target_link_libraries(orra_platform INTERFACE ${layer})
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
