// Connwright, the connector configuration editor.
#include <connwrightapp/cconnwrightapp.h>

#include <connwrightcore/ccommandline.h>

#include <suiteapp/suitemain.h>

namespace {

// Constructed before main runs, so the application object already exists when RunProgramMain is
// called.
connwright::CConnwrightApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return suite::RunProgramMain(connwright::CCommandLine::Program(), argc, argv);
}
