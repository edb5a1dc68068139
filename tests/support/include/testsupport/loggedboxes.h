// The message boxes a program run under the driver logged through its test
// fixture ("box\t<text>" lines).
#pragma once

#include <testsupport/programdriver.h>

#include <string>
#include <vector>

namespace testsupport {

// How many boxes the run logged from its line nFrom on whose text holds part
// (every box for an empty part).
inline int LoggedBoxes(const ProgramRun& run, const std::string& part = "", size_t nFrom = 0)
{
    int n = 0;
    const std::vector<std::string> lines = run.Lines();
    for (size_t i = nFrom; i < lines.size(); ++i)
        n += lines[i].rfind("box\t", 0) == 0 && lines[i].find(part) != std::string::npos ? 1 : 0;
    return n;
}

} // namespace testsupport
