# Tests of the application object, queues, menus and the reader window.
list(APPEND READER_TEST_SOURCES
  CommandLineOpenerTest.cpp
  ContextMenuSetTest.cpp
  OpenBookQueueTest.cpp
  ReaderAppTest.cpp
  ReaderMenusTest.cpp
  ReaderWindowTest.cpp
  RecordingShell.cpp
  RouteDialogEventTest.cpp
  SessionTest.cpp)
