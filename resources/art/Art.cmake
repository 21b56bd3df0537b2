# The built-in art of the framework's controls, of the reader's page controls, of
# the book pages (the sidebar mark, the linked-image badge) and of the dialogs (the
# picture buttons, the about box), drawn by tools/artgen, by resource id
# (ResourceIds.h). Included by resources/CMakeLists.txt.
set(art_dir "${CMAKE_CURRENT_LIST_DIR}")
list(APPEND ORRA_RESOURCE_FILES
  "10106=${art_dir}/arrow-up.png"
  "10107=${art_dir}/arrow-down.png"
  "10000=${art_dir}/color-button-frame.png"
  "99=${art_dir}/size-grip.png"
  "100=${art_dir}/slider-left.png"
  "101=${art_dir}/slider-left-pressed.png"
  "102=${art_dir}/slider-right.png"
  "103=${art_dir}/slider-right-pressed.png"
  "104=${art_dir}/bookmark-off.png"
  "105=${art_dir}/bookmark-on.png"
  "106=${art_dir}/bookmark-off-pressed.png"
  "107=${art_dir}/bookmark-on-pressed.png"
  "108=${art_dir}/bookmark-disabled.png"
  "109=${art_dir}/bookmark-disabled-on.png"
  "110=${art_dir}/note-count-off.png"
  "111=${art_dir}/note-count-on.png"
  "112=${art_dir}/note-count-off-pressed.png"
  "113=${art_dir}/note-count-on-pressed.png"
  "114=${art_dir}/note-count-disabled.png"
  "115=${art_dir}/note-count-disabled-on.png"
  "116=${art_dir}/back-off.png"
  "117=${art_dir}/back-on.png"
  "118=${art_dir}/back-off-pressed.png"
  "119=${art_dir}/back-on-pressed.png"
  "120=${art_dir}/back-disabled.png"
  "121=${art_dir}/back-disabled-on.png"
  "134=${art_dir}/page-divider.png"
  "135=${art_dir}/battery.png"
  "136=${art_dir}/battery-charging.png"
  "137=${art_dir}/battery-mains.png"
  "10001=${art_dir}/sidebar-mark.png"
  "10007=${art_dir}/linked-image-badge.png"
  "180=${art_dir}/history.png"
  "181=${art_dir}/history-pressed.png"
  "182=${art_dir}/history-disabled.png"
  "2=${art_dir}/about.png"
  "401=${art_dir}/about-night.png"
  "122=${art_dir}/click-top-bottom.png"
  "123=${art_dir}/click-top-bottom-on.png"
  "124=${art_dir}/click-top-bottom-pressed.png"
  "125=${art_dir}/click-top-bottom-on-pressed.png"
  "126=${art_dir}/click-top-bottom-disabled.png"
  "127=${art_dir}/click-top-bottom-disabled-on.png"
  "128=${art_dir}/click-left-right.png"
  "129=${art_dir}/click-left-right-on.png"
  "130=${art_dir}/click-left-right-pressed.png"
  "131=${art_dir}/click-left-right-on-pressed.png"
  "132=${art_dir}/click-left-right-disabled.png"
  "133=${art_dir}/click-left-right-disabled-on.png"
  "162=${art_dir}/zoom-in.png"
  "163=${art_dir}/zoom-in-on.png"
  "164=${art_dir}/zoom-in-pressed.png"
  "165=${art_dir}/zoom-in-on-pressed.png"
  "166=${art_dir}/zoom-in-disabled.png"
  "167=${art_dir}/zoom-in-disabled-on.png"
  "168=${art_dir}/zoom-out.png"
  "169=${art_dir}/zoom-out-on.png"
  "170=${art_dir}/zoom-out-pressed.png"
  "171=${art_dir}/zoom-out-on-pressed.png"
  "172=${art_dir}/zoom-out-disabled.png"
  "173=${art_dir}/zoom-out-disabled-on.png")
# Also drawn there, but not listed: orra-reader.png, the picture in the
# introduction book. The program's icons and the icon buttons' arrows are icon
# resources of the Windows programs (IconButton.h), drawn there too.
# The program's icons are listed here too, not in the program's own resource
# script: every resource script numbers the single images of its icons from 1,
# so icons from two scripts in one program would share images and show each
# other's pictures.
set(ORRA_ICON_FILES
  "1=${art_dir}/orra-reader.ico"
  "2=${art_dir}/orra-reader-big.ico"
  "106=${art_dir}/arrow-up.ico"
  "107=${art_dir}/arrow-down.ico")
