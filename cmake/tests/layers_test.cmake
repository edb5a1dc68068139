# Runs the layering check (cmake/SuiteLayers.cmake) on small tables and link
# sets: each kind of violation is refused with a message naming both targets,
# a valid table and the real cmake/layers.txt are accepted.
#   cmake -DWORK_DIR=<scratch folder> -P cmake/tests/layers_test.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(top ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
include(${top}/cmake/SuiteLayers.cmake)
if(NOT WORK_DIR)
  set(WORK_DIR ${CMAKE_CURRENT_BINARY_DIR}/layers-test)
endif()
file(MAKE_DIRECTORY ${WORK_DIR})

# A valid table: one section per tier, two programs sharing ResultsView.
set(valid [=[
# comment
[platform]
Platform:    Threads::Threads
[libraries]
UtilsCore:   Platform
[protocol]
IdlOrb:      UtilsCore
[srvlink]
Srvlink2Core: IdlOrb UtilsCore
[ui]
QvCommon2:   Srvlink2Core
[shared]
ResultsView: QvCommon2
[program alpha]
AlphaDoc:    ResultsView QvCommon2
alpha:       AlphaDoc
[program beta]
BetaDoc:     ResultsView
[tools]
SimServer:   IdlOrb
]=])
set(valid_links
  Platform=Threads::Threads UtilsCore=Platform IdlOrb=UtilsCore Srvlink2Core=IdlOrb
  QvCommon2=Srvlink2Core ResultsView=QvCommon2 AlphaDoc=ResultsView AlphaDoc=QvCommon2
  alpha=AlphaDoc BetaDoc=ResultsView SimServer=IdlOrb)
set(valid_folders
  Platform=platform ResultsView=programs/shared/results AlphaDoc=programs/alpha/doc
  alpha=programs/alpha/app BetaDoc=programs/beta/doc SimServer=tests/server)

set(failures 0)
set(case_number 0)
# check(<name> TABLE <text> [LINKS ...] [FOLDERS ...] [LIBRARIES ...] EXPECT <substring>...)
# No EXPECT: the check must pass. Otherwise it must fail, its message
# holding every substring.
function(check name)
  cmake_parse_arguments(ARG "" "TABLE" "LINKS;FOLDERS;LIBRARIES;EXPECT" ${ARGN})
  math(EXPR n "${case_number} + 1")
  set(case_number ${n} PARENT_SCOPE)
  set(file ${WORK_DIR}/table-${n}.txt)
  file(WRITE ${file} "${ARG_TABLE}")
  suite_layers_check(TABLE ${file} RESULT errors
    LINKS ${ARG_LINKS} FOLDERS ${ARG_FOLDERS} LIBRARIES ${ARG_LIBRARIES})
  set(bad "")
  if(NOT ARG_EXPECT AND errors)
    set(bad "expected acceptance, got:\n${errors}")
  elseif(ARG_EXPECT AND NOT errors)
    set(bad "expected a refusal, got none\n")
  endif()
  foreach(expected IN LISTS ARG_EXPECT)
    string(FIND "${errors}" "${expected}" at)
    if(at EQUAL -1)
      string(APPEND bad "the message lacks \"${expected}\":\n${errors}")
    endif()
  endforeach()
  if(bad)
    message(SEND_ERROR "${name}: ${bad}")
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
  else()
    message(STATUS "ok: ${name}")
  endif()
endfunction()

check("a valid table and its links"
  TABLE "${valid}" LINKS ${valid_links} FOLDERS ${valid_folders} LIBRARIES UtilsCore AlphaDoc)

# (a) a link up the tiers, whether or not the line allows it.
string(REPLACE "UtilsCore:   Platform" "UtilsCore:   Platform QvCommon2" upward "${valid}")
check("a line allowing a higher tier"
  TABLE "${upward}" EXPECT "UtilsCore (tier libraries) links QvCommon2 of the higher tier ui")
check("a link to a higher tier its line does not name"
  TABLE "${valid}" LINKS ${valid_links} Srvlink2Core=ResultsView
  EXPECT "Srvlink2Core (tier srvlink) links ResultsView of the higher tier shared")
check("the shared tier linking a program"
  TABLE "${valid}" LINKS ResultsView=AlphaDoc
  EXPECT "ResultsView (tier shared) links AlphaDoc of the higher tier program")
check("a program linking a tool"
  TABLE "${valid}" LINKS alpha=SimServer EXPECT "alpha (tier program) links SimServer of the higher tier tools")

# (b) one program's library linking another's.
string(REPLACE "BetaDoc:     ResultsView" "BetaDoc:     ResultsView AlphaDoc" across "${valid}")
check("a line allowing another program's library"
  TABLE "${across}" EXPECT "BetaDoc of program beta links AlphaDoc of program alpha")
check("a link to another program's library"
  TABLE "${valid}" LINKS alpha=BetaDoc EXPECT "alpha of program alpha links BetaDoc of program beta")

# What the table alone already refused before the tiers.
check("a link its line does not name"
  TABLE "${valid}" LINKS Stray=Platform BetaDoc=QvCommon2 EXPECT "BetaDoc links QvCommon2, which its line")
check("a library without a line"
  TABLE "${valid}" LIBRARIES Stray EXPECT "Stray has no line")

# The table's own form.
string(REPLACE "[shared]\nResultsView: QvCommon2\n" "" no_shared "${valid}")
string(REPLACE "[tools]" "[tools]\n[shared]\nResultsView: QvCommon2" unsorted "${no_shared}")
check("a tier after a higher one" TABLE "${unsorted}" EXPECT "[shared]\" comes after the higher tier tools")
check("an unknown tier" TABLE "[middleware]\nX: Y\n" EXPECT "unknown tier in \"[middleware]\"")
check("a program section without its name" TABLE "[program]\nX: Y\n" EXPECT "names no program")
check("a line before any section" TABLE "X: Y\n[platform]\n" EXPECT "X comes before any tier's section")
check("a target with two lines" TABLE "${valid}[tools]\nUtilsCore: Platform\n" EXPECT "UtilsCore has two lines")

# A program's library sits in its program's section, a shared one in [shared].
check("a library filed under another program"
  TABLE "${valid}" FOLDERS BetaDoc=programs/alpha/doc
  EXPECT "BetaDoc lives in programs/alpha/doc/ but its line is in the section [program beta]")
check("a shared library filed as a program's"
  TABLE "${valid}" FOLDERS AlphaDoc=programs/shared/doc
  EXPECT "AlphaDoc lives in programs/shared/doc/ but its line is in the section [program alpha]")
check("a program's library outside programs/"
  TABLE "${valid}" FOLDERS AlphaDoc=utils EXPECT "AlphaDoc lives in utils/")

# The real table is well formed and keeps to its tiers.
file(READ ${top}/cmake/layers.txt real)
check("cmake/layers.txt" TABLE "${real}")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${case_number} layering cases failed")
endif()
message(STATUS "all ${case_number} layering cases passed")
