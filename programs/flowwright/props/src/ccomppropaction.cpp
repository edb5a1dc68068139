/*
 * Shows the code fragment of an action symbol and has it edited in a separate editor. A fragment
 * is either an activity, whose XML stays in m_strFragment while the view shows its Java
 * translation, or Java, which lives only in the view. LoadComponent fills the page and registers
 * variables with the editing session; EditActionCode opens the editor and waits in a message loop
 * of its own. The editor's save messages bring the text back to the page, its closed message ends
 * the loop, and the symbol itself changes only in SaveComponent.
 */
#include <flowwrightprops/ccomppropaction.h>

#include <blockwright/serveraccess.h>

#include "flowwrightpropsres.h"
#include "props_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/ctrigports.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/guirecords.h>
#include <flowwrightmodel/iztcomponent.h>
#include <flowwrightserver/cztserver.h>
#include <flowwrightsheet/ccodeeditor.h>

#include <blockwright/aemessages.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cacteditorsession.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>

#include <xercesc/dom/DOM.hpp>

#include <afx/crect.h>
#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <algorithm>

namespace flowwright {
namespace {

using blockwright::CActEditorSession;

constexpr int kDisplayDesign = blockwright::DISPLAY_DESIGN;
constexpr int kShowNormal = 5;
// Idle calls between two messages of the editor's loop, at most.
constexpr LONG kMaxIdleCalls = 64;

CZTServer* Server()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    return pHost != nullptr ? pHost->GetServer() : nullptr;
}

// Registers a table's variables with the editing session: a business
// object by its type unless the type itself is "BusObj", the rest as
// simple variables; entries lacking a name or a type are left out.
void RegisterVariables(const CTabularVariableArray& variables)
{
    for (INT_PTR i = 0; i < variables.GetSize(); ++i) {
        const CTabularVariable& var = variables[i];
        if (var.m_strVarName.IsEmpty() || var.m_strObjectType.IsEmpty() || var.m_strVarType.IsEmpty())
            continue;
        if (var.m_strObjectType == "BusObj" && var.m_strVarType != "BusObj")
            CActEditorSession::AddGlobalBusObjVariable(var.m_strVarName, var.m_strVarType);
        else
            CActEditorSession::AddGlobalVariableSimple(var.m_strVarName, var.m_strVarType);
    }
}

// The template document's root element (null without a document).
DOM_Element Root(const CZTTemplateDOM& dom)
{
    return dom.GetDocument() != nullptr ? dom.GetDocument()->getDocumentElement() : nullptr;
}

} // namespace

IMPLEMENT_DYNCREATE(CCompPropPageAction, CCompPropPage)

BEGIN_MESSAGE_MAP(CCompPropPageAction, CCompPropPage)
    ON_BN_CLICKED(IDC_ACTION_EDIT, EditActionCode)
    ON_BN_CLICKED(IDC_ACTION_CLEAR, OnClearCode)
    ON_MESSAGE(blockwright::WM_AE_QUERYCLOSE, OnQueryEditorClose)
    ON_MESSAGE(blockwright::WM_AE_CLOSED, OnEditorClosed)
    ON_MESSAGE(blockwright::WM_AE_SAVEXML, OnXmlFragmentSaved)
    ON_MESSAGE(blockwright::WM_AE_SAVEJAVA, OnJavaFragmentSaved)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageAction::CCompPropPageAction()
    : CCompPropPage(IDD_COMP_PAGE_ACTION),
      m_pCodeView(std::make_unique<CCodeEditor>())
{}

CCompPropPageAction::~CCompPropPageAction()
{
    // This body runs before the members are destroyed, so the window is gone before m_pCodeView
    // frees its object.
    if (m_pCodeView->GetSafeHwnd() != nullptr)
        m_pCodeView->DestroyWindow();
}

BOOL CCompPropPageAction::OnInitDialog()
{
    CCompPropPage::OnInitDialog();
    CRect rect(7, 7, 100, 100);
    // The template's placeholder gives the editor its place and id. It is destroyed before the
    // editor is created, so that IDC_ACTION_CODE names one window only, which OnSize relies on.
    if (CWnd* pPlaceholder = GetDlgItem(IDC_ACTION_CODE)) {
        rect = ChildRect(*this, IDC_ACTION_CODE);
        pPlaceholder->DestroyWindow();
    }
    m_pCodeView->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_WANTRETURN |
                            ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                        rect, this, IDC_ACTION_CODE);
    m_pCodeView->SetReadOnly(TRUE);
    return TRUE;
}

BOOL CCompPropPageAction::OnSetActive()
{
    // EM_SETSEL with -1 removes the selection. It is posted, so it is handled after the activation
    // now running.
    if (m_pCodeView->GetSafeHwnd() != nullptr)
        m_pCodeView->PostMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    return CCompPropPage::OnSetActive();
}

// Without a server, or for an empty text, the input comes back unchanged and without a message, so
// callers can show the result as it is.
CString CCompPropPageAction::TranslateActivity(const CString& strXml)
{
    CZTServer* pServer = Server();
    if (pServer == nullptr || strXml.IsEmpty())
        return strXml;
    const CString strJava = pServer->TranslateToJava(strXml);
    // The translation gives back its input when the console could not
    // translate (or did not answer in time): the XML itself is shown.
    // The box runs a loop of its own, in which the dialog may load the
    // page again: one box at a time.
    if (strJava == strXml && !m_bWarning) {
        m_bWarning = true;
        AfxMessageBox(PropsString(IDS_ACTION_NOT_TRANSLATED), MB_OK | MB_ICONWARNING);
        m_bWarning = false;
    }
    return strJava;
}

void CCompPropPageAction::ShowCode(const CString& strText)
{
    if (m_pCodeView->GetSafeHwnd() == nullptr)
        return;
    CString strShown;
    m_pCodeView->GetWindowText(strShown);
    if (strShown != strText)
        m_pCodeView->SetWindowText(strText);
}

// An activity is locked even when the page may be edited: the view shows a translation while
// SaveComponent stores m_strFragment, so anything typed there would be lost.
void CCompPropPageAction::ApplyCodeViewState()
{
    if (m_pCodeView->GetSafeHwnd() == nullptr)
        return;
    const bool bLocked = m_nFragmentKind == kActivity || m_bReadOnly;
    m_pCodeView->SetReadOnly(bLocked ? TRUE : FALSE);
    m_pCodeView->EnableWindow(bLocked ? FALSE : TRUE);
}

// Null, a component that is no action and an action without code all end as an activity with an
// empty fragment: the view is empty and locked, and EditActionCode starts a new fragment.
void CCompPropPageAction::LoadComponent(bool bReadOnly, IZTComponent* pComponent)
{
    m_bReadOnly = bReadOnly;
    auto* pAction = dynamic_cast<CZTSymAction*>(pComponent);
    CString strShown;
    if (pAction != nullptr && !pAction->m_strCodeFragment.IsEmpty()) {
        m_nFragmentKind = pAction->m_nFragmentKind == CZTSymAction::kFragmentActivity ? kActivity : kJava;
        if (m_nFragmentKind == kActivity) {
            m_strFragment = pAction->m_strCodeFragment;
            strShown = TranslateActivity(m_strFragment);
        } else {
            m_strFragment.Empty();
            strShown = pAction->m_strCodeFragment;
        }
    } else {
        m_nFragmentKind = kActivity;
        m_strFragment.Empty();
    }
    ShowCode(strShown);
    ApplyCodeViewState();
    PrepareEditingSession(pAction);
}

// Runs on each load, so the variables of the former component are reset first. Then follow the
// template's variables, those of the scenario that begins the diagram path, and the ports. Without
// a document or a path it stops after the template's.
void CCompPropPageAction::PrepareEditingSession(IZTComponent* pComponent)
{
    // The editor's project comes from the console when there is one; without
    // a link there is nothing to hand on (and nothing to complain about on
    // every selection).
    CZTServer* pServer = Server();
    if (pServer != nullptr && blockwright::IsServerConnected())
        CActEditorSession::SetSysdeskProject(pServer->GetCurrentProjectName());
    CActEditorSession::ResetGlobalVariables();
    CActEditorSession::AddGlobalVariableSimple("triggeringBusObj", "BusObj");

    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost == nullptr)
        return;
    CZTTemplateDOM& dom = pHost->GetTemplateDOM();
    CTabularImportArray imports;
    CTabularVariableArray variables;
    CString strSection1;
    CString strSection2;
    CString strSection3;
    // A template or scenario without its GUI definition has no variables
    // to register; the page does not complain about it on every selection.
    if (dom.LocateElement(Root(dom), "GUITemplateDefinition", false) != nullptr) {
        dom.ReadGUITemplateDefinition(imports, variables, strSection1, strSection2, strSection3);
        RegisterVariables(variables);
    }

    CFlowwrightDoc* pDoc = pComponent != nullptr ? pComponent->GetDocument() : nullptr;
    const CDiagramPath path = pDoc != nullptr ? pDoc->GetDiagramPath() : CDiagramPath();
    if (path.IsEmpty())
        return;
    const CString strScenario = path.GetFirstName();
    const DOM_Element scenario = dom.LocateScenario(strScenario, false);
    if (scenario != nullptr && dom.LocateElement(scenario, "GUIDefinition", false) != nullptr) {
        CString strDescription;
        CTabularVariableArray scenarioVariables;
        dom.ReadScenarioDefinition(strScenario, strDescription, scenarioVariables, strSection1);
        RegisterVariables(scenarioVariables);
    }
    CTrigPorts ports;
    if (dom.LocateElement(Root(dom), "TemplateDefinition/BusObjRefs", false) != nullptr)
        dom.ReadPorts(ports);
    for (int i = 0; i < ports.GetCount(); ++i) {
        // A port "Order" of type "Purchase" becomes the variable "OrderBusObj" of type "Purchase";
        // ports lacking a name or a type are passed over.
        const CString strName = ports.GetPortName(i);
        const CString strType = ports.GetPortType(i);
        if (!strName.IsEmpty() && !strType.IsEmpty())
            CActEditorSession::AddGlobalBusObjVariable(strName + "BusObj", strType);
    }
}

// Returns whether page and symbol differ, judged before anything is written, so it is true also
// when the difference has just been stored. With bApply false it only asks. Kind and code are
// written together, since the kind tells how the code is to be read.
bool CCompPropPageAction::SaveComponent(IZTComponent* pComponent, bool bApply)
{
    auto* pAction = dynamic_cast<CZTSymAction*>(pComponent);
    if (pAction == nullptr)
        return false;
    // An activity's XML comes from m_strFragment and not from the view, which holds its
    // translation; Java is taken from the view with whatever was typed there.
    CString strCode = m_strFragment;
    if (m_nFragmentKind != kActivity && m_pCodeView->GetSafeHwnd() != nullptr)
        m_pCodeView->GetWindowText(strCode);
    const int nActionKind = pAction->m_nFragmentKind == CZTSymAction::kFragmentActivity ? kActivity : kJava;
    const bool bDiffers = m_nFragmentKind != nActionKind || strCode != pAction->m_strCodeFragment;
    if (bApply && bDiffers) {
        pAction->m_nFragmentKind = m_nFragmentKind;
        pAction->m_strCodeFragment = strCode;
    }
    return bDiffers;
}

CWnd* CCompPropPageAction::GetSearchControl(int nField)
{
    // Search field 3: the action's code.
    return nField == 3 ? m_pCodeView.get() : nullptr;
}

// Behaves like a modal dialog: it returns when the editor has closed or could not be opened.
// m_bEditorOpen is set before the opening, so a second call meanwhile does nothing, and a failed
// opening clears it again, or later clicks would be ignored.
void CCompPropPageAction::EditActionCode()
{
    if (m_bEditorOpen)
        return;
    m_bEditorOpen = true;
    const CString strNone;
    const auto eMode = static_cast<blockwright::_E_DisplayMode>(kDisplayDesign);
    bool bOpened = false;
    if (m_nFragmentKind == kJava) {
        // The view's text goes to the editor, including changes not yet stored in the symbol.
        CString strJava;
        m_pCodeView->GetWindowText(strJava);
        bOpened = CActEditorSession::OpenJavaFragment(strJava, false, eMode, true, kShowNormal, false, this, strNone,
                                                      strNone, strNone);
    } else if (!m_strFragment.IsEmpty()) {
        bOpened = CActEditorSession::OpenXmlFragment(m_strFragment, eMode, true, kShowNormal, false, this, strNone,
                                                     strNone, strNone, true);
    } else {
        bOpened = CActEditorSession::NewFragment(eMode, true, kShowNormal, false, this, strNone, strNone, strNone);
    }
    if (!bOpened) {
        m_bEditorOpen = false;
        return;
    }
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr) {
        pMain->EnableWindow(FALSE);
        // Disabling a window disables the windows it holds: the editor's
        // frame, a window of its own, is enabled again so that it alone
        // takes input.
        blockwright::CEditorProfile* pProfile = blockwright::GetEditorProfile();
        blockwright::CFragment* pFragment = pProfile != nullptr ? pProfile->FindFragment(strNone) : nullptr;
        if (CWnd* pFrame = pFragment != nullptr ? pFragment->GetFrame() : nullptr)
            pFrame->EnableWindow(TRUE);
    }
    RunEditorLoop();
    if (pMain != nullptr)
        pMain->EnableWindow(TRUE);
    if (m_pCodeView->GetSafeHwnd() != nullptr)
        m_pCodeView->SetFocus();
}

void CCompPropPageAction::RunEditorLoop()
{
    // The framework's idle work runs whenever no message waits; the main
    // window stays disabled but paints, and the editor's messages reach
    // the page. A quit message ends the wait and is posted again for the
    // application's own loop.
    CWinApp* pApp = AfxGetApp();
    while (m_bEditorOpen) {
        // OnIdle returns zero when it has nothing more to do; the cap keeps lasting idle work from
        // holding up the messages.
        for (LONG nIdle = 0; m_bEditorOpen && pApp != nullptr && nIdle < kMaxIdleCalls; ++nIdle) {
            if (!pApp->OnIdle(nIdle))
                break;
        }
        // Idle work may have ended the session; pumping now would wait for a message that need not
        // come.
        if (!m_bEditorOpen)
            break;
        MSG msg{};
        // False stands for the quit message, whose exit code in wParam is passed on.
        if (!AfxPumpMessage(&msg)) {
            m_bEditorOpen = false;
            PostQuitMessage(static_cast<int>(msg.wParam));
        }
    }
}

// The No button is the default. Only the page is cleared: the symbol keeps its code until
// SaveComponent applies the change. What remains is the state LoadComponent gives an action
// without code, with the view locked.
void CCompPropPageAction::OnClearCode()
{
    if (AfxMessageBox(PropsString(IDS_ACTION_CLEAR_ASK), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (m_pCodeView->GetSafeHwnd() != nullptr) {
        m_pCodeView->SetReadOnly(FALSE);
        m_pCodeView->SetSel(0, -1);
        m_pCodeView->ReplaceSel("");
    }
    m_nFragmentKind = kActivity;
    m_strFragment.Empty();
    ApplyCodeViewState();
}

LRESULT CCompPropPageAction::OnQueryEditorClose(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return 0;
}

LRESULT CCompPropPageAction::OnEditorClosed(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // RunEditorLoop tests this flag once the message has been handled, and EditActionCode then
    // goes on.
    m_bEditorOpen = false;
    return 0;
}

// lParam points to the XML text, and 0 counts as empty. The assignment copies the text, so the
// page does not need the buffer afterwards. Only the translation is shown.
LRESULT CCompPropPageAction::OnXmlFragmentSaved(WPARAM /*wParam*/, LPARAM lParam)
{
    m_strFragment = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
    ShowCode(TranslateActivity(m_strFragment));
    m_nFragmentKind = kActivity;
    ApplyCodeViewState();
    return 0;
}

// The view becomes the sole holder of the code, so m_strFragment is emptied and, unless the page
// is read-only, the view is opened for typing.
LRESULT CCompPropPageAction::OnJavaFragmentSaved(WPARAM /*wParam*/, LPARAM lParam)
{
    ShowCode(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
    m_nFragmentKind = kJava;
    m_strFragment.Empty();
    ApplyCodeViewState();
    return 0;
}

// A size message can come before the editor exists; then only the base class acts. The editor's
// left edge serves as the margin on the right and below. With cx 300, a margin of 7 and a clear
// button 50 wide, that button spans 243 to 293 and the edit button, given the same width, 183 to
// 233.
void CCompPropPageAction::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    if (m_pCodeView->GetSafeHwnd() == nullptr)
        return;
    CRect code = ChildRect(*this, IDC_ACTION_CODE);
    const int nMargin = code.left;
    // On a very small page max stops the rectangle at zero size instead of letting its edges
    // cross.
    code.right = std::max(code.left, cx - nMargin);
    code.bottom = std::max(code.top, cy - nMargin);
    m_pCodeView->MoveWindow(&code);
    CRect clear = ChildRect(*this, IDC_ACTION_CLEAR);
    const int nWidth = clear.Width();
    clear.right = cx - nMargin;
    clear.left = clear.right - nWidth;
    MoveChild(*this, IDC_ACTION_CLEAR, clear);
    CRect edit = ChildRect(*this, IDC_ACTION_EDIT);
    edit.right = clear.left - 10;
    edit.left = edit.right - nWidth;
    MoveChild(*this, IDC_ACTION_EDIT, edit);
    if (CWnd* pEdit = GetDlgItem(IDC_ACTION_EDIT)) {
        pEdit->Invalidate();
        pEdit->UpdateWindow();
    }
}

} // namespace flowwright
