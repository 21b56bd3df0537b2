# Sources of reader/annotations, relative to reader/.
list(APPEND READER_SOURCES
  annotations/AnnotationStore.cpp
  annotations/PenState.cpp)
