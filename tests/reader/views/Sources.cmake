# Tests of reader/views, relative to tests/reader/.
list(APPEND READER_TEST_SOURCES
  views/BookFindTest.cpp
  views/BookViewCommandsTest.cpp
  views/BookViewDisplayTest.cpp
  views/BookViewFixture.cpp
  views/BookViewPaintTest.cpp
  views/BookViewReadingTest.cpp
  views/BookViewSavingTest.cpp
  views/BookViewTest.cpp
  views/BookViewGeometryTest.cpp
  views/NotesExportTest.cpp
  views/ReadingStateTest.cpp
  views/ViewTestSupport.cpp
  views/TextPageViewTest.cpp
  views/ReadingInputHandlersTest.cpp
  views/AutoScrollTest.cpp
  views/BookViewLookAheadTest.cpp
  views/BookViewAutoScrollTest.cpp
  views/BatteryGaugeTest.cpp
  views/HeaderStripTest.cpp
  views/ImageButtonTest.cpp
  views/PageControlArtTest.cpp
  views/PageControlFixture.cpp
  views/PageSliderTest.cpp
  views/PagedViewTest.cpp
  views/LinkedTextWindowTest.cpp)
