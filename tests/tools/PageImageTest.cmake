# Page 1 of a written book, laid out and drawn by the page dump tool with the
# platform's fonts and drawing (the headless peers natively, GDI under Wine), must
# come out as a PNG of the asked size that looks like a page of text; the Windows
# run keeps its image in the build folder to be looked at beside the headless one.
# Run as: cmake -DWRITER=... -DPAGEDUMP=... -DCHECK=... -DWORK=<scratch folder>
#   [-DRUNNER=<emulator>] [-DDRIVE=Z:] -P PageImageTest.cmake
# DRIVE is put before every path handed to the programs: Wine sees the host's
# file system on that drive.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")
set(run)
if(RUNNER)
  set(run "${RUNNER}")
endif()
# Several paragraphs of plain prose, a centred title and styled words: enough for
# many lines on one page.
file(WRITE "${WORK}/text.txt"
  "\\c\\bThe Lighthouse Keeper\\b\\c\n"
  "The keeper climbed the hundred and twelve steps every evening at dusk, trimming the wick and polishing "
  "the great lens until it shone like a second moon over the water.\n"
  "\\iNobody\\i had asked him to stay after the last ship went by; he stayed because the light, he said, "
  "deserved a witness, and because the gulls would miss him.\n"
  "On clear nights he could count the lamps of the far shore: seven, then nine, then none at all when the "
  "fog rolled in from the east and the horn began its long complaint.\n")
execute_process(COMMAND ${run} "${WRITER}" ebook "${DRIVE}${WORK}/text.txt" "${DRIVE}${WORK}/book.zdb"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bookwriter: exit ${rc}\n${out}${err}")
endif()

execute_process(COMMAND ${run} "${PAGEDUMP}" --width 316 --height 400 --font OrraText9 --size 12 --pages 1
    --out "${DRIVE}${WORK}/out" "${DRIVE}${WORK}/book.zdb"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "pages: [0-9]+")
  message(FATAL_ERROR "pagedump: exit ${rc}\n${out}${err}")
endif()

execute_process(COMMAND ${run} "${CHECK}" "${DRIVE}${WORK}/out/page-0001.png" 316 400 8
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "page 1 (${WORK}/out/page-0001.png):\n${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "page 1 does not look like a page of text: exit ${rc}\n${out}${err}")
endif()
