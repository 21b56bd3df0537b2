# Sources of reader/views, relative to reader/.
list(APPEND READER_SOURCES
  views/BookView.cpp
  views/BookViewCommands.cpp
  views/BookViewGeometry.cpp
  views/BookWindow.cpp
  views/NoteCountButton.cpp
  views/NotesExport.cpp
  views/PageControls.cpp
  views/AutoScrollSettings.cpp
  views/PageRenderer.cpp
  views/ReadingInputHandlers.cpp
  views/TextPageView.cpp
  views/BatteryGauge.cpp
  views/HeaderStrip.cpp
  views/ImageButton.cpp
  views/PageSlider.cpp
  views/LinkedTextWindow.cpp
  views/PagedView.cpp
  views/ThemePreviewView.cpp)
