# The map document's test data, test runs on the server, debugging,
# deploying and HTML documentation, standing on its core.
target_sources(MapwrightDoc PRIVATE
  src/maptestmodule.cpp
  src/busobjspecs.cpp
  src/cbodumpfile.cpp
  src/cmapdocumentationwriter.cpp
  src/mapdochtml.cpp
  src/mapdocdebug.cpp
  src/mapdoctestdata.cpp
  src/mapdocdeploy.cpp)
add_suite_resources(MapwrightDoc MapwrightTestRes SCRIPT res/maptest.rc HEADERS res/maptestres.h)

if(BUILD_TESTING AND NOT SUITE_FUZZ)
  # The test-data file without a server.
  add_suite_test(MapwrightTestDataTests
    SOURCES tests/maptest/testdata_test.cpp
    DEPENDS MapwrightDoc Adapterkit UtilsCore Platform)
  target_compile_definitions(MapwrightTestDataTests PRIVATE
    MAPTEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/maptest/fixtures")

  # HTML documentation against the stand-in console (fixture projects under
  # tests/fixtures/sysdesk; golden pages under tests/maptest/fixtures).
  add_suite_test(MapwrightHtmlDocTests JVM
    SOURCES
      ${PROJECT_SOURCE_DIR}/blockwright/tests/librarytestmain.cpp
      tests/maptest/htmldoc_test.cpp
    DEPENDS MapwrightDoc Tarnlink BlockwrightEditor Blockwright SuiteTestSupport Srvlink2 UtilsCore Platform
            PlatformUi Qt6::Widgets)
  if(TARGET MapwrightHtmlDocTests)
    target_compile_definitions(MapwrightHtmlDocTests PRIVATE
      SRVLINK2_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
      MAPTEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/maptest/fixtures")
  endif()

  # Test runs and debugging through the document against the simulated
  # server (a real omniORB process on 127.0.0.1; offscreen).
  add_suite_test(MapwrightDebugTests
    SOURCES tests/maptest/debugrun_test.cpp
    DEPENDS MapwrightDoc Tarnlink SuiteSessionTestMain SuiteTestSupport SimHarness Srvlink2 IdlOrb IdlStubs Adapterkit
            Platform PlatformUi UtilsCore Qt6::Widgets SuiteTestFiles)
endif()

if(BUILD_TESTING AND NOT SUITE_FUZZ)
  # Deploying for a test run with the stand-in console (fixture projects
  # under tests/fixtures/sysdesk) and the simulated server in one program.
  add_suite_test(MapwrightDeployTests JVM
    SOURCES
      tests/maptest/deploy_test.cpp
    DEPENDS MapwrightDoc Tarnlink BlockwrightEditor Blockwright SuiteSessionTestMain SuiteTestSupport SimHarness
            Srvlink2 IdlOrb IdlStubs Platform PlatformUi UtilsCore Qt6::Widgets)
  if(TARGET MapwrightDeployTests)
    target_compile_definitions(MapwrightDeployTests PRIVATE
      SRVLINK2_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
      BLOCKWRIGHT_DATA="${PROJECT_SOURCE_DIR}/blockwright/data")
  endif()
endif()
