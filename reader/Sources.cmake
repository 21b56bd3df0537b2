# The root of reader/ holds two libraries. The core is what every folder above it
# shares: the command, event and string ids, the views registry, the
# menu table and the context menus, the dialog routing and the reader's shell.
list(APPEND READER_CORE_SOURCES
  BookFileKinds.cpp
  ContextMenuSet.cpp
  ReaderMenus.cpp
  ReaderViews.cpp
  RouteDialogEvent.cpp)
# The application sits on all of reader/: the application object, its queues and
# keepers, the reader window and the program's start-up wiring.
list(APPEND READER_APP_SOURCES
  CommandLineOpener.cpp
  OpenBookQueue.cpp
  ReaderApp.cpp
  ReaderProgram.cpp
  ReaderWindow.cpp
  ReaderWiring.cpp
  WindowStateKeeper.cpp)
