# The application object, its queues and keepers, menus and the reader window.
list(APPEND READER_SOURCES)
