#include <mapwrightclassicapp/ctextviews.h>

#include <mapwrightclassicapp/cdlgsetverb.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cprivatetempfile.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/actiontext.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/codecheck.h>
#include <mapwrightclassicmodel/cverbdesc.h>

#include <utils/resourcedll.h>

#include <afx/cstringarray.h>
#include <afx/msgbox.h>

#include <utility>
#include <vector>

namespace mapwrightclassic {

namespace {

CString EditText(const CEditView& view)
{
    CString text;
    if (view.GetSafeHwnd() != nullptr)
        view.GetEditCtrl().GetWindowText(text);
    return text;
}

// Shows the text with the pane scrolled to its top-left corner and not
// modified.
void ShowText(CEditView& view, const CString& text)
{
    CEdit& edit = view.GetEditCtrl();
    edit.SetWindowText(text);
    edit.SetSel(0, 0);
    edit.SetModify(FALSE);
}

} // namespace

IMPLEMENT_DYNCREATE(CXMLView, CEditView)

void CXMLView::OnInitialUpdate()
{
    CEditView::OnInitialUpdate();
    GetEditCtrl().SetReadOnly(TRUE);
    Refresh();
}

bool CXMLView::Refresh()
{
    auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetDocument());
    CString xml;
    if (pDoc == nullptr || !pDoc->XmlDocumentText(xml)) {
        ShowText(*this, CString());
        return false;
    }
    // The document goes through a file only its user may read, which is
    // gone again when this ends.
    CPrivateTempFile file;
    CString shown;
    const bool bShown = file.Create(".xml", xml) && file.Read(shown);
    ShowText(*this, bShown ? shown : CString());
    return bShown;
}

CString CXMLView::GetText() const
{
    return EditText(*this);
}

IMPLEMENT_DYNCREATE(CViewMessages, CEditView)

void CViewMessages::OnInitialUpdate()
{
    CEditView::OnInitialUpdate();
    OnUpdate(nullptr, 0, nullptr);
}

void CViewMessages::OnUpdate(CView*, LPARAM, CObject*)
{
    if (auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetDocument()); pDoc != nullptr && GetSafeHwnd() != nullptr)
        ShowText(*this, pDoc->Model().m_strMessages);
}

BOOL CViewMessages::IsModified() const
{
    return GetSafeHwnd() != nullptr && GetEditCtrl().GetModify();
}

void CViewMessages::SetModified(BOOL bModified)
{
    if (GetSafeHwnd() != nullptr)
        GetEditCtrl().SetModify(bModified);
}

CString CViewMessages::GetText() const
{
    return EditText(*this);
}

void CViewMessages::TakeBack()
{
    auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetDocument());
    if (pDoc == nullptr || !IsModified())
        return;
    pDoc->Model().m_strMessages = GetText();
    SetModified(FALSE);
    pDoc->SetModifiedFlag(TRUE);
}

IMPLEMENT_DYNCREATE(CVwComment, CEditView)

void CVwComment::SetAttribute(CObjMapBODefAttr* pAttr)
{
    m_pAttr = pAttr;
    ShowText(*this, pAttr != nullptr ? pAttr->GetActionText(false) : CString());
}

CString CVwComment::GetText() const
{
    return EditText(*this);
}

IMPLEMENT_DYNCREATE(CVwCode, CEditView)

BEGIN_MESSAGE_MAP(CVwCode, CEditView)
    ON_COMMAND(kIdApplyAndCheck, OnApplyAndCheck)
    ON_COMMAND(kIdVerbStatement, OnVerbStatement)
END_MESSAGE_MAP()

CMapwrightclassicDoc* CVwCode::GetMapDoc() const
{
    return dynamic_cast<CMapwrightclassicDoc*>(const_cast<CVwCode*>(this)->GetDocument());
}

void CVwCode::SetAttribute(CObjMapBODefAttr* pAttr)
{
    m_pAttr = pAttr;
    CString code;
    if (pAttr != nullptr && !pAttr->GetName().IsEmpty()) {
        code = pAttr->GetCode();
    } else if (pAttr != nullptr && pAttr->m_pChildDef != nullptr) {
        if (CMapwrightclassicDoc* pDoc = GetMapDoc())
            for (const CVerbDesc* pVerb : pDoc->Model().m_verbs)
                if (pVerb->m_strType == pAttr->m_pChildDef->GetName()) {
                    code = pVerb->m_strCode;
                    break;
                }
    }
    ShowText(*this, code);
}

CString CVwCode::GetText() const
{
    return EditText(*this);
}

int CVwCode::GetCurrentLine() const
{
    int nStart = 0, nEnd = 0;
    CEdit& edit = GetEditCtrl();
    edit.GetSel(nStart, nEnd);
    // The last line that starts at or before the selection's start.
    int nLine = 1;
    for (int i = 1; i < edit.GetLineCount(); ++i) {
        const int nIndex = edit.LineIndex(i);
        if (nIndex < 0 || nIndex > nStart)
            break;
        nLine = i + 1;
    }
    return nLine;
}

bool CVwCode::GoToLine(int nLine)
{
    CEdit& edit = GetEditCtrl();
    if (nLine < 1 || nLine > edit.GetLineCount())
        return false;
    const int nStart = edit.LineIndex(nLine - 1);
    if (nStart < 0)
        return false;
    edit.SetSel(nStart, nStart + edit.LineLength(nStart));
    return true;
}

void CVwCode::OnApplyAndCheck()
{
    ApplyAndCheck();
}

bool CVwCode::ApplyAndCheck()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (m_pAttr == nullptr || pDoc == nullptr)
        return false;
    if (m_pAttr->m_bGenerated) {
        if (AfxMessageBox(DllLoadString(IDS_REPLACE_GENERATED_CODE), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        m_pAttr->m_bGenerated = 0;
    }
    const CString code = GetText();
    m_pAttr->SetCode(code);
    GetEditCtrl().SetModify(FALSE);
    pDoc->SetModifiedFlag(TRUE);
    // The balance check's findings, each after the attribute's path and
    // number.
    CStringArray findings;
    if (!CheckCodeBalance(code, findings) && pDoc->m_output) {
        CString prefix;
        prefix.Format("%s <%ld>: ", m_pAttr->GetPath(false, false).GetString(), static_cast<long>(m_pAttr->m_nNumber));
        for (INT_PTR i = 0; i < findings.GetSize(); ++i)
            pDoc->m_output(prefix + findings.GetAt(i));
    }
    return true;
}

void CVwCode::OnVerbStatement()
{
    InsertVerbStatement();
}

bool CVwCode::InsertVerbStatement()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (m_pAttr == nullptr || pDoc == nullptr)
        return false;
    CString var, type, third, path;
    m_pAttr->SplitPath(var, type, third, path, true);
    std::vector<CString> variables;
    for (const CBusObjWindowData* pWindow : pDoc->Model().m_windows)
        variables.push_back(pWindow->m_pDef->GetVarName());
    CDlgSetVerb dlg(std::move(variables), this);
    if (dlg.DoModal() != IDOK)
        return false;
    // A temporary variable has no business object of its own.
    if (var.IsEmpty())
        var = dlg.m_strBusObj;
    const bool bLiteral = dlg.m_nVerbSource == CDlgSetVerb::kLiteralVerb;
    GetEditCtrl().ReplaceSel(SetVerbStatement(var, bLiteral ? dlg.m_strVerb : dlg.m_strBusObj, bLiteral), TRUE);
    return true;
}

} // namespace mapwrightclassic
