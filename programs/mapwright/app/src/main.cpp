// Mapwright, the map designer.
#include <mapwrightapp/cmapwrightapp.h>

#include <mapwrightcore/ccmdlineinfomap.h>

#include <suiteapp/suitemain.h>

namespace {

// Constructed before main runs, so the application object already exists when RunProgramMain
// starts.
mapwright::CMapwrightApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return suite::RunProgramMain(mapwright::CCmdLineInfoMap::Program(), argc, argv);
}
