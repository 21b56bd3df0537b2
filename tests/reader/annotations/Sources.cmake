# Tests of reader/annotations, relative to tests/reader/.
list(APPEND READER_TEST_SOURCES
  annotations/AnnotationStoreTest.cpp
  annotations/NoteQuoteTest.cpp
  annotations/PenStateTest.cpp)
