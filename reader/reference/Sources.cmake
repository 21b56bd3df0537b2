# Sources of reader/reference, relative to reader/.
list(APPEND READER_SOURCES
  reference/ReferenceManager.cpp
  reference/ReferencePanel.cpp
  reference/ReferenceWindow.cpp)
