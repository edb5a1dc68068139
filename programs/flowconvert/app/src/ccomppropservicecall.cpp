// The service-call page of the node-property dialog's sheet.
#include <flowconvertapp/ccomppropsheet.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertserver/cyqserver.h>

#include <flowconvertmodel/cztsymbols.h>
#include <flowconvertmodel/iztcomponent.h>

#include "comppage_p.h"

#include <utils/childplace.h>

#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace flowconvert {
namespace {

// The captions and frames of the two calls and of the grid.
constexpr UINT kCallRegFrame = 1021;
constexpr UINT kCallCmpFrame = 1027;
constexpr UINT kCallGridFrame = 1017;
// Each list runs port, verb, business object, the same column order in which OnSize lists the
// edits, since one index there places a caption and the edit under it.
constexpr UINT kCallRegCaptions[] = {1033, 1034, 1025};
constexpr UINT kCallCmpCaptions[] = {1026, 1031, 1032};
// Gaps of the layout, in pixels: around the page, between rows, inside a
// frame and between the grid's buttons.
constexpr int kCallMargin = 6;
constexpr int kCallGap = 6;
constexpr int kCallInset = 8;
constexpr int kCallButtonGap = 20;

} // namespace

BEGIN_MESSAGE_MAP(CCompPropPageServiceCall, CCompPropPage)
    ON_BN_CLICKED(kTakeRegular, OnTakeRegular)
    ON_BN_CLICKED(kTakeCompensation, OnTakeCompensation)
    ON_BN_CLICKED(kClearCell, OnClearCell)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageServiceCall::CCompPropPageServiceCall() : CCompPropPage(kTemplate) {}

// Gives the six edits and the grid their windows. Before this runs the members have no handle,
// which is what the handle tests in LoadComponent, SaveComponent and OnSize look for.
BOOL CCompPropPageServiceCall::OnInitDialog()
{
    CCompPropPage::OnInitDialog();
    m_editRegPort.SubclassDlgItem(kRegPort, this);
    m_editRegVerb.SubclassDlgItem(kRegVerb, this);
    m_editRegBusObj.SubclassDlgItem(kRegBusObj, this);
    m_editCmpPort.SubclassDlgItem(kCmpPort, this);
    m_editCmpVerb.SubclassDlgItem(kCmpVerb, this);
    m_editCmpBusObj.SubclassDlgItem(kCmpBusObj, this);
    m_gridPortVerb.SubclassDlgItem(kPortVerbs, this);
    m_gridPortVerb.Setup();
    // A double click acts as the Regular button, but only while that button is enabled.
    // LoadComponent disables it for a read-only component, so the same test keeps the double click
    // from changing the call.
    m_gridPortVerb.SetOnDoubleClick([this] {
        if (CWnd* pButton = GetDlgItem(kTakeRegular); pButton != nullptr && pButton->IsWindowEnabled())
            TakeAsRegular();
    });
    // A port and its verb are chosen in the grid, never typed.
    for (CEdit* pEdit : {&m_editRegPort, &m_editRegVerb, &m_editCmpPort, &m_editCmpVerb})
        pEdit->SetReadOnly(TRUE);
    return TRUE;
}

// Fills the edits first and asks for the ports last, because MarkGrid takes its marks from the
// edits. A component of another type, or null, leaves the page as it was.
void CCompPropPageServiceCall::LoadComponent(bool bReadOnly, CODComponent* pComponent)
{
    auto* pCall = dynamic_cast<CZTSymServiceCall*>(pComponent);
    if (pCall == nullptr || m_editRegPort.GetSafeHwnd() == nullptr)
        return;
    // The port a call goes through is its reference; the business object
    // its own field.
    SetEditTextWhenDiffers(m_editRegPort, pCall->m_strRegRef);
    SetEditTextWhenDiffers(m_editRegVerb, pCall->m_strRegVerb);
    SetEditTextWhenDiffers(m_editRegBusObj, pCall->m_strRegBusObj);
    SetEditTextWhenDiffers(m_editCmpPort, pCall->m_strCmpRef);
    SetEditTextWhenDiffers(m_editCmpVerb, pCall->m_strCmpVerb);
    SetEditTextWhenDiffers(m_editCmpBusObj, pCall->m_strCmpBusObj);
    // The port and verb edits stay read only in either mode. The buttons below have to be disabled
    // as well, since they write through SetWindowText, which a read-only edit still accepts.
    m_editRegBusObj.SetReadOnly(bReadOnly ? TRUE : FALSE);
    m_editCmpBusObj.SetReadOnly(bReadOnly ? TRUE : FALSE);
    for (UINT nID : {kTakeRegular, kTakeCompensation, kClearCell})
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bReadOnly ? FALSE : TRUE);
    // The template's ports and their verbs, as the server holds them. The
    // question serves the window's events: the caller checks afterwards
    // that the component is still the one shown.
    TemplatePorts ports;
    // With no application object or a failed read this list stays empty, and the grid is still
    // refilled, without port names.
    std::vector<CString> names;
    if (CScnEditApp* pApp = CScnEditApp::GetApp(); pApp != nullptr && pApp->ReadTemplatePorts(ports))
        for (const PortRow& row : ports.rows)
            names.push_back(row.strName);
    // Tested again because events served during the question above may have destroyed the window.
    if (m_gridPortVerb.GetSafeHwnd() == nullptr)
        return;
    m_gridPortVerb.FillPorts(names, ports.verbs);
    MarkGrid();
}

// Returns whether the page differs from the component, and writes the differences only when bApply
// is true. If just the regular verb was changed, a call with false returns true and alters
// nothing, a call with true writes that one field, and the next call returns false.
bool CCompPropPageServiceCall::SaveComponent(CODComponent* pComponent, bool bApply)
{
    auto* pCall = dynamic_cast<CZTSymServiceCall*>(pComponent);
    if (pCall == nullptr || m_editRegPort.GetSafeHwnd() == nullptr)
        return false;
    // The six edits against the six fields, each written where it differs.
    const std::pair<const CEdit*, CString*> fields[] = {
        {&m_editRegPort, &pCall->m_strRegRef},      {&m_editRegVerb, &pCall->m_strRegVerb},
        {&m_editRegBusObj, &pCall->m_strRegBusObj}, {&m_editCmpPort, &pCall->m_strCmpRef},
        {&m_editCmpVerb, &pCall->m_strCmpVerb},     {&m_editCmpBusObj, &pCall->m_strCmpBusObj}};
    bool bDiffers = false;
    for (const auto& [pEdit, pField] : fields) {
        const CString strText = EditTextOf(*pEdit);
        if (strText == *pField)
            continue;
        bDiffers = true;
        if (bApply)
            *pField = strText;
    }
    return bDiffers;
}

// Only the business objects are offered for a search, as ports and verbs come from the grid. Other
// fields give nullptr, so the caller has to test the result.
CEdit* CCompPropPageServiceCall::GetSearchEdit(int nField)
{
    if (nField == kSearchRegBusObj)
        return &m_editRegBusObj;
    if (nField == kSearchCmpBusObj)
        return &m_editCmpBusObj;
    return nullptr;
}

// Reads the edits, not the component, so the marks follow choices that have not been saved yet.
// Whatever changes a port or verb edit has to call this afterwards.
void CCompPropPageServiceCall::MarkGrid()
{
    m_gridPortVerb.MarkVerbs(EditTextOf(m_editRegPort), EditTextOf(m_editRegVerb), EditTextOf(m_editCmpPort),
                             EditTextOf(m_editCmpVerb));
}

// Copies the selected cell into the regular edits and leaves the component alone; the choice
// reaches it through SaveComponent. Without a selected cell nothing changes.
void CCompPropPageServiceCall::TakeAsRegular()
{
    CString strPort;
    CString strVerb;
    CString strMark;
    if (!m_gridPortVerb.GetSelectedCell(strPort, strVerb, strMark))
        return;
    m_editRegPort.SetWindowText(strPort);
    m_editRegVerb.SetWindowText(strVerb);
    // Port "Orders" with verb "Create" shows as "Orders.Create". The text is empty only when both
    // parts are; with one part missing the dot remains, as in "Orders.". Without a label window
    // the edits are still set.
    if (m_pLabel != nullptr && m_pLabel->GetSafeHwnd() != nullptr)
        m_pLabel->SetWindowText(strPort.IsEmpty() && strVerb.IsEmpty() ? CString() : strPort + "." + strVerb);
    MarkGrid();
    // The business object is the part of the call that is typed, so the focus moves on to it.
    m_editRegBusObj.SetFocus();
}

// The counterpart of TakeAsRegular for the other three edits. It leaves m_pLabel alone, because
// the label names the regular call only.
void CCompPropPageServiceCall::TakeAsCompensation()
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

// Goes by the mark of the selected cell, so a cell that carries none of the three marks clears
// nothing. The business objects keep their text.
void CCompPropPageServiceCall::ClearCell()
{
    CString strPort;
    CString strVerb;
    CString strMark;
    if (!m_gridPortVerb.GetSelectedCell(strPort, strVerb, strMark))
        return;
    // One cell can serve both calls and then has a mark of its own, equal to neither single mark.
    // Both branches below therefore test for it, and both pairs of edits are emptied.
    const bool bBoth = strMark == CGridPortVerb::kMarkBoth;
    if (bBoth || strMark == CGridPortVerb::kMarkRegular) {
        if (m_pLabel != nullptr && m_pLabel->GetSafeHwnd() != nullptr)
            m_pLabel->SetWindowText("");
        m_editRegPort.SetWindowText("");
        m_editRegVerb.SetWindowText("");
    }
    if (bBoth || strMark == CGridPortVerb::kMarkCompensation) {
        m_editCmpPort.SetWindowText("");
        m_editCmpVerb.SetWindowText("");
    }
    // The grid still shows the old mark until it is marked again from the emptied edits.
    MarkGrid();
}

void CCompPropPageServiceCall::OnTakeRegular()
{
    TakeAsRegular();
}

void CCompPropPageServiceCall::OnTakeCompensation()
{
    TakeAsCompensation();
}

void CCompPropPageServiceCall::OnClearCell()
{
    ClearCell();
}

// Lays out the page from top to bottom: the two call frames, then the buttons measured from the
// bottom edge, then the grid in the space between. A size message can come before OnInitDialog has
// attached the controls, hence the handle tests.
void CCompPropPageServiceCall::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    CWnd* pRegular = GetDlgItem(kTakeRegular);
    if (m_editRegPort.GetSafeHwnd() == nullptr || m_gridPortVerb.GetSafeHwnd() == nullptr || pRegular == nullptr ||
        cx <= 0 || cy <= 0)
        return;
    const CRect page(kCallMargin, kCallMargin, cx - kCallMargin, cy - kCallMargin);
    // Two frames of three columns, regular above compensating: port, verb,
    // business object.
    const int nCaptionHeight = ChildRectOf(*this, GetDlgItem(kCallRegCaptions[0])).Height();
    const int nEditHeight = ChildRectOf(*this, &m_editRegPort).Height();
    const int nTitle = nCaptionHeight + kCallGap;
    // With captions 13 high and edits 20 high, nTitle is 13 + 6 = 19 and the frame is 19 + 13 + 2
    // + 20 + 8 = 62.
    const int nFrameHeight = nTitle + nCaptionHeight + 2 + nEditHeight + kCallInset;
    const int nInnerLeft = page.left + kCallInset;
    const int nInnerRight = page.right - kCallInset;
    const int nColumn = (nInnerRight - nInnerLeft - 2 * kCallInset) / 3;
    int nTop = page.top;
    const std::pair<const UINT*, std::array<CEdit*, 3>> rows[] = {
        {kCallRegCaptions, {&m_editRegPort, &m_editRegVerb, &m_editRegBusObj}},
        {kCallCmpCaptions, {&m_editCmpPort, &m_editCmpVerb, &m_editCmpBusObj}}};
    for (size_t nRow = 0; nRow < std::size(rows); ++nRow) {
        PlaceChild(GetDlgItem(nRow == 0 ? kCallRegFrame : kCallCmpFrame), page.left, nTop, page.right,
                   nTop + nFrameHeight);
        for (int i = 0; i < 3; ++i) {
            const int nLeft = nInnerLeft + i * (nColumn + kCallInset);
            // The last column ends at the inner edge and so takes up the remainder of the
            // division. For cx = 400 the inner span is 14 to 386 and nColumn is (372 - 16) / 3 =
            // 118; the columns start at 14, 140 and 266, and the third ends at 386, not 384.
            const int nRight = i == 2 ? nInnerRight : nLeft + nColumn;
            PlaceChild(GetDlgItem(rows[nRow].first[i]), nLeft, nTop + nTitle, nRight, nTop + nTitle + nCaptionHeight);
            const int nEditTop = nTop + nTitle + nCaptionHeight + 2;
            PlaceChild(rows[nRow].second[static_cast<size_t>(i)], nLeft, nEditTop, nRight, nEditTop + nEditHeight);
        }
        // After the loop nTop is the top of the grid's frame; with frames 62 high that is 6 + 2 *
        // 68 = 142.
        nTop += nFrameHeight + kCallGap;
    }
    // The grid's buttons at the bottom, Regular in the middle, Clear to its
    // left and Compensation to its right; the grid's frame and the grid
    // fill what is left above them.
    const CRect regular = ChildRectOf(*this, pRegular);
    const int nButtonsTop = page.bottom - regular.Height();
    const int nRegularLeft = (cx - regular.Width()) / 2;
    // All three buttons take the Regular button's size. For cx = 400 and a width of 90, Clear
    // spans 45 to 135, Regular 155 to 245 and Compensation 265 to 355.
    const int nButtonWidth = regular.Width();
    PlaceChild(GetDlgItem(kClearCell), nRegularLeft - kCallButtonGap - nButtonWidth, nButtonsTop,
               nRegularLeft - kCallButtonGap, page.bottom);
    PlaceChild(pRegular, nRegularLeft, nButtonsTop, nRegularLeft + nButtonWidth, page.bottom);
    PlaceChild(GetDlgItem(kTakeCompensation), nRegularLeft + nButtonWidth + kCallButtonGap, nButtonsTop,
               nRegularLeft + 2 * nButtonWidth + kCallButtonGap, page.bottom);
    const int nFrameBottom = nButtonsTop - kCallGap;
    PlaceChild(GetDlgItem(kCallGridFrame), page.left, nTop, page.right, nFrameBottom);
    PlaceChild(&m_gridPortVerb, nInnerLeft, nTop + nTitle, nInnerRight, nFrameBottom - kCallInset);
}

} // namespace flowconvert
