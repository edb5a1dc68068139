# The map document's logic standing on its core: validation and execution
# order, path correction and destination completeness, opening, importing
# (with the outside converter), saving and closing, compiling, find and
# replace in operation code, renaming and retyping variables.
target_sources(MapwrightDoc PRIVATE
  src/execorder.cpp
  src/varpaths.cpp
  src/mapconversion.cpp)

if(BUILD_TESTING AND NOT SUITE_FUZZ)
  add_suite_test(MapwrightLogicTests
    SOURCES
      tests/execorder_test.cpp
      tests/mapconversion_test.cpp
    DEPENDS MapwrightDoc UtilsCore Platform)
  target_compile_definitions(MapwrightLogicTests PRIVATE
    MAPCONVERT_FIXTURES="${CMAKE_SOURCE_DIR}/programs/mapwright/converter/tests/fixtures")
  add_dependencies(MapwrightLogicTests mapconvert)
endif()
