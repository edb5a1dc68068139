# Headless check: a program, and the libraries it loads, must not depend on a
# window library. Runs the program (which also looks at its own mappings) and
# lists the dependencies of each file with ldd.
#   cmake [-DAGENT=<program>] -DLIBRARIES=<lib;lib...> [-DFORBIDDEN=<regex>] -P headless_test.cmake
# FORBIDDEN is what no file may load; any Qt library when not given.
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
  message(STATUS "${file}: none of ${FORBIDDEN}")
endforeach()
