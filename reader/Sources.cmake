# The application object, its queues and keepers, menus and the reader window.
list(APPEND READER_SOURCES
  ContextMenuSet.cpp
  ReaderViews.cpp
  RouteDialogEvent.cpp
  Sidecar.cpp)
