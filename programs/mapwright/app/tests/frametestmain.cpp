// Test main of the tests on the program's windows: an offscreen
// QApplication and the program's application object started to its shown
// main frame, closed after the tests.
#include "frametestmain.h"

#include <mapwrightapp/cmapwrightapp.h>

#include <testsupport/runonapp.h>

namespace {

mapwright::CMapwrightApp* g_pFrameTestApp = nullptr;

} // namespace

mapwright::CMapwrightApp& FrameTestApp()
{
    return *g_pFrameTestApp;
}

int main(int argc, char** argv)
{
    return testsupport::RunTestsOnApp(argc, argv, "mapwright", g_pFrameTestApp);
}
