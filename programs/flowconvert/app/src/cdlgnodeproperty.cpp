#include <flowconvertapp/cdlgnodeproperty.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditcontroller.h>
#include <flowconvertapp/cscneditdoc.h>
#include <flowconvertserver/cyqserver.h>

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbol.h>
#include <flowconvertmodel/cztsymbols.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <diagramkit/odcomponent.h>

#include <utils/afxmessageboxf.h>

#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QWidget>

#include <array>
#include <iterator>
#include <utility>

namespace flowconvert {
namespace {

// The exception names a transition may name, in the list's order.
constexpr const char* kExceptionList[] = {"AnyException",        "AttributeException",   "JavaException",
                                          "ObjectException",     "ServiceCallException", "SystemException",
                                          "TransactionException"};

CString TextOf(const CEdit& edit)
{
    CString strText;
    edit.GetWindowText(strText);
    return strText;
}

void SetTextWhenDiffers(CEdit& edit, const CString& strText)
{
    if (TextOf(edit) != strText)
        edit.SetWindowText(strText);
}

// The character position of a byte offset of a control's (UTF-8) text.
int CharsBefore(const CString& strText, int nBytes)
{
    int nChars = 0;
    for (int i = 0; i < nBytes && i < strText.GetLength(); ++i)
        if ((static_cast<unsigned char>(strText[i]) & 0xC0) != 0x80)
            ++nChars;
    return nChars;
}

// The text of a control between two character positions.
CString CharRange(const CString& strText, int nFrom, int nTo)
{
    int nChar = 0;
    int nStartByte = -1;
    int nEndByte = strText.GetLength();
    for (int i = 0; i <= strText.GetLength(); ++i) {
        if (i < strText.GetLength() && (static_cast<unsigned char>(strText[i]) & 0xC0) == 0x80)
            continue;
        if (nChar == nFrom)
            nStartByte = i;
        if (nChar == nTo) {
            nEndByte = i;
            break;
        }
        ++nChar;
    }
    return nStartByte < 0 || nEndByte < nStartByte ? CString() : strText.Mid(nStartByte, nEndByte - nStartByte);
}

// The captions and frames of a service call's choices.
constexpr UINT kRegFrame = 1021;
constexpr UINT kCmpFrame = 1027;
constexpr UINT kGridFrame = 1017;
constexpr UINT kRegCaptions[] = {1033, 1034, 1025};
constexpr UINT kCmpCaptions[] = {1026, 1031, 1032};
constexpr UINT kServiceCallStatics[] = {1033, 1034, 1025, 1026, 1031, 1032, kRegFrame, kGridFrame, kCmpFrame};
constexpr UINT kLabelCaption = 1097;
constexpr UINT kDescriptionCaption = 1098;
// Gaps of the layout, in pixels: between rows, and inside a frame.
constexpr int kGap = 6;
constexpr int kInset = 8;

// The smallest client size each kind's controls fit in (no page: the
// label, the description and the buttons alone).
struct MinimumSize {
    int nKind;
    int cx;
    int cy;
};
constexpr MinimumSize kMinimumSizes[] = {
    {kKindAction, 300, 300}, {kKindServiceCall, 340, 480}, {kKindIterator, 380, 340}, {kKindLinkTransition, 300, 340}};
constexpr int kBlankWidth = 300;
constexpr int kBlankHeight = 180;

CRect ChildRect(CWnd& parent, CWnd* pChild)
{
    CRect rect;
    if (pChild != nullptr && pChild->GetSafeHwnd() != nullptr) {
        pChild->GetWindowRect(&rect);
        parent.ScreenToClient(&rect);
    }
    return rect;
}

void Place(CWnd* pWnd, int nLeft, int nTop, int nWidth, int nHeight)
{
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        pWnd->MoveWindow(nLeft, nTop, nWidth > 0 ? nWidth : 1, nHeight > 0 ? nHeight : 1);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgNodeProperty, CDialog)
    ON_BN_CLICKED(kApply, OnApplyButton)
    ON_BN_CLICKED(kReload, OnReloadButton)
    ON_BN_CLICKED(kClose, OnCloseButton)
    ON_BN_CLICKED(kTransition, OnModeClicked)
    ON_BN_CLICKED(kException, OnModeClicked)
    ON_BN_CLICKED(kTakeRegular, OnTakeRegular)
    ON_BN_CLICKED(kTakeCompensation, OnTakeCompensation)
    ON_BN_CLICKED(kClearCell, OnClearCell)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgNodeProperty::CDlgNodeProperty() = default;

CDlgNodeProperty::~CDlgNodeProperty()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgNodeProperty::Create(CWnd* pParentWnd)
{
    return CDialog::Create(kTemplate, pParentWnd);
}

BOOL CDlgNodeProperty::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_editLabel.SubclassDlgItem(kLabel, this);
    m_editDescription.SubclassDlgItem(kDescription, this);
    m_editCode.ReplacePlaceholder(this, kCode);
    m_editCondition.SubclassDlgItem(kCondition, this);
    m_editIterBusObj.SubclassDlgItem(kIterBusObj, this);
    m_editIterVariable.SubclassDlgItem(kIterVariable, this);
    m_comboExceptions.SubclassDlgItem(kExceptionNames, this);
    m_editRegPort.SubclassDlgItem(kRegPort, this);
    m_editRegVerb.SubclassDlgItem(kRegVerb, this);
    m_editRegBusObj.SubclassDlgItem(kRegBusObj, this);
    m_editCmpPort.SubclassDlgItem(kCmpPort, this);
    m_editCmpVerb.SubclassDlgItem(kCmpVerb, this);
    m_editCmpBusObj.SubclassDlgItem(kCmpBusObj, this);
    m_editLabel.SetLimitText(100);
    for (const char* pszName : kExceptionList)
        m_comboExceptions.AddString(pszName);
    m_comboExceptions.SetCurSel(0);
    m_gridPortVerb.SubclassDlgItem(kPortVerbs, this);
    m_gridPortVerb.Setup();
    m_gridPortVerb.SetOnDoubleClick([this] {
        if (CWnd* pButton = GetDlgItem(kTakeRegular); pButton != nullptr && pButton->IsWindowEnabled())
            TakeAsRegular();
    });
    ShowKindControls(0, true);
    EnsureMinimumSize(0);
    return TRUE;
}

IZTComponent* CDlgNodeProperty::Current() const
{
    return m_pComponent != nullptr ? GetZTComponent(m_pComponent) : nullptr;
}

void CDlgNodeProperty::ShowComponent(CODComponent* pComponent, bool bForce, CScnEditController* pController)
{
    if (pController != nullptr)
        m_pController = pController;
    if (GetSafeHwnd() == nullptr)
        return;
    const bool bVisible = IsWindowVisible() != FALSE;
    if (!bVisible && !bForce)
        return;
    if (!bVisible)
        ShowWindow(SW_SHOW);
    if (!bForce && pComponent == m_pComponent)
        return;
    if (pComponent != m_pComponent)
        AskToApply(false);
    m_pComponent = GetZTComponent(pComponent) != nullptr ? pComponent : nullptr;
    Reload();
}

int CDlgNodeProperty::AskToApply(bool bCancel)
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr || GetSafeHwnd() == nullptr || !Apply(false))
        return IDNO;
    const int nAnswer = AfxMessageBoxF((bCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION,
                                       AppString(IDS_ASK_APPLY).GetString(), pZT->GetName().GetString());
    // The box served the window's events: the component may have gone.
    if (nAnswer == IDYES && Current() == pZT)
        Apply(true);
    return nAnswer;
}

void CDlgNodeProperty::ClearComponent(bool bForgetController, bool bAsk)
{
    if (bAsk && m_pComponent != nullptr)
        AskToApply(false);
    m_pComponent = nullptr;
    if (bForgetController)
        m_pController = nullptr;
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowText("");
    m_editLabel.SetWindowText("");
    m_editDescription.SetWindowText("");
    ShowKindControls(0, true);
    EnsureMinimumSize(0);
}

void CDlgNodeProperty::ForgetController(const CScnEditController* pController)
{
    if (pController != nullptr && pController == m_pController)
        ClearComponent(true, false);
}

void CDlgNodeProperty::ShowKindControls(int nKind, bool bReadOnly)
{
    const bool bAction = nKind == kKindAction;
    const bool bTransition = nKind == kKindLinkTransition;
    const bool bServiceCall = nKind == kKindServiceCall;
    m_bReadOnly = bReadOnly;
    // A service call's label is its regular port and verb.
    m_editLabel.SetReadOnly(bReadOnly || nKind == kKindStart || bServiceCall ? TRUE : FALSE);
    m_gridPortVerb.ShowWindow(bServiceCall ? SW_SHOW : SW_HIDE);
    for (UINT nID : {kTakeRegular, kTakeCompensation, kClearCell})
        if (CWnd* pButton = GetDlgItem(nID)) {
            pButton->ShowWindow(bServiceCall ? SW_SHOW : SW_HIDE);
            pButton->EnableWindow(bReadOnly ? FALSE : TRUE);
        }
    for (UINT nID : kServiceCallStatics)
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->ShowWindow(bServiceCall ? SW_SHOW : SW_HIDE);
    // A port and its verb are chosen in the grid, never typed: only the
    // business objects are edited here.
    for (CEdit* pEdit : {&m_editRegPort, &m_editRegVerb, &m_editCmpPort, &m_editCmpVerb}) {
        pEdit->ShowWindow(bServiceCall ? SW_SHOW : SW_HIDE);
        pEdit->SetReadOnly(TRUE);
    }
    for (CEdit* pEdit : {&m_editRegBusObj, &m_editCmpBusObj}) {
        pEdit->ShowWindow(bServiceCall ? SW_SHOW : SW_HIDE);
        pEdit->SetReadOnly(bReadOnly ? TRUE : FALSE);
    }
    m_editDescription.SetReadOnly(bReadOnly ? TRUE : FALSE);
    m_editCode.ShowWindow(bAction ? SW_SHOW : SW_HIDE);
    m_editCode.SetReadOnly(bReadOnly ? TRUE : FALSE);
    for (UINT nID : {kTransition, kException})
        if (CWnd* pRadio = GetDlgItem(nID)) {
            pRadio->ShowWindow(bTransition ? SW_SHOW : SW_HIDE);
            pRadio->EnableWindow(bReadOnly ? FALSE : TRUE);
        }
    m_editCondition.SetReadOnly(bReadOnly ? TRUE : FALSE);
    const bool bIterator = nKind == kKindIterator;
    for (UINT nID : {kIterAttribute, kIterObject, kIterBusObjCaption, kIterVariableCaption})
        if (CWnd* pWnd = GetDlgItem(nID)) {
            pWnd->ShowWindow(bIterator ? SW_SHOW : SW_HIDE);
            pWnd->EnableWindow(bReadOnly ? FALSE : TRUE);
        }
    for (CEdit* pEdit : {&m_editIterBusObj, &m_editIterVariable}) {
        pEdit->ShowWindow(bIterator ? SW_SHOW : SW_HIDE);
        pEdit->SetReadOnly(bReadOnly ? TRUE : FALSE);
    }
    m_comboExceptions.EnableWindow(bReadOnly ? FALSE : TRUE);
    if (!bTransition) {
        m_editCondition.ShowWindow(SW_HIDE);
        m_comboExceptions.ShowWindow(SW_HIDE);
    }
    m_nKindShown = nKind;
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
}

void CDlgNodeProperty::EnsureMinimumSize(int nKind)
{
    int cx = kBlankWidth;
    int cy = kBlankHeight;
    for (const MinimumSize& size : kMinimumSizes)
        if (size.nKind == nKind) {
            cx = size.cx;
            cy = size.cy;
        }
    // A smaller window grows to it; a larger one keeps its size.
    if (QWidget* pWidget = GetWidget())
        pWidget->setMinimumSize(cx, cy);
}

void CDlgNodeProperty::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

void CDlgNodeProperty::Layout(int cx, int cy)
{
    CWnd* pApply = GetDlgItem(kApply);
    CWnd* pReload = GetDlgItem(kReload);
    CWnd* pClose = GetDlgItem(kClose);
    if (m_editLabel.GetSafeHwnd() == nullptr || m_editDescription.GetSafeHwnd() == nullptr || pApply == nullptr ||
        pReload == nullptr || pClose == nullptr || cx <= 0 || cy <= 0)
        return;
    // The label's left edge is the margin all round.
    const CRect label = ChildRect(*this, &m_editLabel);
    const int m = label.left;
    const int nWidth = cx - 2 * m;
    for (UINT nID : {kLabelCaption, kDescriptionCaption}) {
        CWnd* pCaption = GetDlgItem(nID);
        const CRect caption = ChildRect(*this, pCaption);
        Place(pCaption, m, caption.top, nWidth, caption.Height());
    }
    Place(&m_editLabel, m, label.top, nWidth, label.Height());
    const CRect description = ChildRect(*this, &m_editDescription);
    Place(&m_editDescription, m, description.top, nWidth, description.Height());

    // Apply, Reload and Close at the bottom, Reload in the middle.
    const CRect apply = ChildRect(*this, pApply);
    const int nButtonWidth = apply.Width();
    const int nButtonHeight = apply.Height();
    const int nButtonsTop = cy - m - nButtonHeight;
    const int nReloadLeft = (cx - nButtonWidth) / 2;
    Place(pApply, nReloadLeft - kGap - nButtonWidth, nButtonsTop, nButtonWidth, nButtonHeight);
    Place(pReload, nReloadLeft, nButtonsTop, nButtonWidth, nButtonHeight);
    Place(pClose, nReloadLeft + nButtonWidth + kGap, nButtonsTop, nButtonWidth, nButtonHeight);

    // The kind's controls between the description and the buttons.
    const CRect page(m, description.bottom + kGap, cx - m, nButtonsTop - kGap);
    const int nMiddle = cx / 2;
    auto placeRadios = [&](UINT nLeftID, UINT nRightID) {
        CWnd* pLeft = GetDlgItem(nLeftID);
        CWnd* pRight = GetDlgItem(nRightID);
        const int nHeight = ChildRect(*this, pLeft).Height();
        Place(pLeft, page.left, page.top, nMiddle - page.left - kGap, nHeight);
        Place(pRight, nMiddle, page.top, page.right - nMiddle, nHeight);
        return page.top + nHeight + kGap;
    };
    switch (m_nKindShown) {
    case kKindAction: Place(&m_editCode, page.left, page.top, page.Width(), page.Height()); break;
    case kKindLinkTransition: {
        const int nTop = placeRadios(kTransition, kException);
        Place(&m_editCondition, page.left, nTop, page.Width(), ChildRect(*this, &m_editCondition).Height());
        Place(&m_comboExceptions, page.left, nTop, page.Width(), ChildRect(*this, &m_comboExceptions).Height());
        break;
    }
    case kKindIterator: {
        int nTop = placeRadios(kIterAttribute, kIterObject);
        for (const auto& [nCaption, pEdit] : {std::pair<UINT, CEdit*>{kIterBusObjCaption, &m_editIterBusObj},
                                              {kIterVariableCaption, &m_editIterVariable}}) {
            CWnd* pCaption = GetDlgItem(nCaption);
            const int nCaptionHeight = ChildRect(*this, pCaption).Height();
            const int nEditHeight = ChildRect(*this, pEdit).Height();
            Place(pCaption, page.left, nTop, page.Width(), nCaptionHeight);
            Place(pEdit, page.left, nTop + nCaptionHeight + 2, page.Width(), nEditHeight);
            nTop += nCaptionHeight + 2 + nEditHeight + kGap;
        }
        break;
    }
    case kKindServiceCall: {
        // Two frames of three columns: port, verb, business object.
        const int nCaptionHeight = ChildRect(*this, GetDlgItem(kRegCaptions[0])).Height();
        const int nEditHeight = ChildRect(*this, &m_editRegPort).Height();
        const int nTitle = nCaptionHeight + kGap;
        const int nFrameHeight = nTitle + nCaptionHeight + 2 + nEditHeight + kInset;
        const int nInnerLeft = page.left + kInset;
        const int nInnerRight = page.right - kInset;
        const int nColumn = (nInnerRight - nInnerLeft - 2 * kInset) / 3;
        int nTop = page.top;
        const std::pair<const UINT*, std::array<CEdit*, 3>> rows[] = {
            {kRegCaptions, {&m_editRegPort, &m_editRegVerb, &m_editRegBusObj}},
            {kCmpCaptions, {&m_editCmpPort, &m_editCmpVerb, &m_editCmpBusObj}}};
        for (size_t nRow = 0; nRow < std::size(rows); ++nRow) {
            Place(GetDlgItem(nRow == 0 ? kRegFrame : kCmpFrame), page.left, nTop, page.Width(), nFrameHeight);
            for (int i = 0; i < 3; ++i) {
                const int nLeft = nInnerLeft + i * (nColumn + kInset);
                const int nColumnWidth = i == 2 ? nInnerRight - nLeft : nColumn;
                Place(GetDlgItem(rows[nRow].first[i]), nLeft, nTop + nTitle, nColumnWidth, nCaptionHeight);
                Place(rows[nRow].second[static_cast<size_t>(i)], nLeft, nTop + nTitle + nCaptionHeight + 2,
                      nColumnWidth, nEditHeight);
            }
            nTop += nFrameHeight + kGap;
        }
        // The grid's buttons at the bottom, Regular in the middle; the grid's
        // frame and the grid fill what is left above them.
        CWnd* pRegular = GetDlgItem(kTakeRegular);
        const CRect regular = ChildRect(*this, pRegular);
        const int nGridButtonsTop = page.bottom - regular.Height();
        const int nRegularLeft = (cx - regular.Width()) / 2;
        constexpr int kButtonGap = 20;
        Place(GetDlgItem(kClearCell), nRegularLeft - kButtonGap - regular.Width(), nGridButtonsTop, regular.Width(),
              regular.Height());
        Place(pRegular, nRegularLeft, nGridButtonsTop, regular.Width(), regular.Height());
        Place(GetDlgItem(kTakeCompensation), nRegularLeft + regular.Width() + kButtonGap, nGridButtonsTop,
              regular.Width(), regular.Height());
        const int nFrameBottom = nGridButtonsTop - kGap;
        Place(GetDlgItem(kGridFrame), page.left, nTop, page.Width(), nFrameBottom - nTop);
        Place(&m_gridPortVerb, nInnerLeft, nTop + nTitle, nInnerRight - nInnerLeft,
              nFrameBottom - nTop - nTitle - kInset);
        break;
    }
    default: break;
    }
}

void CDlgNodeProperty::SetTransitionMode(bool bTransition)
{
    CheckDlgButton(kTransition, bTransition ? 1 : 0);
    CheckDlgButton(kException, bTransition ? 0 : 1);
    m_editCondition.ShowWindow(bTransition ? SW_SHOW : SW_HIDE);
    m_comboExceptions.ShowWindow(bTransition ? SW_HIDE : SW_SHOW);
}

void CDlgNodeProperty::OnModeClicked()
{
    SetTransitionMode(IsDlgButtonChecked(kTransition) != 0);
}

void CDlgNodeProperty::Reload()
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr || GetSafeHwnd() == nullptr) {
        ClearComponent(false, false);
        return;
    }
    CScnEditModel* pModel = m_pController != nullptr ? m_pController->GetScnModel() : nullptr;
    const bool bReadOnly = pModel == nullptr || pModel->IsReadOnly();
    SetWindowText(pZT->GetName());
    SetTextWhenDiffers(m_editLabel, pZT->GetLabel());
    SetTextWhenDiffers(m_editDescription, pZT->GetDescription());
    ShowKindControls(pZT->GetKind(), bReadOnly);
    EnsureMinimumSize(pZT->GetKind());
    if (auto* pAction = dynamic_cast<CZTSymAction*>(m_pComponent))
        if (m_editCode.GetText() != pAction->m_strCode)
            m_editCode.SetWindowText(pAction->m_strCode);
    if (auto* pIterator = dynamic_cast<CZTSymIterator*>(m_pComponent)) {
        const bool bObject = pIterator->m_nType != CZTSymIterator::kAttribute;
        CheckDlgButton(kIterAttribute, bObject ? 0 : 1);
        CheckDlgButton(kIterObject, bObject ? 1 : 0);
        SetTextWhenDiffers(m_editIterBusObj, pIterator->m_strBusObj);
        SetTextWhenDiffers(m_editIterVariable, pIterator->m_strVariable);
    }
    if (auto* pCall = dynamic_cast<CZTSymServiceCall*>(m_pComponent)) {
        // The template's ports and their verbs, as the server holds them.
        TemplatePorts ports;
        std::vector<CString> names;
        if (CScnEditApp* pApp = CScnEditApp::GetApp(); pApp != nullptr && pApp->ReadTemplatePorts(ports))
            for (const PortRow& row : ports.rows)
                names.push_back(row.strName);
        if (GetSafeHwnd() == nullptr || Current() != pZT)
            return; // the dialog or the component went while the server was asked
        m_gridPortVerb.FillPorts(names, ports.verbs);
        // The port a call goes through is its reference; the business
        // object its own field.
        SetTextWhenDiffers(m_editRegPort, pCall->m_strRegRef);
        SetTextWhenDiffers(m_editRegVerb, pCall->m_strRegVerb);
        SetTextWhenDiffers(m_editRegBusObj, pCall->m_strRegBusObj);
        SetTextWhenDiffers(m_editCmpPort, pCall->m_strCmpRef);
        SetTextWhenDiffers(m_editCmpVerb, pCall->m_strCmpVerb);
        SetTextWhenDiffers(m_editCmpBusObj, pCall->m_strCmpBusObj);
        MarkGrid();
    }
    if (auto* pLink = dynamic_cast<CZTLinkTransition*>(m_pComponent)) {
        if (pLink->m_bTransition) {
            SetTextWhenDiffers(m_editCondition, pLink->m_strCondition);
        } else {
            // The item that begins with the name; a name not in the list is added to it.
            const CString strName =
                pLink->m_strCondition.IsEmpty() ? CString(kExceptionList[0]) : pLink->m_strCondition;
            int nItem = m_comboExceptions.FindStringExact(-1, strName);
            if (nItem < 0)
                nItem = m_comboExceptions.AddString(strName);
            m_comboExceptions.SetCurSel(nItem);
        }
        SetTransitionMode(pLink->m_bTransition);
    }
    ShowHit();
}

CEdit* CDlgNodeProperty::HitControl(int nField)
{
    switch (nField) {
    case kSearchLabel: return &m_editLabel;
    case kSearchDescription: return &m_editDescription;
    case kSearchCondition: return m_editCondition.IsWindowVisible() ? &m_editCondition : nullptr;
    case kSearchBusObj: return m_editIterBusObj.IsWindowVisible() ? &m_editIterBusObj : nullptr;
    case kSearchVariable: return m_editIterVariable.IsWindowVisible() ? &m_editIterVariable : nullptr;
    case kSearchRegBusObj: return m_editRegBusObj.IsWindowVisible() ? &m_editRegBusObj : nullptr;
    case kSearchCmpBusObj: return m_editCmpBusObj.IsWindowVisible() ? &m_editCmpBusObj : nullptr;
    default: return nullptr;
    }
}

void CDlgNodeProperty::ShowHit()
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr || !pZT->HasHit())
        return;
    int nField = kSearchNone;
    int nStart = 0;
    int nEnd = 0;
    pZT->GetSearchState(nField, nStart, nEnd);
    // The hit is counted in bytes of the component's text.
    if (CEdit* pEdit = HitControl(nField)) {
        const CString strText = TextOf(*pEdit);
        pEdit->SetFocus();
        pEdit->SetSel(CharsBefore(strText, nStart), CharsBefore(strText, nEnd));
    } else if (nField == kSearchCode && m_editCode.IsWindowVisible()) {
        const CString strText = m_editCode.GetText();
        m_editCode.SetFocus();
        m_editCode.SetSel(CharsBefore(strText, nStart), CharsBefore(strText, nEnd));
    }
    pZT->ClearHit();
}

bool CDlgNodeProperty::ReplaceInCurrentHit(const CString& strFind, const CString& strReplacement)
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr || GetSafeHwnd() == nullptr || !IsWindowVisible())
        return false;
    int nField = kSearchNone;
    int nStart = 0;
    int nEnd = 0;
    pZT->GetSearchState(nField, nStart, nEnd);
    CEdit* pEdit = HitControl(nField);
    const bool bCode = pEdit == nullptr && nField == kSearchCode && m_editCode.IsWindowVisible();
    if (pEdit == nullptr && !bCode)
        return false;
    if (bCode ? m_bReadOnly : (pEdit->GetStyle() & ES_READONLY) != 0) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, "%s", AppString(IDS_REPLACE_READ_ONLY).GetString());
        return false;
    }
    long nSelStart = 0;
    long nSelEnd = 0;
    if (bCode) {
        m_editCode.GetSel(nSelStart, nSelEnd);
    } else {
        int nFrom = 0;
        int nTo = 0;
        pEdit->GetSel(nFrom, nTo);
        nSelStart = nFrom;
        nSelEnd = nTo;
    }
    const CString strShown = bCode ? m_editCode.GetText() : TextOf(*pEdit);
    if (CharRange(strShown, static_cast<int>(nSelStart), static_cast<int>(nSelEnd)).CompareNoCase(strFind) != 0)
        return false;
    if (bCode)
        m_editCode.ReplaceSel(strReplacement, TRUE);
    else
        pEdit->ReplaceSel(strReplacement, TRUE);
    // The search goes on after the replacement, never into it.
    pZT->AdvanceSearchPos(strReplacement.GetLength() - strFind.GetLength());
    Apply(true);
    return true;
}

bool CDlgNodeProperty::Apply(bool bApply)
{
    IZTComponent* pZT = Current();
    if (pZT == nullptr)
        return false;
    const CString strLabel = TextOf(m_editLabel);
    const CString strDescription = TextOf(m_editDescription);
    // A start node's label is its diagram's: never written here.
    const bool bLabel = pZT->GetKind() != kKindStart && strLabel != pZT->GetLabel();
    const bool bDescription = strDescription != pZT->GetDescription();
    bool bPage = false;
    if (auto* pAction = dynamic_cast<CZTSymAction*>(m_pComponent)) {
        const CString strCode = m_editCode.GetText();
        bPage = strCode != pAction->m_strCode;
        if (bPage && bApply)
            pAction->m_strCode = strCode;
    } else if (auto* pIterator = dynamic_cast<CZTSymIterator*>(m_pComponent)) {
        // Any type but attribute is an object iterator; stored as 1 or 0.
        const bool bObject = IsDlgButtonChecked(kIterObject) != 0;
        const CString strBusObj = TextOf(m_editIterBusObj);
        const CString strVariable = TextOf(m_editIterVariable);
        const bool bType = bObject != (pIterator->m_nType != CZTSymIterator::kAttribute);
        bPage = bType || strBusObj != pIterator->m_strBusObj || strVariable != pIterator->m_strVariable;
        if (bPage && bApply) {
            if (bType)
                pIterator->m_nType = bObject ? CZTSymIterator::kObject : CZTSymIterator::kAttribute;
            pIterator->m_strBusObj = strBusObj;
            pIterator->m_strVariable = strVariable;
        }
    } else if (auto* pCall = dynamic_cast<CZTSymServiceCall*>(m_pComponent)) {
        // The six edits against the six fields, each written where it differs.
        const std::pair<const CEdit*, CString*> fields[] = {
            {&m_editRegPort, &pCall->m_strRegRef},      {&m_editRegVerb, &pCall->m_strRegVerb},
            {&m_editRegBusObj, &pCall->m_strRegBusObj}, {&m_editCmpPort, &pCall->m_strCmpRef},
            {&m_editCmpVerb, &pCall->m_strCmpVerb},     {&m_editCmpBusObj, &pCall->m_strCmpBusObj}};
        for (const auto& [pEdit, pField] : fields) {
            const CString strText = TextOf(*pEdit);
            if (strText == *pField)
                continue;
            bPage = true;
            if (bApply)
                *pField = strText;
        }
    } else if (auto* pLink = dynamic_cast<CZTLinkTransition*>(m_pComponent)) {
        const bool bTransition = IsDlgButtonChecked(kTransition) != 0;
        CString strText;
        if (bTransition) {
            strText = TextOf(m_editCondition);
        } else if (m_comboExceptions.GetCurSel() >= 0) {
            m_comboExceptions.GetLBText(m_comboExceptions.GetCurSel(), strText);
        }
        strText.Trim();
        bPage = bTransition != pLink->m_bTransition || strText != pLink->m_strCondition;
        if (bPage && bApply) {
            pLink->m_bTransition = bTransition;
            pLink->m_strCondition = strText;
        }
    }
    if (!bApply)
        return bLabel || bDescription || bPage;
    if (bLabel)
        pZT->SetLabel(strLabel);
    if (bDescription)
        pZT->SetDescription(strDescription);
    // An iterator's or a sub-diagram node's sub-diagram is named in the tree
    // by the node's label.
    if ((pZT->GetKind() == kKindIterator || pZT->GetKind() == kKindSubDiagram) && m_pController != nullptr)
        if (CScnEditDoc* pDoc = m_pController->GetDocument())
            if (CMainFrame* pFrame = CScnEditApp::GetApp() != nullptr ? CScnEditApp::GetApp()->GetMainFrame() : nullptr)
                pFrame->GetTree().UpdateSubDiagramItem(pDoc->GetDiagramPath(), pZT->GetUID(), pZT->GetLabel());
    if (m_pController != nullptr) {
        if (bLabel)
            m_pController->RefreshComponentLabel(m_pComponent);
        if (bLabel || bDescription || bPage)
            m_pController->SetModelModified(true);
    }
    return bLabel || bDescription || bPage;
}

void CDlgNodeProperty::TakeAsRegular()
{
    CString strPort;
    CString strVerb;
    CString strMark;
    if (!m_gridPortVerb.GetSelectedCell(strPort, strVerb, strMark))
        return;
    m_editRegPort.SetWindowText(strPort);
    m_editRegVerb.SetWindowText(strVerb);
    m_editLabel.SetWindowText(strPort.IsEmpty() && strVerb.IsEmpty() ? CString() : strPort + "." + strVerb);
    MarkGrid();
    m_editRegBusObj.SetFocus();
}

void CDlgNodeProperty::TakeAsCompensation()
{
    CString strPort;
    CString strVerb;
    CString strMark;
    if (!m_gridPortVerb.GetSelectedCell(strPort, strVerb, strMark))
        return;
    m_editCmpPort.SetWindowText(strPort);
    m_editCmpVerb.SetWindowText(strVerb);
    MarkGrid();
    m_editCmpBusObj.SetFocus();
}

void CDlgNodeProperty::MarkGrid()
{
    m_gridPortVerb.MarkVerbs(TextOf(m_editRegPort), TextOf(m_editRegVerb), TextOf(m_editCmpPort),
                             TextOf(m_editCmpVerb));
}

void CDlgNodeProperty::ClearCell()
{
    CString strPort;
    CString strVerb;
    CString strMark;
    if (!m_gridPortVerb.GetSelectedCell(strPort, strVerb, strMark))
        return;
    const bool bBoth = strMark == CGridPortVerb::kMarkBoth;
    if (bBoth || strMark == CGridPortVerb::kMarkRegular) {
        m_editLabel.SetWindowText("");
        m_editRegPort.SetWindowText("");
        m_editRegVerb.SetWindowText("");
    }
    if (bBoth || strMark == CGridPortVerb::kMarkCompensation) {
        m_editCmpPort.SetWindowText("");
        m_editCmpVerb.SetWindowText("");
    }
    MarkGrid();
}

void CDlgNodeProperty::OnClearCell()
{
    ClearCell();
}

void CDlgNodeProperty::OnTakeRegular()
{
    TakeAsRegular();
}

void CDlgNodeProperty::OnTakeCompensation()
{
    TakeAsCompensation();
}

void CDlgNodeProperty::OnApplyButton()
{
    Apply(true);
}

void CDlgNodeProperty::OnReloadButton()
{
    Reload();
}

void CDlgNodeProperty::OnCloseButton()
{
    // Cancel keeps the dialog and what it shows.
    if (AskToApply(true) == IDCANCEL)
        return;
    ShowWindow(SW_HIDE);
    m_pComponent = nullptr;
}

void CDlgNodeProperty::OnCancel()
{
    OnCloseButton();
}

} // namespace flowconvert
