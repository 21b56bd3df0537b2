# Nothing includes upward: every portable folder includes only its own headers and
# those of the layers it links (its target_link_libraries), and no portable folder
# includes anything from platform/, tests/ or tools/. Run as
#   cmake -DROOT=<repository> -P IncludeLayersTest.cmake
# The table mirrors the library graph; a new dependency is added to both. Each
# layer may name only itself and the layers before it in the list, so the table,
# and with it the include graph between layers, has no cycle.
#
# reader/ is seven libraries (reader/CMakeLists.txt): each subfolder is one, and the
# root holds two, the core and the application, told apart by the root's
# Sources.cmake: a root file is the application's when its .cpp is in the
# application's list, and the core's otherwise (the id headers have no .cpp).

cmake_minimum_required(VERSION 3.20)

set(layers foundation framework framework/graphics framework/ui book/layout book/formats themes
    reader/core reader/annotations reader/model reader/views reader/reference reader/dialogs reader/app)
set(allowed_foundation foundation)
set(allowed_framework foundation framework)
set(allowed_framework/graphics foundation framework framework/graphics)
set(allowed_framework/ui foundation framework framework/graphics framework/ui)
set(allowed_book/layout foundation framework framework/graphics book/layout)
set(allowed_book/formats foundation framework framework/graphics book/layout book/formats)
set(allowed_themes foundation framework framework/graphics themes)
set(below_reader foundation framework framework/graphics framework/ui book/layout book/formats themes resources)
set(allowed_reader/core foundation framework framework/graphics framework/ui reader/core)
set(allowed_reader/annotations foundation framework reader/core reader/annotations)
# The model of an open book shows nothing: no UI, no themes, no resources.
set(allowed_reader/model foundation framework framework/graphics book/layout book/formats reader/core
    reader/annotations reader/model)
set(allowed_reader/views ${below_reader} reader/core reader/annotations reader/model reader/views)
set(allowed_reader/reference ${below_reader} reader/core reader/model reader/views reader/reference)
set(allowed_reader/dialogs ${below_reader} reader/core reader/annotations reader/model reader/views reader/dialogs)
set(allowed_reader/app ${below_reader} reader/core reader/annotations reader/model reader/views reader/reference
    reader/dialogs reader/app)

set(faults "")
foreach(layer IN LISTS layers)
  list(FIND layers "${layer}" position)
  foreach(used IN LISTS allowed_${layer})
    list(FIND layers "${used}" usedPosition)
    if(usedPosition GREATER position)
      string(APPEND faults "  the table lets ${layer} include ${used}, a layer above it\n")
    endif()
  endforeach()
endforeach()

set(READER_CORE_SOURCES "")
set(READER_APP_SOURCES "")
include("${ROOT}/reader/Sources.cmake")

# The layer a repository path belongs to.
function(layer_of path out)
  if(path MATCHES "^reader/([^/]+)/")
    set(${out} reader/${CMAKE_MATCH_1} PARENT_SCOPE)
    return()
  endif()
  if(path MATCHES "^reader/([^/]+)\\.[a-z]+$")
    if("${CMAKE_MATCH_1}.cpp" IN_LIST READER_APP_SOURCES)
      set(${out} reader/app PARENT_SCOPE)
    else()
      set(${out} reader/core PARENT_SCOPE)
    endif()
    return()
  endif()
  foreach(prefix framework/graphics framework/ui book/layout book/formats)
    if(path MATCHES "^${prefix}/")
      set(${out} ${prefix} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX MATCH "^[^/]+" top "${path}")
  set(${out} ${top} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/foundation/*.h" "${ROOT}/foundation/*.cpp"
  "${ROOT}/framework/*.h" "${ROOT}/framework/*.cpp"
  "${ROOT}/book/*.h" "${ROOT}/book/*.cpp"
  "${ROOT}/themes/*.h" "${ROOT}/themes/*.cpp"
  "${ROOT}/reader/*.h" "${ROOT}/reader/*.cpp")
foreach(name IN LISTS sources)
  layer_of("${name}" layer)
  if(NOT layer IN_LIST layers)
    string(APPEND faults "  ${name} is in no layer of the table\n")
    continue()
  endif()
  file(STRINGS "${ROOT}/${name}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" target "${line}")
    if(NOT target MATCHES "/")
      continue()  # a header beside the source
    endif()
    layer_of("${target}" used)
    list(FIND allowed_${layer} "${used}" found)
    if(found EQUAL -1)
      string(APPEND faults "  ${name} (${layer}) includes ${target} (${used})\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that point upward or into platform, tests or tools:\n${faults}")
endif()
message(STATUS "every include points down the layers")
