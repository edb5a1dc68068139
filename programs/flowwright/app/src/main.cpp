// Flowwright, the collaboration template designer.
#include <flowwrightapp/ccommandlineinfocustom.h>
#include <flowwrightapp/cflowwrightapp.h>

#include <suiteapp/suitemain.h>

namespace {

// Constructed before main runs; main never names it and passes on only the program's description
// and arguments.
flowwright::CFlowwrightApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return suite::RunProgramMain(flowwright::CCommandLineInfoCustom::Program(), argc, argv);
}
