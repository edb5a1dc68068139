// A first Java view: the text, its read-only state, find and replace, and
// the document's updates, enough for the session and the document. The
// Java code view with syntax colouring, the generated-code lock, undo,
// delimiter check and printing replaces this file; the members the header
// declares stay.
#include <blockwright/cjavaview.h>

#include <blockwright/cactivitydoc.h>
#include <blockwright/csessionprofile.h>

#include <afx/winmsg.h>

namespace blockwright {

IMPLEMENT_DYNCREATE(CJavaView, CRichEditView)

CJavaView::CJavaView()
{
    m_nWordWrap = WrapNone;
}

CJavaView::~CJavaView() = default;

CActivityDoc* CJavaView::GetActivityDoc() const
{
    return dynamic_cast<CActivityDoc*>(GetDocument());
}

void CJavaView::Clear()
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    ctrl.SetWindowText("");
    SetReadOnly(true);
    ctrl.SetSel(0, 0);
    ctrl.EmptyUndoBuffer();
    ctrl.SetModify(FALSE);
}

void CJavaView::SetCode(const CString& strCode)
{
    GetRichEditCtrl().SetWindowText(strCode);
}

void CJavaView::GetCode(CString& strCode) const
{
    CString text;
    GetRichEditCtrl().GetWindowText(text);
    text.Replace("\r\n", "\n");
    strCode = text;
}

void CJavaView::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
    GetRichEditCtrl().SetBackgroundColor(!bReadOnly, RGB(231, 231, 231));
}

void CJavaView::ApplyCodeFont() {}

void CJavaView::ApplyTabSize() {}

void CJavaView::GotoLine(int nLine)
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    const int nIndex = ctrl.LineIndex(nLine);
    if (nIndex >= 0)
        ctrl.SetSel(nIndex, nIndex);
}

bool CJavaView::FindReplace(const tagCAEFRAGFINDREPLACE& record)
{
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    const DWORD dwFlags = FR_DOWN | (record.bMatchCase ? FR_MATCHCASE : 0);
    if (record.nAction == 2) {
        long nFrom = 0;
        for (;;) {
            FINDTEXTEX find{};
            find.chrg.cpMin = nFrom;
            find.chrg.cpMax = -1;
            find.lpstrText = record.strFind.GetString();
            if (record.strFind.IsEmpty() || ctrl.FindText(dwFlags, &find) < 0)
                break;
            ctrl.SetSel(find.chrgText.cpMin, find.chrgText.cpMax);
            ctrl.ReplaceSel(record.strReplace, TRUE);
            nFrom = find.chrgText.cpMin + record.strReplace.GetLength();
        }
        return true;
    }
    if (record.bFromStart)
        ctrl.SetSel(0, 0);
    long nStart = 0;
    long nEnd = 0;
    ctrl.GetSel(nStart, nEnd);
    if (nStart != nEnd && record.nAction == 1) {
        ctrl.ReplaceSel(record.strReplace, TRUE);
        ctrl.GetSel(nStart, nEnd);
    }
    FINDTEXTEX find{};
    find.chrg.cpMin = nEnd;
    find.chrg.cpMax = -1;
    find.lpstrText = record.strFind.GetString();
    if (record.strFind.IsEmpty() || ctrl.FindText(dwFlags, &find) < 0) {
        ctrl.SetSel(nEnd, nEnd);
        return false;
    }
    ctrl.SetSel(find.chrgText.cpMin, find.chrgText.cpMax);
    return true;
}

void CJavaView::OnInitialUpdate()
{
    CRichEditView::OnInitialUpdate();
    ApplyCodeFont();
    ApplyTabSize();
}

void CJavaView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (pSender == this)
        return;
    CActivityDoc* pDoc = GetActivityDoc();
    if (lHint == AE_HINT_SHOWCODEUNIT && pHint == nullptr && pDoc != nullptr) {
        Clear();
        SetCode(pDoc->GetJavaCode());
        GetRichEditCtrl().EmptyUndoBuffer();
        GetRichEditCtrl().SetModify(FALSE);
        SetReadOnly(pDoc->IsGenerated());
    } else if (lHint == AE_HINT_CLEAR) {
        Clear();
    }
}

} // namespace blockwright
