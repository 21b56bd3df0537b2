# Nothing includes upward: every portable folder includes only its own headers and
# those of the layers it links (its target_link_libraries), and no portable folder
# includes anything from platform/, tests/ or tools/. Run as
#   cmake -DROOT=<repository> -P IncludeLayersTest.cmake
# The table mirrors the library graph; a new dependency is added to both.

set(layers foundation framework framework/graphics framework/ui book/layout book/formats themes reader)
set(allowed_foundation foundation)
set(allowed_framework foundation framework)
set(allowed_framework/graphics foundation framework framework/graphics)
set(allowed_framework/ui foundation framework framework/graphics framework/ui)
set(allowed_book/layout foundation framework framework/graphics book/layout)
set(allowed_book/formats foundation framework framework/graphics book/layout book/formats)
set(allowed_themes foundation framework framework/graphics themes)
set(allowed_reader foundation framework framework/graphics framework/ui book/layout book/formats themes reader
    resources)

# The layer a repository path belongs to.
function(layer_of path out)
  foreach(prefix framework/graphics framework/ui book/layout book/formats)
    if(path MATCHES "^${prefix}/")
      set(${out} ${prefix} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX MATCH "^[^/]+" top "${path}")
  set(${out} ${top} PARENT_SCOPE)
endfunction()

set(faults "")
foreach(layer IN LISTS layers)
  if(layer STREQUAL "reader")
    file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  else()
    file(GLOB sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    file(RELATIVE_PATH name "${ROOT}" "${source}")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" target "${line}")
      if(NOT target MATCHES "/")
        continue()  # a header beside the source
      endif()
      layer_of("${target}" used)
      list(FIND allowed_${layer} "${used}" found)
      if(found EQUAL -1)
        string(APPEND faults "  ${name} includes ${target}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that point upward or into platform, tests or tools:\n${faults}")
endif()
message(STATUS "every include points down the layers")
