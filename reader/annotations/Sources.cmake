# Sources of reader/annotations, relative to reader/.
list(APPEND READER_SOURCES
  annotations/AnnotationStore.cpp
  annotations/NoteQuote.cpp
  annotations/PenState.cpp)
