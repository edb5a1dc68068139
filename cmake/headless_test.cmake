# Headless check: the libraries a server-side agent loads, and the agent
# itself, must not depend on Qt. Runs the agent (which also looks at its own
# mappings) and lists the dependencies of each file with ldd.
#   cmake -DAGENT=<program> -DLIBRARIES=<lib;lib...> -P headless_test.cmake
execute_process(COMMAND ${AGENT} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${AGENT} failed (${result}):\n${out}${err}")
endif()
foreach(file IN LISTS LIBRARIES ITEMS ${AGENT})
  execute_process(COMMAND ldd ${file} RESULT_VARIABLE result OUTPUT_VARIABLE deps ERROR_VARIABLE err TIMEOUT 30)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd ${file} failed:\n${err}")
  endif()
  if(deps MATCHES "libQt6[^ \t\n]*")
    message(FATAL_ERROR "${file} loads ${CMAKE_MATCH_0}:\n${deps}")
  endif()
  if(NOT deps MATCHES "libxerces-c")
    # Guards the check itself: each of these files parses XML.
    message(FATAL_ERROR "ldd ${file} lists no xerces-c; is this the right file?\n${deps}")
  endif()
  message(STATUS "${file}: no Qt library")
endforeach()
