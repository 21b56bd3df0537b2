# Tests of reader/model, relative to tests/reader/.
list(APPEND READER_TEST_SOURCES
  model/BookFindTest.cpp
  model/OpenBookTest.cpp
  model/ReadingStateTest.cpp
  model/SidecarTest.cpp
  model/SpreadTest.cpp)
