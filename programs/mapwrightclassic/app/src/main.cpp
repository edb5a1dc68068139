// Mapwrightclassic, the earlier editor of native maps and their converter to
// the XML map document.
#include <mapwrightclassicapp/ccmdlineinfomap.h>
#include <mapwrightclassicapp/cmapwrightclassicapp.h>

#include <suiteapp/suitemain.h>

namespace {

mapwrightclassic::CMapwrightclassicApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return suite::RunProgramMain(mapwrightclassic::CCmdLineInfoMap::Program(), argc, argv);
}
