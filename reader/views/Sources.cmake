# Sources of reader/views, relative to reader/.
list(APPEND READER_SOURCES
  views/BookFind.cpp
  views/BookViewGeometry.cpp
  views/BookViewServices.cpp
  views/ReadingState.cpp)
