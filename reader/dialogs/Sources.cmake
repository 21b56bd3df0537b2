# Sources of reader/dialogs, relative to reader/.
list(APPEND READER_SOURCES
  dialogs/AboutBox.cpp
  dialogs/AutoScrollSettingsDialog.cpp
  dialogs/BookmarkChooser.cpp
  dialogs/ContentsDialog.cpp
  dialogs/FindDialog.cpp
  dialogs/GoToPageDialog.cpp
  dialogs/InfoDialog.cpp
  dialogs/InfoRow.cpp
  dialogs/ListDialog.cpp
  dialogs/NoteEditor.cpp
  dialogs/NotesDialog.cpp
  dialogs/NotesList.cpp
  dialogs/PenColorsWindow.cpp
  dialogs/PreferencesDialog.cpp
  dialogs/TextSettingsPanel.cpp
  dialogs/ThemeEditorPanel.cpp
  dialogs/WriteErrorAlert.cpp
  dialogs/ThemeInfoPanel.cpp
  dialogs/ThemeManagerWindow.cpp
  dialogs/ThemeSaveDialog.cpp
  dialogs/ToolWindowPlacement.cpp
  dialogs/ViewImageDialog.cpp
  dialogs/ZoomImagePanel.cpp)
