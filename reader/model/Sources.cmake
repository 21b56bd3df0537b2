# Sources of reader/model, relative to reader/.
list(APPEND READER_SOURCES
  model/BookFind.cpp
  model/OpenBook.cpp
  model/ReadingState.cpp
  model/Sidecar.cpp
  model/Spread.cpp)
