# The map document's test data, test runs on the server, debugging,
# deploying and HTML documentation, standing on its core.
target_sources(MapwrightDoc PRIVATE
  src/maptestmodule.cpp
  src/busobjspecs.cpp
  src/cbodumpfile.cpp)
add_suite_resources(MapwrightDoc MapwrightTestRes SCRIPT res/maptest.rc HEADERS res/maptestres.h)

if(BUILD_TESTING AND NOT SUITE_FUZZ)
  # The test-data file without a server.
  add_suite_test(MapwrightTestDataTests
    SOURCES tests/maptest/testdata_test.cpp
    DEPENDS MapwrightDoc Adapterkit UtilsCore Platform)
  target_compile_definitions(MapwrightTestDataTests PRIVATE
    MAPTEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/maptest/fixtures")
endif()
