# The layering check: every library made by add_suite_library, and every
# other target named in cmake/layers.txt, links only what its line there
# allows. It also makes the target "product": those libraries and programs,
# without tests, benchmarks or fuzz targets.
#
#   suite_check_layers()
#     Called once at the end of the top-level CMakeLists, when every target
#     and its links are known.

function(suite_check_layers)
  set(table ${CMAKE_SOURCE_DIR}/cmake/layers.txt)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines)
  set(named "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z0-9_-]+):(.*)$")
      message(FATAL_ERROR "cmake/layers.txt: cannot read the line \"${line}\"")
    endif()
    set(target ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    separate_arguments(allowed UNIX_COMMAND "${allowed}")
    set(_allowed_${target} ${allowed})
    list(APPEND named ${target})
  endforeach()

  get_property(libraries GLOBAL PROPERTY SUITE_LIBRARIES)
  set(errors "")
  foreach(lib IN LISTS libraries)
    if(NOT lib IN_LIST named)
      string(APPEND errors "  ${lib} has no line in cmake/layers.txt\n")
    endif()
  endforeach()
  foreach(target IN LISTS named)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      # Private links appear as $<LINK_ONLY:x>; the name inside is checked.
      if(link MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(link ${CMAKE_MATCH_1})
      endif()
      # "::@(...)" and "::@" mark links made from another folder's CMakeLists.
      if(link STREQUAL "" OR link MATCHES "^-" OR link MATCHES "^::@")
        continue()
      endif()
      if(NOT link IN_LIST _allowed_${target})
        string(APPEND errors "  ${target} links ${link}, which its line in cmake/layers.txt does not allow\n")
      endif()
    endforeach()
  endforeach()
  if(errors)
    message(FATAL_ERROR "Layering check failed:\n${errors}"
      "Link downward only; a deliberate new link is added to cmake/layers.txt.")
  endif()

  # "product": every library and program of the table with what they load
  # (resource libraries, data), and no test, benchmark or fuzz target; and
  # the sandbox with what it runs.
  add_custom_target(product)
  if(TARGET sandbox)
    add_dependencies(product sandbox)
  endif()
  foreach(target IN LISTS named)
    if(TARGET ${target})
      get_target_property(imported ${target} IMPORTED)
      if(NOT imported)
        add_dependencies(product ${target})
      endif()
    endif()
  endforeach()
endfunction()
