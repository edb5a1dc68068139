# Earlier generations of a library, built from the current sources.
#
#   add_suite_generation(<name>
#     NAMESPACE <ns>            the namespace of the generation's names (empty:
#                               the files keep their own namespaces)
#     PREFIXES <prefix>...      include prefixes of the current library, each
#                               becoming <name-lower>/ (its export header the
#                               generation's own)
#     EXPORTS <macro>...        export macros of the current library, each
#                               becoming <NAME>_EXPORT
#     [REPLACE <old> <new>...]  further texts replaced (another generation's
#                               namespace and include prefix, say)
#     [FOREIGN <ns>...]         namespaces of other libraries: their top-level
#                               blocks stay outside <ns>
#     HEADERS <file>...         headers written for the generation (current ones,
#                               or the generation's own under earlier/include)
#     SHARED <file>...          current headers whose classes the generation
#                               shares: compiled once, in the current library,
#                               and named in <ns> by using-declarations
#     [SHARED_FROM <ns>]        the namespace the shared names have in the
#                               current library (none: the global one)
#     [SHARED_INTO <ns>]        the namespace they get in the generation (none:
#                               NAMESPACE), for a library whose files keep
#                               their own, renamed namespace
#     SOURCES <file>...         sources and private headers written for the
#                               generation (current ones or its own)
#     DEPENDS ... PRIVATE_DEPENDS ...)
#
# The library <name> compiles the written sources. Every file is written by
# cmake/generation.py at build time into <build>/generations/<name>: a header
# include/<p>/<file> as <name-lower>/<file>, a source or private header into
# src/. Writing a file makes the replacements and puts what follows its
# includes in <ns>; so one source file may include a current header and the
# generation's header of one class (<utils/x.h> beside <utilsprior/x.h>).
# Where the generation differs inside a file both compile, the file tests
# SUITE_EARLIER_GENERATION, whose branches the writer decides (the current build
# leaves it undefined: 0). A class the generation has unchanged is SHARED,
# not compiled twice. A class it has under another name is renamed by a
# declaration beside the class in its current header ("// generation <name>
# renames <class> to <new name>"). Each written line keeps the current file's
# name and line number through #line directives, for diagnostics, debuggers
# and sanitizers; scripts/generation-diff.sh shows what a generation makes of
# one current file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(add_suite_generation name)
  cmake_parse_arguments(ARG "" "NAMESPACE;SHARED_FROM;SHARED_INTO"
    "PREFIXES;EXPORTS;REPLACE;FOREIGN;HEADERS;SHARED;SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  string(TOLOWER ${name} lower)
  string(TOUPPER ${name} upper)
  set(gen ${CMAKE_BINARY_DIR}/generations/${name})
  set(manifest "generation\t${name}\nnamespace\t${ARG_NAMESPACE}\n")
  # Ninja compiles in the build folder: #line names relative to it, as its
  # compile commands name the sources (the other generators compile in each
  # target's folder, and take absolute names).
  if(CMAKE_GENERATOR MATCHES "Ninja")
    string(APPEND manifest "linebase\t${CMAKE_BINARY_DIR}\n")
  endif()
  if(NOT ARG_SHARED_INTO)
    set(ARG_SHARED_INTO ${ARG_NAMESPACE})
  endif()
  string(APPEND manifest "shared_from\t${ARG_SHARED_FROM}\nshared_into\t${ARG_SHARED_INTO}\n")
  foreach(ns IN LISTS ARG_FOREIGN)
    string(APPEND manifest "foreign\t${ns}\n")
  endforeach()
  # Export headers first, then the include prefixes, then the macros.
  foreach(prefix IN LISTS ARG_PREFIXES)
    string(APPEND manifest "replace\t<${prefix}/${prefix}_export.h>\t<${lower}/${lower}_export.h>\n")
  endforeach()
  foreach(prefix IN LISTS ARG_PREFIXES)
    string(APPEND manifest "replace\t<${prefix}/\t<${lower}/\n")
  endforeach()
  foreach(macro IN LISTS ARG_EXPORTS)
    string(APPEND manifest "replace\t${macro}\t${upper}_EXPORT\n")
  endforeach()
  string(APPEND manifest "replace\tSUITE_EARLIER_GENERATION\t1\n")
  list(LENGTH ARG_REPLACE count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR j "${i} + 1")
      list(GET ARG_REPLACE ${i} old)
      list(GET ARG_REPLACE ${j} new)
      string(APPEND manifest "replace\t${old}\t${new}\n")
    endforeach()
  endif()
  set(inputs)
  set(outputs)
  set(sources)
  foreach(file IN LISTS ARG_HEADERS)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(base ${file} NAME)
    set(out ${gen}/include/${lower}/${base})
    string(APPEND manifest "regen\t${file}\t${out}\n")
    list(APPEND inputs ${file})
    list(APPEND outputs ${out})
  endforeach()
  foreach(file IN LISTS ARG_SHARED)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(base ${file} NAME)
    get_filename_component(dir ${file} DIRECTORY)
    get_filename_component(prefix ${dir} NAME)
    set(out ${gen}/include/${lower}/${base})
    string(APPEND manifest "alias\t${file}\t${out}\t${prefix}/${base}\n")
    list(APPEND inputs ${file})
    list(APPEND outputs ${out})
  endforeach()
  foreach(file IN LISTS ARG_SOURCES)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(base ${file} NAME)
    set(out ${gen}/src/${base})
    string(APPEND manifest "regen\t${file}\t${out}\n")
    list(APPEND inputs ${file})
    list(APPEND outputs ${out})
    if(base MATCHES "\\.cpp$")
      list(APPEND sources ${out})
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${gen}/manifest.txt CONTENT "${manifest}")
  set(script ${CMAKE_SOURCE_DIR}/cmake/generation.py)
  add_custom_command(OUTPUT ${outputs}
    COMMAND Python3::Interpreter ${script} ${gen}/manifest.txt
    DEPENDS ${script} ${gen}/manifest.txt ${inputs}
    COMMENT "Writing the sources of ${name}"
    VERBATIM)
  add_custom_target(${name}Sources DEPENDS ${outputs})
  add_suite_library(${name} SOURCES ${sources} DEPENDS ${ARG_DEPENDS} PRIVATE_DEPENDS ${ARG_PRIVATE_DEPENDS})
  add_dependencies(${name} ${name}Sources)
  # Built file by file, the current library already shows that each of its
  # files includes what it uses: the generation compiles the written copies
  # of those in batches, and only its own files (under earlier/) alone.
  if(NOT SUITE_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SUITE_UNITY_BATCH})
    foreach(file IN LISTS ARG_SOURCES)
      get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      get_filename_component(base ${file} NAME)
      if(file MATCHES "/earlier/" AND base MATCHES "\\.cpp$")
        set_source_files_properties(${gen}/src/${base} TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  # The written private headers come before the current ones, which stay on
  # the path for what the generation shares.
  target_include_directories(${name} BEFORE PRIVATE ${gen}/src)
  target_include_directories(${name} PUBLIC ${gen}/include)
endfunction()

# The writer's own test (cmake/tests/generation_test.py): small current files
# written as the build writes them and compared, compiled with a fault in
# them (the compiler, the debugger and a sanitizer report must name the
# current file's line), and every line the build's generations write checked
# against the current line its #line names.
if(BUILD_TESTING AND NOT SUITE_FUZZ)
  add_test(NAME HouseGenerations COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/tests/generation_test.py
    --cxx ${CMAKE_CXX_COMPILER} --generations ${CMAKE_BINARY_DIR}/generations)
  set_tests_properties(HouseGenerations PROPERTIES LABELS house TIMEOUT 120)
endif()
