/*
 * Implements the editor's text panes: the XML of the map, the messages, an attribute's comment and
 * an attribute's code. The edit control's text and its modify flag hold what the user typed, and
 * the model changes only when a method such as TakeBack, ApplyAndCheck or ApplyAndCompile copies
 * the text over. The code and comment panes work on one attribute at a time, so SetAttribute has
 * to come before an edit can be applied or shown. Code font and tab size are shared between code
 * panes through globals or the application object. Printing the code runs OnBeginPrinting, OnPrint
 * per page and OnEndPrinting, with the laid-out copy kept in m_pPrintJob between them.
 */
#include <mapwrightclassicapp/ctextviews.h>

#include <mapwrightclassicapp/ccodeedit.h>
#include <mapwrightclassicapp/cdlgexpbuilder.h>
#include <mapwrightclassicapp/cdlgsetverb.h>
#include <mapwrightclassicapp/cdlgtabsize.h>
#include <mapwrightclassicapp/cgoto.h>
#include <mapwrightclassicapp/cmapwrightclassicapp.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cprivatetempfile.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/actiontext.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/codecheck.h>
#include <mapwrightclassicmodel/cverbdesc.h>

#include <utils/resourcedll.h>

#include <afx/cdc.h>
#include <afx/cmodalscript.h>
#include <afx/cprintinfo.h>
#include <afx/cstringarray.h>
#include <afx/msgbox.h>

#include <QAbstractTextDocumentLayout>
#include <QFontDialog>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace mapwrightclassic {

namespace {

// Gives an empty string while the view has no window, so the GetText methods may be called before
// creation or after destruction.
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
    // Cleared last, because the flag must stand for the user's typing and not for the text just
    // loaded; the IsModified methods read it.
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

// Returns true when the XML is on display. If the document cannot give its text, or the file
// cannot be written or read back, the pane is emptied so that no stale XML stays visible.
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
    // What the pane shows is the text read back from the file, and Read is tried only after Create
    // has succeeded.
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
    // OnUpdate ignores its arguments, so nulls are enough for the first fill.
    OnUpdate(nullptr, 0, nullptr);
}

// Replaces the whole text and clears the modify flag, so typing that should survive an update has
// to go through TakeBack first.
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

// Copies typed messages into the model. An untouched pane returns early, which keeps the document
// from being marked as changed for nothing.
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
    // A plain pointer that this pane never deletes; null is allowed and shows an empty text.
    m_pAttr = pAttr;
    ShowText(*this, pAttr != nullptr ? pAttr->GetActionText(false) : CString());
}

CString CVwComment::GetText() const
{
    return EditText(*this);
}

BOOL CVwComment::IsModified() const
{
    return GetSafeHwnd() != nullptr && GetEditCtrl().GetModify();
}

void CVwComment::SetModified(BOOL bModified)
{
    if (GetSafeHwnd() != nullptr)
        GetEditCtrl().SetModify(bModified);
}

namespace {

// The code font of the panes opened from now on (empty: the default).
CString g_strCodeFace;
// Zero or less means that a font change touches the face and leaves the size alone.
int g_nCodePoints = 0;
// The tab size while no application object holds it (a test's frame).
int g_nTabSize = 4;

} // namespace

struct CVwCode::PrintJob {
    std::unique_ptr<QTextDocument> doc; // laid out for the printer
    QPointF origin;                     // the top-left corner inside the margins
    QSizeF page;                        // the text area of one page
};

IMPLEMENT_DYNCREATE(CVwCode, CView)

BEGIN_MESSAGE_MAP(CVwCode, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_COMMAND(kIdApplyAndCheck, OnApplyAndCheck)
    ON_COMMAND(kIdApplyAndCompile, OnApplyAndCompile)
    ON_COMMAND(kIdVerbStatement, OnVerbStatement)
    ON_COMMAND(kIdGoToLine, OnGoToLine)
    ON_COMMAND(kIdTabSize, OnTabSize)
    ON_COMMAND(kIdFont, OnFont)
    ON_COMMAND(kIdExpressionBuilder, OnExpressionBuilder)
    ON_COMMAND(kIdColorAll, OnColorAll)
    ON_COMMAND(kIdPrint, CView::OnFilePrint)
    ON_COMMAND(kIdPrintDirect, CView::OnFilePrint)
    ON_COMMAND(kIdPrintPreview, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CVwCode::CVwCode() : m_pEdit(std::make_unique<CCodeEdit>()) {}

// Defined here because PrintJob is complete only in this file, and the unique_ptr needs the
// complete type to delete it.
CVwCode::~CVwCode() = default;

// The application object's value wins when there is one; SetApplicationTabSize makes the same
// choice, so a value set is the value read back.
int CVwCode::ApplicationTabSize()
{
    if (CMapwrightclassicApp* pApp = CMapwrightclassicApp::Get())
        return pApp->m_nTabSize;
    return g_nTabSize;
}

void CVwCode::SetApplicationTabSize(int nSize)
{
    if (CMapwrightclassicApp* pApp = CMapwrightclassicApp::Get())
        pApp->m_nTabSize = nSize;
    else
        g_nTabSize = nSize;
}

int CVwCode::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    // Lines are not wrapped: the pane scrolls sideways.
    if (!m_pEdit->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_WANTRETURN |
                             ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL,
                         client, this, kEditId))
        return -1;
    if (auto* pText = qobject_cast<QTextEdit*>(m_pEdit->GetWidget()))
        pText->setLineWrapMode(QTextEdit::NoWrap);
    // A face chosen earlier in another pane is applied before the tab size, since SetCodeFont sets
    // the tab size again itself.
    if (!g_strCodeFace.IsEmpty())
        SetCodeFont(g_strCodeFace, g_nCodePoints);
    m_pEdit->SetTabSize(ApplicationTabSize());
    return 0;
}

void CVwCode::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // Size messages can arrive while the edit control has no window yet, hence the test.
    if (m_pEdit->GetSafeHwnd() != nullptr)
        m_pEdit->MoveWindow(0, 0, cx, cy);
}

void CVwCode::OnSetFocus(CWnd*)
{
    if (m_pEdit->GetSafeHwnd() != nullptr)
        m_pEdit->SetFocus();
}

// Nothing to paint here: the edit control fills the client area, and paper output goes through
// OnPrint.
void CVwCode::OnDraw(CDC*) {}

void CVwCode::OnInitialUpdate()
{
    CView::OnInitialUpdate();
}

CCodeEdit& CVwCode::GetCodeEdit() const
{
    return *m_pEdit;
}

// Null when the view has no document or one of another class; the callers test for it. The
// const_cast lets const methods reach the document.
CMapwrightclassicDoc* CVwCode::GetMapDoc() const
{
    return dynamic_cast<CMapwrightclassicDoc*>(const_cast<CVwCode*>(this)->GetDocument());
}

// Chooses the code by the kind of entry. A named attribute shows its own code; an unnamed one with
// a child definition stands for a whole business object and shows the code of the verb description
// with that definition's type. Anything else, null included, shows an empty pane.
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
                    // The first match is enough, as ApplyAndCompile leaves one description per
                    // type.
                    break;
                }
    }
    if (m_pEdit->GetSafeHwnd() != nullptr)
        m_pEdit->SetCode(code);
}

CString CVwCode::GetText() const
{
    return m_pEdit->GetSafeHwnd() != nullptr ? m_pEdit->GetCode() : CString();
}

BOOL CVwCode::IsModified() const
{
    return m_pEdit->GetSafeHwnd() != nullptr && m_pEdit->GetModify();
}

void CVwCode::SetModified(BOOL bModified)
{
    if (m_pEdit->GetSafeHwnd() != nullptr)
        m_pEdit->SetModify(bModified);
}

int CVwCode::GetCurrentLine() const
{
    long nStart = 0, nEnd = 0;
    m_pEdit->GetSel(nStart, nEnd);
    return m_pEdit->LineFromChar(nStart) + 1;
}

int CVwCode::GetCaretLine() const
{
    long nStart = 0, nEnd = 0;
    m_pEdit->GetSel(nStart, nEnd);
    return m_pEdit->LineFromChar(nEnd) + 1;
}

// Takes a line number counted from 1 and selects that line. With 10 lines, 0 and 11 are refused
// and the selection stays as it was.
bool CVwCode::GoToLine(int nLine)
{
    CCodeEdit& edit = *m_pEdit;
    if (nLine < 1 || nLine > edit.GetLineCount())
        return false;
    const int nStart = edit.LineIndex(nLine - 1);
    if (nStart < 0)
        return false;
    // A line starting at character 40 with a length of 12 is selected as 40 to 52.
    edit.SetSel(nStart, nStart + edit.LineLength(nStart));
    return true;
}

void CVwCode::OnGoToLine()
{
    CGoto dlg(this, m_pEdit->GetLineCount());
    dlg.m_nLine = GetCurrentLine();
    if (dlg.DoModal() == IDOK)
        GoToLine(dlg.m_nLine);
}

// Asks before generated code is overwritten. Yes clears the mark, so the next apply does not ask
// again; No leaves everything as it was. It reads m_pAttr unchecked, so callers must test that for
// null first.
bool CVwCode::MayReplaceGenerated()
{
    if (m_pAttr->m_bGenerated) {
        if (AfxMessageBox(DllLoadString(IDS_REPLACE_GENERATED_CODE), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        m_pAttr->m_bGenerated = 0;
    }
    return true;
}

void CVwCode::OnApplyAndCheck()
{
    ApplyAndCheck();
}

// Stores the pane's code in the attribute, then checks its balance. Findings are reported but do
// not undo the store, so the result is still true; false means that nothing was stored.
bool CVwCode::ApplyAndCheck()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (m_pAttr == nullptr || pDoc == nullptr || !MayReplaceGenerated())
        return false;
    const CString code = GetText();
    m_pAttr->SetCode(code);
    SetModified(FALSE);
    pDoc->SetModifiedFlag(TRUE);
    // The balance check's findings, each after the attribute's path and
    // number.
    CStringArray findings;
    // The check runs in any case; its findings are dropped when no output function is set.
    if (!CheckCodeBalance(code, findings) && pDoc->m_output) {
        CString prefix;
        prefix.Format("%s <%ld>: ", m_pAttr->GetPath(false, false).GetString(), static_cast<long>(m_pAttr->m_nNumber));
        for (INT_PTR i = 0; i < findings.GetSize(); ++i)
            pDoc->m_output(prefix + findings.GetAt(i));
    }
    return true;
}

void CVwCode::OnApplyAndCompile()
{
    ApplyAndCompile();
}

// Stores the code like ApplyAndCheck, keeps the verb description in step for a whole business
// object, and then checks the mapping actions of the map. True means the code was stored, even if
// the check failed.
bool CVwCode::ApplyAndCompile()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (m_pAttr == nullptr || pDoc == nullptr || !MayReplaceGenerated())
        return false;
    const CString code = GetText();
    CNativeMapModel& model = pDoc->Model();
    // A whole business object's entry keeps its code as the verb
    // description of its child definition, one for that type.
    if (m_pAttr->GetName().IsEmpty() && m_pAttr->m_pChildDef != nullptr) {
        const CString type = m_pAttr->m_pChildDef->GetName();
        // The step forward sits in the else branch because erase already returns the next element.
        // The list holds plain pointers, so each object is deleted before its entry goes.
        for (auto it = model.m_verbs.begin(); it != model.m_verbs.end();) {
            if ((*it)->m_strType == type) {
                delete *it;
                it = model.m_verbs.erase(it);
            } else {
                ++it;
            }
        }
        model.m_verbs.push_back(new CVerbDesc(type, m_pAttr->GetActionText(false), code));
    }
    m_pAttr->SetCode(code);
    SetModified(FALSE);
    pDoc->SetModifiedFlag(TRUE);
    // The attribute's window on the canvas: its top-level definition is
    // one of the map's slots.
    const CObjMapBODef* pTop = m_pAttr->m_pOwner;
    // Climbs from definition to parent attribute to that attribute's owner. For an attribute of a
    // child definition hung directly below a top-level one, the loop runs once and stops at the
    // definition without a parent attribute.
    while (pTop != nullptr && pTop->m_pParentAttr != nullptr && pTop->m_pParentAttr->m_pOwner != nullptr)
        pTop = pTop->m_pParentAttr->m_pOwner;
    const bool bShown = std::any_of(model.m_windows.begin(), model.m_windows.end(),
                                    [pTop](const CBusObjWindowData* pWindow) { return pWindow->m_pDef == pTop; });
    if (!bShown) {
        AfxMessageBox(DllLoadString(IDS_COMPILE_NOT_SHOWN), MB_OK | MB_ICONEXCLAMATION);
        // Still true: the code was stored above, and only the check is left out.
        return true;
    }
    // The map is not stored on the server: its compile is the check of
    // the mapping actions, told in the output pane.
    const bool bChecked = pDoc->CheckMappingActions();
    if (pDoc->m_output)
        pDoc->m_output(DllLoadString(bChecked ? IDS_COMPILE_NOT_STORED : IDS_COMPILE_CHECK_FAILED));
    return true;
}

void CVwCode::OnVerbStatement()
{
    InsertVerbStatement();
}

// Puts a statement that sets a verb in place of the selection. Only the pane's text changes; the
// attribute gets it at the next apply.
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
    // The second argument is either the verb typed as a literal or the variable whose verb is
    // read, and the last one tells which. TRUE makes the insertion undoable.
    m_pEdit->ReplaceSel(SetVerbStatement(var, bLiteral ? dlg.m_strVerb : dlg.m_strBusObj, bLiteral), TRUE);
    return true;
}

void CVwCode::OnTabSize()
{
    ChangeTabSize();
}

// The new size is stored for panes opened later, which read it in OnCreate, and set at once in
// this pane. Cancel changes neither.
bool CVwCode::ChangeTabSize()
{
    CDlgTabSize dlg(this);
    dlg.m_nTabSize = ApplicationTabSize();
    if (dlg.DoModal() != IDOK)
        return false;
    SetApplicationTabSize(dlg.m_nTabSize);
    m_pEdit->SetTabSize(dlg.m_nTabSize);
    return true;
}

void CVwCode::OnExpressionBuilder()
{
    InsertExpression();
}

// Unlike InsertVerbStatement, this also runs without an attribute or a document; the dialog then
// gets a null attribute or an empty list of variables.
bool CVwCode::InsertExpression()
{
    CDlgExpBuilder dlg(this);
    dlg.m_pAttr = m_pAttr;
    if (CMapwrightclassicDoc* pDoc = GetMapDoc())
        for (const CBusObjWindowData* pWindow : pDoc->Model().m_windows)
            dlg.m_busObjVariables.push_back(pWindow->m_pDef->GetVarName());
    if (dlg.DoModal() != IDOK)
        return false;
    m_pEdit->ReplaceSel(dlg.m_strExpression, TRUE);
    // The inserted text can change how its surroundings are coloured, so the whole text is done
    // again.
    m_pEdit->ColorizeAll();
    return true;
}

void CVwCode::SetCodeFont(const CString& strFace, int nPoints)
{
    // Remembered before the window test, so a call on a pane without a window still sets the font
    // of panes opened later.
    g_strCodeFace = strFace;
    g_nCodePoints = nPoints;
    if (m_pEdit->GetSafeHwnd() == nullptr)
        return;
    QWidget* pWidget = m_pEdit->GetWidget();
    QFont font = pWidget->font();
    font.setFamily(QString::fromUtf8(strFace.GetString()));
    if (nPoints > 0)
        font.setPointSize(nPoints);
    pWidget->setFont(font);
    // The text's own formats take the face and size too.
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_FACE | (nPoints > 0 ? CFM_SIZE : 0);
    // The height is in twips, 20 to a point: 10 points give 200. With no size given, the mask
    // leaves this field out.
    cf.yHeight = nPoints * 20;
    // A face name longer than the field is cut and still ends in a null character.
    std::snprintf(cf.szFaceName, sizeof cf.szFaceName, "%s", strFace.GetString());
    // Formatting goes through the selection, so the user's selection is saved and restored, and
    // the modify flag too: a new font is no edit of the code.
    const BOOL bModified = m_pEdit->GetModify();
    long nStart = 0, nEnd = 0;
    m_pEdit->GetSel(nStart, nEnd);
    m_pEdit->SetSel(0, -1);
    m_pEdit->SetSelectionCharFormat(cf);
    m_pEdit->SetSel(nStart, nEnd);
    m_pEdit->SetDefaultCharFormat(cf);
    // Sets the size it already has, so that the control applies it again under the new font.
    m_pEdit->SetTabSize(m_pEdit->GetTabSize());
    m_pEdit->SetModify(bModified);
}

void CVwCode::OnFont()
{
    // Under the modal test script no dialog waits for a person.
    if (CModalScript::IsActive() || m_pEdit->GetSafeHwnd() == nullptr)
        return;
    bool bOk = false;
    const QFont chosen = QFontDialog::getFont(&bOk, m_pEdit->GetWidget()->font(), GetWidget());
    // Qt gives a point size of -1 for a font sized in pixels; SetCodeFont then keeps the current
    // size.
    if (bOk)
        SetCodeFont(chosen.family().toUtf8().constData(), chosen.pointSize());
}

void CVwCode::OnColorAll()
{
    m_pEdit->ColorizeAll();
}

void CVwCode::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // Dropped first, so that an early return leaves no old job and OnPrint draws nothing.
    m_pPrintJob.reset();
    auto* pText = qobject_cast<QTextEdit*>(m_pEdit->GetWidget());
    QPainter* pPainter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    QPaintDevice* pDevice = pPainter != nullptr ? pPainter->device() : nullptr;
    if (pText == nullptr || pDevice == nullptr || pInfo == nullptr)
        return;
    auto job = std::make_unique<PrintJob>();
    // A copy, because the printer's layout, wrap mode and page size must not reach the document on
    // screen.
    job->doc.reset(pText->document()->clone());
    // An inch (1440 twips) on every side.
    const qreal dpiX = pDevice->logicalDpiX();
    const qreal dpiY = pDevice->logicalDpiY();
    job->origin = QPointF(dpiX, dpiY);
    // At 600 dots per inch a page 5100 wide leaves 5100 - 1200 = 3900. A page 1000 wide would give
    // -200, so one inch, 600, is the least.
    job->page =
        QSizeF(std::max<qreal>(dpiX, pDevice->width() - 2 * dpiX), std::max<qreal>(dpiY, pDevice->height() - 2 * dpiY));
    // The layout has to measure with the printer's metrics before the page count is taken below.
    job->doc->documentLayout()->setPaintDevice(pDevice);
    QTextOption option = job->doc->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    job->doc->setDefaultTextOption(option);
    job->doc->setPageSize(job->page);
    pInfo->SetMaxPage(static_cast<UINT>(std::max(1, job->doc->pageCount())));
    m_pPrintJob = std::move(job);
}

void CVwCode::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    QPainter* pPainter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (!m_pPrintJob || pPainter == nullptr || pInfo == nullptr)
        return;
    const QSizeF page = m_pPrintJob->page;
    // The document is one tall strip of pages. With a page height of 9000 and an origin of 600,
    // page 3 starts at 18000; the shift of 600 - 18000 = -17400 brings that line to 600, just
    // below the top margin.
    const qreal top = (pInfo->m_nCurPage - 1) * page.height();
    const QRectF area(0, top, page.width(), page.height());
    pPainter->save();
    pPainter->translate(m_pPrintJob->origin.x(), m_pPrintJob->origin.y() - top);
    // Keeps text of the neighbouring pages out of the margins.
    pPainter->setClipRect(area, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    // Black on paper whatever text colour the screen's palette has.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_pPrintJob->doc->documentLayout()->draw(pPainter, context);
    pPainter->restore();
}

void CVwCode::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_pPrintJob.reset();
}

} // namespace mapwrightclassic
