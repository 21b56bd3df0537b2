# Tests of reader/reference, relative to tests/reader/.
list(APPEND READER_TEST_SOURCES
  reference/ReferenceRulesTest.cpp
  reference/ReferenceWindowTest.cpp)
