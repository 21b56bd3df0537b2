# The page dump tool end to end: a written book is paginated (the page count is
# what one page per paragraph gives), chosen pages come out as PNG files, and a
# bad page list or a file that is no book ends with a message and a non-zero exit.
# Run as: cmake -DWRITER=... -DPAGEDUMP=... -DWORK=<scratch folder> -P PageDumpTest.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")
# Three paragraphs, each a page of its own through the page break commands.
file(WRITE "${WORK}/text.txt" "First page words.\n\\pSecond page words.\n\\pThird page.\n")
execute_process(COMMAND "${WRITER}" ebook "${WORK}/text.txt" "${WORK}/book.zdb" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bookwriter: exit ${rc} ${err}")
endif()

execute_process(COMMAND "${PAGEDUMP}" --width 200 --height 120 --size 10 --justify --pages 1,3 --out "${WORK}/out"
  "${WORK}/book.zdb" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^pages: 3\ntime: [0-9.]+ ms\n$")
  message(FATAL_ERROR "pagedump: exit ${rc} ${err}\n--- got\n${out}")
endif()
foreach(page 0001 0003)
  file(READ "${WORK}/out/page-${page}.png" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "page-${page}.png is no PNG file (${signature})")
  endif()
endforeach()
if(EXISTS "${WORK}/out/page-0002.png")
  message(FATAL_ERROR "page 2 was written though not asked for")
endif()

execute_process(COMMAND "${PAGEDUMP}" --pages 2-x "${WORK}/book.zdb" OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT err MATCHES "bad page list")
  message(FATAL_ERROR "a bad page list: exit ${rc} ${err}")
endif()
execute_process(COMMAND "${PAGEDUMP}" "${WORK}/text.txt" OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT err MATCHES "book status")
  message(FATAL_ERROR "a file that is no book: exit ${rc} ${err}")
endif()
