# The map document's logic standing on its core: validation and execution
# order, path correction and destination completeness, opening, importing
# (with the outside converter), saving and closing, compiling, find and
# replace in operation code, renaming and retyping variables.
target_sources(MapwrightDoc PRIVATE
  src/execorder.cpp
  src/varpaths.cpp
  src/mapconversion.cpp
  src/maplogicmodule.cpp
  src/mapdocvalidate.cpp
  src/mapdoccorrect.cpp
  src/cmapvalidator.cpp
  src/mapdocopen.cpp
  src/mapdocproject.cpp
  src/mapdoccompile.cpp
  src/mapdocfind.cpp
  src/mapdocrename.cpp)
add_suite_resources(MapwrightDoc MapwrightLogicRes SCRIPT res/maplogic.rc HEADERS res/maplogicres.h)

if(BUILD_TESTING AND NOT SUITE_FUZZ)
  add_suite_test(MapwrightLogicTests
    SOURCES
      tests/execorder_test.cpp
      tests/mapconversion_test.cpp
    DEPENDS MapwrightDoc UtilsCore Platform SuiteTestFiles)
  target_compile_definitions(MapwrightLogicTests PRIVATE
    MAPCONVERT_FIXTURES="${CMAKE_SOURCE_DIR}/programs/mapwright/converter/tests/fixtures")
  add_dependencies(MapwrightLogicTests mapconvert)

  add_executable(MapwrightDocOpenTests tests/mapdocopen_test.cpp)
  target_link_libraries(MapwrightDocOpenTests PRIVATE MapwrightDoc GTest::gtest)
  target_compile_definitions(MapwrightDocOpenTests PRIVATE
    MAPCONVERT_FIXTURES="${CMAKE_SOURCE_DIR}/programs/mapwright/converter/tests/fixtures")
  add_dependencies(MapwrightDocOpenTests mapconvert)
  add_test(NAME MapwrightDocOpenTests COMMAND MapwrightDocOpenTests WORKING_DIRECTORY ${SUITE_BIN_DIR})
  set_tests_properties(MapwrightDocOpenTests PROPERTIES TIMEOUT 120
    ENVIRONMENT "TMPDIR=${SUITE_TEST_ENV_ROOT}/MapwrightDocOpenTests/tmp;QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${SUITE_TEST_ENV_ROOT}/MapwrightDocOpenTests/config;${SUITE_TEST_DESKTOP}")
  file(MAKE_DIRECTORY ${SUITE_TEST_ENV_ROOT}/MapwrightDocOpenTests/tmp ${SUITE_TEST_ENV_ROOT}/MapwrightDocOpenTests/config)
endif()

# The logic on a document against the stand-in console (a java process on
# 127.0.0.1 with the fixture projects; offscreen): destination completeness,
# path correction, renaming and retyping, compiling with sub-maps.
if(BUILD_TESTING AND NOT SUITE_FUZZ)
  add_suite_test(MapwrightLogicDocTests JVM
    SOURCES
      ${PROJECT_SOURCE_DIR}/blockwright/tests/librarytestmain.cpp
      tests/maplogicdoc_test.cpp
    DEPENDS MapwrightDoc Tarnlink BlockwrightEditor Blockwright SuiteTestSupport Srvlink2 UtilsCore Platform
            PlatformUi Qt6::Widgets)
  if(TARGET MapwrightLogicDocTests)
    target_compile_definitions(MapwrightLogicDocTests PRIVATE
      SRVLINK2_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
      BLOCKWRIGHT_DATA="${PROJECT_SOURCE_DIR}/blockwright/data")
    # The editor tests' host window, which answers a fragment's messages as told.
    target_include_directories(MapwrightLogicDocTests PRIVATE ${PROJECT_SOURCE_DIR}/blockwright/editor/tests)
  endif()
endif()
