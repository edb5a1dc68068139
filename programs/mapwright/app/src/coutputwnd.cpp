/*
 * Appends lines to a rich edit control inside a control bar, and opens the operation behind a
 * compile message when its link is clicked. BeginAppend and EndAppend frame each append and share
 * the saved selection and start position, so pairs must not nest. AddLinkLine stores an
 * operation's id in m_links under the index of the line it writes; ClickAt maps a mouse position
 * back to that line and looks the operation up again.
 */
#include <mapwrightapp/coutputwnd.h>

#include "apptestfixture_p.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>

#include <blockwright/ccompilemessages.h>
#include <utils/operation.h>

#include <afx/ccmdui.h>
#include <afx/winmsg.h>

#include <cstdio>

#include "../res/mapwrightres.h"

namespace mapwright {

namespace {} // namespace

BEGIN_MESSAGE_MAP(COutputWnd, SECControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY(EN_MSGFILTER, COutputWnd::kTextId, OnMsgFilter)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateDisabled)
END_MESSAGE_MAP()

COutputWnd::COutputWnd() = default;

COutputWnd::~COutputWnd() = default;

int COutputWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (SECControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetWindowText(CMiscUtils::LoadResString(IDS_OUTPUT_TITLE));
    // The rectangle is only a starting size, as OnSize fits the control to the bar. ES_AUTOHSCROLL
    // keeps long lines unwrapped; with wrapping, a resize could shift the line indexes that key
    // m_links.
    if (!m_text.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                           ES_AUTOHSCROLL,
                       CRect(10, 10, 100, 100), this, kTextId))
        return -1;
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_FACE | CFM_SIZE;
    // Character height is in twips, 20 to a point, so 10 * 20 = 200 gives 10 point text.
    cf.yHeight = 10 * 20;
    const CString strFace = CMiscUtils::LoadResString(IDS_OUTPUT_FONT_FACE);
    std::snprintf(cf.szFaceName, sizeof cf.szFaceName, "%s", strFace.GetString());
    m_text.SetDefaultCharFormat(cf);
    // EN_MSGFILTER reports mouse messages only with ENM_MOUSEEVENTS set; without it OnMsgFilter
    // would see no clicks.
    m_text.SetEventMask(m_text.GetEventMask() | ENM_MOUSEEVENTS);
    return 0;
}

void COutputWnd::OnSize(UINT nType, int cx, int cy)
{
    SECControlBar::OnSize(nType, cx, cy);
    // A size message can come before OnCreate has made the text control.
    if (m_text.GetSafeHwnd() != nullptr) {
        CRect rect;
        GetClientRect(&rect);
        m_text.MoveWindow(rect, FALSE);
    }
}

void COutputWnd::BeginAppend()
{
    m_text.HideSelection(TRUE, FALSE);
    m_text.GetSel(m_savedSelection);
    const long nEnd = m_text.GetTextLength();
    m_text.SetSel(nEnd, nEnd);
    m_nAppendStart = nEnd;
}

// Text inserted right after a link can take over its link format, so the new range is selected and
// CFM_LINK switched off. Font and size are not in the mask and stay as they are.
void COutputWnd::InsertPlain(const CString& strText)
{
    if (strText.IsEmpty())
        return;
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_LINK;
    cf.dwEffects = 0;
    const long nStart = m_text.GetTextLength();
    m_text.SetSel(nStart, nStart);
    m_text.ReplaceSel(strText);
    m_text.SetSel(nStart, m_text.GetTextLength());
    m_text.SetSelectionCharFormat(cf);
    const long nEnd = m_text.GetTextLength();
    m_text.SetSel(nEnd, nEnd);
}

void COutputWnd::InsertLink(const CString& strText)
{
    if (strText.IsEmpty())
        return;
    const long nStart = m_text.GetTextLength();
    m_text.SetSel(nStart, nStart);
    m_text.ReplaceSel(strText);
    m_text.SetSel(nStart, m_text.GetTextLength());
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_LINK;
    cf.dwEffects = CFE_LINK;
    m_text.SetSelectionCharFormat(cf);
    const long nEnd = m_text.GetTextLength();
    m_text.SetSel(nEnd, nEnd);
}

void COutputWnd::EndAppend(int nFirstVisible)
{
    CString strAppended;
    m_text.GetTextRange(static_cast<int>(m_nAppendStart), static_cast<int>(m_text.GetTextLength()), strAppended);
    apptest::Note("output", strAppended);
    // The person's selection back first: putting it back brings it into
    // view, which must not undo the scroll to the new lines.
    m_text.SetSel(m_savedSelection);
    m_text.HideSelection(FALSE, FALSE);
    const int nTarget = nFirstVisible < 0 ? m_text.GetLineCount() : nFirstVisible;
    m_text.LineScroll(nTarget - m_text.GetFirstVisibleLine());
}

void COutputWnd::AddLine(const CString& strLine)
{
    BeginAppend();
    InsertPlain(strLine + "\n");
    EndAppend(-1);
}

void COutputWnd::AddLine(UINT nStringId)
{
    AddLine(CMiscUtils::LoadResString(nStringId));
}

void COutputWnd::AddLines(const CStringArray& lines)
{
    CString strText;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        strText += lines[i] + "\n";
    const int nBefore = m_text.GetLineCount();
    BeginAppend();
    InsertPlain(strText);
    EndAppend(nBefore + 1);
}

void COutputWnd::Clear()
{
    m_text.SetWindowText("");
    m_savedSelection = CHARRANGE{0, 0};
}

// The result says whether there were messages to report, not whether the compile succeeded: only a
// null pMessages gives false.
bool COutputWnd::AddCompileMessages(blockwright::CCompileMessages* pMessages)
{
    if (pMessages == nullptr)
        return false;
    if (pMessages->IsCompileSuccess()) {
        AddLine(IDS_COMPILE_SUCCEEDED);
        return true;
    }
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    auto* pList = pMessages->GetMessages();
    for (INT_PTR i = 0; i < pList->GetSize(); ++i) {
        const blockwright::CCompileMsg& message = pList->GetAt(i);
        // Without an id, a document or a matching operation this stays null, and the message is
        // written as plain text with no link.
        COperationBase* pOperation =
            message.HasUniqID() && pDoc != nullptr ? pDoc->GetOperationByUid(message.GetUniqID()) : nullptr;
        if (pOperation != nullptr) {
            const UINT nTemplate = pOperation->m_destination.m_bVerb ? IDS_COMPILE_LINK_VERB : IDS_COMPILE_LINK;
            AddLinkLine(CMiscUtils::LoadResString(nTemplate), pOperation, pOperation->GetUniqueIdentifier(),
                        message.GetRelLineNum(), message.GetMessage());
        } else {
            AddLine(blockwright::CCompileMsg::FormatMessage(message));
        }
    }
    AddLine(IDS_COMPILE_FAILED);
    return true;
}

void COutputWnd::AddLinkLine(const CString& strTemplate, const COperationBase* pOperation, const CString& strName,
                             int nLine, const CString& strMessage)
{
    BeginAppend();
    // Taken before inserting: appended lines end with a break, so the last line is the empty one
    // this text starts on. With 5 lines counted, the index is 4.
    const long nLineIndex = m_text.GetLineCount() - 1;
    CString strRest = strTemplate;
    // "%s": the destination name as a link.
    int nAt = strRest.Find("%s");
    InsertPlain(nAt < 0 ? strRest : strRest.Left(nAt));
    strRest = nAt < 0 ? CString() : strRest.Mid(nAt + 2);
    InsertLink(strName);
    // "%d": the line number as a link.
    nAt = strRest.Find("%d");
    InsertPlain(nAt < 0 ? strRest : strRest.Left(nAt));
    strRest = nAt < 0 ? CString() : strRest.Mid(nAt + 2);
    CString strNumber;
    strNumber.Format("%d", nLine);
    InsertLink(strNumber);
    // "%s": the message, plain.
    nAt = strRest.Find("%s");
    InsertPlain(nAt < 0 ? strRest : strRest.Left(nAt));
    strRest = nAt < 0 ? CString() : strRest.Mid(nAt + 2);
    InsertPlain(strMessage);
    InsertPlain(strRest + "\n");
    // The id is kept rather than the pointer, so ClickAt never follows a pointer to an operation
    // deleted since.
    m_links[nLineIndex] = LinkEntry{pOperation->m_nUniqueId, nLine};
    EndAppend(-1);
}

const COutputWnd::LinkEntry* COutputWnd::GetLink(int nLine) const
{
    const auto it = m_links.find(nLine);
    return it == m_links.end() ? nullptr : &it->second;
}

// True only if EditOperation reports success. A hit needs both the link format at the character
// and an entry for the line, so plain text on a link line does nothing. Name and number links open
// the same operation.
bool COutputWnd::ClickAt(CPoint point)
{
    const int nChar = m_text.CharFromPos(point);
    const int nLine = m_text.LineFromChar(nChar);
    if (nLine >= m_text.GetLineCount())
        return false;
    CHARRANGE saved{};
    m_text.HideSelection(TRUE, FALSE);
    m_text.GetSel(saved);
    // The character just before the one under the mouse tells whether the
    // click fell on a link (a click on a link's first half selects after it).
    const long nFirst = nChar > 0 ? nChar - 1 : 0;
    // With nChar 8 this selects the range 7 to 8; with nChar 0 it takes the first character, 0 to
    // 1.
    m_text.SetSel(nFirst, nFirst + 1);
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    m_text.GetSelectionCharFormat(cf);
    m_text.SetSel(saved);
    m_text.HideSelection(FALSE, FALSE);
    const LinkEntry* pEntry = GetLink(nLine);
    if (!(cf.dwEffects & CFE_LINK) || pEntry == nullptr)
        return false;
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    COperationBase* pOperation = pDoc != nullptr ? pDoc->GetOperationByUid(pEntry->nUniqueId) : nullptr;
    if (pOperation == nullptr)
        return false;
    return pDoc->EditOperation(pOperation->GetUniqueIdentifier());
}

void COutputWnd::OnMsgFilter(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pFilter = reinterpret_cast<MSGFILTER*>(pNMHDR);
    *pResult = 0; // the click itself goes on
    // The comparison is exact, so a click with Shift or Ctrl held carries extra bits and does not
    // follow a link.
    if (pFilter->msg != WM_LBUTTONDOWN || pFilter->wParam != MK_LBUTTON)
        return;
    ClickAt(CPoint(static_cast<short>(LOWORD(pFilter->lParam)), static_cast<short>(HIWORD(pFilter->lParam))));
}

// Items are deleted from the highest position down so that the lower positions stay valid;
// removing 0 first would move Copy from 1 to 0. Copy ends at 0 and Select All at 1.
bool COutputWnd::BuildContextMenu(CMenu& menu)
{
    if (!menu.LoadMenu(IDR_OUTPUT_MENU))
        return false;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return false;
    // Only the items first at positions 1 (Copy) and 3 (Select All) stay.
    for (int nPosition : {10, 9, 8, 7, 6, 5, 4, 2, 0})
        pPopup->DeleteMenu(nPosition, MF_BYPOSITION);
    long nStart = 0;
    long nEnd = 0;
    m_text.GetSel(nStart, nEnd);
    pPopup->EnableMenuItem(ID_EDIT_COPY, MF_BYCOMMAND | (nStart == nEnd ? MF_GRAYED : MF_ENABLED));
    return true;
}

void COutputWnd::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    CMenu menu;
    if (!BuildContextMenu(menu))
        return;
    if (CMenu* pPopup = menu.GetSubMenu(0))
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void COutputWnd::OnEditCopy()
{
    m_text.Copy();
}

void COutputWnd::OnEditSelectAll()
{
    m_text.SetSel(0, -1);
}

void COutputWnd::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    long nStart = 0;
    long nEnd = 0;
    m_text.GetSel(nStart, nEnd);
    pCmdUI->Enable(nStart != nEnd);
}

void COutputWnd::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

} // namespace mapwright
