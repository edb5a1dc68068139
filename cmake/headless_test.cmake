# Headless check: a program, and the libraries it loads, must not depend on a
# window library. Runs the program (which also looks at its own mappings) and
# lists the dependencies of each file with ldd.
#   cmake [-DAGENT=<program>] -DLIBRARIES=<lib;lib...> [-DFORBIDDEN=<regex>]
#         [-DNEEDED_FORBIDDEN=<regex>] -P headless_test.cmake
# FORBIDDEN is what no file may load; any Qt library when not given.
# NEEDED_FORBIDDEN is what no file may need itself (its own NEEDED entries,
# not what the libraries it needs load in turn).
if(NOT DEFINED FORBIDDEN)
  set(FORBIDDEN "libQt6[^ \t\n]*")
endif()
if(AGENT)
  execute_process(COMMAND ${AGENT} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${AGENT} failed (${result}):\n${out}${err}")
  endif()
endif()
foreach(file IN LISTS LIBRARIES AGENT)
  execute_process(COMMAND ldd ${file} RESULT_VARIABLE result OUTPUT_VARIABLE deps ERROR_VARIABLE err TIMEOUT 30)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd ${file} failed:\n${err}")
  endif()
  if(deps MATCHES "${FORBIDDEN}")
    message(FATAL_ERROR "${file} loads ${CMAKE_MATCH_0}:\n${deps}")
  endif()
  if(NOT deps MATCHES "libxerces-c")
    # Guards the check itself: each of these files parses XML.
    message(FATAL_ERROR "ldd ${file} lists no xerces-c; is this the right file?\n${deps}")
  endif()
  if(NEEDED_FORBIDDEN)
    execute_process(COMMAND readelf -d ${file} RESULT_VARIABLE result OUTPUT_VARIABLE dynamic ERROR_VARIABLE err
                    TIMEOUT 30)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "readelf -d ${file} failed:\n${err}")
    endif()
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
    if(NOT needed)
      message(FATAL_ERROR "readelf -d ${file} lists no NEEDED entry; is this the right file?\n${dynamic}")
    endif()
    if(needed MATCHES "${NEEDED_FORBIDDEN}")
      message(FATAL_ERROR "${file} needs ${CMAKE_MATCH_0} itself:\n${needed}")
    endif()
    message(STATUS "${file}: needs none of ${NEEDED_FORBIDDEN} itself")
  endif()
  message(STATUS "${file}: none of ${FORBIDDEN}")
endforeach()
