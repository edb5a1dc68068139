/*
 * Fits the shared find-and-replace box to the scenario editor: searching is handed to the
 * controller given to Open. A hit is not shown from here; a message to the main window has the
 * found component's properties shown. A replacement is made by the node-property dialog in its own
 * controls. The search methods use the controller without a test, so ForgetController unbinds the
 * record and hides the box when it drops the controller.
 */
#include <flowconvertapp/cdlgreplacetext.h>
#include <flowconvertapp/cdlgnodeproperty.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditcontroller.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <flowconvertmodel/iztcomponent.h>

#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace flowconvert {

namespace {

constexpr suite::CFindReplaceBox::Controls kReplaceTextControls = {
    CDlgReplaceText::kSearch, CDlgReplaceText::kReplacement, CDlgReplaceText::kMatchCase, CDlgReplaceText::kReplace,
    CDlgReplaceText::kReplaceAll};

// The box's record is the diagram's, a Flowconvert record.
FindReplaceParams& FlowconvertParams(suite::FindReplaceParams& params)
{
    // The cast is unchecked. It holds because Open takes only this namespace's record and binds
    // that one to the box.
    return static_cast<FindReplaceParams&>(params);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgReplaceText, suite::CFindReplaceBox)
    ON_BN_CLICKED(kReplace, OnReplace)
    ON_BN_CLICKED(kReplaceAll, OnReplaceAll)
END_MESSAGE_MAP()

CDlgReplaceText::CDlgReplaceText() : suite::CFindReplaceBox(kReplaceTextControls, true) {}

CDlgReplaceText::~CDlgReplaceText()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgReplaceText::Create(CWnd* pParentWnd)
{
    return CDialog::Create(kTemplate, pParentWnd);
}

BOOL CDlgReplaceText::OnInitDialog()
{
    CDialog::OnInitDialog();
    // There is no hit to replace yet.
    EnableControl(kReplace, false);
    return TRUE;
}

void CDlgReplaceText::Open(CScnEditController* pController, FindReplaceParams* pParams, bool bReadOnly)
{
    m_pController = pController;
    Bind(pParams, bReadOnly);
    for (UINT nID : {kReplaceAll, kReplacement})
        EnableControl(nID, !bReadOnly);
    EndSearch();
    ShowWindow(SW_SHOW);
}

void CDlgReplaceText::ForgetController(const CScnEditController* pController)
{
    // A null argument must not match a box that has no controller either.
    if (pController != nullptr && pController == m_pController) {
        m_pController = nullptr;
        Bind(nullptr, IsReadOnly());
        ShowWindow(SW_HIDE);
    }
}

bool CDlgReplaceText::SearchStep(suite::FindReplaceParams& params)
{
    return m_pController->FindReplaceStep(FlowconvertParams(params));
}

void CDlgReplaceText::ResetSearch(suite::FindReplaceParams& params)
{
    m_pController->ResetSearch(FlowconvertParams(params));
}

void CDlgReplaceText::ShowHit()
{
    // Posted, not sent, so the box finishes its own step before the main frame reacts to the hit.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->PostMessage(kShowHitMessage);
}

bool CDlgReplaceText::ReplaceShownHit(const CString& strFind, const CString& strWith)
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr;
    // False when there is no frame, and also when the dialog's selection is no longer the searched
    // text.
    return pFrame != nullptr && pFrame->GetNodeProperty().ReplaceInCurrentHit(strFind, strWith);
}

CString CDlgReplaceText::MessageText(EMessage nMessage, const CString& strFind, const CString& strWith, int nReplaced,
                                     int nHits) const
{
    CString strText;
    switch (nMessage) {
    case kNoMore: strText.Format(AppString(IDS_FIND_NO_MORE).GetString(), strFind.GetString()); break;
    case kReplacedOne:
    case kReplacedMany:
        // Both texts get the same four arguments: replaced count, hit count, searched text,
        // replacement. Their string resources must use that order and those types.
        strText.Format(AppString(nMessage == kReplacedMany ? IDS_REPLACED_MANY : IDS_REPLACED_ONE).GetString(),
                       nReplaced, nHits, strFind.GetString(), strWith.GetString());
        break;
    case kNotFound: strText.Format(AppString(IDS_FIND_NOT_FOUND).GetString(), strFind.GetString()); break;
    }
    return strText;
}

} // namespace flowconvert
