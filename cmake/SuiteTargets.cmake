# Helpers that keep each deliverable's CMakeLists a short table.
#
#   add_suite_library(<name> SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...]
#                     [PUBLIC_INCLUDES <dir>...] [PRIVATE_INCLUDES <dir>...]
#                     [RESOURCES <resname> SCRIPT <file.rc> [HEADERS <file>...]]
#                     [TESTS])
#     A shared library with hidden visibility and an export header
#     <name-lower>/<name-lower>_export.h defining <NAME>_EXPORT.
#     PUBLIC_INCLUDES, PRIVATE_INCLUDES: include folders besides include/
#     (relative to the library's folder), such as the res/ folder of its
#     resource identifiers; RESOURCES: its resource library
#     (add_suite_resources); TESTS: its tests/ folder is added, last, when
#     the tests are built (BUILD_TESTING, not the fuzzing build).
#   add_suite_resources(<owner> <resname> SCRIPT <file.rc> [HEADERS <ids.h> ...])
#     Compiles a resource script into <bin>/ENU_USA/<RESNAME>.res at build time.
#     Libraries and resource libraries are installed (cmake/SuiteInstall.cmake),
#     but for the resource scripts of a tests folder.
#   add_suite_test(<name> [JVM] SOURCES ... DEPENDS ... [NEEDS ...] [INCLUDES ...]
#                  [DEFINES ...] [ENVIRONMENT ...])
#     A GoogleTest executable registered with CTest. Each test process gets
#     its own XDG config and temporary folders so tests never share a
#     registry store, and runs offscreen (a test that needs a display starts
#     its own X server and names it to the programs it starts). JVM: the
#     program runs a Java VM in process, whose guarded memory the leak
#     checker's scan at exit cannot read; the sanitizer's other checks stay on.
#     NEEDS: targets built before it (the programs it starts, resource
#     libraries, the simulated server); INCLUDES and DEFINES: its own include
#     folders and compile definitions; ENVIRONMENT: variables added to its
#     test's environment.

# Unity build: the C++ sources of each target of ours (libraries, programs,
# test programs) are compiled in batches of SUITE_UNITY_BATCH files, each
# batch one translation unit that includes its files one after the other, so
# the headers they share are parsed once a batch instead of once a file.
# scripts/build.sh turns it on for the release build only: the sanitizer
# build compiles every file on its own (libraries, programs, test programs),
# so it still checks that every file includes what it uses and that no file
# leans on a name another file of its batch brought in. The generated
# protocol code stays out of the batches (a source with options of its own
# is never batched; the operation tables are marked
# SKIP_UNITY_BUILD_INCLUSION).
option(SUITE_UNITY "Compile each target's sources in batches (unity build)" OFF)
# Eight was measured against four and sixteen on srvlink2's core library and
# the window layer's tests (one cold build each, no ccache): 196 CPU-seconds
# against 214 and 238; sixteen also leaves fewer steps to run side by side
# and recompiles more for a change to one file.
set(SUITE_UNITY_BATCH 8 CACHE STRING "Most sources in one unity batch")
# The test programs in unity batches even where the libraries and programs
# are compiled file by file: a quicker local sanitizer build
# (SUITE_UNITY_TESTS=ON scripts/build.sh asan), whose ctest then checks that
# each batched test file compiles alone (HouseTestFilesAlone). Without a
# precompiled header, test files compiled one by one took twice the time of
# their batches; with GoogleTest and Qt Widgets' own headers precompiled
# (SUITE_QT_PCH) a tenth more, where the check of the batched files took
# two thirds of the batches' time again (docs/ci.md). So scripts/build.sh
# asan leaves it off, as the plain configuration does, and the build itself
# shows that every test file compiles on its own.
option(SUITE_UNITY_TESTS "Compile the test programs in unity batches even when SUITE_UNITY is off" OFF)
if(SUITE_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${SUITE_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch each .cpp is an included file, so GCC takes a class defined
    # in it that uses a type of the file's anonymous namespace (the private
    # part of a pimpl with such a member, a test derived from a fixture of
    # the anonymous namespace) for a header class exposing internal types.
    # Built file by file, the same code raises nothing.
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Link feature "suite_loaded": a shared library linked this way is loaded
# even when the program names none of its symbols (the linker would drop it
# under --as-needed). For a library that acts by being loaded, such as the
# window side of srvlink2, which puts its reporter in place:
#   target_link_libraries(<target> ... "$<LINK_LIBRARY:suite_loaded,<library>>")
set(CMAKE_LINK_LIBRARY_USING_suite_loaded "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_suite_loaded_SUPPORTED TRUE)

function(add_suite_library name)
  cmake_parse_arguments(ARG "TESTS" "RESOURCES;SCRIPT"
                        "SOURCES;DEPENDS;PRIVATE_DEPENDS;PUBLIC_INCLUDES;PRIVATE_INCLUDES;HEADERS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_suite_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} SHARED ${ARG_SOURCES})
  string(TOLOWER ${name} lower)
  string(TOUPPER ${name} upper)
  generate_export_header(${name}
    BASE_NAME ${upper}
    EXPORT_FILE_NAME ${CMAKE_BINARY_DIR}/exports/${lower}/${lower}_export.h)
  target_include_directories(${name} PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}/include
    ${CMAKE_BINARY_DIR}/exports)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  _suite_include_folders(${name} PUBLIC ${ARG_PUBLIC_INCLUDES})
  _suite_include_folders(${name} PRIVATE ${ARG_PRIVATE_INCLUDES})
  set_property(GLOBAL APPEND PROPERTY SUITE_LIBRARIES ${name})
  suite_install_libraries(${name})
  if(ARG_RESOURCES)
    add_suite_resources(${name} ${ARG_RESOURCES} SCRIPT ${ARG_SCRIPT} HEADERS ${ARG_HEADERS})
  elseif(ARG_SCRIPT OR ARG_HEADERS)
    message(FATAL_ERROR "add_suite_library(${name}): SCRIPT and HEADERS belong to RESOURCES")
  endif()
  if(ARG_TESTS)
    suite_add_tests()
  endif()
endfunction()

# Folders (relative to the current source folder) on a target's include path.
function(_suite_include_folders target scope)
  foreach(folder IN LISTS ARGN)
    target_include_directories(${target} ${scope} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  endforeach()
endfunction()

# The current folder's tests/, when the tests are built (BUILD_TESTING, not
# the fuzzing build): add_suite_library's and add_suite_program's TESTS.
function(suite_add_tests)
  if(BUILD_TESTING AND NOT SUITE_FUZZ)
    add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
endfunction()

function(add_suite_resources owner resname)
  cmake_parse_arguments(ARG "" "SCRIPT" "HEADERS" ${ARGN})
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCRIPT})
  set(out ${SUITE_BIN_DIR}/ENU_USA/${resname}.res)
  add_custom_command(OUTPUT ${out}
    COMMAND rccheck ${script} ${out}
    DEPENDS rccheck ${script} ${ARG_HEADERS}
    COMMENT "Compiling resource script ${ARG_SCRIPT}"
    VERBATIM)
  add_custom_target(${resname} DEPENDS ${out})
  add_dependencies(${owner} ${resname})
  # The programs' resource libraries are installed beside them; those of the
  # tests (scripts in a tests folder) are not.
  if(NOT script MATCHES "/tests/")
    suite_install_beside_programs(FILES ${out} SUBFOLDER ENU_USA)
  endif()
endfunction()

set(SUITE_TEST_ENV_ROOT ${CMAKE_BINARY_DIR}/testenv)
# Every test reads the fonts of tests/fonts/fonts.conf instead of the
# machine's font configuration, so that a text measures and paints the same
# whatever other fonts are installed. Tests added with add_test of their own
# put it in their environment too.
set(SUITE_TEST_FONTS "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/fonts/fonts.conf")
# And no test reaches for a desktop session bus: without one, the first
# window on an X server (Qt's accessibility bridge) would have libdbus
# start one, forking from a thread while the test's other threads (a Java
# VM's) run; under the sanitizers the forked copy can wait for ever on an
# allocator lock one of them held, and the window with it. An address
# that refuses at once starts nothing. SUITE_TEST_DESKTOP holds both.
set(SUITE_TEST_NO_SESSION_BUS "DBUS_SESSION_BUS_ADDRESS=unix:path=${SUITE_TEST_ENV_ROOT}/no-session-bus")
set(SUITE_TEST_DESKTOP "${SUITE_TEST_FONTS};${SUITE_TEST_NO_SESSION_BUS}")

# Test code in the release build carries line tables only (-g1, as the whole
# release build does: the full debug information of GoogleTest's macros was
# a third of a test file's compile time). It is also optimised less (-O1):
# the code under test is the libraries', built at -O2, and a test batch
# compiled a quarter to a third faster.
set(SUITE_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-g1> $<$<CONFIG:RelWithDebInfo>:-O1>)

# ctest starts the costliest tests first: tests/costs.txt has the longest
# ones' times (a fresh build folder has no times of its own yet).
file(STRINGS ${CMAKE_SOURCE_DIR}/tests/costs.txt _suite_costs REGEX "^[A-Za-z]")
set_property(GLOBAL PROPERTY SUITE_TEST_COSTS ${_suite_costs})
function(suite_test_cost name)
  get_property(costs GLOBAL PROPERTY SUITE_TEST_COSTS)
  foreach(line IN LISTS costs)
    if(line MATCHES "^${name} ([0-9]+)$")
      set_tests_properties(${name} PROPERTIES COST ${CMAKE_MATCH_1})
    endif()
  endforeach()
endfunction()

# The settings a test target and its test entry take besides their sources
# and links (add_suite_test's and add_suite_benchmark's NEEDS, INCLUDES,
# DEFINES and ENVIRONMENT).
function(_suite_test_settings name)
  cmake_parse_arguments(ARG "" "" "NEEDS;INCLUDES;DEFINES;ENVIRONMENT" ${ARGN})
  if(ARG_NEEDS)
    add_dependencies(${name} ${ARG_NEEDS})
  endif()
  if(ARG_INCLUDES)
    target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  endif()
  if(ARG_DEFINES)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  endif()
  if(ARG_ENVIRONMENT)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${ARG_ENVIRONMENT})
  endif()
endfunction()

function(add_suite_test name)
  cmake_parse_arguments(ARG "JVM" "" "SOURCES;DEPENDS;NEEDS;INCLUDES;DEFINES;ENVIRONMENT" ${ARGN})
  set(settings NEEDS ${ARG_NEEDS} INCLUDES ${ARG_INCLUDES} DEFINES ${ARG_DEFINES} ENVIRONMENT ${ARG_ENVIRONMENT})
  if(SUITE_FUZZ)
    # The fuzzing configuration builds only fuzz targets; the test target
    # and its test entry still exist so a folder's further settings on them
    # stay valid; ctest is never run in this configuration.
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    _suite_test_settings(${name} ${settings})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${SUITE_TEST_COMPILE_OPTIONS})
  # A folder that turned batches off for its tests (CMAKE_UNITY_BUILD OFF)
  # keeps them off.
  if(SUITE_UNITY_TESTS AND NOT SUITE_UNITY AND (NOT DEFINED CMAKE_UNITY_BUILD OR CMAKE_UNITY_BUILD))
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SUITE_UNITY_BATCH})
  endif()
  set_property(GLOBAL APPEND PROPERTY SUITE_TESTS ${name})
  set(envdir ${SUITE_TEST_ENV_ROOT}/${name})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${SUITE_BIN_DIR})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "XDG_CONFIG_HOME=${envdir}/config;TMPDIR=${envdir}/tmp;LANG=en_US.UTF-8;LC_ALL=;SUITE_TEST_BIN=${SUITE_BIN_DIR};QT_QPA_PLATFORM=offscreen;${SUITE_TEST_DESKTOP}")
  if(ARG_JVM)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  suite_test_cost(${name})
  _suite_test_settings(${name} ${settings})
  file(MAKE_DIRECTORY ${envdir}/config ${envdir}/tmp)
endfunction()

#   add_suite_benchmark(<name> [JVM] SOURCES ... DEPENDS ... [NEEDS ...] [INCLUDES ...]
#                       [DEFINES ...] [ENVIRONMENT ...])
#     A Google Benchmark executable, its main on testsupport::BenchMain
#     (tests/support/include/testsupport/benchmain.h), built with the tests
#     (none without them, as its test support is theirs). ctest runs it once,
#     briefly and offscreen, so it keeps working; scripts/bench.sh runs every
#     benchmark in full. JVM and the settings: as add_suite_test's (none
#     made when the benchmark is not).
find_package(benchmark QUIET)

function(add_suite_benchmark name)
  cmake_parse_arguments(ARG "JVM" "" "SOURCES;DEPENDS;NEEDS;INCLUDES;DEFINES;ENVIRONMENT" ${ARGN})
  if(NOT BUILD_TESTING OR NOT benchmark_FOUND OR SUITE_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} SuiteBenchMain benchmark::benchmark)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.001 WORKING_DIRECTORY ${SUITE_BIN_DIR})
  set(envdir ${SUITE_TEST_ENV_ROOT}/${name})
  # SUITE_BENCH_SMOKE: the benchmarks with large inputs take small ones in
  # this run (testsupport/benchsize.h); scripts/bench.sh runs them full.
  set_tests_properties(${name} PROPERTIES LABELS benchmark TIMEOUT 600
    ENVIRONMENT "XDG_CONFIG_HOME=${envdir}/config;TMPDIR=${envdir}/tmp;LANG=en_US.UTF-8;LC_ALL=;SUITE_TEST_BIN=${SUITE_BIN_DIR};QT_QPA_PLATFORM=offscreen;SUITE_BENCH_SMOKE=1;${SUITE_TEST_DESKTOP}")
  if(ARG_JVM)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  _suite_test_settings(${name} NEEDS ${ARG_NEEDS} INCLUDES ${ARG_INCLUDES} DEFINES ${ARG_DEFINES}
                       ENVIRONMENT ${ARG_ENVIRONMENT})
  file(MAKE_DIRECTORY ${envdir}/config ${envdir}/tmp)
  set_property(GLOBAL APPEND PROPERTY SUITE_BENCHMARKS ${name})
endfunction()

#   add_suite_minimal_program(<program> DEPENDS <libraries> [MAXIMIZED])
#     <program>-minimal, a start-up benchmark's baseline: it links the
#     program's libraries and shows one empty main frame titled as the
#     program through the same application path, normal (or maximised) as
#     the program first shows its own; with <PROGRAM>_TEST_LOG set it writes
#     "painted" after the frame's first paint.
function(add_suite_minimal_program program)
  cmake_parse_arguments(ARG "MAXIMIZED" "" "DEPENDS" ${ARGN})
  string(TOUPPER ${program} prefix)
  string(SUBSTRING ${program} 0 1 first)
  string(SUBSTRING ${program} 1 -1 rest)
  string(TOUPPER ${first} first)
  if(ARG_MAXIMIZED)
    set(show SW_SHOWMAXIMIZED)
  else()
    set(show SW_SHOWNORMAL)
  endif()
  add_executable(${program}-minimal ${PROJECT_SOURCE_DIR}/programs/shared/fixture/bench/minimal.cpp)
  # The program's libraries are loaded although the minimal program names
  # none of their symbols: under --as-needed the linker dropped them (a
  # fifth of mapwright's libraries), and the baseline no longer paid for
  # loading, relocating and initialising what the program loads.
  set(loaded "")
  foreach(dep IN LISTS ARG_DEPENDS)
    list(APPEND loaded "$<LINK_LIBRARY:suite_loaded,${dep}>")
  endforeach()
  target_link_libraries(${program}-minimal PRIVATE SuiteAppFixture PlatformUi ${loaded})
  target_compile_definitions(${program}-minimal PRIVATE MINIMAL_PROGRAM="${program}"
    MINIMAL_TITLE="${first}${rest}" MINIMAL_PREFIX="${prefix}" MINIMAL_SHOW=${show})
  set_property(GLOBAL APPEND PROPERTY SUITE_MINIMAL_PROGRAMS ${program}-minimal)
endfunction()

#   add_suite_fuzzer(<name> SOURCES ... DEPENDS ... SEEDS <dir> ...)
#     A libFuzzer target, built only in the clang sanitizer configurations
#     (-DSUITE_FUZZERS=ON beside the tests, -DSUITE_FUZZ=ON alone). Its seed folders are written to <bin>/<NAME>.seeds
#     for scripts/fuzz.sh.
if((SUITE_FUZZ OR SUITE_FUZZERS) AND NOT TARGET suite_fuzzers)
  add_custom_target(suite_fuzzers)
endif()

function(add_suite_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;SEEDS" ${ARGN})
  if(NOT SUITE_FUZZ AND NOT SUITE_FUZZERS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SUITE_FUZZ_COVERAGE})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY SUITE_FUZZERS_LIST ${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  add_dependencies(suite_fuzzers ${name})
  set(seeds "")
  foreach(dir IN LISTS ARG_SEEDS)
    get_filename_component(abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    string(APPEND seeds "${abs}\n")
  endforeach()
  file(WRITE ${SUITE_BIN_DIR}/${name}.seeds "${seeds}")
endfunction()

# Compile options of generated code (the omniidl stubs and skeletons): not
# ours, so no warnings; glue code that is large and simple, so optimised
# lightly and with line tables only (backtraces and breakpoints by line still
# work). In the release build this halves the time of the largest files of
# the tree.
set(SUITE_GENERATED_COMPILE_OPTIONS -w -g1 $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)

#   suite_fuzz_coverage()
#     Called once at the end of the top-level CMakeLists, when every target
#     and its links are known. The fuzzer's coverage guidance instruments the
#     libraries a fuzz target runs (what it links, directly or through the
#     links of what it links); the other libraries, built beside them for the
#     tests, need none (it was a fifth of their compile time).
function(suite_fuzz_coverage)
  if(NOT SUITE_FUZZ_COVERAGE)
    return()
  endif()
  get_property(fuzzers GLOBAL PROPERTY SUITE_FUZZERS_LIST)
  get_property(libraries GLOBAL PROPERTY SUITE_LIBRARIES)
  set(seen "")
  set(queue ${fuzzers})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS links ilinks)
      # $<LINK_ONLY:x> and $<LINK_LIBRARY:feature,x> still link x.
      if(l MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
        set(l ${CMAKE_MATCH_1})
      elseif(l MATCHES "^\\$<LINK_LIBRARY:[^,]+,([^>]+)>$")
        set(l ${CMAKE_MATCH_1})
      endif()
      if(l MATCHES "^\\$<" OR l MATCHES "-NOTFOUND$")
        continue()
      endif()
      list(APPEND queue ${l})
    endforeach()
  endwhile()
  foreach(lib IN LISTS libraries)
    if(lib IN_LIST seen)
      target_compile_options(${lib} PRIVATE ${SUITE_FUZZ_COVERAGE})
    endif()
  endforeach()
endfunction()
