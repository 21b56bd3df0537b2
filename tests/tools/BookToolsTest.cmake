# The book writer and the book dump tool end to end: books written from a text
# file are dumped back, fact by fact and as their whole text, and a file that is
# no book is refused with a message and a non-zero exit.
# Run as: cmake -DWRITER=... -DDUMP=... -DWORK=<scratch folder> -P BookToolsTest.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(text "Opening line.\nSecond paragraph here.\n")
file(WRITE "${WORK}/text.txt" "${text}")

function(check_dump name expected)
  execute_process(COMMAND "${DUMP}" "${WORK}/${name}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "bookdump ${name}: exit ${rc} ${err}\n--- got\n${out}--- expected\n${expected}")
  endif()
  execute_process(COMMAND "${DUMP}" --text "${WORK}/${name}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL text)
    message(FATAL_ERROR "bookdump --text ${name}: exit ${rc}, got\n${out}")
  endif()
endfunction()

function(write_book)
  execute_process(COMMAND "${WRITER}" ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "bookwriter ${ARGN}: exit ${rc} ${err}")
  endif()
endfunction()

set(chapters "chapters: 2\nchapter 0: 0 Opening\nchapter 1: 14 Second\n")
set(empty_info "author: \npublisher: \nisbn: \ncopyright: \ntext size: 37\n")

write_book(ebook --title "A Title" --author "Some One" --publisher Pub --isbn 123 --copyright "(c) Me"
  --chapter "0:Opening" --chapter "14:Second" "${WORK}/text.txt" "${WORK}/v10.zdb")
check_dump(v10.zdb "status: 0\nkind: Zvtn Vekk\ntitle: A Title\nauthor: Some One\npublisher: Pub\nisbn: 123\ncopyright: (c) Me\ntext size: 37\n${chapters}")

foreach(version 1 2 3 4 5 138)
  write_book(ebook --version ${version} --name "Old ${version}" --chapter "0:Opening" --chapter "14:Second"
    "${WORK}/text.txt" "${WORK}/v${version}.zdb")
  check_dump(v${version}.zdb "status: 0\nkind: Zvtn Vekk\ntitle: Old ${version}\n${empty_info}${chapters}")
endforeach()

write_book(ebook --zlib --no-size-table --reference --name Zipped "${WORK}/text.txt" "${WORK}/zlib.zdb")
check_dump(zlib.zdb "status: 0\nkind: Yrmx Vekk\ntitle: Zipped\n${empty_info}chapters: 0\n")

foreach(kind plain packed)
  if(kind STREQUAL plain)
    write_book(doc --plain --name "Doc ${kind}" "${WORK}/text.txt" "${WORK}/doc-${kind}.zdb")
  else()
    write_book(doc --name "Doc ${kind}" "${WORK}/text.txt" "${WORK}/doc-${kind}.zdb")
  endif()
  check_dump(doc-${kind}.zdb "status: 0\nkind: TEXt REAd\ntitle: Doc ${kind}\n${empty_info}chapters: 0\n")
endforeach()

execute_process(COMMAND "${DUMP}" "${WORK}/missing.zdb" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT err MATCHES "cannot open")
  message(FATAL_ERROR "a missing file: exit ${rc}, message ${err}")
endif()
file(WRITE "${WORK}/notes.txt" "not a database")
execute_process(COMMAND "${DUMP}" "${WORK}/notes.txt" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^status: 10\n")
  message(FATAL_ERROR "a file of no known kind: exit ${rc}\n${out}")
endif()
execute_process(COMMAND "${DUMP}" --text "${WORK}/notes.txt" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "--text of a file of no known kind succeeded")
endif()
