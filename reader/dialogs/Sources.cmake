# Sources of reader/dialogs, relative to reader/.
list(APPEND READER_SOURCES
  dialogs/NoteEditor.cpp
  dialogs/NotesDialog.cpp
  dialogs/NotesList.cpp
  dialogs/PenColorsWindow.cpp
  dialogs/SettingsServices.cpp
  dialogs/ToolWindowPlacement.cpp)
