// The benchmarks' baseline program: a program of ours that links the same
// libraries as flowwright and, through the same application object path of
// the window layer, shows one empty main frame. With FLOWWRIGHT_TEST_LOG set
// it writes "painted" after the frame's first paint, through the test
// fixture flowwright starts with.
#include <suiteappfixture/appfixture.h>

#include <afx/cframewnd.h>
#include <afx/cwinapp.h>

#include <cstdio>
#include <cstring>

namespace {

class CMinimalApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        appfixture::Install("FLOWWRIGHT");
        auto* pFrame = new CFrameWnd; // deletes itself with its window
        if (!pFrame->Create(nullptr, "Flowwright")) {
            delete pFrame;
            return FALSE;
        }
        m_pMainWnd = pFrame;
        pFrame->ShowWindow(SW_SHOWNORMAL);
        pFrame->UpdateWindow();
        return TRUE;
    }
};

CMinimalApp theApp;

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: flowwright-minimal\n"
                   "The benchmarks' baseline: shows one empty main frame through the same application\n"
                   "path as flowwright; with FLOWWRIGHT_TEST_LOG set it writes \"painted\" after the\n"
                   "frame's first paint.\n",
                   stdout);
        return 0;
    }
    return AfxWinMain(argc, argv);
}
