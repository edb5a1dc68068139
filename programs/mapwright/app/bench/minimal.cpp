// The start-up benchmark's baseline: a program of ours that links the same
// libraries as mapwright and, through the same application object path of
// the window layer, shows one empty main frame, maximised as mapwright first
// shows its own. With MAPWRIGHT_TEST_LOG set it writes "painted" after the
// frame's first paint, through the test fixture mapwright starts with.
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
        appfixture::Install("MAPWRIGHT");
        auto* pFrame = new CFrameWnd; // deletes itself with its window
        if (!pFrame->Create(nullptr, "Mapwright")) {
            delete pFrame;
            return FALSE;
        }
        m_pMainWnd = pFrame;
        pFrame->ShowWindow(SW_SHOWMAXIMIZED);
        pFrame->UpdateWindow();
        return TRUE;
    }
};

CMinimalApp theApp;

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs("Usage: mapwright-minimal\n"
                   "The start-up benchmark's baseline: shows one empty main frame through the same\n"
                   "application path as mapwright; with MAPWRIGHT_TEST_LOG set it writes \"painted\" after\n"
                   "the frame's first paint.\n",
                   stdout);
        return 0;
    }
    return AfxWinMain(argc, argv);
}
