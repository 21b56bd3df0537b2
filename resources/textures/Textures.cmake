# The sixteen built-in theme textures, drawn by tools/texturegen, by resource id
# (ResourceIds.h). Included by resources/CMakeLists.txt.
set(texture_dir "${CMAKE_CURRENT_LIST_DIR}")
list(APPEND ORRA_RESOURCE_FILES
  "3=${texture_dir}/parchment.png"
  "4=${texture_dir}/canvas.png"
  "5=${texture_dir}/marble.png"
  "6=${texture_dir}/note-paper.png"
  "7=${texture_dir}/legal-pad.png"
  "8=${texture_dir}/torn-parchment.png"
  "9=${texture_dir}/sandstone.png"
  "10=${texture_dir}/papyrus.png"
  "11=${texture_dir}/brushed-aluminum.png"
  "12=${texture_dir}/smoke-and-mirrors.png"
  "13=${texture_dir}/blue-denim.png"
  "14=${texture_dir}/gothic-purple.png"
  "15=${texture_dir}/deep-blue-sea.png"
  "16=${texture_dir}/green-marble.png"
  "17=${texture_dir}/sky.png"
  "18=${texture_dir}/molten-lava.png")
