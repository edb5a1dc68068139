# The layering check: every library made by add_suite_library, and every
# other target named in cmake/layers.txt, links only what its line there
# allows, and no line allows a link up the tiers or across programs. It also
# makes the target "product": those libraries and programs, without tests,
# benchmarks or fuzz targets.
#
#   suite_check_layers()
#     Called once at the end of the top-level CMakeLists, when every target
#     and its links are known. Fails the configure step on a violation.
#
#   suite_layers_check(TABLE <file> RESULT <var> [NAMED <var>]
#                      [LINKS <target>=<link> ...] [FOLDERS <target>=<folder> ...]
#                      [LIBRARIES <name> ...])
#     The check itself, without targets, so that it also runs in script mode
#     (cmake -P, see cmake/tests/layers_test.cmake). Sets <var> to the
#     violations, one indented line each, or to "" when there is none, and
#     <NAMED> to the targets the table has a line for. LINKS are the links
#     made, FOLDERS each target's folder relative to the source root (to
#     check that a program's library is filed under its program), LIBRARIES
#     the libraries that must have a line.

# The tiers, lowest first; a section header [<tier>] opens each, and
# [program <name>] opens the part of the programs tier that is one program's.
set(SUITE_LAYER_TIERS platform libraries protocol srvlink ui shared program tools)

# The reason <target> may not link <link>, or "" when the tiers allow it.
function(_suite_layers_rule target link out)
  set(${out} "" PARENT_SCOPE)
  if(NOT DEFINED _lt_rank_${link})
    return() # an outside library
  endif()
  if(_lt_rank_${link} GREATER _lt_rank_${target})
    set(${out} "${target} (tier ${_lt_tier_${target}}) links ${link} of the higher tier ${_lt_tier_${link}}" PARENT_SCOPE)
  elseif(_lt_tier_${target} STREQUAL "program" AND _lt_tier_${link} STREQUAL "program"
         AND NOT _lt_program_${target} STREQUAL _lt_program_${link})
    set(${out} "${target} of program ${_lt_program_${target}} links ${link} of program ${_lt_program_${link}}; only programs/shared is shared between programs" PARENT_SCOPE)
  endif()
endfunction()

function(suite_layers_check)
  cmake_parse_arguments(ARG "" "TABLE;RESULT;NAMED" "LINKS;FOLDERS;LIBRARIES" ${ARGN})
  file(STRINGS ${ARG_TABLE} lines)
  set(errors "")
  set(named "")
  set(tier "")
  set(rank 0)
  set(program "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    # Two patterns: a group left unmatched keeps its CMAKE_MATCH_<n> of
    # an earlier match.
    set(header FALSE)
    if(line MATCHES "^\\[([a-z]+)\\][ \t]*$")
      set(header TRUE)
      set(next ${CMAKE_MATCH_1})
      set(program "")
    elseif(line MATCHES "^\\[([a-z]+) ([A-Za-z0-9_-]+)\\][ \t]*$")
      set(header TRUE)
      set(next ${CMAKE_MATCH_1})
      set(program ${CMAKE_MATCH_2})
    endif()
    if(header)
      list(FIND SUITE_LAYER_TIERS ${next} next_rank)
      if(next_rank EQUAL -1)
        string(APPEND errors "  layers table: unknown tier in \"${line}\" (the tiers: ${SUITE_LAYER_TIERS})\n")
      elseif(next STREQUAL "program" AND program STREQUAL "")
        string(APPEND errors "  layers table: \"${line}\" names no program ([program <name>])\n")
      elseif(NOT next STREQUAL "program" AND NOT program STREQUAL "")
        string(APPEND errors "  layers table: \"${line}\": only the program tier names a program\n")
      elseif(next_rank LESS rank)
        string(APPEND errors "  layers table: the section \"${line}\" comes after the higher tier ${tier}; tiers go lowest first\n")
      endif()
      set(tier ${next})
      set(rank ${next_rank})
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z0-9_-]+):(.*)$")
      string(APPEND errors "  layers table: cannot read the line \"${line}\"\n")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    if(tier STREQUAL "")
      string(APPEND errors "  layers table: ${target} comes before any tier's section\n")
      continue()
    endif()
    if(target IN_LIST named)
      string(APPEND errors "  layers table: ${target} has two lines\n")
      continue()
    endif()
    separate_arguments(allowed UNIX_COMMAND "${allowed}")
    set(_lt_allowed_${target} ${allowed})
    set(_lt_tier_${target} ${tier})
    set(_lt_rank_${target} ${rank})
    set(_lt_program_${target} ${program})
    list(APPEND named ${target})
  endforeach()

  foreach(lib IN LISTS ARG_LIBRARIES)
    if(NOT lib IN_LIST named)
      string(APPEND errors "  ${lib} has no line in cmake/layers.txt\n")
    endif()
  endforeach()

  # A program's libraries live in its folder, and programs/shared holds the
  # shared tier, so the table's sections say where each target is.
  foreach(pair IN LISTS ARG_FOLDERS)
    # ${CMAKE_MATCH_1} in the same if() would be expanded before the match.
    if(NOT pair MATCHES "^([^=]+)=(.*)$")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    set(folder "${CMAKE_MATCH_2}/")
    if(NOT DEFINED _lt_tier_${target})
      continue()
    endif()
    set(section "[${_lt_tier_${target}}]")
    if(_lt_tier_${target} STREQUAL "program")
      set(section "[program ${_lt_program_${target}}]")
    endif()
    set(expected "")
    if(folder MATCHES "^programs/shared/")
      set(expected "[shared]")
    elseif(folder MATCHES "^programs/([^/]+)/")
      set(expected "[program ${CMAKE_MATCH_1}]")
    endif()
    if(NOT section STREQUAL expected AND (NOT expected STREQUAL "" OR section MATCHES "^\\[(shared|program)"))
      string(APPEND errors "  ${target} lives in ${folder} but its line is in the section ${section}\n")
    endif()
  endforeach()

  # What a line allows, linked or not, keeps to the tiers.
  set(refused "")
  foreach(target IN LISTS named)
    foreach(link IN LISTS _lt_allowed_${target})
      _suite_layers_rule(${target} ${link} why)
      if(why)
        string(APPEND errors "  ${why}\n")
        list(APPEND refused "${target}=${link}")
      endif()
    endforeach()
  endforeach()

  # What is linked is on the target's line.
  foreach(pair IN LISTS ARG_LINKS)
    # ${CMAKE_MATCH_1} in the same if() would be expanded before the match.
    if(NOT pair MATCHES "^([^=]+)=(.*)$")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    set(link ${CMAKE_MATCH_2})
    if(NOT DEFINED _lt_tier_${target})
      continue()
    endif()
    if(pair IN_LIST refused)
      continue()
    endif()
    _suite_layers_rule(${target} ${link} why)
    if(why)
      string(APPEND errors "  ${why}\n")
    elseif(NOT link IN_LIST _lt_allowed_${target})
      string(APPEND errors "  ${target} links ${link}, which its line in cmake/layers.txt does not allow\n")
    endif()
  endforeach()

  set(${ARG_RESULT} "${errors}" PARENT_SCOPE)
  if(ARG_NAMED)
    set(${ARG_NAMED} ${named} PARENT_SCOPE)
  endif()
endfunction()

function(suite_check_layers)
  set(table ${CMAKE_SOURCE_DIR}/cmake/layers.txt)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})

  # The table's targets, with their links and folders. A table line that
  # cannot be read leaves its target out here; the check reports the line.
  file(STRINGS ${table} lines)
  set(links "")
  set(folders "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([A-Za-z0-9_-]+):")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${dir})
    list(APPEND folders "${target}=${dir}")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(target_links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(target_links ${target} LINK_LIBRARIES)
    endif()
    if(NOT target_links)
      continue()
    endif()
    foreach(link IN LISTS target_links)
      # Private links appear as $<LINK_ONLY:x>, links with a link feature as
      # $<LINK_LIBRARY:feature,x>; the name inside is checked.
      if(link MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(link ${CMAKE_MATCH_1})
      endif()
      if(link MATCHES "^\\$<LINK_LIBRARY:[^,>]*,(.*)>$")
        set(link ${CMAKE_MATCH_1})
      endif()
      # "::@(...)" and "::@" mark links made from another folder's CMakeLists.
      if(link STREQUAL "" OR link MATCHES "^-" OR link MATCHES "^::@")
        continue()
      endif()
      list(APPEND links "${target}=${link}")
    endforeach()
  endforeach()

  get_property(libraries GLOBAL PROPERTY SUITE_LIBRARIES)
  suite_layers_check(TABLE ${table} RESULT errors NAMED named
    LINKS ${links} FOLDERS ${folders} LIBRARIES ${libraries})
  if(errors)
    message(FATAL_ERROR "Layering check failed:\n${errors}"
      "Link downward only, within one program or to programs/shared; a "
      "deliberate new link is added to cmake/layers.txt.")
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
