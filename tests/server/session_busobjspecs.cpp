/*
 * Looks a name up in a list file read afresh on each call, up to 10000 lines; blank lines and
 * those starting with '#' are skipped, and without the file no name is special.
 */
#include "session_busobjspecs.h"

#include <fstream>
#include <set>

namespace simspecial {

bool isSpecialBusObjSpec(const std::string& fixtureDir, const std::string& name)
{
    std::ifstream in(fixtureDir + "/special_busobjspecs.txt");
    std::set<std::string> names;
    std::string line;
    for (int i = 0; i < 10000 && std::getline(in, line); ++i) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            names.insert(line);
    }
    return names.count(name) != 0;
}

} // namespace simspecial
