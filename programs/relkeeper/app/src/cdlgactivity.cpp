/*
 * Turns a range of moments into a window of what one role's participants did in it. The filter
 * dialog copies its pickers and check box into public members, which the caller hands to ShowFor.
 * ShowFor runs the server call on another thread, collects the participants in a shared set and
 * builds the list window around that set. The window fills its tree once, while it initializes,
 * and its tree records point into the set, so the set must outlive them.
 */
#include <relkeeperapp/cdlgactivity.h>

#include "relkeeperres.h"

#include <relkeeperview/crkpview.h>

#include <srvlink/crzexception.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzserver.h>
#include <srvlink/reporter.h>

#include <utils/resourcedll.h>

#include <afx/ccmdtarget.h>
#include <afx/cdatetimectrl.h>
#include <afx/cmapstringtoptr.h>
#include <afx/coledatetime.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <string>
#include <utility>

namespace relkeeper {

using srvlink::CRZParticipant;

namespace {

constexpr int kActivityImageInstance = 0;
constexpr int kActivityImageRole = 1;
// The action code that marks a deactivation; Fill leaves out rows carrying it unless they were
// asked for.
constexpr int kActionDeactivate = 1;

// Falls back to the built-in English text when the resource library yields an empty one, so no box
// or title comes up blank.
CString ActivityText(UINT nId, const char* pszDefault)
{
    const CString text = DllLoadString(nId);
    return text.IsEmpty() ? CString(pszDefault) : text;
}

// Uses the current moment when the field is missing or holds no valid date, so a range end is
// always filled in.
srvlink::DateDef DateOf(const CDateTimeCtrl* pField)
{
    COleDateTime moment = COleDateTime::GetCurrentTime();
    COleDateTime picked;
    if (pField != nullptr && pField->GetTime(picked) == GDT_VALID && picked.GetStatus() == COleDateTime::valid)
        moment = picked;
    // COleDateTime counts months from 1 and DateDef from 0: a picked 5 March goes in as month 2.
    return srvlink::DateDef(moment.GetYear(), moment.GetMonth() - 1, moment.GetDay(), moment.GetHour(),
                            moment.GetMinute(), moment.GetSecond(), 0);
}

} // namespace

CDlgFilter::CDlgFilter(CWnd* pParent) : CDialog(IDD_ACTIVITY_FILTER, pParent) {}
CDlgFilter::~CDlgFilter() = default;

CDateTimeCtrl* CDlgFilter::GetField(UINT nId)
{
    // The cast gives null when the control has another class, so callers have to check.
    return dynamic_cast<CDateTimeCtrl*>(GetDlgItem(static_cast<int>(nId)));
}

BOOL CDlgFilter::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const UINT nId : {IDC_ACTIVITY_FROM, IDC_ACTIVITY_TO}) {
        if (CDateTimeCtrl* pField = GetField(nId)) {
            pField->SetFormat("dddd, MMMM dd, yyyy HH:mm:ss");
            pField->SetTime(COleDateTime::GetCurrentTime());
        }
    }
    CheckDlgButton(IDC_ACTIVITY_DEACTIVATIONS, BST_UNCHECKED);
    m_bShowDeactivations = 0;
    return TRUE;
}

void CDlgFilter::OnOK()
{
    // The controls are read before the base class ends the dialog, because their windows are gone
    // once DoModal returns.
    m_dateFrom = DateOf(GetField(IDC_ACTIVITY_FROM));
    m_dateTo = DateOf(GetField(IDC_ACTIVITY_TO));
    m_bShowDeactivations = IsDlgButtonChecked(IDC_ACTIVITY_DEACTIVATIONS) != BST_UNCHECKED ? 1 : 0;
    CDialog::OnOK();
}

CActivitySet::~CActivitySet()
{
    // Each pointer may stand in the set only once, or it would be deleted twice.
    for (CRZParticipant* pParticipant : participants)
        delete pParticipant;
}

BEGIN_MESSAGE_MAP(CDlgFIlterOutput, CRelListDlg)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgFIlterOutput::CDlgFIlterOutput(std::shared_ptr<CActivitySet> pActivity, const CString& strRole,
                                   int bShowDeactivations)
    : m_pActivity(std::move(pActivity)),
      m_strRole(strRole),
      m_bShowDeactivations(bShowDeactivations)
{}

CDlgFIlterOutput::~CDlgFIlterOutput() = default;

BOOL CDlgFIlterOutput::OnInitDialog()
{
    CRelListDlg::OnInitDialog();
    CString strTitle;
    // The loaded text serves as the format, so a translation must keep exactly one %s for the
    // role.
    strTitle.Format(ActivityText(IDS_ACTIVITY_TITLE, "Participant activity of %s"), m_strRole.GetString());
    SetWindowText(strTitle);
    Fill();
    return TRUE;
}

void CDlgFIlterOutput::Fill()
{
    // One group per instance, in the order the activity names them.
    CMapStringToPtr groups;
    // For instance ids 7, 9, 7 this makes groups [7] and [9], and the third participant joins the
    // first under [7].
    for (CRZParticipant* pParticipant : m_pActivity->participants) {
        CString strKey;
        strKey.Format("[%d]", pParticipant->getInstanceId());
        void* pGroup = nullptr;
        if (!groups.Lookup(strKey, pGroup)) {
            const HTREEITEM hInstance =
                Insert(strKey, TVI_ROOT, kActivityImageInstance, CRelInstItem::ITEM_INSTANCE, pParticipant, nullptr);
            const HTREEITEM hRole = Insert(pParticipant->name(srvlink::RZ_NAME_FORM), hInstance, kActivityImageRole,
                                           CRelInstItem::ITEM_INSTANCE, pParticipant, nullptr);
            m_list.SetItemText(hRole, 1, RoleTypeText(pParticipant->getRole()));
            // The map keeps the role item, not the instance item, since participant rows hang
            // under the role.
            pGroup = hRole;
            groups.SetAt(strKey, pGroup);
        }
        // The check comes after the group is made, so an instance with nothing but deactivations
        // still shows its id and role, without rows.
        if (m_bShowDeactivations || pParticipant->getActionCode() != kActionDeactivate)
            InsertParticipant(static_cast<HTREEITEM>(pGroup), pParticipant, nullptr);
    }
}

CDlgFIlterOutput* CDlgFIlterOutput::ShowFor(srvlink::CRZRelService* pService, const CString& strRole,
                                            const srvlink::DateDef& from, const srvlink::DateDef& to,
                                            int bShowDeactivations, CWnd* pParent)
{
    if (pService == nullptr || strRole.IsEmpty())
        return nullptr;
    // The call fills a list of its own: one given up keeps it to itself.
    auto pFound = std::make_shared<CActivitySet>();
    auto pError = std::make_shared<CString>();
    const std::string role(strRole.GetString());
    const CString strPeer = pService->GetServer() ? pService->GetServer()->name(srvlink::RZ_NAME_FORM) : CString();
    // The lambda holds copies and shared pointers instead of references, because a call given up
    // may still be running after this function has returned.
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [pService, role, from, to, pFound, pError] {
            srvlink::CRZParticipantArray found;
            srvlink::CRZParticipantArray* pOut = &found;
            try {
                pService->IretrieveParticipantActivity(from, to, role.c_str(), pOut);
            } catch (const srvlink::CRZException& e) {
                *pError = e.getExceptionStr();
            } catch (const IdlStubs::IQvServerError& e) {
                *pError = CString(idlorb::toUtf8(e.message.in()).c_str());
            } catch (...) {
                *pError = "The server could not list the participant activity.";
            }
            // Runs after a caught error too, so participants delivered before it belong to the set
            // and are deleted with it.
            for (INT_PTR i = 0; i < pOut->GetSize(); ++i)
                pFound->participants.push_back((*pOut)[i]);
        },
        0, strPeer.GetString(), "Relkeeper",
        ActivityText(IDS_RETRIEVING_ACTIVITY, "Retrieving the participant activity...").GetString());
    // Neither the error text nor the set may be read here, as the abandoned call may still be
    // writing to them.
    if (wait != srvlink::CallWait::Ended)
        return nullptr;
    if (!pError->IsEmpty()) {
        AfxMessageBox(*pError, MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    if (pFound->participants.empty())
        return nullptr;
    auto* pList = new CDlgFIlterOutput(pFound, strRole, bShowDeactivations);
    if (!pList->Create(IDD_REL_LIST, pParent)) {
        delete pList;
        AfxMessageBox(ActivityText(IDS_NO_WINDOW, "The window cannot be opened."), MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    pList->ShowWindow(SW_SHOW);
    pList->SetFocus();
    // The pointer is good only until the window closes, since the object then deletes itself.
    return pList;
}

void CDlgFIlterOutput::OnClose()
{
    // The tree records point at participants, so they go before the window's share of the set is
    // released.
    ClearList();
    m_pActivity.reset();
    DestroyWindow();
}

void CDlgFIlterOutput::PostNcDestroy()
{
    // Requires an object made with new; no member may be touched after this.
    delete this;
}

} // namespace relkeeper
