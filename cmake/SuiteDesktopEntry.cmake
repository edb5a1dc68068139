# Writes the desktop entry of an installed program (SUITE_DESKTOP_PROGRAM):
# its template (SUITE_DESKTOP_TEMPLATE) with "@SUITE_EXEC@" naming the
# installed program by its path, so the entry starts it whether or not
# <prefix>/bin is on the PATH. Run by `cmake --install` (add_suite_program's
# install rule): CMAKE_INSTALL_PREFIX is the prefix installed into, DESTDIR
# (when set) goes before it.
cmake_policy(VERSION 3.25)
set(program "${CMAKE_INSTALL_PREFIX}/bin/${SUITE_DESKTOP_PROGRAM}")
if(program MATCHES "[\n\r]")
  message(FATAL_ERROR "The install prefix holds a line break: no desktop entry can name it")
endif()
# Exec's quoting: inside the double quotes \ " ` $ are escaped with a
# backslash, a % is doubled, then the value's own escaping doubles each
# backslash.
string(REPLACE "\\" "\\\\" quoted "${program}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
set(SUITE_EXEC "\"${quoted}\"")
file(READ "${SUITE_DESKTOP_TEMPLATE}" text)
string(CONFIGURE "${text}" text @ONLY)
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${SUITE_DESKTOP_PROGRAM}.desktop")
message(STATUS "Installing: ${entry}")
file(WRITE "${entry}" "${text}")
