# Tests of reader/dialogs, relative to tests/reader/.
list(APPEND READER_TEST_SOURCES
  dialogs/AccessKeysTest.cpp
  dialogs/AppDialogsTest.cpp
  dialogs/BookDialogsTest.cpp
  dialogs/NotesDialogTest.cpp
  dialogs/PenColorsWindowTest.cpp
  dialogs/ViewSettingsTest.cpp)
