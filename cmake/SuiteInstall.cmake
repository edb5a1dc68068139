# Installing: `cmake --install <build> --prefix <P>` gives a tree that runs
# from there:
#   P/bin   the programs, and beside them what a program finds in its own
#           folder (AfxGetProgramFolder): the locale folder of the resource
#           libraries (ENU_USA/), Blockwright's Data/, ztencoder.cfg, jars
#   P/lib   our shared libraries; the programs and libraries find them
#           through their RUNPATH, $ORIGIN/../lib:$ORIGIN (the second entry
#           is the build tree's, where they all lie in one folder)
#   P/share/applications/mapwright.desktop and P/share/icons/hicolor/...
# Tests, benchmarks, fuzz targets, test libraries and headers are not
# installed.
#
# Components: "runtime" (programs, libraries, resources and data) and
# "desktop" (desktop entries and icons). A piece that belongs with the
# sandbox alone (the Java stand-ins, the simulated server, a launcher)
# installs with COMPONENT sandbox, e.g.
#   suite_install_programs(SimServer COMPONENT sandbox)
#   suite_install_beside_programs(FILES ${jar} SUBFOLDER java COMPONENT sandbox)
# so that `cmake --install <build> --component runtime` (and desktop) leaves
# it out. Every component is installed when none is named. The test
# InstallTree (scripts/check-install.sh) installs runtime and desktop.
#
#   suite_install_programs(<target>... [COMPONENT <c>])
#   suite_install_libraries(<target>... [COMPONENT <c>])
#   suite_install_beside_programs(FILES <file>... [SUBFOLDER <dir>] [COMPONENT <c>])
#     Files the programs look for in their own folder (or a folder in it).

set(SUITE_INSTALL_BINDIR bin)
set(SUITE_INSTALL_LIBDIR lib)
set(SUITE_INSTALL_DATADIR share)
# Set before any target is made: each target takes it when it is created.
# The build tree keeps programs and libraries in one folder ($ORIGIN), an
# installed tree in two ($ORIGIN/../lib); both trees carry both entries
# (CMAKE_BUILD_WITH_INSTALL_RPATH, CMakeLists.txt).
set(CMAKE_INSTALL_RPATH "\$ORIGIN/../${SUITE_INSTALL_LIBDIR}:\$ORIGIN")
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH OFF)

function(suite_install_programs)
  cmake_parse_arguments(ARG "" "COMPONENT" "" ${ARGN})
  if(NOT ARG_COMPONENT)
    set(ARG_COMPONENT runtime)
  endif()
  install(TARGETS ${ARG_UNPARSED_ARGUMENTS} RUNTIME DESTINATION ${SUITE_INSTALL_BINDIR} COMPONENT ${ARG_COMPONENT})
endfunction()

function(suite_install_libraries)
  cmake_parse_arguments(ARG "" "COMPONENT" "" ${ARGN})
  if(NOT ARG_COMPONENT)
    set(ARG_COMPONENT runtime)
  endif()
  install(TARGETS ${ARG_UNPARSED_ARGUMENTS} LIBRARY DESTINATION ${SUITE_INSTALL_LIBDIR} COMPONENT ${ARG_COMPONENT}
          NAMELINK_SKIP)
endfunction()

function(suite_install_beside_programs)
  cmake_parse_arguments(ARG "" "SUBFOLDER;COMPONENT" "FILES" ${ARGN})
  if(NOT ARG_COMPONENT)
    set(ARG_COMPONENT runtime)
  endif()
  set(destination ${SUITE_INSTALL_BINDIR})
  if(ARG_SUBFOLDER)
    string(APPEND destination /${ARG_SUBFOLDER})
  endif()
  install(FILES ${ARG_FILES} DESTINATION ${destination} COMPONENT ${ARG_COMPONENT})
endfunction()
