# Tests of the application object, queues, menus and the reader window.
list(APPEND READER_TEST_SOURCES
  BookFileKindsTest.cpp
  CommandLineOpenerTest.cpp
  ContextMenuSetTest.cpp
  OpenBookQueueTest.cpp
  ReaderAppTest.cpp
  ReaderMenusTest.cpp
  ReaderWindowTest.cpp
  ReaderWiringTest.cpp
  RecordingShell.cpp
  RouteDialogEventTest.cpp
  SessionTest.cpp)
