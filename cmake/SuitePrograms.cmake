# The suite's desktop programs: one call makes a program whole.
#
#   add_suite_program(<program>
#     PURPOSE <text>
#     LIBRARY <name> SOURCES <file>... DEPENDS <target>...
#     MAIN <file> [LINKS <target>...]
#     RESOURCES <resname> SCRIPT <file.rc> [HEADERS <file>...]
#     [RUNTIME <target>...] [PRIVATE_INCLUDES <dir>...] [TESTS]
#     [SANDBOX_ARGS <arg>...] [SANDBOX_HOME | SANDBOX_SERVER_ONLY] [SANDBOX_AGENT])
#
#   PURPOSE    one line for people: what the program is for and what the
#              sandbox opens in it (./run.sh --help, the README's table of
#              programs, scripts/picture.sh --help); no tabs or semicolons
#   LIBRARY    the application library (add_suite_library): the program's
#              application object, frames and command line; the tests link it
#   MAIN       the program's own source (main); LINKS what it links besides
#              the application library
#   RESOURCES  the program's resource library (add_suite_resources)
#   RUNTIME    targets the program needs built to run but does not link (the
#              resource libraries its libraries load as they start)
#   PRIVATE_INCLUDES  the application library's own include folders
#              (relative to the program's folder), such as res/
#   TESTS      the folder's tests/ is added, last (add_suite_library's TESTS)
#   SANDBOX_ARGS  what the sandbox launcher (suite-sandbox) hands the program,
#              with these put in: {server} the simulated server's name,
#              {user} the user, {password-fd} the descriptor the password is
#              read from (given only to a program that names it), {project}
#              the console's sample project, {map} the server's sample map,
#              {testdata} that map's test data file, {connector} the
#              project's sample connector, {template} the project's sample
#              collaboration template (also the one stored on the server for
#              Flowconvert), {xml} where Flowconvert writes its document (the
#              state folder's flowconvert/<template>.xml)
#   SANDBOX_HOME  in the sandbox the program runs from an installation of its
#              own in the state folder: the tools configuration file marks a
#              project installation (the program works with the console's
#              projects) and Data/ holds the sample's standard connector
#              properties and templates
#   SANDBOX_SERVER_ONLY  the program works with the integration server alone
#              (the Monitor): the sandbox starts no console and seeds the
#              simulated server with a running system
#   SANDBOX_AGENT  the program works with discovery agents (Bowright): the
#              sandbox starts the stand-in agent (tests/agent) on 127.0.0.1
#              before it, remembers it in the program's list of agents and
#              stops it when the program ends
#
# The program's folder holds desktop/<program>.desktop.in (the desktop entry,
# its Exec line "@SUITE_EXEC@"), desktop/<program>.svg and
# desktop/<program>-48.png, -256.png (scripts/draw-icons.py draws them from
# desktop/icon.py); the program's resource script names the 48-pixel one as
# the ICON of its main frame's id. The call installs the program (component runtime), its
# entry and icons (component desktop), and puts the program on the list of
# programs, <build>/bin/suite-programs.txt (suite_write_program_list, written
# at the end of the configure step), one program a line, fields separated by
# tabs:
#   program  title  generic name  desktop folder  flags  purpose  sandbox argument...
# (flags: "-", or a comma-separated list of home, server and agent)
# (title and generic name are the entry's Name and GenericName). The list is
# read by scripts/check-install.sh (the test InstallTree), scripts/draw-icons.py,
# the sandbox launcher (beside itself; installed with the component sandbox),
# ./run.sh, scripts/picture.sh, the usage test and the sandbox's tests (the
# README's table of programs is checked against it: ProgramListReadme); sandbox/CMakeLists.txt makes the target
# sandbox-<program> (the sandbox with that program) of each program.

set(SUITE_PROGRAM_LIST ${SUITE_BIN_DIR}/suite-programs.txt)

function(add_suite_program program)
  cmake_parse_arguments(ARG "SANDBOX_HOME;SANDBOX_SERVER_ONLY;SANDBOX_AGENT;TESTS" "PURPOSE;LIBRARY;MAIN;RESOURCES;SCRIPT"
                        "SOURCES;DEPENDS;LINKS;HEADERS;RUNTIME;SANDBOX_ARGS;PRIVATE_INCLUDES" ${ARGN})
  foreach(required PURPOSE LIBRARY MAIN RESOURCES SCRIPT)
    if(NOT ARG_${required})
      message(FATAL_ERROR "add_suite_program(${program}): ${required} is missing")
    endif()
  endforeach()
  if(ARG_UNPARSED_ARGUMENTS)
    # A semicolon in a quoted PURPOSE splits it, too.
    message(FATAL_ERROR "add_suite_program(${program}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_PURPOSE MATCHES "[\t\n]")
    message(FATAL_ERROR "add_suite_program(${program}): PURPOSE is one line without tabs")
  endif()
  set(desktop ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
  set(template ${desktop}/${program}.desktop.in)
  foreach(file ${template} ${desktop}/${program}.svg ${desktop}/${program}-48.png ${desktop}/${program}-256.png)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "add_suite_program(${program}): ${file} is missing (scripts/draw-icons.py draws the icons)")
    endif()
  endforeach()

  add_suite_library(${ARG_LIBRARY} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS} PRIVATE_INCLUDES ${ARG_PRIVATE_INCLUDES})
  # The resource script takes the 48-pixel icon as its frame's ICON.
  add_suite_resources(${ARG_LIBRARY} ${ARG_RESOURCES} SCRIPT ${ARG_SCRIPT}
                      HEADERS ${ARG_HEADERS} ${desktop}/${program}-48.png)
  add_executable(${program} ${ARG_MAIN})
  target_link_libraries(${program} PRIVATE ${ARG_LIBRARY} ${ARG_LINKS})
  if(ARG_RUNTIME)
    add_dependencies(${program} ${ARG_RUNTIME})
  endif()
  suite_install_programs(${program})

  # The desktop entry names the installed program by its path (written at
  # install time, when the prefix is known), and the icons.
  install(CODE "set(SUITE_DESKTOP_PROGRAM \"${program}\")
                set(SUITE_DESKTOP_TEMPLATE \"${template}\")
                include(\"${CMAKE_SOURCE_DIR}/cmake/SuiteDesktopEntry.cmake\")"
          COMPONENT desktop)
  foreach(size 48 256)
    install(FILES ${desktop}/${program}-${size}.png DESTINATION ${SUITE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${program}.png COMPONENT desktop)
  endforeach()
  install(FILES ${desktop}/${program}.svg DESTINATION ${SUITE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          COMPONENT desktop)

  # The list's line.
  file(STRINGS ${template} name_line REGEX "^Name=" LIMIT_COUNT 1)
  file(STRINGS ${template} generic_line REGEX "^GenericName=" LIMIT_COUNT 1)
  string(REGEX REPLACE "^Name=" "" title "${name_line}")
  string(REGEX REPLACE "^GenericName=" "" generic "${generic_line}")
  if(title STREQUAL "" OR generic STREQUAL "")
    message(FATAL_ERROR "add_suite_program(${program}): ${template} needs Name= and GenericName=")
  endif()
  set(flags)
  if(ARG_SANDBOX_HOME)
    list(APPEND flags home)
  elseif(ARG_SANDBOX_SERVER_ONLY)
    # The sandbox starts no console for it and seeds a running system.
    list(APPEND flags server)
  endif()
  if(ARG_SANDBOX_AGENT)
    # The sandbox starts the stand-in discovery agent for it.
    list(APPEND flags agent)
    set_property(GLOBAL APPEND PROPERTY SUITE_AGENT_PROGRAMS ${program})
  endif()
  if(flags)
    list(JOIN flags "," home)
  else()
    set(home -)
  endif()
  set(line "${program}\t${title}\t${generic}\t${desktop}\t${home}\t${ARG_PURPOSE}")
  foreach(arg IN LISTS ARG_SANDBOX_ARGS)
    string(APPEND line "\t${arg}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${program})
  set_property(GLOBAL APPEND_STRING PROPERTY SUITE_PROGRAM_LINES "${line}\n")
  if(ARG_TESTS)
    suite_add_tests()
  endif()
endfunction()

# Writes the list of programs (once every folder was read); the file only
# changes when its text does, so nothing rebuilds for a configure that
# changed nothing.
function(suite_write_program_list)
  get_property(lines GLOBAL PROPERTY SUITE_PROGRAM_LINES)
  set(text "# The suite's programs (add_suite_program, cmake/SuitePrograms.cmake), one a line:\n")
  string(APPEND text "# program\ttitle\tgeneric name\tdesktop folder\tflags (home,server,agent)|-\tpurpose\tsandbox argument...\n")
  string(APPEND text "${lines}")
  file(CONFIGURE OUTPUT ${SUITE_PROGRAM_LIST} CONTENT "${text}" @ONLY)
endfunction()
