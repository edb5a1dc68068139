// Monitor, the operator's window on one running integration server.
#include <monitorapp/cmonitorapp.h>

#include <suiteapp/suitemain.h>

namespace {

monitor::CMonitorApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return suite::RunProgramMain(monitor::CCmdLineInfoMonitor::Program(), argc, argv);
}
