// Bowright, the business object definition editor.
#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/ccmdline.h>

#include <suiteapp/suitemain.h>

namespace {

bowright::CBowrightApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return suite::RunProgramMain(bowright::CCmdLine::Program(), argc, argv);
}
