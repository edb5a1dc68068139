// A second editor process for the settings tests: its session reads the
// settings file of a program folder at the start, adds a collection, and
// writes the settings when told to end (a line on its input), as an editing
// session does at its end.
//   secondeditor <program folder> <collection name>
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: BlockwrightSecondEditor <program folder> <collection name>\n"
                   "A second editing session for the settings tests: reads the settings file of the program\n"
                   "folder, adds the collection, prints \"ready\" and writes the settings when a line arrives\n"
                   "on its input (or after half a minute).\n",
                   stdout);
        return 0;
    }
    if (argc != 3)
        return 2;
    blockwright::SetModuleFolder(argv[1]);
    blockwright::CSessionProfile profile(blockwright::CSessionProfile::HOST_MAPWRIGHT);
    profile.ReadSettings();
    if (!profile.AddUserGroup(argv[2], "added by the second editor", 1, "<exportUnit/>"))
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    // The end of the session, at most half a minute later.
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, 30000);
    return profile.WriteSettings() ? 0 : 1;
}
