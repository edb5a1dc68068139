/*
 * Edits a service call of a flow on a property page, with a modal Advanced dialog for its kind,
 * its wait time and its correlation. LoadComponent copies the call into the controls and the
 * page's members; the dialog works on the members, and SaveComponent, through SaveAdvanced, brings
 * both back to the call. An accepted dialog thus reaches the call when the page is saved, not
 * before. The save methods take bApply and without it merely report a difference. In the dialog
 * the click handlers form a chain in which a step reads the enabled state left by the step before,
 * so their order counts.
 */
#include <flowwrightprops/ccomppropservicecall.h>

#include "flowwrightpropsres.h"
#include "props_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/ctrigports.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <utils/ztgrid.h>

#include <afx/cstringarray.h>
#include <afx/ccombobox.h>
#include <afx/cdataexchange.h>
#include <afx/cedit.h>
#include <afx/cstringlist.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <QBrush>
#include <QColor>
#include <QComboBox>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace flowwright {
namespace {

// The business object that started the flow: always the last choice.
constexpr char kTriggeringBusObj[] = "triggeringBusObj";

// Holds the one factory shared by all Advanced dialogs. As a local static it is built on first
// use, so SetGridFactory may be called early, whatever the order in which other globals are
// initialised.
CAdvancedServiceCallPropDlg::GridFactory& GridFactoryRef()
{
    static CAdvancedServiceCallPropDlg::GridFactory factory;
    return factory;
}

// A list of type names, as the template document's variable filters take it.
struct CallTypes {
    // The conversion returns a reference to this member; the temporaries built in the calls below
    // live long enough for the call they are passed to.
    CStringArray list;
    CallTypes(std::initializer_list<const char*> names)
    {
        for (const char* pszName : names)
            list.Add(pszName);
    }
    operator const CStringArray&() const { return list; }
};

// Gives nullptr when there is no diagram host; the callers then go on with empty lists.
CZTTemplateDOM* TemplateDOM()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    return pHost != nullptr ? &pHost->GetTemplateDOM() : nullptr;
}

CString CallTextOf(CWnd& wnd, int nId)
{
    CString strText;
    wnd.GetDlgItemText(nId, strText);
    return strText;
}

// Compares a control's text with a field; a difference is written with bApply.
bool CallCompareText(CWnd& wnd, int nId, CString& strField, bool bApply)
{
    const CString strText = CallTextOf(wnd, nId);
    if (strText == strField)
        return false;
    if (bApply)
        strField = strText;
    return true;
}

// The call's link label a kind gives when the user has typed none.
CString DefaultLinkLabel(int nKind)
{
    // Anything but inbound and outbound, including the unset kind -1, falls to the synchronous
    // label.
    switch (nKind) {
    case CZTSymServiceCall::kCallInbound: return PropsString(IDS_SC_LABEL_INBOUND);
    case CZTSymServiceCall::kCallOutbound: return PropsString(IDS_SC_LABEL_OUTBOUND);
    default: return PropsString(IDS_SC_LABEL_SYNC);
    }
}

// Tells a kind's own label from one the user wrote, ignoring case. A typed text that happens to
// equal one of the three counts as the kind's own, so SaveAdvanced replaces it when the kind
// changes.
bool IsDefaultLinkLabel(const CString& strLabel)
{
    for (UINT nId : {IDS_SC_LABEL_INBOUND, IDS_SC_LABEL_OUTBOUND, IDS_SC_LABEL_SYNC}) {
        if (strLabel.CompareNoCase(PropsString(nId)) == 0)
            return true;
    }
    return false;
}

} // namespace

ICorrelationGrid::~ICorrelationGrid() = default;

// ---- the Advanced dialog ----

BEGIN_MESSAGE_MAP(CAdvancedServiceCallPropDlg, CDialog)
    ON_BN_CLICKED(IDC_SCA_SYNC, OnKindClicked)
    ON_BN_CLICKED(IDC_SCA_OUTBOUND, OnKindClicked)
    ON_BN_CLICKED(IDC_SCA_INBOUND, OnKindClicked)
    ON_BN_CLICKED(IDC_SCA_WAIT_USED, OnWaitClicked)
    ON_BN_CLICKED(IDC_SCA_WAIT_CONSTANT, OnValueClicked)
    ON_BN_CLICKED(IDC_SCA_WAIT_PARAMETER, OnValueClicked)
    ON_BN_CLICKED(IDC_SCA_WAIT_VARIABLE, OnValueClicked)
    ON_BN_CLICKED(IDC_SCA_CORR_USED, OnCorrelationClicked)
    ON_CONTROL(CAdvancedServiceCallPropDlg::kGridChanged, IDC_SCA_GRID, OnGridChanged)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CAdvancedServiceCallPropDlg::GridFactory CAdvancedServiceCallPropDlg::SetGridFactory(GridFactory factory)
{
    // Hands back the previous factory, so a caller can put it back later. With an empty factory
    // the dialog runs without a grid.
    return std::exchange(GridFactoryRef(), std::move(factory));
}

// The array comes in by reference. OnAdvanced copies the dialog's other results back by hand after
// OK, but not this one.
CAdvancedServiceCallPropDlg::CAdvancedServiceCallPropDlg(CCorrelationAttributeArray& attributes, bool bLongLived,
                                                         bool bReadOnly, CWnd* pParent)
    : CDialog(IDD_SERVICE_CALL_ADVANCED, pParent),
      m_attributes(attributes),
      m_bLongLived(bLongLived),
      m_bReadOnly(bReadOnly)
{}

CAdvancedServiceCallPropDlg::~CAdvancedServiceCallPropDlg() = default;

void CAdvancedServiceCallPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Each range check directly follows the exchange of its own field, because a failed check puts
    // the focus on the control exchanged last. The limits repeat those of the spin controls in
    // OnInitDialog and have to change with them. At the maximum the wait is 32000 * 1440 + 23 * 60
    // + 59 = 46081439 minutes, which fits a 32-bit long.
    DDX_Text(pDX, IDC_SCA_DAYS, m_nDays);
    DDV_MinMaxInt(pDX, m_nDays, 0, 32000);
    DDX_Text(pDX, IDC_SCA_HOURS, m_nHours);
    DDV_MinMaxInt(pDX, m_nHours, 0, 23);
    DDX_Text(pDX, IDC_SCA_MINUTES, m_nMinutes);
    DDV_MinMaxInt(pDX, m_nMinutes, 0, 59);
}

void CAdvancedServiceCallPropDlg::Enable(int nId, bool bEnable)
{
    if (CWnd* pWnd = GetDlgItem(nId))
        pWnd->EnableWindow(bEnable ? TRUE : FALSE);
}

// A missing control counts as disabled, so the steps that depend on it are closed as well.
bool CAdvancedServiceCallPropDlg::IsEnabled(int nId)
{
    CWnd* pWnd = GetDlgItem(nId);
    return pWnd != nullptr && pWnd->IsWindowEnabled();
}

// Works in three stages: build the grid and the lists, check the buttons according to the members,
// then let OnKindClicked derive what is enabled. The last stage reads the buttons, so it has to
// come after they are set.
BOOL CAdvancedServiceCallPropDlg::OnInitDialog()
{
    const CPropsResources resources;
    CDialog::OnInitDialog();
    if (GridFactoryRef())
        m_pGrid = GridFactoryRef()();
    if (m_pGrid != nullptr)
        m_pGrid->Attach(*this, IDC_SCA_GRID, m_strBusObjType);

    // Synchronous is the starting choice. The other kinds must uncheck it themselves further down,
    // as CheckDlgButton changes just the button it names.
    CheckDlgButton(IDC_SCA_SYNC, 1);
    CheckDlgButton(IDC_SCA_OUTBOUND, 0);
    CheckDlgButton(IDC_SCA_INBOUND, 0);
    auto* pParameters = static_cast<CComboBox*>(GetDlgItem(IDC_SCA_PARAMETER));
    auto* pVariables = static_cast<CComboBox*>(GetDlgItem(IDC_SCA_VARIABLE));
    pParameters->ResetContent();
    pVariables->ResetContent();
    if (CZTTemplateDOM* pDom = TemplateDOM()) {
        CString strSection;
        strSection.Format("%s/%s", "GUITemplateDefinition", "GUIProperties");
        CStringArray names;
        pDom->ListGUIPropertyNames(strSection, "GeneralProperties", CallTypes({"Integer"}), names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            pParameters->AddString(names[i]);
        pDom->ReadTemplateVariables(CallTypes({"byte", "short", "int", "long"}), names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            pVariables->AddString(names[i]);
    }
    // The lists start without a choice.
    pParameters->SetCurSel(-1);
    pVariables->SetCurSel(-1);

    // Ties a spin control of the dialog to its edit and its upper limit. The spin is held by
    // reference since it is the dialog's own member that gets attached.
    struct Spin {
        CSpinButtonCtrl& spin;
        int nSpinId;
        int nEditId;
        int nMax;
    };
    for (const Spin& s : {Spin{m_spinDays, IDC_SCA_DAYS_SPIN, IDC_SCA_DAYS, 32000},
                          Spin{m_spinHours, IDC_SCA_HOURS_SPIN, IDC_SCA_HOURS, 23},
                          Spin{m_spinMinutes, IDC_SCA_MINUTES_SPIN, IDC_SCA_MINUTES, 59}}) {
        s.spin.SubclassDlgItem(s.nSpinId, this);
        if (CWnd* pBuddy = GetDlgItem(s.nEditId))
            s.spin.SetBuddy(pBuddy);
        s.spin.SetRange32(0, s.nMax);
        // Spin and edit are both set to 0 explicitly; a stored constant wait overwrites them
        // below.
        s.spin.SetPos(0);
        SetDlgItemInt(s.nEditId, 0, FALSE);
    }

    Enable(IDC_SCA_SYNC, !m_bReadOnly);
    Enable(IDC_SCA_OUTBOUND, !m_bReadOnly);
    // An inbound call can be chosen in a long-lived template alone.
    Enable(IDC_SCA_INBOUND, m_bLongLived && !m_bReadOnly);
    if (m_nCallKind == CZTSymServiceCall::kCallOutbound) {
        CheckDlgButton(IDC_SCA_OUTBOUND, 1);
        CheckDlgButton(IDC_SCA_SYNC, 0);
    } else if (m_nCallKind == CZTSymServiceCall::kCallInbound) {
        // Without a long-lived template no kind fits it.
        if (m_bLongLived)
            CheckDlgButton(IDC_SCA_INBOUND, 1);
        CheckDlgButton(IDC_SCA_SYNC, 0);
    }

    // No wait applies here, yet the constant button is preselected so that one of the three
    // sources is chosen as soon as the user switches the wait on.
    if (m_nCallKind == CZTSymServiceCall::kCallOutbound || m_nWaitType == -1) {
        CheckDlgButton(IDC_SCA_WAIT_CONSTANT, 1);
        CheckDlgButton(IDC_SCA_WAIT_PARAMETER, 0);
        CheckDlgButton(IDC_SCA_WAIT_VARIABLE, 0);
        CheckDlgButton(IDC_SCA_WAIT_USED, 0);
    } else {
        CheckDlgButton(IDC_SCA_WAIT_USED, 1);
        switch (m_nWaitType) {
        case CZTSymServiceCall::kTimeOutConstant: {
            CheckDlgButton(IDC_SCA_WAIT_CONSTANT, 1);
            // The wait is stored as text in minutes; a text that is no number gives 0, and a
            // negative one is raised to 0. A value of 1530 becomes 1530 / 1440 = 1 day, 1530 %
            // 1440 / 60 = 90 / 60 = 1 hour and 1530 % 60 = 30 minutes. SaveValues does the reverse
            // sum.
            const long nValue = std::max(0L, std::strtol(m_strWaitValue.GetString(), nullptr, 10));
            m_spinDays.SetPos(static_cast<int>(nValue / 1440));
            m_spinHours.SetPos(static_cast<int>(nValue % 1440 / 60));
            m_spinMinutes.SetPos(static_cast<int>(nValue % 60));
            SetDlgItemInt(IDC_SCA_DAYS, static_cast<UINT>(nValue / 1440), FALSE);
            SetDlgItemInt(IDC_SCA_HOURS, static_cast<UINT>(nValue % 1440 / 60), FALSE);
            SetDlgItemInt(IDC_SCA_MINUTES, static_cast<UINT>(nValue % 60), FALSE);
            break;
        }
        case CZTSymServiceCall::kTimeOutParameter:
            CheckDlgButton(IDC_SCA_WAIT_PARAMETER, 1);
            // The search covers the whole list and wants the full name. A name that is not found
            // gives -1, which leaves the combo without a choice.
            pParameters->SetCurSel(pParameters->FindStringExact(-1, m_strWaitValue));
            break;
        case CZTSymServiceCall::kTimeOutVariable:
            CheckDlgButton(IDC_SCA_WAIT_VARIABLE, 1);
            pVariables->SetCurSel(pVariables->FindStringExact(-1, m_strWaitValue));
            break;
        default: break;
        }
    }

    CheckDlgButton(IDC_SCA_CORR_USED, m_bHasCorrelation ? 1 : 0);
    CheckDlgButton(IDC_SCA_CORR_INIT, m_bInitialising ? 1 : 0);
    // The grid was attached above, before it is given any pairs.
    if (m_bHasCorrelation && m_pGrid != nullptr)
        m_pGrid->SetCorrelationAttributes(m_strBusObjType, m_attributes);
    if (m_bLongLived)
        SetDlgItemText(IDC_SCA_BUSOBJ, m_strRegBusObj);
    Enable(IDC_SCA_CORR_USED, m_bLongLived && !m_bReadOnly);
    // Starts the chain of enabling once, as if the kind had just been clicked.
    OnKindClicked();
    return TRUE;
}

// Head of the chain: the kind decides about the wait box, OnWaitClicked about the three sources
// and OnValueClicked about their inputs. Correlation hangs on the kind as well, so it is refreshed
// here too.
void CAdvancedServiceCallPropDlg::OnKindClicked()
{
    // The box is disabled for an outbound call but keeps its check mark, so going back to another
    // kind restores the user's choice. SaveValues therefore tests the kind as well as the mark.
    Enable(IDC_SCA_WAIT_USED, !IsChecked(IDC_SCA_OUTBOUND) && m_bLongLived && !m_bReadOnly);
    OnWaitClicked();
    Enable(IDC_SCA_CORR_USED, m_bLongLived && !m_bReadOnly);
    OnCorrelationClicked();
}

// Reads the enabled state of the wait box, which OnKindClicked must have set before.
void CAdvancedServiceCallPropDlg::OnWaitClicked()
{
    const bool bOn = IsEnabled(IDC_SCA_WAIT_USED) && IsChecked(IDC_SCA_WAIT_USED) && !m_bReadOnly;
    for (int nId : {IDC_SCA_WAIT_CONSTANT, IDC_SCA_WAIT_PARAMETER, IDC_SCA_WAIT_VARIABLE})
        Enable(nId, bOn);
    OnValueClicked();
}

// Last link of the chain: an input opens when the wait box is enabled and its own source is both
// enabled and chosen, so at most one of the three groups is open.
void CAdvancedServiceCallPropDlg::OnValueClicked()
{
    const bool bWait = IsEnabled(IDC_SCA_WAIT_USED);
    const bool bConstant = bWait && IsEnabled(IDC_SCA_WAIT_CONSTANT) && IsChecked(IDC_SCA_WAIT_CONSTANT);
    for (int nId :
         {IDC_SCA_DAYS, IDC_SCA_HOURS, IDC_SCA_MINUTES, IDC_SCA_DAYS_SPIN, IDC_SCA_HOURS_SPIN, IDC_SCA_MINUTES_SPIN})
        Enable(nId, bConstant);
    Enable(IDC_SCA_PARAMETER, bWait && IsEnabled(IDC_SCA_WAIT_PARAMETER) && IsChecked(IDC_SCA_WAIT_PARAMETER));
    Enable(IDC_SCA_VARIABLE, bWait && IsEnabled(IDC_SCA_WAIT_VARIABLE) && IsChecked(IDC_SCA_WAIT_VARIABLE));
}

void CAdvancedServiceCallPropDlg::OnCorrelationClicked()
{
    const bool bActive = IsEnabled(IDC_SCA_CORR_USED) && IsChecked(IDC_SCA_CORR_USED) && !m_bReadOnly;
    const bool bInbound = IsChecked(IDC_SCA_INBOUND);
    Enable(IDC_SCA_CORR_INIT, bActive && !bInbound);
    // An inbound call does not initialise the correlation. The mark is removed and not just
    // disabled, because SaveValues reads it without asking for the enabled state.
    if (bInbound)
        CheckDlgButton(IDC_SCA_CORR_INIT, 0);
    Enable(IDC_SCA_GRID, bActive);
}

// Records that the pairs were edited. SaveValues goes by this flag and does not compare the pairs
// one by one.
void CAdvancedServiceCallPropDlg::OnGridChanged()
{
    m_bAttributesChanged = true;
}

// Without a grid the pairs the dialog was opened with stand in, so Validate and SaveValues need no
// special case.
CCorrelationAttributeArray CAdvancedServiceCallPropDlg::GridPairs()
{
    if (m_pGrid == nullptr)
        return m_attributes;
    CCorrelationAttributeArray pairs;
    m_pGrid->GetCorrelationAttributes(pairs);
    return pairs;
}

// Checks the correlation before OK. An inbound call must have it switched on with at least one
// pair; for the other kinds an empty one is a question to the user, not an error.
bool CAdvancedServiceCallPropDlg::Validate()
{
    if (IsChecked(IDC_SCA_INBOUND)) {
        if (!IsChecked(IDC_SCA_CORR_USED) || GridPairs().empty()) {
            AfxMessageBox(PropsString(IDS_SC_INBOUND_NEEDS_CORRELATION), MB_OK | MB_ICONERROR);
            return false;
        }
        return true;
    }
    if (!IsChecked(IDC_SCA_CORR_USED) || !GridPairs().empty())
        return true;
    // Any answer but Yes keeps the dialog open, so the user can still add pairs.
    if (AfxMessageBox(PropsString(IDS_SC_CORRELATION_EMPTY), MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // Yes means going on without correlation. Clearing both boxes makes SaveValues, which runs
    // next, store exactly that.
    CheckDlgButton(IDC_SCA_CORR_USED, 0);
    CheckDlgButton(IDC_SCA_CORR_INIT, 0);
    return true;
}

// Compares the controls with the dialog's members and writes them with bApply. OnClose calls it
// without bApply to learn whether there is something to lose, OnOK with it.
bool CAdvancedServiceCallPropDlg::SaveValues(bool bApply)
{
    // A read-only dialog has no differences, so closing it asks nothing and OK changes nothing.
    if (m_bReadOnly)
        return false;
    // Synchronous is also the result when no kind is checked, as happens for an inbound call
    // outside a long-lived template.
    int nKind = CZTSymServiceCall::kCallSync;
    if (IsChecked(IDC_SCA_OUTBOUND))
        nKind = CZTSymServiceCall::kCallOutbound;
    else if (IsChecked(IDC_SCA_INBOUND))
        nKind = CZTSymServiceCall::kCallInbound;

    // A wait that is not used is stored with the text "0", not with an empty one.
    CString strValue = "0";
    int nType = CZTSymServiceCall::kTimeOutNotUsed;
    if (nKind != CZTSymServiceCall::kCallOutbound && m_bLongLived && IsChecked(IDC_SCA_WAIT_USED)) {
        if (IsChecked(IDC_SCA_WAIT_PARAMETER)) {
            strValue = CallTextOf(*this, IDC_SCA_PARAMETER);
            nType = CZTSymServiceCall::kTimeOutParameter;
        } else if (IsChecked(IDC_SCA_WAIT_CONSTANT)) {
            // Two days, 3 hours and 15 minutes give 15 + 180 + 2880 = 3075. OnOK has checked the
            // ranges by now; OnClose has not, but its result serves for the comparison alone.
            const long nMinutes = static_cast<long>(GetDlgItemInt(IDC_SCA_MINUTES, nullptr, FALSE)) +
                                  static_cast<long>(GetDlgItemInt(IDC_SCA_HOURS, nullptr, FALSE)) * 60 +
                                  static_cast<long>(GetDlgItemInt(IDC_SCA_DAYS, nullptr, FALSE)) * 1440;
            strValue.Format("%ld", nMinutes);
            nType = CZTSymServiceCall::kTimeOutConstant;
        } else {
            strValue = CallTextOf(*this, IDC_SCA_VARIABLE);
            nType = CZTSymServiceCall::kTimeOutVariable;
        }
    }

    bool bChanged = false;
    // Counts a difference in either mode but touches the field with bApply alone. The generic
    // parameters let it serve numbers, flags and strings.
    auto compare = [&](auto& field, const auto& value) {
        if (field == value)
            return;
        bChanged = true;
        if (bApply)
            field = value;
    };
    compare(m_nCallKind, nKind);
    compare(m_nWaitType, nType);
    compare(m_strWaitValue, strValue);
    // Outside a long-lived template the correlation is neither compared nor changed.
    if (!m_bLongLived)
        return bChanged;

    const bool bUsed = IsChecked(IDC_SCA_CORR_USED);
    if (bUsed != m_bHasCorrelation) {
        bChanged = true;
        if (bApply) {
            m_bHasCorrelation = bUsed;
            // Switching correlation off also drops the initialising mark and the pairs, so that
            // nothing of them returns when it is switched on again.
            if (!bUsed) {
                m_bInitialising = false;
                m_attributes.clear();
                return bChanged;
            }
            m_bInitialising = IsChecked(IDC_SCA_CORR_INIT);
            m_attributes = GridPairs();
        }
    }
    if (bUsed) {
        compare(m_bInitialising, IsChecked(IDC_SCA_CORR_INIT));
        // Covers pairs edited while correlation stays on. After it has just been switched on, this
        // repeats the same assignment.
        if (m_bAttributesChanged) {
            bChanged = true;
            if (bApply)
                m_attributes = GridPairs();
        }
    }
    return bChanged;
}

void CAdvancedServiceCallPropDlg::OnOK()
{
    // Validate comes first, since it may clear the correlation boxes that SaveValues reads. A
    // refusal leaves the dialog open.
    if (!Validate())
        return;
    // The three numbers in their ranges before anything is taken.
    if (!UpdateData(TRUE))
        return;
    SaveValues(true);
    EndDialog(IDOK);
}

// With no differences the dialog closes at once; otherwise the user chooses. Yes goes through OnOK
// and its checks, so the dialog can still stay open, and Cancel simply returns to it.
void CAdvancedServiceCallPropDlg::OnClose()
{
    if (!SaveValues(false)) {
        EndDialog(IDCANCEL);
        return;
    }
    switch (AfxMessageBox(PropsString(IDS_SC_UNSAVED), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: OnOK(); break;
    case IDNO: EndDialog(IDCANCEL); break;
    default: break;
    }
}

// Sets the smallest size the user can drag the dialog to. It touches no controls, as this message
// can arrive before they are created.
void CAdvancedServiceCallPropDlg::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    CDialog::OnGetMinMaxInfo(pInfo);
    pInfo->ptMinTrackSize.x = 340;
    pInfo->ptMinTrackSize.y = 400;
}

void CAdvancedServiceCallPropDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can come before the controls exist.
    if (GetDlgItem(IDC_SCA_GRID) == nullptr)
        return;
    int nMargin = 0;
    for (int nId : {IDC_SCA_KIND_FRAME, IDC_SCA_WAIT_FRAME, IDC_SCA_CORR_FRAME}) {
        CRect frame = ChildRect(*this, nId);
        nMargin = frame.left;
        // Equal margins on both sides: a frame that starts at 10 in a width of 300 ends at 290.
        // The left edge of the last frame stays in nMargin as the lower limit for the buttons.
        frame.right = std::max(frame.left, cx - frame.left);
        MoveChild(*this, nId, frame);
    }
    // Days, hours and minutes spread evenly, each spin beside its edit.
    const CRect waitFrame = ChildRect(*this, IDC_SCA_WAIT_FRAME);
    const CRect firstEdit = ChildRect(*this, IDC_SCA_DAYS);
    // Measured after the frames have moved, so the new width counts. With the frame's right at 290
    // and the first edit at 20, each third is (290 - 10 - 20) / 3 = 86.
    const int nSpread = std::max(1, (waitFrame.right - 10 - firstEdit.left) / 3);
    struct Pair {
        int nEdit;
        int nSpin;
    };
    int nLeft = firstEdit.left;
    for (const Pair& p : {Pair{IDC_SCA_DAYS, IDC_SCA_DAYS_SPIN}, Pair{IDC_SCA_HOURS, IDC_SCA_HOURS_SPIN},
                          Pair{IDC_SCA_MINUTES, IDC_SCA_MINUTES_SPIN}}) {
        CRect edit = ChildRect(*this, p.nEdit);
        CRect spin = ChildRect(*this, p.nSpin);
        const int nSpinWidth = spin.Width();
        edit.MoveToX(nLeft);
        // Leaves room for the spin and a gap of 10. With a third of 86 from 20 and a spin 16 wide,
        // the edit ends at 80, the spin at 96, and the next edit starts at 106. The edit keeps a
        // width of at least 10.
        edit.right = std::max(edit.left + 10, nLeft + nSpread - nSpinWidth - 10);
        spin.MoveToX(edit.right);
        MoveChild(*this, p.nEdit, edit);
        MoveChild(*this, p.nSpin, spin);
        nLeft += nSpread;
    }
    for (int nId : {IDC_SCA_PARAMETER, IDC_SCA_VARIABLE}) {
        CRect rect = ChildRect(*this, nId);
        rect.right = std::max(rect.left, cx - 10);
        MoveChild(*this, nId, rect);
    }
    CRect ok = ChildRect(*this, IDOK);
    CRect cancel = ChildRect(*this, IDCANCEL);
    CRect corr = ChildRect(*this, IDC_SCA_CORR_FRAME);
    // Takes the height left above the buttons, with 10 above and 10 below them. For a height of
    // 400 and buttons 24 high the frame ends at 356, the buttons run from 366 to 390. Grid and
    // business object are placed from this new rectangle, so it has to be settled first.
    corr.bottom = std::max(corr.top, cy - ok.Height() - 20);
    MoveChild(*this, IDC_SCA_CORR_FRAME, corr);
    CRect grid = ChildRect(*this, IDC_SCA_GRID);
    grid.right = std::max(grid.left, corr.right - 10);
    grid.bottom = std::max(grid.top, corr.bottom - 10);
    MoveChild(*this, IDC_SCA_GRID, grid);
    CRect busObj = ChildRect(*this, IDC_SCA_BUSOBJ);
    busObj.MoveToX(std::max(corr.left, corr.right - 10 - busObj.Width()));
    MoveChild(*this, IDC_SCA_BUSOBJ, busObj);
    const int nTop = corr.bottom + 10;
    const int nTotal = ok.Width() + 10 + cancel.Width();
    // Centres the two buttons as one block: with a width of 340 and buttons of 75 the block is 160
    // wide, OK starts at 90 and Cancel at 175.
    ok.MoveToXY(std::max(nMargin, (cx - nTotal) / 2), nTop);
    cancel.MoveToXY(ok.right + 10, nTop);
    MoveChild(*this, IDOK, ok);
    MoveChild(*this, IDCANCEL, cancel);
}

// ---- the page ----

BEGIN_MESSAGE_MAP(CCompPropPageServiceCall, CCompPropPage)
    ON_CBN_SELCHANGE(IDC_SC_REG_PORT, OnRegPortChanged)
    ON_CBN_SELCHANGE(IDC_SC_REG_VERB, OnRegVerbChanged)
    ON_CBN_SELCHANGE(IDC_SC_CMP_PORT, OnCmpPortChanged)
    ON_BN_CLICKED(IDC_SC_CMP_CHECK, OnCompensateClicked)
    ON_BN_CLICKED(IDC_SC_ADVANCED, OnAdvanced)
    ON_WM_SIZE()
END_MESSAGE_MAP()

// The page's title is its template's caption, the text of string 33470.
CCompPropPageServiceCall::CCompPropPageServiceCall() : CCompPropPage(IDD_COMP_PAGE_SERVICE_CALL) {}

CCompPropPageServiceCall::~CCompPropPageServiceCall() = default;

// The cast is unchecked, so the id must belong to a combo box. The result is nullptr when there is
// no such control.
CComboBox* CCompPropPageServiceCall::Combo(int nId)
{
    return static_cast<CComboBox*>(GetDlgItem(nId));
}

// Rebuilds a verb list from the port selected in the other combo. Without a selected port, or
// without a template document, the list ends up empty.
void CCompPropPageServiceCall::FillVerbs(int nPortId, int nVerbId)
{
    CComboBox* pVerbs = Combo(nVerbId);
    CComboBox* pPorts = Combo(nPortId);
    if (pVerbs == nullptr || pPorts == nullptr)
        return;
    pVerbs->ResetContent();
    const int nSel = pPorts->GetCurSel();
    CZTTemplateDOM* pDom = TemplateDOM();
    if (nSel >= 0 && pDom != nullptr) {
        CTrigPorts ports;
        pDom->ReadPorts(ports);
        CStringList verbs;
        // The item data holds the port's index in CTrigPorts, set in LoadComponent. The position
        // in the combo would not do, because ports without a name are not listed.
        if (ports.GetPortVerbs(static_cast<int>(pPorts->GetItemData(nSel)), verbs)) {
            for (POSITION pos = verbs.GetHeadPosition(); pos != nullptr;)
                pVerbs->AddString(verbs.GetNext(pos));
        }
    }
    // A new list starts without a choice.
    pVerbs->SetCurSel(-1);
    ZTGrid::AdjustDropDownWidth(pVerbs);
}

void CCompPropPageServiceCall::RefillVerbs(int nPortId, int nVerbId)
{
    // Read before FillVerbs, which empties the combo. The verb is chosen again if the new port has
    // it too; otherwise the combo stays without a choice.
    const CString strVerb = CallTextOf(*this, nVerbId);
    FillVerbs(nPortId, nVerbId);
    if (!strVerb.IsEmpty())
        Combo(nVerbId)->SetCurSel(Combo(nVerbId)->FindStringExact(-1, strVerb));
}

// Shows port and verb as one name, such as "Orders.Create". If either is missing the label is
// emptied, and a page without a label skips the work.
void CCompPropPageServiceCall::UpdateLabel()
{
    if (m_pLabel == nullptr)
        return;
    const CString strPort = CallTextOf(*this, IDC_SC_REG_PORT);
    const CString strVerb = CallTextOf(*this, IDC_SC_REG_VERB);
    m_pLabel->SetWindowText(!strPort.IsEmpty() && !strVerb.IsEmpty() ? strPort + "." + strVerb : CString());
}

// Opens the compensation inputs when the check box is both enabled and checked. Callers that
// change the box's enabled state must do so before calling.
void CCompPropPageServiceCall::UpdateCompensation()
{
    CWnd* pCheck = GetDlgItem(IDC_SC_CMP_CHECK);
    const bool bOn = pCheck != nullptr && pCheck->IsWindowEnabled() && IsDlgButtonChecked(IDC_SC_CMP_CHECK) != 0;
    for (int nId : {IDC_SC_CMP_PORT, IDC_SC_CMP_VERB, IDC_SC_CMP_BUSOBJ}) {
        if (CWnd* pWnd = GetDlgItem(nId))
            pWnd->EnableWindow(bOn ? TRUE : FALSE);
    }
}

void CCompPropPageServiceCall::OnRegPortChanged()
{
    RefillVerbs(IDC_SC_REG_PORT, IDC_SC_REG_VERB);
    UpdateLabel();
}

void CCompPropPageServiceCall::OnRegVerbChanged()
{
    UpdateLabel();
}

void CCompPropPageServiceCall::OnCmpPortChanged()
{
    RefillVerbs(IDC_SC_CMP_PORT, IDC_SC_CMP_VERB);
}

void CCompPropPageServiceCall::OnCompensateClicked()
{
    UpdateCompensation();
}

// Fills the lists first, then chooses the call's values in them, and settles the enabled states
// last. With a component of another type the lists are filled but nothing is chosen, and the
// members keep their reset values.
void CCompPropPageServiceCall::LoadComponent(bool bReadOnly, IZTComponent* pComponent)
{
    auto* pCall = dynamic_cast<CZTSymServiceCall*>(pComponent);
    m_bReadOnly = bReadOnly;
    for (int nId :
         {IDC_SC_REG_PORT, IDC_SC_REG_VERB, IDC_SC_REG_BUSOBJ, IDC_SC_CMP_PORT, IDC_SC_CMP_VERB, IDC_SC_CMP_BUSOBJ}) {
        if (CComboBox* pCombo = Combo(nId)) {
            pCombo->ResetContent();
            pCombo->SetWindowText("");
        }
    }
    CheckDlgButton(IDC_SC_CMP_CHECK, 0);

    CZTTemplateDOM* pDom = TemplateDOM();
    CTrigPorts ports;
    if (pDom != nullptr)
        pDom->ReadPorts(ports);
    for (int nPort = 0; nPort < ports.GetCount(); ++nPort) {
        const CString strName = ports.GetPortName(nPort);
        if (strName.IsEmpty())
            continue;
        for (int nId : {IDC_SC_REG_PORT, IDC_SC_CMP_PORT}) {
            // Keeps the port's own index with the item. With the ports "A", "" and "B", the last
            // one can be item 1 but carries 2, which is what FillVerbs needs.
            const int nItem = Combo(nId)->AddString(strName);
            Combo(nId)->SetItemData(nItem, static_cast<DWORD_PTR>(nPort));
        }
    }
    // The port lists start without a choice.
    Combo(IDC_SC_REG_PORT)->SetCurSel(-1);
    Combo(IDC_SC_CMP_PORT)->SetCurSel(-1);
    CStringArray choices;
    if (pDom != nullptr)
        pDom->ReadTemplateVariables(CallTypes({"BusObj"}), choices);
    // Offers a business object for each named port: the name "Order " loses its blanks and gives
    // "OrderBusObj". These follow the template's own variables.
    for (int nPort = 0; nPort < ports.GetCount(); ++nPort) {
        CString strName = ports.GetPortName(nPort);
        strName.Trim(" ");
        if (!strName.IsEmpty())
            choices.Add(strName + "BusObj");
    }
    choices.Add(kTriggeringBusObj);
    for (INT_PTR i = 0; i < choices.GetSize(); ++i) {
        Combo(IDC_SC_REG_BUSOBJ)->AddString(choices[i]);
        Combo(IDC_SC_CMP_BUSOBJ)->AddString(choices[i]);
    }
    // The triggering business object stands out in blue in both lists.
    for (int nId : {IDC_SC_REG_BUSOBJ, IDC_SC_CMP_BUSOBJ}) {
        // The colour is set on the Qt widget below the combo; if that is not a QComboBox the entry
        // just stays uncoloured.
        if (auto* pBox = qobject_cast<QComboBox*>(Combo(nId)->GetWidget())) {
            const int nItem = pBox->findText(kTriggeringBusObj, Qt::MatchExactly);
            if (nItem >= 0)
                pBox->setItemData(nItem, QBrush(QColor(0, 0, 255)), Qt::ForegroundRole);
        }
    }
    m_bLongLived = pDom != nullptr && pDom->IsLongLived();

    if (pCall != nullptr) {
        // The port has to be selected before FillVerbs, which reads the selection, and the verb
        // after it, once the list exists. Selecting from code sends no change notification, so the
        // verbs are filled by hand here.
        Combo(IDC_SC_REG_PORT)->SetCurSel(Combo(IDC_SC_REG_PORT)->FindStringExact(-1, pCall->m_strRegPort));
        FillVerbs(IDC_SC_REG_PORT, IDC_SC_REG_VERB);
        Combo(IDC_SC_REG_VERB)->SetCurSel(Combo(IDC_SC_REG_VERB)->FindStringExact(-1, pCall->m_strRegVerb));
        SetDlgItemText(IDC_SC_REG_BUSOBJ, pCall->m_strRegBusObj);
        // An inbound call takes no compensation, so its box is disabled and the inputs stay blank.
        if (pCall->m_nCallKind == CZTSymServiceCall::kCallInbound) {
            GetDlgItem(IDC_SC_CMP_CHECK)->EnableWindow(FALSE);
        } else {
            Combo(IDC_SC_CMP_PORT)->SetCurSel(Combo(IDC_SC_CMP_PORT)->FindStringExact(-1, pCall->m_strCmpPort));
            FillVerbs(IDC_SC_CMP_PORT, IDC_SC_CMP_VERB);
            Combo(IDC_SC_CMP_VERB)->SetCurSel(Combo(IDC_SC_CMP_VERB)->FindStringExact(-1, pCall->m_strCmpVerb));
            SetDlgItemText(IDC_SC_CMP_BUSOBJ, pCall->m_strCmpBusObj);
            GetDlgItem(IDC_SC_CMP_CHECK)->EnableWindow(TRUE);
            // No separate flag is stored for compensation: a port name that is not empty means it
            // is in use. SaveComponent relies on the same rule.
            CheckDlgButton(IDC_SC_CMP_CHECK, pCall->m_strCmpPort.IsEmpty() ? 0 : 1);
        }
    }
    for (int nId : {IDC_SC_REG_BUSOBJ, IDC_SC_REG_PORT, IDC_SC_CMP_BUSOBJ, IDC_SC_CMP_PORT})
        ZTGrid::AdjustDropDownWidth(Combo(nId));
    for (int nId : {IDC_SC_REG_VERB, IDC_SC_REG_BUSOBJ, IDC_SC_REG_PORT})
        GetDlgItem(nId)->EnableWindow(bReadOnly ? FALSE : TRUE);
    // Comes after the branch above, which may have enabled the box; UpdateCompensation then closes
    // the inputs that depend on it.
    if (bReadOnly)
        GetDlgItem(IDC_SC_CMP_CHECK)->EnableWindow(FALSE);
    UpdateCompensation();

    // Resets what the Advanced dialog edits, so nothing is carried over from the component shown
    // before.
    m_nCallKind = -1;
    m_nWaitType = -1;
    m_strWaitValue.Empty();
    m_bHasCorrelation = false;
    m_bInitialising = false;
    m_attributes.clear();
    m_bAttributesChanged = false;
    if (pCall != nullptr) {
        m_nCallKind = pCall->m_nCallKind;
        m_nWaitType = pCall->m_nWaitTimeOutType;
        m_strWaitValue = pCall->m_strWaitTimeOut;
        // Correlation counts as used when the call has at least one pair.
        m_bHasCorrelation = !pCall->m_correlation.empty();
        m_bInitialising = pCall->m_nCorrelationInit != 0;
        m_attributes = pCall->m_correlation;
    }
}

// Compares the page with the call and writes with bApply; the result tells whether anything
// differed. A component of another type gives false.
bool CCompPropPageServiceCall::SaveComponent(IZTComponent* pComponent, bool bApply)
{
    auto* pCall = dynamic_cast<CZTSymServiceCall*>(pComponent);
    if (pCall == nullptr)
        return false;
    bool bChanged = false;
    // Port and verb are compared in separate statements, since joining the calls with || would
    // skip writing the verb whenever the port had changed.
    const bool bPortChanged = CallCompareText(*this, IDC_SC_REG_PORT, pCall->m_strRegPort, bApply);
    const bool bVerbChanged = CallCompareText(*this, IDC_SC_REG_VERB, pCall->m_strRegVerb, bApply);
    bChanged = bPortChanged || bVerbChanged;
    if (bApply && bChanged)
        UpdateLabel();
    bChanged = CallCompareText(*this, IDC_SC_REG_BUSOBJ, pCall->m_strRegBusObj, bApply) || bChanged;

    const bool bChecked = IsDlgButtonChecked(IDC_SC_CMP_CHECK) != 0;
    const bool bHad = !pCall->m_strCmpPort.IsEmpty();
    // When compensation is switched on or off, all three fields are written or emptied as a set.
    // If it stays on they are compared one by one, and if it stays off there is nothing to do.
    if (bChecked != bHad) {
        bChanged = true;
        if (bApply) {
            if (bChecked) {
                pCall->m_strCmpPort = CallTextOf(*this, IDC_SC_CMP_PORT);
                pCall->m_strCmpVerb = CallTextOf(*this, IDC_SC_CMP_VERB);
                pCall->m_strCmpBusObj = CallTextOf(*this, IDC_SC_CMP_BUSOBJ);
            } else {
                pCall->m_strCmpPort.Empty();
                pCall->m_strCmpVerb.Empty();
                pCall->m_strCmpBusObj.Empty();
            }
        }
    } else if (bChecked) {
        bChanged = CallCompareText(*this, IDC_SC_CMP_PORT, pCall->m_strCmpPort, bApply) || bChanged;
        bChanged = CallCompareText(*this, IDC_SC_CMP_VERB, pCall->m_strCmpVerb, bApply) || bChanged;
        bChanged = CallCompareText(*this, IDC_SC_CMP_BUSOBJ, pCall->m_strCmpBusObj, bApply) || bChanged;
    }
    // SaveAdvanced stands first so that it runs even when bChanged is already true.
    return SaveAdvanced(*pCall, bApply) || bChanged;
}

// Brings the members edited by the Advanced dialog to the call. The kind, the wait type and its
// value go for any template; the correlation follows for a long-lived one.
bool CCompPropPageServiceCall::SaveAdvanced(CZTSymServiceCall& call, bool bApply)
{
    bool bChanged = false;
    if (m_nCallKind != call.m_nCallKind) {
        bChanged = true;
        if (bApply) {
            call.m_nCallKind = m_nCallKind;
            // A label the user typed stays; a kind's own label follows the kind.
            if (IsDefaultLinkLabel(call.GetLinkLabel()))
                call.SetLinkLabel(DefaultLinkLabel(m_nCallKind));
            // Runs after the new kind is in the call.
            call.UpdateLinkArrows();
        }
    }
    if (m_nWaitType != call.m_nWaitTimeOutType) {
        bChanged = true;
        if (bApply)
            call.m_nWaitTimeOutType = m_nWaitType;
    }
    if (m_strWaitValue != call.m_strWaitTimeOut) {
        bChanged = true;
        if (bApply)
            call.m_strWaitTimeOut = m_strWaitValue;
    }
    if (!m_bLongLived)
        return bChanged;
    // Correlation was switched on or off since loading. The initialising mark and the pairs go
    // together, and switching off stores an empty array.
    if (m_bHasCorrelation != !call.m_correlation.empty()) {
        bChanged = true;
        if (bApply) {
            call.m_nCorrelationInit = m_bInitialising ? 1 : 0;
            call.m_correlation = m_bHasCorrelation ? m_attributes : CCorrelationAttributeArray();
            // The pairs are stored, so the block below need not write them again. A run without
            // bApply leaves the flag up for the real save.
            m_bAttributesChanged = false;
        }
    }
    if (!m_bHasCorrelation)
        return bChanged;
    if (m_bInitialising != (call.m_nCorrelationInit != 0)) {
        bChanged = true;
        if (bApply)
            call.m_nCorrelationInit = m_bInitialising ? 1 : 0;
    }
    // Pairs edited while correlation stayed on are known by this flag alone, not by comparing
    // their contents.
    if (m_bAttributesChanged) {
        bChanged = true;
        if (bApply) {
            call.m_correlation = m_attributes;
            m_bAttributesChanged = false;
        }
    }
    return bChanged;
}

// Opens the Advanced dialog on the page's members and takes its results back after OK. The call
// itself is not touched here.
void CCompPropPageServiceCall::OnAdvanced()
{
    CString strType;
    if (CZTTemplateDOM* pDom = TemplateDOM()) {
        CTrigPorts ports;
        pDom->ReadPorts(ports);
        // The type belongs to the port shown on the page now, which may differ from the one stored
        // in the call.
        strType = ports.GetPortTypeByName(CallTextOf(*this, IDC_SC_REG_PORT));
    }
    CAdvancedServiceCallPropDlg dlg(m_attributes, m_bLongLived, m_bReadOnly, this);
    dlg.m_strBusObjType = strType;
    dlg.m_strRegBusObj = CallTextOf(*this, IDC_SC_REG_BUSOBJ);
    dlg.m_nCallKind = m_nCallKind;
    dlg.m_nWaitType = m_nWaitType;
    dlg.m_strWaitValue = m_strWaitValue;
    dlg.m_bHasCorrelation = m_bHasCorrelation;
    dlg.m_bInitialising = m_bInitialising;
    const CPropsResources resources;
    // Leaving by any way but OK keeps the page's members as they were before the dialog.
    if (dlg.DoModal() != IDOK)
        return;
    m_nCallKind = dlg.m_nCallKind;
    m_nWaitType = dlg.m_nWaitType;
    m_strWaitValue = dlg.m_strWaitValue;
    m_bHasCorrelation = dlg.m_bHasCorrelation;
    m_bInitialising = dlg.m_bInitialising;
    // The flag is raised but not lowered here, so opening the dialog a second time without editing
    // does not lose an earlier edit that is still to be saved.
    if (dlg.m_bAttributesChanged)
        m_bAttributesChanged = true;
    // The kind may have changed, and an inbound call has no compensation. The box must be settled
    // before UpdateCompensation reads its state.
    if (CWnd* pCheck = GetDlgItem(IDC_SC_CMP_CHECK))
        pCheck->EnableWindow(m_nCallKind != CZTSymServiceCall::kCallInbound && !m_bReadOnly ? TRUE : FALSE);
    UpdateCompensation();
}

void CCompPropPageServiceCall::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    if (GetDlgItem(IDC_SC_ADVANCED) == nullptr)
        return;
    // Describes one frame with its three combos and the captions over them; nCombos and nCaptions
    // go by the same index.
    struct Group {
        int nFrame;
        int nCombos[3];
        int nCaptions[3];
    };
    int nMargin = 0;
    for (const Group& g : {Group{IDC_SC_REG_FRAME,
                                 {IDC_SC_REG_PORT, IDC_SC_REG_VERB, IDC_SC_REG_BUSOBJ},
                                 {IDC_SC_REG_PORT_CAPTION, IDC_SC_REG_VERB_CAPTION, IDC_SC_REG_BUSOBJ_CAPTION}},
                           Group{IDC_SC_CMP_FRAME,
                                 {IDC_SC_CMP_PORT, IDC_SC_CMP_VERB, IDC_SC_CMP_BUSOBJ},
                                 {IDC_SC_CMP_PORT_CAPTION, IDC_SC_CMP_VERB_CAPTION, IDC_SC_CMP_BUSOBJ_CAPTION}}}) {
        CRect frame = ChildRect(*this, g.nFrame);
        nMargin = frame.left;
        frame.right = std::max(frame.left, cx - frame.left);
        MoveChild(*this, g.nFrame, frame);
        // The 40 covers four gaps of 10: before, between and after the three combos. A frame from
        // 10 to 390 is 380 wide, which gives (380 - 40) / 3 = 113 each; the combos then start at
        // 20, 143 and 266, and the last ends at 379.
        const int nWidth = std::max(10, (frame.Width() - 40) / 3);
        int nLeft = frame.left + 10;
        for (int i = 0; i < 3; ++i) {
            CRect combo = ChildRect(*this, g.nCombos[i]);
            combo.MoveToX(nLeft);
            combo.right = combo.left + nWidth;
            MoveChild(*this, g.nCombos[i], combo);
            CRect caption = ChildRect(*this, g.nCaptions[i]);
            // Each caption takes both edges of its combo, so the two stay aligned at any width.
            caption.left = combo.left;
            caption.right = combo.right;
            MoveChild(*this, g.nCaptions[i], caption);
            nLeft = combo.right + 10;
        }
    }
    CRect advanced = ChildRect(*this, IDC_SC_ADVANCED);
    // Lines the button up with the right edge of the frames, but not further left than 0 on a
    // narrow page.
    advanced.MoveToX(std::max(0, cx - nMargin - advanced.Width()));
    MoveChild(*this, IDC_SC_ADVANCED, advanced);
}

} // namespace flowwright
