# Sources of reader/reference, relative to reader/.
list(APPEND READER_SOURCES)
