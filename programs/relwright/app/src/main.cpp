// Relwright, the relationship editor.
#include <relwrightapp/ccommandline.h>
#include <relwrightapp/crelwrightapp.h>

#include <suiteapp/suitemain.h>

namespace {

// Constructed before main starts, as MFC expects of a program's single application object.
relwright::CRelwrightApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return suite::RunProgramMain(relwright::CCommandLine::Program(), argc, argv);
}
