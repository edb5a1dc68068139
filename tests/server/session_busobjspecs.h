// The simulated server's special (built-in) business object definitions:
// the names listed one a line in special_busobjspecs.txt of the fixture
// folder. The session's table (session.cpp) answers IisSpecialBusObjSpec
// through this function.
#pragma once

#include <string>

namespace simspecial {

// True when name is one of the server's special definitions.
bool isSpecialBusObjSpec(const std::string& fixtureDir, const std::string& name);

} // namespace simspecial
