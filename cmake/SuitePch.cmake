# Precompiled headers: most of a test file's compile time went into parsing
# GoogleTest, the standard library, the platform headers and (in the window
# tests) Qt Widgets, again in every file.
#
#   suite_precompile_headers()
#     Called once at the end of the top-level CMakeLists, when every target
#     and its links are known. Test programs share one precompiled header
#     (two: with and without Qt Widgets, each built once per configuration);
#     the libraries built by add_suite_library on Qt Widgets share a third.
#
# Whether a target uses Qt is read from its links, so a folder's CMakeLists
# stays as it is. SUITE_PCH=OFF builds without precompiled headers, which is
# also how to check that every file includes what it uses.

option(SUITE_PCH "Precompile the common headers of the tests and libraries" ON)
# Where SUITE_PCH is off (the sanitizer build): Qt Widgets' own headers, and
# none of ours, precompiled for the targets on Qt Widgets. Parsing Qt and the
# standard library it brings took three quarters of a window-layer file's
# compile (5.1 s, 1.3 s with the header); each file still shows that it
# includes what it uses of ours, and of Qt and the standard library no less
# than the plain configuration's header (ours and Qt's) lets it leave out.
# Its cost: the precompiled header is built anew in each build folder and its
# bytes differ from clone to clone, so in a fresh clone elsewhere the compiler
# cache misses every file that uses it (94 of PlatformUi's 150 steps); a cold
# build is what it shortens.
option(SUITE_QT_PCH "Where SUITE_PCH is off, precompile Qt Widgets' own headers for the targets on Qt Widgets" OFF)

# What goes in was measured file by file: a precompiled header pays only for
# headers nearly every file of the target parses anyway. GCC loads the whole
# header and instantiates what its inline code uses in every file, so a
# header with more in it makes the small files slower (standard headers
# beyond what GoogleTest brings, or the framework core in the platform
# library's own small files, cost more than they save).
set(SUITE_PCH_TEST <gtest/gtest.h> <afx/afx.h>)
# Targets that link Qt Widgets themselves: the window layer and Qt.
set(SUITE_PCH_QT <afx/afx.h> <afx/afxwin.h> <QApplication> <QWidget>)
# SUITE_QT_PCH: Qt's part of it alone.
set(SUITE_PCH_QT_ALONE <QApplication> <QWidget>)
# SUITE_QT_PCH, test programs compiled file by file: GoogleTest too, which
# the plain configuration's test header holds as well.
set(SUITE_PCH_TEST_ALONE <gtest/gtest.h>)

# True when <target> links any of <names>, directly or through the public
# links of what it links.
function(_suite_links_any out target)
  set(seen "")
  set(queue ${target})
  set(found FALSE)
  while(queue AND NOT found)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND t STREQUAL target)
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS links ilinks)
      # Generator expressions are private links ($<LINK_ONLY:...>) or
      # conditions; neither brings headers along.
      if(l MATCHES "^\\$<" OR l MATCHES "-NOTFOUND$")
        continue()
      endif()
      foreach(n IN LISTS ARGN)
        if(l STREQUAL n)
          set(found TRUE)
        endif()
      endforeach()
      list(APPEND queue ${l})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Each test program takes the precompiled header of <qt_kind> where it is on
# Qt Widgets, else that of <plain_kind> (the Qt kind carries Qt Widgets
# headers: a test that reaches only Qt Gui or Qt Core, through a library it
# links, has no Widgets include path), and compiles position-independent as
# both are compiled (-fPIC, as the Qt targets ask for; clang tells an
# executable's -fPIE apart).
function(_suite_reuse_test_pch qt_kind plain_kind)
  get_property(tests GLOBAL PROPERTY SUITE_TESTS)
  foreach(t IN LISTS tests)
    _suite_links_any(uses_qt ${t} Qt6::Widgets)
    if(uses_qt)
      target_precompile_headers(${t} REUSE_FROM ${qt_kind})
    else()
      target_precompile_headers(${t} REUSE_FROM ${plain_kind})
    endif()
    target_compile_options(${t} PRIVATE -fPIC)
  endforeach()
endfunction()

# SUITE_QT_PCH: one header for the libraries and tests on Qt Widgets, compiled
# once in an object library. Clang takes it whatever export macro a library
# defines (no header in it tests one), but only with the fuzz targets'
# coverage where the file has it too: the libraries a fuzz target runs share
# a second one. Every target on Qt compiles position-independent, as Qt asks.
# Called after suite_fuzz_coverage(), which decides those libraries.
function(_suite_precompile_qt_alone)
  set(anchor ${CMAKE_SOURCE_DIR}/cmake/pchanchor.cpp)
  set(kinds SuiteQtAlonePch)
  if(SUITE_FUZZ_COVERAGE)
    list(APPEND kinds SuiteQtAloneCoveredPch)
  endif()
  foreach(kind IN LISTS kinds)
    add_library(${kind} OBJECT ${anchor})
    target_link_libraries(${kind} PRIVATE Qt6::Widgets)
    set_target_properties(${kind} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_precompile_headers(${kind} PRIVATE ${SUITE_PCH_QT_ALONE})
  endforeach()
  if(SUITE_FUZZ_COVERAGE)
    target_compile_options(SuiteQtAloneCoveredPch PRIVATE ${SUITE_FUZZ_COVERAGE})
  endif()
  get_property(libraries GLOBAL PROPERTY SUITE_LIBRARIES)
  get_property(tests GLOBAL PROPERTY SUITE_TESTS)
  # Test programs compiled file by file (SUITE_UNITY_TESTS off) take
  # GoogleTest with Qt's part, or alone where they are not on Qt Widgets:
  # parsed in each file it was a fifth of a test file's compile. Batched,
  # they keep Qt's part alone, so a batch's first file still needs no run
  # of the per-file check.
  if(tests AND NOT SUITE_UNITY_TESTS)
    add_library(SuiteTestAlonePch OBJECT ${anchor})
    target_link_libraries(SuiteTestAlonePch PRIVATE GTest::gtest)
    target_precompile_headers(SuiteTestAlonePch PRIVATE ${SUITE_PCH_TEST_ALONE})
    add_library(SuiteTestQtAlonePch OBJECT ${anchor})
    target_link_libraries(SuiteTestQtAlonePch PRIVATE GTest::gtest Qt6::Widgets)
    target_precompile_headers(SuiteTestQtAlonePch PRIVATE ${SUITE_PCH_TEST_ALONE} ${SUITE_PCH_QT_ALONE})
    set_target_properties(SuiteTestAlonePch SuiteTestQtAlonePch PROPERTIES POSITION_INDEPENDENT_CODE ON)
    _suite_reuse_test_pch(SuiteTestQtAlonePch SuiteTestAlonePch)
    set(tests "")
  endif()
  foreach(t IN LISTS libraries tests)
    _suite_links_any(uses_qt ${t} Qt6::Widgets)
    if(NOT uses_qt)
      continue()
    endif()
    get_target_property(options ${t} COMPILE_OPTIONS)
    if(SUITE_FUZZ_COVERAGE AND "${SUITE_FUZZ_COVERAGE}" IN_LIST options)
      target_precompile_headers(${t} REUSE_FROM SuiteQtAloneCoveredPch)
    else()
      target_precompile_headers(${t} REUSE_FROM SuiteQtAlonePch)
    endif()
  endforeach()
endfunction()

function(suite_precompile_headers)
  if(NOT SUITE_PCH AND SUITE_QT_PCH)
    _suite_precompile_qt_alone()
    return()
  endif()
  # GCC only: clang is handed its precompiled header by absolute path
  # through -Xclang, which ccache cannot make relative, so a fresh clone in
  # another folder would miss the cache for every file that uses one. The
  # clang build (fuzzing) is the smallest of the three.
  if(NOT SUITE_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  # Libraries: those on Qt Widgets (the window layer's), each with its own
  # header (the export macros differ from library to library). The others,
  # a library on Qt Gui alone among them, compile faster without one.
  #
  # The window layer itself compiles with its own export macro defined, which
  # its headers test, so it has a header of its own. Every other library on
  # Qt Widgets shares one, compiled once in an object library with the
  # libraries' code generation flags: a library's own export macro appears in
  # none of the shared headers, so GCC takes the header for all of them (a
  # header it could not take is an error under -Winvalid-pch -Werror). One
  # header instead of one per library saved a few CPU-minutes of a cold build
  # and about 7 GB of a build folder.
  get_property(libraries GLOBAL PROPERTY SUITE_LIBRARIES)
  set(anchor ${CMAKE_SOURCE_DIR}/cmake/pchanchor.cpp)
  add_library(SuiteLibQtPch OBJECT ${anchor})
  target_link_libraries(SuiteLibQtPch PRIVATE PlatformUi Qt6::Widgets)
  set_target_properties(SuiteLibQtPch PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_precompile_headers(SuiteLibQtPch PRIVATE ${SUITE_PCH_QT})
  foreach(lib IN LISTS libraries)
    _suite_links_any(uses_qt ${lib} Qt6::Widgets)
    if(NOT uses_qt)
      continue()
    endif()
    if(lib STREQUAL "PlatformUi")
      target_precompile_headers(${lib} PRIVATE ${SUITE_PCH_QT})
    else()
      target_precompile_headers(${lib} REUSE_FROM SuiteLibQtPch)
    endif()
  endforeach()

  # The tests are not built in the fuzzing configuration.
  get_property(tests GLOBAL PROPERTY SUITE_TESTS)
  if(SUITE_FUZZ OR NOT tests)
    return()
  endif()
  # A precompiled header is only used with the same code generation flags:
  # every test compiles position-independent (-fPIC, as the Qt targets ask
  # for), so one header serves all tests of its kind. Each kind is compiled
  # once in an object library of its own.
  set(anchor ${CMAKE_SOURCE_DIR}/cmake/pchanchor.cpp)
  add_library(SuiteTestPch OBJECT ${anchor})
  target_link_libraries(SuiteTestPch PRIVATE Platform GTest::gtest)
  target_precompile_headers(SuiteTestPch PRIVATE ${SUITE_PCH_TEST})
  target_compile_options(SuiteTestPch PRIVATE -fPIC ${SUITE_TEST_COMPILE_OPTIONS})
  add_library(SuiteTestQtPch OBJECT ${anchor})
  target_link_libraries(SuiteTestQtPch PRIVATE PlatformUi Qt6::Widgets GTest::gtest)
  target_precompile_headers(SuiteTestQtPch PRIVATE ${SUITE_PCH_TEST} ${SUITE_PCH_QT})
  target_compile_options(SuiteTestQtPch PRIVATE -fPIC ${SUITE_TEST_COMPILE_OPTIONS})
  _suite_reuse_test_pch(SuiteTestQtPch SuiteTestPch)
  foreach(t IN LISTS tests)
    # GCC 12 reports its known false positives in libstdc++'s string
    # concatenation (std::string(a) + "/" + b, at -O2) once libstdc++ comes
    # from a precompiled header, as if they were in our code. The libraries
    # keep these warnings, and the sanitizer build checks bounds when the
    # tests run.
    target_compile_options(${t} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endforeach()
endfunction()
