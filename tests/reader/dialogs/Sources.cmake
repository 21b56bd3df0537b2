# Tests of reader/dialogs, relative to tests/reader/.
list(APPEND READER_TEST_SOURCES)
