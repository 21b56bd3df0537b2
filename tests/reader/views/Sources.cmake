# Tests of reader/views, relative to tests/reader/.
list(APPEND READER_TEST_SOURCES)
