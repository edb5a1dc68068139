// Mapwright, the map designer.
#include <mapwrightapp/ccmdlineinfomap.h>
#include <mapwrightapp/cmapwrightapp.h>

#include <cstdio>
#include <cstring>

namespace {

mapwright::CMapwrightApp theApp;

} // namespace

int main(int argc, char** argv)
{
    // --help needs no window system: answered before the application starts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(mapwright::CCmdLineInfoMap::HelpText().GetString(), stdout);
            return 0;
        }
    }
    return AfxWinMain(argc, argv);
}
