// A minimal headless RZmi agent: starts the server framework on 127.0.0.1
// (a port the system chooses), parses one call message, stops, and exits.
// It fails when a Qt library is mapped into the process, so that the
// headless check sees what an agent on a machine without a display loads.
#include <rzmi/callinterpreter.h>
#include <rzmi/framework.h>
#include <rzmi/xmlelement.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

class Echo : public ICallInterpreter {
public:
    Echo() : ICallInterpreter("echo", "Echo") {}
    CXmlResponse Call(const CXmlCall&) override { return CXmlResponse(); }
};

// Lines of /proc/self/maps that name a Qt library.
int CountQtMappings()
{
    std::ifstream maps("/proc/self/maps");
    int nFound = 0;
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/libQt") != std::string::npos) {
            std::fprintf(stderr, "Qt mapped: %s\n", line.c_str());
            ++nFound;
        }
    }
    return nFound;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: RZmiHeadlessAgent\n"
                   "Starts the RZmi server framework on 127.0.0.1 (a port the system chooses), parses one\n"
                   "call message, stops and exits; it fails when a Qt library is mapped into the process.\n",
                   stdout);
        return 0;
    }
    Echo echo;
    CFrameWork framework(&echo, 0, 0, 4);
    framework.SetBindAddress("127.0.0.1");
    if (!framework.RunServer("headless")) {
        std::fprintf(stderr, "the server framework did not start\n");
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u\n", framework.GetPort());
    CXmlElement message;
    if (!message.Parse("<call method=\"ping\" target=\"echo\"/>")) {
        std::fprintf(stderr, "a call message did not parse\n");
        return 1;
    }
    framework.Terminate();
    return CountQtMappings() == 0 ? 0 : 1;
}
