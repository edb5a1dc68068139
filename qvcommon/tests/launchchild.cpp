// A program started by the tool launcher's test: writes its arguments and the
// password it was given to the file after "--out", then waits (at most five
// seconds) for that file's ".done" companion so the test can look at its
// command line while it runs. Started as
//   <program> --launch-tool <code> <text>
// it starts the tool of that code with the text instead, as the suite's
// programs do, and ends with 0 when the tool was started, else 1.
#include <qvcommon2/toollauncher.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: QvLaunchChild --out <file> [arguments]\n"
                   "       QvLaunchChild --launch-tool <tool code> <arguments>\n"
                   "Started by the tool launcher's test: writes its arguments and the password it was given\n"
                   "to the file, then waits (at most five seconds) for the file's \".done\" companion.\n",
                   stdout);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--launch-tool") == 0)
        return LaunchZTLDTool(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), "%s", argv[3]) ? 0 : 1;
    std::string out;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0)
            out = argv[i + 1];
    }
    if (out.empty())
        return 2;
    CString password;
    const bool got = QvReadPasswordArgument(argc, argv, password);
    FILE* f = std::fopen((out + ".tmp").c_str(), "w");
    if (f == nullptr)
        return 3;
    for (int i = 0; i < argc; ++i)
        std::fprintf(f, "arg:%s\n", argv[i]);
    std::fprintf(f, "password:%s\n", got ? static_cast<const char*>(password) : "(none)");
    std::fclose(f);
    std::rename((out + ".tmp").c_str(), out.c_str());
    for (int i = 0; i < 100 && access((out + ".done").c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
