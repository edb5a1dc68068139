// A minimal headless program on the repository object model alone: a
// business object definition made in the default data manager's cache, a
// change notice to a window that is no window, and a question box answered
// by the headless reporter (standard error, the default button). It fails
// when Qt or the window layer is mapped into the process, so that the
// headless check sees what a tool without a display loads.
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/reporter.h>

#include <afx/msgbox.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Lines of /proc/self/maps that name Qt or a window-side library.
int CountWindowMappings()
{
    std::ifstream maps("/proc/self/maps");
    int nFound = 0;
    for (std::string line; std::getline(maps, line);) {
        for (const char* name : {"/libQt", "/libPlatformUi", "/libSrvlink2Ui", "/libUtils.so"}) {
            if (line.find(name) != std::string::npos) {
                std::fprintf(stderr, "mapped: %s\n", line.c_str());
                ++nFound;
            }
        }
    }
    return nFound;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: Srvlink2HeadlessModel\n"
                   "Works on the repository object model alone (a definition in the data manager's cache, a\n"
                   "change notice, a question box answered by the headless reporter); it fails when Qt or the\n"
                   "window layer is mapped into the process.\n",
                   stdout);
        return 0;
    }
    using namespace srvlink2;
    CDataManager* manager = CDataManager::InitInstance();
    CRZBusObjDef* def = manager->GetBO("Customer", 1, 0);
    if (def == nullptr || manager->GetBO("Customer", 0, 0) != def) {
        std::fprintf(stderr, "the definition is not in the cache\n");
        return 1;
    }
    // No window exists headless: the notice reaches nobody.
    const HWND nowhere = reinterpret_cast<HWND>(static_cast<intptr_t>(1));
    manager->UniteObject(nullptr, nowhere);
    manager->OnUpdateObject(static_cast<_E_QvObjType>(17), def);
    manager->DisbandObject(nullptr, nowhere);
    if (!GetReporter().IsWindowThread() || GetReporter().IsWindow(nowhere)) {
        std::fprintf(stderr, "the headless reporter claims a window\n");
        return 1;
    }
    if (ReportMessage("Keep the definition?", MB_YESNO | MB_DEFBUTTON2) != IDNO) {
        std::fprintf(stderr, "the headless box did not answer its default button\n");
        return 1;
    }
    return CountWindowMappings() == 0 ? 0 : 1;
}
