/*
 * Edits the code and the comment of one mapping row in a window of its own, with the comment above
 * the code. Open finds, reuses or creates a window, Initialize binds it to a row and document, and
 * Save writes both texts back to the row. A row without a name is a verb row, whose comment is
 * loaded from the document's verb descriptions and whose texts are saved there as well. The open
 * windows are kept in one list, which Open extends and PostNcDestroy shortens.
 */
#include <mapwrightclassicapp/cfrmcode.h>

#include <mapwrightclassicapp/ccodeedit.h>
#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicapp.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/ctextviews.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/cverbdesc.h>

#include <utilsprior/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>

#include <algorithm>

namespace mapwrightclassic {

namespace {

// The windows stand in the order they were opened, so back() is the one opened last. The list does
// not own them.
std::vector<CFrmCode*>& Frames()
{
    static std::vector<CFrmCode*> frames;
    return frames;
}

constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_CODE_LINE_INDICATOR};

// A whole business object's entry has no name of its own.
bool IsVerbRow(const CObjMapBODefAttr& row)
{
    return row.GetName().IsEmpty();
}

// The type the verb row's description is kept under.
CString VerbType(const CObjMapBODefAttr& row)
{
    // The child definition's name comes first, then the owner's; with neither the type is empty.
    if (row.m_pChildDef != nullptr)
        return row.m_pChildDef->GetName();
    return row.m_pOwner != nullptr ? row.m_pOwner->GetName() : CString();
}

} // namespace

IMPLEMENT_DYNCREATE(CFrmCode, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrmCode, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_COMMAND(ID_CODE_SAVE, OnSave)
    ON_UPDATE_COMMAND_UI(ID_CODE_LINE_INDICATOR, OnUpdateLineIndicator)
END_MESSAGE_MAP()

CFrmCode::CFrmCode() = default;
CFrmCode::~CFrmCode() = default;

const std::vector<CFrmCode*>& CFrmCode::OpenFrames()
{
    return Frames();
}

void CFrmCode::CloseAll()
{
    // This is a copy because each DestroyWindow leads to PostNcDestroy, which erases from Frames()
    // and would invalidate a loop over it.
    const std::vector<CFrmCode*> frames = Frames();
    for (CFrmCode* pFrame : frames)
        pFrame->DestroyWindow();
}

// Tries three ways in turn: the window that already shows this row, matched by address; the window
// opened last, if the editor is shared; else a new one. Returns null only when the new window
// can't be created.
CFrmCode* CFrmCode::Open(CObjMapBODefAttr& row, CMapwrightclassicDoc& doc, const CRect& rowRect, CWnd* pMainWnd)
{
    // The window hangs below the row and to its left: with the row's left at 700 and its bottom at
    // 200, the window's right edge is at 700 and its top at 200.
    const CRect place(rowRect.left - kWidth, rowRect.bottom, rowRect.left, rowRect.bottom + kHeight);
    for (CFrmCode* pFrame : Frames())
        if (pFrame->m_pRow == &row) {
            pFrame->ShowWindow(SW_SHOWNORMAL);
            pFrame->SetFocus();
            return pFrame;
        }
    const CClassicPreferences& prefs = CMapwrightclassicApp::Preferences();
    if (prefs.m_bShareCodeEditor && !Frames().empty()) {
        CFrmCode* pFrame = Frames().back();
        pFrame->Initialize(&row, &doc);
        // A shared window stays where the user put it unless the preference asks for it to move to
        // the row.
        if (prefs.m_bReposCodeEditor)
            pFrame->MoveWindow(place.left, place.top, kWidth, kHeight);
        pFrame->ShowWindow(SW_SHOWNORMAL);
        return pFrame;
    }
    auto* pFrame = new CFrmCode; // deletes itself when its window goes
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    if (!pFrame->LoadFrame(IDR_CODE_FRAME, WS_OVERLAPPEDWINDOW, pMainWnd, &context)) {
        delete pFrame;
        return nullptr;
    }
    // Listed only once LoadFrame has succeeded, which also means OnCreateClient has set the two
    // view pointers that Initialize needs.
    Frames().push_back(pFrame);
    pFrame->MoveWindow(place.left, place.top, kWidth, kHeight);
    pFrame->Initialize(&row, &doc);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    return pFrame;
}

int CFrmCode::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base call runs OnCreateClient, so the splitter and its views exist before the status bar
    // is added. Returning -1 makes the window's creation fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_status.Create(this) || !m_status.SetIndicators(kIndicators, 2))
        return -1;
    return 0;
}

BOOL CFrmCode::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_splitter.CreateStatic(this, 2, 1) ||
        !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CVwComment), CSize(0, 36), pContext) ||
        !m_splitter.CreateView(1, 0, RUNTIME_CLASS(CVwCode), CSize(0, 50), pContext))
        return FALSE;
    // A pane of another class gives null here, and the return value below then stops the creation.
    m_pComment = dynamic_cast<CVwComment*>(m_splitter.GetPane(0, 0));
    m_pCode = dynamic_cast<CVwCode*>(m_splitter.GetPane(1, 0));
    // The comment row wants 36 pixels and is not shown when it would get less than 20.
    m_splitter.SetRowInfo(0, 36, 20);
    m_splitter.RecalcLayout();
    SetActiveView(m_pCode);
    return m_pComment != nullptr && m_pCode != nullptr;
}

// Binds the window to a row and loads its texts. A null row only replaces the two pointers and
// leaves the title and texts alone; Save then refuses to run.
void CFrmCode::Initialize(CObjMapBODefAttr* pRow, CMapwrightclassicDoc* pDoc)
{
    m_pRow = pRow;
    m_pDoc = pDoc;
    if (pRow == nullptr)
        return;
    SetWindowText(pRow->GetName());
    m_pCode->SetAttribute(pRow);
    if (!IsVerbRow(*pRow)) {
        m_pComment->SetAttribute(pRow);
        return;
    }
    // The verb row's comment is its description's; the last one of its
    // type counts.
    m_pComment->SetAttribute(nullptr);
    CString comment;
    if (pDoc != nullptr)
        for (const CVerbDesc* pVerb : pDoc->Model().m_verbs)
            if (pVerb->m_strType == VerbType(*pRow))
                comment = pVerb->m_strComment;
    m_pComment->GetEditCtrl().SetWindowText(comment);
    // Loading the comment is not an edit by the user; with the flag left set, OnClose would ask
    // about saving.
    m_pComment->SetModified(FALSE);
}

// Writes both texts to the row and marks the document modified. Returns false, with nothing
// written, when there is no row or the user keeps the generated code.
bool CFrmCode::Save()
{
    if (m_pRow == nullptr)
        return false;
    if (m_pRow->m_bGenerated) {
        if (AfxMessageBox(DllLoadString(IDS_REPLACE_GENERATED_CODE), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // Once the user has agreed, the code counts as handwritten, so the next save does not ask
        // again unless the flag is set anew.
        m_pRow->m_bGenerated = 0;
    }
    const CString code = m_pCode->GetText();
    CString comment = m_pComment->GetText();
    // The comment is stored with bare newlines, so "a\r\nb" becomes "a\nb"; the code is stored as
    // the view returns it.
    comment.Replace("\r\n", "\n");
    m_pRow->SetCode(code);
    m_pCode->SetModified(FALSE);
    m_pRow->SetActionText(comment);
    m_pComment->SetModified(FALSE);
    if (m_pDoc != nullptr) {
        if (IsVerbRow(*m_pRow)) {
            std::vector<CVerbDesc*>& verbs = m_pDoc->Model().m_verbs;
            const CString type = VerbType(*m_pRow);
            // All descriptions of this type are replaced by one new one at the end: with the types
            // A, B, A, saving A leaves B, A. The vector holds plain pointers, so each is deleted
            // before its slot is erased, and the iterator moves on by itself only when nothing was
            // erased.
            for (auto it = verbs.begin(); it != verbs.end();) {
                if ((*it)->m_strType == type) {
                    delete *it;
                    it = verbs.erase(it);
                } else {
                    ++it;
                }
            }
            verbs.push_back(new CVerbDesc(type, comment, code));
        }
        m_pDoc->SetModifiedFlag(TRUE);
    }
    // The row shows its action text on the canvas.
    if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        if (CMapwrightclassicView* pCanvas = pMain->GetCanvas())
            pCanvas->Invalidate();
    return true;
}

void CFrmCode::OnSave()
{
    Save();
}

void CFrmCode::OnClose()
{
    if (m_pCode != nullptr && m_pCode->IsModified()) {
        if (AfxMessageBox(DllLoadString(IDS_CODE_MODIFIED), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // Save writes the comment along with the code, so there is no second question about
            // the comment.
            Save();
            DestroyWindow();
            return;
        }
    }
    if (m_pComment != nullptr && m_pComment->IsModified() &&
        AfxMessageBox(DllLoadString(IDS_CODE_MODIFIED), MB_YESNO | MB_ICONQUESTION) == IDYES)
        Save();
    DestroyWindow();
}

void CFrmCode::PostNcDestroy()
{
    std::vector<CFrmCode*>& frames = Frames();
    // This window leaves the list before the focus is passed on, so back() below is another
    // window.
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    // The focus goes to the window opened last, else to the canvas.
    if (!frames.empty()) {
        frames.back()->SetFocus();
    } else if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        if (CMapwrightclassicView* pCanvas = pMain->GetCanvas())
            pCanvas->SetFocus();
    }
    // The base call deletes this object, so it must come last and no member may be used after it.
    CFrameWnd::PostNcDestroy();
}

CString CFrmCode::LineText() const
{
    CString text;
    text.Format(DllLoadString(IDS_CODE_LINE), m_pCode != nullptr ? m_pCode->GetCaretLine() : 1);
    return text;
}

void CFrmCode::OnUpdateLineIndicator(CCmdUI* pCmdUI)
{
    // A status bar pane that is disabled draws no text.
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText(LineText());
}

} // namespace mapwrightclassic
