# Sources of reader/dialogs, relative to reader/.
list(APPEND READER_SOURCES)
