// The start-up benchmark's baseline: a program of ours that links the same
// libraries as bowright and, through the same application object path of
// the window layer, shows one empty main frame, normal as bowright first
// shows its own. With BOWRIGHT_TEST_LOG set it writes "painted" after the
// frame's first paint, through the test fixture bowright starts with.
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
        appfixture::Install("BOWRIGHT");
        auto* pFrame = new CFrameWnd; // deletes itself with its window
        if (!pFrame->Create(nullptr, "Bowright")) {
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
        std::fputs("Usage: bowright-minimal\n"
                   "The start-up benchmark's baseline: shows one empty main frame through the same\n"
                   "application path as bowright; with BOWRIGHT_TEST_LOG set it writes \"painted\" after\n"
                   "the frame's first paint.\n",
                   stdout);
        return 0;
    }
    return AfxWinMain(argc, argv);
}
