# The built-in art of the framework's controls, drawn by tools/artgen, by resource
# id (ResourceIds.h). Included by resources/CMakeLists.txt.
set(art_dir "${CMAKE_CURRENT_LIST_DIR}")
list(APPEND ORRA_RESOURCE_FILES
  "10106=${art_dir}/arrow-up.png"
  "10107=${art_dir}/arrow-down.png"
  "10000=${art_dir}/color-button-frame.png")
