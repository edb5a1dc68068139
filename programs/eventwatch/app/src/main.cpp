// Eventwatch, the failed-event console.
#include <eventwatchapp/ceventwatchapp.h>

#include <suiteapp/suitemain.h>

namespace {

// Built during static initialization, so the application object exists before main starts the
// program.
eventwatch::CEventwatchApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return suite::RunProgramMain(eventwatch::CCmdLine::Program(), argc, argv);
}
