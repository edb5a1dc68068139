// Vindel's class entries in the registry store (HKEY_CLASSES_ROOT): the
// AppID, the two ProgIDs and the class with its program's absolute path.
#pragma once

#include <string>

namespace vindel {

// Writes the entries with programPath (absolute) as the local server;
// ERROR_SUCCESS or the registry's error code.
long RegisterServer(const std::string& programPath);
// Removes every entry that RegisterServer writes; missing ones are no error.
long UnregisterServer();

// What the command line asks for: the tokens after "-" or "/" (each with the
// rest of the line behind it), compared without regard to case.
enum class Command { Serve, RegServer, UnregServer };
Command ParseCommandLine(const std::string& line);

} // namespace vindel
