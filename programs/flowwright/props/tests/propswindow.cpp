// The recording host and the diagram windows of the tests in their main frame.
#include "propstest_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightprops/cdlgnodeproperty.h>
#include <flowwrightprops/cdlgreplacetext.h>
#include <flowwrightprops/diagramcontrol.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/iztcomponent.h>

#include <utils/resmodule.h>

#include <afx/clock.h>
#include <afx/cmdiframewnd.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <diagramkit/odcontroller.h>
#include <toolkit/secmdiframewnd.h>
#include <toolkit/secmultidoctemplate.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <fstream>
#include <sstream>
#include <testsupport/files.h>

namespace flowwrighttest {

using namespace flowwright;

// Plays the part of the main frame for the tests. The host registers itself for both the diagram
// windows and the model, remembers the hosts it displaced, and passes requests on to whichever
// dialogs it has been given. DiagramWindows surrounds it with a pinned clock, a loaded template, a
// frame and the two dialogs, and takes them down in a set order. The remaining functions find
// components, click buttons and read texts for the tests.
CRecordingHost::CRecordingHost()
{
    m_pPrevious = SetFlowwrightDiagramHost(this);
    m_pPreviousModelHost = SetFlowwrightHost(this);
}

// Puts the displaced hosts back in reverse order. As host is the first member of DiagramWindows,
// this runs after that destructor's body, so closing windows still find a host.
CRecordingHost::~CRecordingHost()
{
    SetFlowwrightHost(m_pPreviousModelHost);
    SetFlowwrightDiagramHost(m_pPrevious);
}

void CRecordingHost::ReleaseNodeProperty(bool bKeep, bool bForgetView)
{
    if (m_pNodeProperty != nullptr)
        m_pNodeProperty->Release(bKeep, bForgetView);
}

bool CRecordingHost::IsNodePropertyVisible()
{
    return m_pNodeProperty != nullptr && m_pNodeProperty->GetSafeHwnd() != nullptr &&
           m_pNodeProperty->IsWindowVisible();
}

// The request is recorded even without a dialog. Passing false for bShow means a hidden dialog
// stays hidden, and the controller is looked up from the component.
void CRecordingHost::ShowNodeProperty(CODComponent* pComponent)
{
    m_shown.push_back(pComponent);
    if (m_pNodeProperty != nullptr)
        m_pNodeProperty->ShowComponent(pComponent, false, true, diagramcontrol::GetControllerOf(pComponent));
}

// Unlike ShowNodeProperty, this can open a hidden dialog, through bActivate, and uses the
// controller the caller supplies.
void CRecordingHost::ShowComponentProperties(CODComponent* pComponent, bool bActivate, CODController* pController)
{
    m_shown.push_back(pComponent);
    if (m_pNodeProperty != nullptr)
        m_pNodeProperty->ShowComponent(pComponent, bActivate, true, pController);
}

bool CRecordingHost::IsFindDialogVisible()
{
    return m_pReplace != nullptr && m_pReplace->GetSafeHwnd() != nullptr && m_pReplace->IsWindowVisible();
}

void CRecordingHost::BindFindDialog(CODController* pController)
{
    if (m_pReplace != nullptr)
        m_pReplace->Setup(pController, diagramcontrol::GetSearchParams(pController), nullptr);
}

std::string ReadFixture(const char* pszName)
{
    return testsupport::ReadFile(std::string(FLOWWRIGHT_FIXTURES) + "/" + pszName);
}

// The length is passed along with the bytes, so the text is not measured by a terminator.
bool LoadTemplateText(CZTTemplateDOM& dom, const std::string& text)
{
    return dom.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()), false);
}

DiagramWindows::DiagramWindows(const std::string& text)
{
    // The clock is pinned before the template is loaded, so whatever asks for the current time
    // from here on gets the same value.
    AfxSetCurrentTimeSource([] { return kPinnedTime; });
    LoadTemplateText(host.m_dom, text);
    host.m_uniqID.Seed(7);
    host.m_dom.RegisterAllUIDs(host.m_uniqID);
    // Made with new and ended by DestroyWindow in the destructor, not by delete.
    pMain = new SECMDIFrameWnd;
    pMain->LoadFrame(100);
    pMain->MoveWindow(0, 0, 1000, 760);
    m_pPreviousMain = TestApp().m_pMainWnd;
    TestApp().m_pMainWnd = pMain;
    pMain->ShowWindow(SW_SHOW);
    docTemplate.reset(new SECMultiDocTemplate(181, RUNTIME_CLASS(CFlowwrightDoc), RUNTIME_CLASS(CMDIChildWnd),
                                              RUNTIME_CLASS(CFlowwrightView)));
    pNodeProperty = std::make_unique<CDlgNodeProperty>();
    pNodeProperty->Create(pMain);
    pReplace = std::make_unique<CDlgReplaceText>();
    pReplace->Create(pMain);
    // The replace dialog is given a plain pointer to the node-property dialog, so it has to be
    // destroyed first.
    pReplace->SetNodePropertyDialog(pNodeProperty.get());
    host.m_pNodeProperty = pNodeProperty.get();
    host.m_pReplace = pReplace.get();
    Pump();
}

DiagramWindows::~DiagramWindows()
{
    // The host lets go of the dialogs before they are destroyed; requests that arrive while the
    // documents close then find null and are only recorded or ignored.
    host.m_pNodeProperty = nullptr;
    host.m_pReplace = nullptr;
    pReplace.reset();
    pNodeProperty.reset();
    docTemplate->CloseAllDocuments(TRUE);
    docTemplate.reset();
    Pump();
    // The previous main window is put back before the frame is destroyed, so the application never
    // points to a dead frame.
    TestApp().m_pMainWnd = m_pPreviousMain;
    pMain->DestroyWindow();
    Pump();
    AfxSetCurrentTimeSource(nullptr);
}

CFlowwrightDoc* DiagramWindows::Open(const char* pszPath)
{
    auto* pDoc = dynamic_cast<CFlowwrightDoc*>(docTemplate->OpenDocumentFile(pszPath));
    CFlowwrightView* pView = pDoc != nullptr ? ViewOf(pDoc) : nullptr;
    // Maximizes only when the whole chain of document, view and MDI child frame is there;
    // otherwise the document is returned as it is.
    if (auto* pFrame = pView != nullptr ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr)
        pFrame->MDIMaximize();
    Pump();
    return pDoc;
}

// Looks at the first view only and needs a non-null document; the result is null if there is no
// view or it is of another class.
CFlowwrightView* DiagramWindows::ViewOf(CFlowwrightDoc* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != nullptr ? dynamic_cast<CFlowwrightView*>(pDoc->GetNextView(pos)) : nullptr;
}

// A missing view or viewport gives null instead of a failure, which lets callers test this one
// pointer.
CODController* DiagramWindows::ControllerOf(CFlowwrightDoc* pDoc)
{
    CFlowwrightView* pView = ViewOf(pDoc);
    CFlowwrightViewport* pViewport = pView != nullptr ? pView->GetViewport() : nullptr;
    return pViewport != nullptr ? pViewport->GetController() : nullptr;
}

// Keeps going until nMs have passed even if no events are waiting: the default call takes at least
// 20 ms, in passes limited to about 5 ms, and Pump(0) may process nothing.
void DiagramWindows::Pump(int nMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < nMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace flowwrighttest

namespace flowwrighttest {

CString PropsText(UINT nId, std::initializer_list<CString> inserts)
{
    static constexpr CResModule kResources("FlowwrightPropsRes.dll");
    return kResources.Format(nId, inserts);
}

CODComponent* FirstOfKind(flowwright::CFlowwrightDoc* pDoc, int nKind)
{
    CODComponent* pFound = nullptr;
    pDoc->GetModel().ForEachZT([&](CODComponent* pComp, flowwright::IZTComponent* pZT) {
        if (pZT->GetKind() == nKind)
            pFound = pComp;
        // True asks for the next component; once a match is held, false ends the walk. With no
        // match the result is null.
        return pFound == nullptr;
    });
    return pFound;
}

CODComponent* WithUID(flowwright::CFlowwrightDoc* pDoc, long nUID)
{
    return flowwright::diagramcontrol::FindComponent(&pDoc->GetModel(), nUID);
}

void Click(CWnd& wnd, int nId)
{
    // The button itself is clicked: a disabled one does nothing.
    CWnd* pButton = wnd.GetDlgItem(nId);
    // An unknown id or a control that is not a button gives null and the click is silently
    // skipped, so a wrong id shows up only in the checks that follow.
    auto* pWidget = pButton != nullptr ? qobject_cast<QAbstractButton*>(pButton->GetWidget()) : nullptr;
    if (pWidget != nullptr)
        pWidget->click();
}

std::string ItemText(const CWnd& wnd, int nId)
{
    CString strText;
    wnd.GetDlgItemText(nId, strText);
    return strText.GetString();
}

} // namespace flowwrighttest
