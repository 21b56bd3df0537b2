# The application object, its queues and keepers, menus and the reader window.
list(APPEND READER_SOURCES
  CommandLineOpener.cpp
  ContextMenuSet.cpp
  OpenBookQueue.cpp
  ReaderApp.cpp
  ReaderMenus.cpp
  ReaderProgram.cpp
  ReaderServices.cpp
  ReaderViews.cpp
  ReaderWindow.cpp
  ReaderWiring.cpp
  RouteDialogEvent.cpp
  Sidecar.cpp
  WindowStateKeeper.cpp)
