// Vindel's class entries in the registry store (HKEY_CLASSES_ROOT): the
// AppID, the two ProgIDs and the class with its program's absolute path.
#pragma once

#include <string>
#include <vector>

namespace vindel {

// Writes the entries with programPath (absolute) as the local server;
// ERROR_SUCCESS or the registry's error code.
long RegisterServer(const std::string& programPath);
// Removes every entry that RegisterServer writes; missing ones are no error.
long UnregisterServer();

// What the arguments (the program's name left out) ask for: none, or one
// switch behind "-", "--" or "/", compared without regard to case.
// "RegServer" and "UnregServer" register and unregister; "Embedding" (how
// clients start a local server) serves, as no argument does; "help", "h"
// and "?" ask for the usage. Anything else, a second argument among it, is
// Unknown.
enum class Command { Serve, RegServer, UnregServer, Help, Unknown };
Command ParseCommandLine(const std::vector<std::string>& args);

// The usage text, ending in a line feed.
const char* UsageText();

} // namespace vindel
