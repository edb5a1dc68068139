// Relkeeper, the relationship instance editor.
#include <relkeeperapp/crkpapp.h>

#include <suiteapp/suitemain.h>

namespace {

relkeeper::CRKPApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return suite::RunProgramMain(relkeeper::CCmdLine::Program(), argc, argv);
}
