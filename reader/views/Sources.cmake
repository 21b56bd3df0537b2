# Sources of reader/views, relative to reader/.
list(APPEND READER_SOURCES)
