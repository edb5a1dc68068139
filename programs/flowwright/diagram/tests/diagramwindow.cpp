// The diagram windows of the tests in their main frame.
#include "diagramwindow_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightdoctemplates.h>
#include <flowwrightdiagram/csecmdichildwnd.h>
#include <flowwrightdiagram/cflowwrightview.h>

#include <afx/clock.h>
#include <afx/cmdiframewnd.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <toolkit/secmdiframewnd.h>
#include <toolkit/secmultidoctemplate.h>

#include <QApplication>
#include <QElapsedTimer>

#include <fstream>
#include <sstream>
#include <testsupport/files.h>

namespace flowwrighttest {

using namespace flowwright;

// The folder comes from the build as FLOWWRIGHT_FIXTURES, so the tests find their files whatever
// directory they are started in.
std::string FixturePath(const char* pszName)
{
    return std::string(FLOWWRIGHT_FIXTURES) + "/" + pszName;
}

std::string ReadFixture(const char* pszName)
{
    return testsupport::ReadFile(FixturePath(pszName));
}

// A failed print and an empty document both give "". The cut is made after the first line break,
// whatever that line holds, so "a\nb\n" gives "b\n"; a text with no line break comes back whole.
std::string PrintedBody(CZTTemplateDOM& dom)
{
    CString strText;
    if (!dom.PrintDocumentToString(strText, false))
        return "";
    const std::string text = strText.GetString();
    const size_t nLineEnd = text.find('\n');
    return nLineEnd == std::string::npos ? text : text.substr(nLineEnd + 1);
}

bool LoadTemplateText(CZTTemplateDOM& dom, const std::string& text)
{
    // The length goes along with the pointer, so the buffer is not measured by a terminating zero.
    return dom.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()), false);
}

CDocTemplate* MakeDiagramTemplate()
{
    return new flowwright::CFlowwrightDocTemplate(
        181, RUNTIME_CLASS(CFlowwrightDoc), RUNTIME_CLASS(flowwright::CSECMDIChildWnd), RUNTIME_CLASS(CFlowwrightView));
}

DiagramWindows::DiagramWindows(const std::string& text)
{
    // The host member is built before this body runs, so it is already installed as host here. The
    // clock is pinned before the template is loaded or a window exists.
    AfxSetCurrentTimeSource([] { return kPinnedTime; });
    LoadTemplateText(host.m_dom, text);
    // A fixed seed comes first, then the loaded document's UIDs are registered with the same
    // generator; the document must therefore be loaded by now.
    host.m_uniqID.Seed(7);
    host.m_dom.RegisterAllUIDs(host.m_uniqID);
    pMain = new SECMDIFrameWnd;
    pMain->LoadFrame(100);
    pMain->MoveWindow(0, 0, 1000, 760);
    // Kept so that the destructor can put back the main window the application had before.
    m_pPreviousMain = TestApp().m_pMainWnd;
    TestApp().m_pMainWnd = pMain;
    pMain->ShowWindow(SW_SHOW);
    docTemplate.reset(MakeDiagramTemplate());
    Pump();
}

DiagramWindows::~DiagramWindows()
{
    // The documents close while their template, the main frame and the host still exist. The
    // application gets its earlier main window back before the frame is destroyed, so it is not
    // left pointing at a destroyed window.
    docTemplate->CloseAllDocuments(TRUE);
    docTemplate.reset();
    Pump();
    TestApp().m_pMainWnd = m_pPreviousMain;
    pMain->DestroyWindow();
    Pump();
    AfxSetCurrentTimeSource(nullptr);
}

CFlowwrightDoc* DiagramWindows::Open(const char* pszPath)
{
    // The cast gives null both when nothing opened and when the document is of another class; the
    // events are still run before null is returned.
    auto* pDoc = dynamic_cast<CFlowwrightDoc*>(docTemplate->OpenDocumentFile(pszPath));
    // The plain child frame takes the whole client area.
    if (CMDIChildWnd* pFrame = pDoc != nullptr ? FrameOf(pDoc) : nullptr)
        pFrame->MDIMaximize();
    Pump();
    return pDoc;
}

CFlowwrightView* DiagramWindows::ViewOf(CFlowwrightDoc* pDoc)
{
    // Takes the first view only. The document must not be null, as it is used unchecked.
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != nullptr ? dynamic_cast<CFlowwrightView*>(pDoc->GetNextView(pos)) : nullptr;
}

CMDIChildWnd* DiagramWindows::FrameOf(CFlowwrightDoc* pDoc)
{
    CFlowwrightView* pView = ViewOf(pDoc);
    return pView != nullptr ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr;
}

bool DiagramWindows::Close(CFlowwrightDoc* pDoc)
{
    CMDIChildWnd* pFrame = FrameOf(pDoc);
    if (pFrame == nullptr)
        return false;
    // The handle is copied first because closing can delete the frame object; afterwards only the
    // handle is asked. A close that is refused leaves the window and gives false.
    const HWND hFrame = pFrame->m_hWnd;
    pFrame->SendMessage(WM_CLOSE);
    Pump();
    return !::IsWindow(hFrame);
}

void DiagramWindows::Pump(int nMs)
{
    QElapsedTimer timer;
    timer.start();
    // Keeps going until the time is up even when no events are waiting, so timers falling due in
    // between also run. A time of 0 or less runs nothing.
    while (timer.elapsed() < nMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace flowwrighttest
