// The canvas's business object windows: their caption menus and the
// commands on them (the slot's properties, the instance editor, delete),
// and a window taken out of the map; the rows' menus with the code check
// and the compile of a row; the paste of a business object copied from the
// server's tree (see cmapwrightclassicview.h).
#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cdlgsetconstant.h>
#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapsheets.h>
#include <mapwrightclassicapp/cserverwait.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/coutputview.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/codecheck.h>
#include <mapwrightclassicmodel/dragpayload.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>
#include <mapwrightclassicmodel/metaop.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>
#include <srvlink/crzorrisantmap.h>

#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/cframewnd.h>
#include <afx/clipboard.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <win/globalmem.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

namespace mapwrightclassic {

// Handles right-clicks on the canvas and carries out the menu commands that follow. OnRButtonDown
// turns a hit test into a selection, then loads and tracks the matching popup. The clicked window
// index and the menu point are kept in members, because the command handlers that run afterwards
// receive neither. Row commands work from SelectedTargetRows or SelectedTargetRow, so what the
// menu enables and what a command does follow the same selection. Instance editors are recorded by
// window pointer and handle, and RemoveWindow detaches flows, inputs and editors around the
// deletion of a window.
static_assert(CMapwrightclassicView::kIdViewInstance == ID_MAP_VIEW_INSTANCE);
static_assert(CMapwrightclassicView::kIdEditInstance == ID_MAP_EDIT_INSTANCE);
static_assert(CMapwrightclassicView::kIdPasteSource == ID_MAP_PASTE_SOURCE);
static_assert(CMapwrightclassicView::kIdPasteDestination == ID_MAP_PASTE_DESTINATION);
static_assert(CMapwrightclassicView::kIdCheckCode == ID_MAP_CHECK_CODE);
static_assert(CMapwrightclassicView::kIdCompileAttr == ID_MAP_COMPILE_ATTR);
static_assert(CMapwrightclassicView::kIdEditAction == ID_MAP_EDIT_ACTION);

namespace {

// One opener serves all views of the process. It is built on first use, so it can be set during
// startup regardless of the initialization order of other files, and it stays empty until
// SetInstanceEditorOpener runs. OpenInstanceEditor tests for that and returns false.
CMapwrightclassicView::InstanceEditorOpener& Opener()
{
    static CMapwrightclassicView::InstanceEditorOpener s_opener;
    return s_opener;
}

// Shared by all views in the same way as the opener. While it is empty, ShowMapProperties leaves
// the page's m_buildExpression unset.
CMapwrightclassicView::ExpressionBuilder& Builder()
{
    static CMapwrightclassicView::ExpressionBuilder s_builder;
    return s_builder;
}

// The translator's messages and questions as boxes.
class BoxPrompt : public TranslationPrompt {
public:
    // The numeric id is ignored; the text is shown exactly as it was passed in.
    void Show(UINT, const CString& text) override { AfxMessageBox(text, MB_OK | MB_ICONSTOP); }
    bool AskYesNo(UINT, const CString& text) override
    {
        return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
};

// The positions of the items the debugger's state governs.
constexpr UINT kSourceEditItem = 0;
// Positions count from zero and include separators, so 2 is the third entry of the source popup.
// They are used with MF_BYPOSITION, so rearranging the menu resource means changing these
// constants too.
constexpr UINT kSourceViewItem = 2;
constexpr UINT kDestinationViewItem = 1;

} // namespace

void CMapwrightclassicView::SetInstanceEditorOpener(InstanceEditorOpener opener)
{
    Opener() = std::move(opener);
}

namespace {

// Holds the callback RemoveWindow makes for a slot leaving the map. It may be empty, and is tested
// before each use.
CMapwrightclassicView::SlotGoneHandler& SlotGone()
{
    static CMapwrightclassicView::SlotGoneHandler s_handler;
    return s_handler;
}

} // namespace

void CMapwrightclassicView::SetSlotGoneHandler(SlotGoneHandler handler)
{
    SlotGone() = std::move(handler);
}

// Picks the menu by the slot's role; a role that is neither source nor destination gets the
// temporary menu. Returns false for an index beyond the window list or a resource without a first
// popup, so after true a caller can use GetSubMenu(0) without testing it.
bool CMapwrightclassicView::LoadCaptionMenu(size_t window, CMenu& menu) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size())
        return false;
    const BYTE role = pDoc->Model().m_windows[window]->m_pDef->GetRole();
    const UINT nMenu = role == SlotSource        ? IDR_SOURCE_CAPTION_MENU
                       : role == SlotDestination ? IDR_DESTINATION_CAPTION_MENU
                                                 : IDR_TEMPORARY_CAPTION_MENU;
    if (!menu.LoadMenu(nMenu) || menu.GetSubMenu(0) == nullptr)
        return false;
    PrepareCaptionMenu(window, *menu.GetSubMenu(0));
    return true;
}

// Sets the items that depend on the debugger just before the menu is shown. The view item follows
// CanViewInstance, the same test OnViewInstance repeats when the command arrives, so the two
// agree.
void CMapwrightclassicView::PrepareCaptionMenu(size_t window, CMenu& popup) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size())
        return;
    const UINT nView = CanViewInstance(window) ? MF_ENABLED : MF_GRAYED;
    switch (pDoc->Model().m_windows[window]->m_pDef->GetRole()) {
    case SlotSource:
        popup.EnableMenuItem(kSourceEditItem, MF_BYPOSITION | MF_ENABLED);
        popup.EnableMenuItem(kSourceViewItem, MF_BYPOSITION | nView);
        break;
    case SlotDestination: popup.EnableMenuItem(kDestinationViewItem, MF_BYPOSITION | nView); break;
    default: break; // as the menu has it
    }
}

// The clicked window is recorded only once the menu has loaded, and before tracking starts,
// because OnEditInstance and OnViewInstance read it when the chosen command is delivered.
void CMapwrightclassicView::ShowCaptionMenu(size_t window, CPoint screen)
{
    CMenu menu;
    if (!LoadCaptionMenu(window, menu))
        return;
    // Its commands act on the window clicked.
    m_bClickedWindow = true;
    m_nClickedWindow = window;
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Cell editors are ended first, before the selection changes under them. Two coordinate systems
// are in use: the hit test takes canvas coordinates, while the popup needs screen coordinates made
// from the untouched client point.
void CMapwrightclassicView::OnRButtonDown(UINT nFlags, CPoint clientPoint)
{
    EndCellEditors();
    const CPoint point = ClientToCanvas(clientPoint);
    const Hit hit = HitTest(point);
    const bool bCtrl = (nFlags & MK_CONTROL) != 0;
    CPoint screen = clientPoint;
    ClientToScreen(&screen);
    if (hit.part == Part::Caption || hit.part == Part::Border || hit.part == Part::Grip || hit.part == Part::Button) {
        // As a left click there: the window selected (Ctrl adds or takes it
        // away), then its menu.
        SelectWindow(hit.window, bCtrl);
        m_bClickedWindow = true;
        m_nClickedWindow = hit.window;
        Invalidate();
        ShowCaptionMenu(hit.window, screen);
        return;
    }
    // Cleared for row menus, so a paste that follows does not land at the point of an earlier
    // canvas menu. It is set again further down, when the click hits neither a window nor a row.
    m_bMenuPoint = false;
    CMenu menu;
    if (hit.part == Part::Row) {
        if (hit.pAttr == nullptr)
            return;
        // Decides between the destination and the source row menu; the answer is taken from the
        // point before the selection changes.
        const bool bTarget = TargetAt(point) != nullptr;
        // The row joins the selection as a click would select it; one
        // selected already keeps the others.
        if (std::find(m_selection.begin(), m_selection.end(), hit.pAttr) == m_selection.end()) {
            // With Ctrl, selecting a window that is already selected would take it away again, so
            // that one case skips the call. Example: Ctrl and a right click on an unselected row
            // in a selected window adds the row and leaves the window selected.
            if (!IsWindowSelected(hit.window) || !bCtrl)
                SelectWindow(hit.window, bCtrl);
            SelectRow(hit.pAttr, bCtrl);
            m_bUnselectOnUp = false;
        }
        m_bClickedWindow = true;
        m_nClickedWindow = hit.window;
        Invalidate();
        if (bTarget ? LoadRowMenu(menu) : LoadSourceRowMenu(menu))
            menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
        return;
    }
    if (!bCtrl) {
        // As a left click on the canvas: nothing stays selected but the
        // flow under the point.
        SelectWindow(static_cast<size_t>(-1), false);
        if (CDataFlow* pFlow = FlowAt(point))
            pFlow->m_bSelected = 1;
        Invalidate();
    }
    // A paste chosen from the menu lands where it was opened.
    m_bMenuPoint = true;
    // Kept in client coordinates, which is what PasteBusObjAt compares with the client rectangle.
    m_menuPoint = clientPoint;
    if (LoadCanvasMenu(menu))
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Properties need a native map behind the document, find needs at least one window, and both paste
// items share one clipboard test.
bool CMapwrightclassicView::LoadCanvasMenu(CMenu& menu) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || !menu.LoadMenu(IDR_CANVAS_MENU) || menu.GetSubMenu(0) == nullptr)
        return false;
    CMenu& popup = *menu.GetSubMenu(0);
    popup.EnableMenuItem(ID_MAP_PROPERTIES, pDoc->Map().NativeMap() != nullptr ? MF_ENABLED : MF_GRAYED);
    popup.EnableMenuItem(ID_MAP_FIND, pDoc->Model().m_windows.empty() ? MF_GRAYED : MF_ENABLED);
    const UINT nPaste = CanPaste() ? MF_ENABLED : MF_GRAYED;
    popup.EnableMenuItem(ID_MAP_PASTE_SOURCE, nPaste);
    popup.EnableMenuItem(ID_MAP_PASTE_DESTINATION, nPaste);
    return true;
}

// Check code and edit action look at the single row SelectedTargetRow returns, while delete
// mapping looks at the whole selection. Compile and breakpoint exclude each other: compile needs
// the debugger detached, the breakpoint needs it attached.
bool CMapwrightclassicView::LoadRowMenu(CMenu& menu) const
{
    if (!menu.LoadMenu(IDR_DESTINATION_ROW_MENU) || menu.GetSubMenu(0) == nullptr)
        return false;
    CMenu& popup = *menu.GetSubMenu(0);
    const CObjMapBODefAttr* pRow = SelectedTargetRow();
    const auto state = [](bool bOn) { return bOn ? MF_ENABLED : MF_GRAYED; };
    popup.EnableMenuItem(ID_MAP_DELETE_MAPPING, state(!SelectedTargetRows().empty()));
    popup.EnableMenuItem(ID_MAP_CHECK_CODE, state(pRow != nullptr && !pRow->GetCode().IsEmpty()));
    popup.EnableMenuItem(ID_MAP_COMPILE_ATTR, state(CanCompileSelectedRow()));
    popup.EnableMenuItem(ID_DEBUG_TOGGLE_BREAKPOINT, state(GetDebugState().bAttached));
    popup.EnableMenuItem(ID_MAP_EDIT_ACTION, state(pRow != nullptr));
    return true;
}

bool CMapwrightclassicView::LoadSourceRowMenu(CMenu& menu) const
{
    return menu.LoadMenu(IDR_SOURCE_ROW_MENU) && menu.GetSubMenu(0) != nullptr;
}

// Prefers m_pSelected, but only if it is among the selected target rows; a source row there is
// passed over. Otherwise the first selected row in window order is taken, and null is returned
// when no target row is selected.
CObjMapBODefAttr* CMapwrightclassicView::SelectedTargetRow() const
{
    const std::vector<CObjMapBODefAttr*> rows = SelectedTargetRows();
    if (m_pSelected != nullptr && std::find(rows.begin(), rows.end(), m_pSelected) != rows.end())
        return m_pSelected;
    return rows.empty() ? nullptr : rows.front();
}

namespace {

// The output pane of the canvas's main frame, emptied.
void ClearOutput(CWnd& view)
{
    // Does nothing if the parent frame is not a CMainFrame or has no output pane.
    if (auto* pFrame = dynamic_cast<CMainFrame*>(view.GetParentFrame()))
        if (COutputView* pOutput = pFrame->GetOutput())
            pOutput->Clear();
}

} // namespace

// Returns true whenever a check was made, with or without findings; false means there was no
// document, no row or no code to check. The results themselves go to the document's output
// callback, if one is set.
bool CMapwrightclassicView::CheckCodeOfSelectedRow()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    CObjMapBODefAttr* pAttr = SelectedTargetRow();
    if (pDoc == nullptr || pAttr == nullptr || pAttr->GetCode().IsEmpty())
        return false;
    EndCellEditors();
    ClearOutput(*this);
    const auto output = [pDoc](const CString& text) {
        if (pDoc->m_output)
            pDoc->m_output(text);
    };
    // Each finding after the attribute's path and number, as the code
    // pane's check writes them (a double click on the line shows the row).
    CStringArray findings;
    // True from CheckCodeBalance means nothing was found, and one message says so. Otherwise the
    // findings array has been filled and is written out below.
    if (CheckCodeBalance(pAttr->GetCode(), findings)) {
        output(DllLoadString(IDS_CHECK_CODE_CLEAN));
        return true;
    }
    CString prefix;
    // For an attribute numbered 12, each line starts with its path, then 12 in angle brackets, a
    // colon and a space. A change to this format has to be matched by whatever reads the line on a
    // double click.
    prefix.Format("%s <%ld>: ", pAttr->GetPath(false, false).GetString(), static_cast<long>(pAttr->m_nNumber));
    for (INT_PTR i = 0; i < findings.GetSize(); ++i)
        output(prefix + findings.GetAt(i));
    return true;
}

// Shared by the menu, the command update and CompileSelectedRow itself, so a call that bypasses
// the menu is held to the same conditions.
bool CMapwrightclassicView::CanCompileSelectedRow() const
{
    const CObjMapBODefAttr* pRow = SelectedTargetRow();
    return pRow != nullptr && !pRow->GetCode().IsEmpty() && !GetDebugState().bAttached;
}

// A missing document or row is told in a box, while empty code or an attached debugger is refused
// silently. The selected row only decides whether the command may run: CheckMappingActions is
// called on the document and is given no row.
bool CMapwrightclassicView::CompileSelectedRow()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr) {
        AfxMessageBox(DllLoadString(IDS_COMPILE_NO_DOCUMENT), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (SelectedTargetRow() == nullptr) {
        AfxMessageBox(DllLoadString(IDS_COMPILE_NO_ROW), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The debug session holds the map as it was compiled for it.
    if (!CanCompileSelectedRow())
        return false;
    EndCellEditors();
    ClearOutput(*this);
    // The map is never stored back to the server: the compile is the check
    // of the mapping actions, and it ends there.
    const bool bChecked = pDoc->CheckMappingActions();
    // Only a check that succeeded marks the document as modified; a failed one leaves the flag as
    // it was. Either way one closing line goes to the output callback, if it is set.
    if (bChecked)
        pDoc->SetModifiedFlag(TRUE);
    if (pDoc->m_output)
        pDoc->m_output(DllLoadString(bChecked ? IDS_COMPILE_NOT_STORED : IDS_COMPILE_CHECK_FAILED));
    return bChecked;
}

void CMapwrightclassicView::OnCheckCode()
{
    CheckCodeOfSelectedRow();
}

void CMapwrightclassicView::OnUpdateCheckCode(CCmdUI* pCmdUI)
{
    const CObjMapBODefAttr* pRow = SelectedTargetRow();
    pCmdUI->Enable(pRow != nullptr && !pRow->GetCode().IsEmpty());
}

void CMapwrightclassicView::OnCompileAttr()
{
    CompileSelectedRow();
}

void CMapwrightclassicView::OnUpdateCompileAttr(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanCompileSelectedRow());
}

// Without a selected target row the command does nothing.
void CMapwrightclassicView::OnEditAction()
{
    if (CObjMapBODefAttr* pRow = SelectedTargetRow()) {
        ScrollToAttr(pRow);
        EditCell(pRow, 2);
    }
}

// Looks only at whether the format is present, without opening the clipboard, which keeps it cheap
// enough for menu updates. Whether the data can be decoded and belongs to this process is settled
// in PasteBusObjAt.
bool CMapwrightclassicView::CanPaste()
{
    return IsClipboardFormatAvailable(BusObjFormat()) != FALSE;
}

// The stored menu point is good for one paste. The flag is cleared here, so a later paste started
// by another route uses the mouse position, converted from screen to client coordinates.
CBusObjWindowData* CMapwrightclassicView::PasteBusObj(BYTE nKind)
{
    CPoint point = m_menuPoint;
    if (!m_bMenuPoint) {
        ::GetCursorPos(&point);
        ScreenToClient(&point);
    }
    m_bMenuPoint = false;
    return PasteBusObjAt(nKind, point);
}

// Returns null when the format is missing, the payload cannot be used or no server is logged on;
// the last two are told in a box. Otherwise the result is that of DropBusObj, so a paste and a
// drop create the window by the same path.
CBusObjWindowData* CMapwrightclassicView::PasteBusObjAt(BYTE nKind, CPoint point)
{
    EndCellEditors();
    if (!CanPaste())
        return nullptr;
    // The payload copied out at once: the clipboard's block is its own.
    std::optional<DragPayload> payload;
    // The clipboard is closed again before any message box or server work. The pointer from
    // GlobalLock is valid only until GlobalUnlock, hence the copy into a vector, which is then
    // decoded.
    if (OpenClipboard(GetSafeHwnd())) {
        if (HANDLE hMem = GetClipboardData(BusObjFormat())) {
            const size_t nSize = GlobalSize(hMem);
            if (const void* pData = GlobalLock(hMem)) {
                std::vector<BYTE> bytes(nSize);
                std::memcpy(bytes.data(), pData, nSize);
                GlobalUnlock(hMem);
                payload = DecodeDragPayload(bytes.data(), bytes.size());
            }
        }
        CloseClipboard();
    }
    // Another process's copy names a definition of its own server.
    if (!payload || payload->nProcessId != static_cast<std::uint32_t>(::getpid())) {
        AfxMessageBox(MessageText(kIdsPayloadForeign), MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    if (srvlink::CDataManager::InitInstance()->GetServer() == nullptr) {
        AfxMessageBox(DllLoadString(IDS_NOT_LOGGED_ON), MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    CRect client;
    GetClientRect(&client);
    // A point outside the canvas is replaced by a corner position. For example, a paste started
    // while the mouse is above the canvas gives a negative y, and the object is placed at 10, 10
    // instead.
    if (!client.PtInRect(point))
        point = CPoint(10, 10);
    return DropBusObj(payload->strPath, point, nKind);
}

void CMapwrightclassicView::OnPasteSource()
{
    PasteBusObj(SlotSource);
}

void CMapwrightclassicView::OnPasteDestination()
{
    PasteBusObj(SlotDestination);
}

void CMapwrightclassicView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanPaste());
}

// The view gets the command first; only what it leaves unhandled goes to the frame. The low word
// of wParam is the command id.
BOOL CMapwrightclassicView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CScrollView::OnCommand(wParam, lParam))
        return TRUE;
    // A menu's command of the frame (find, links, breakpoint).
    CFrameWnd* pFrame = GetParentFrame();
    return pFrame != nullptr && pFrame->OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr);
}

// Covers windows of every role but source, so temporary slots count as targets too. The order is
// that of the windows and their rows, not the order in which rows were clicked. Source rows in the
// selection are left out, which is why an empty result does not mean an empty selection.
std::vector<CObjMapBODefAttr*> CMapwrightclassicView::SelectedTargetRows() const
{
    std::vector<CObjMapBODefAttr*> rows;
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return rows;
    for (size_t w = 0; w < pDoc->Model().m_windows.size(); ++w) {
        if (pDoc->Model().m_windows[w]->m_pDef->GetRole() == SlotSource)
            continue;
        for (const Row& row : RowsOf(w))
            if (std::find(m_selection.begin(), m_selection.end(), row.pAttr) != m_selection.end())
                rows.push_back(row.pAttr);
    }
    return rows;
}

// Marks flows and window frames; the row selection is not touched. SyncFrames runs before the
// loop, so that the frames walked are those of the present windows.
void CMapwrightclassicView::SelectAll()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return;
    for (CDataFlow* pFlow : pDoc->Model().m_links)
        pFlow->m_bSelected = 1;
    SyncFrames();
    for (int w = 0; w < m_frames.GetCount(); ++w)
        m_frames.GetAt(w)->m_bActive = true;
    Invalidate();
}

void CMapwrightclassicView::OnEditSelectAll()
{
    SelectAll();
}

// Empties code and action text of the selected target rows after a confirmation. Returns the
// number of rows cleared, or 0 when there is nothing to clear or the user cancels; the document is
// marked as modified only after the confirmation.
int CMapwrightclassicView::DeleteMappingOfSelectedRows()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    const std::vector<CObjMapBODefAttr*> rows = SelectedTargetRows();
    if (pDoc == nullptr || rows.empty() ||
        AfxMessageBox(DllLoadString(IDS_DELETE_MAPPING), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return 0;
    pDoc->SetModifiedFlag(TRUE);
    for (CObjMapBODefAttr* pAttr : rows) {
        pAttr->SetCode(CString());
        pAttr->SetActionText(CString());
    }
    Invalidate();
    return static_cast<int>(rows.size());
}

void CMapwrightclassicView::OnDeleteMapping()
{
    DeleteMappingOfSelectedRows();
}

void CMapwrightclassicView::OnUpdateDeleteMapping(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!SelectedTargetRows().empty());
}

// An installed m_debugState takes precedence over the real debugger. Without a main frame or a
// debugger, a default DebugState is returned.
CMapwrightclassicView::DebugState CMapwrightclassicView::GetDebugState() const
{
    if (m_debugState)
        return m_debugState();
    DebugState state;
    auto* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame());
    const CDebugController* pDebugger = pFrame != nullptr ? pFrame->GetDebugger() : nullptr;
    if (pDebugger == nullptr)
        return state;
    state.bAttached = pDebugger->IsAttached();
    // The session is consulted only while attached; the order of the two operands keeps Session()
    // from being used otherwise.
    state.bHalted = state.bAttached && pDebugger->Session()->State() == CMapDebugSession::Halted;
    state.bTestRunning = pDebugger->Worker().IsRunning();
    return state;
}

// Both roles need an attached and halted debugger. A source is refused in addition while a test is
// running, a destination is not; temporary slots cannot be viewed at all.
bool CMapwrightclassicView::CanViewInstance(size_t window) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size())
        return false;
    const DebugState state = GetDebugState();
    switch (pDoc->Model().m_windows[window]->m_pDef->GetRole()) {
    case SlotSource: return state.bAttached && state.bHalted && !state.bTestRunning;
    case SlotDestination: return state.bAttached && state.bHalted;
    default: return false;
    }
}

// Entries are matched by window pointer, not index, so they survive the shift of indexes when
// another window is removed. The handle is tested because an editor may have been destroyed
// without reporting it.
CWnd* CMapwrightclassicView::GetInstanceEditor(size_t window) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size())
        return nullptr;
    for (const auto& [pWindow, hWnd] : m_editors)
        if (pWindow == pDoc->Model().m_windows[window] && ::IsWindow(hWnd))
            return CWnd::FromHandle(hWnd);
    return nullptr;
}

// Allows one live editor per window: a second request returns false, as does an empty opener or an
// editor without a window handle. The mode is passed through to the opener; OnEditInstance sends 1
// and OnViewInstance sends 0.
bool CMapwrightclassicView::OpenInstanceEditor(size_t window, int nMode)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size() || GetInstanceEditor(window) != nullptr ||
        !Opener())
        return false;
    CWnd* pEditor = Opener()(*this, window, nMode);
    if (pEditor == nullptr || pEditor->GetSafeHwnd() == nullptr)
        return false;
    const CBusObjWindowData* pWindow = pDoc->Model().m_windows[window];
    // An entry of a window whose editor went without a word is replaced.
    m_editors.erase(std::remove_if(m_editors.begin(), m_editors.end(),
                                   [pWindow](const auto& entry) { return entry.first == pWindow; }),
                    m_editors.end());
    m_editors.emplace_back(pWindow, pEditor->GetSafeHwnd());
    return true;
}

// Has to be called while the editor still has its handle, since the entry is found by it. A null
// editor removes nothing, because OpenInstanceEditor does not record null handles.
void CMapwrightclassicView::OnInstanceEditorClosed(CWnd* pEditor)
{
    const HWND hWnd = pEditor != nullptr ? pEditor->GetSafeHwnd() : nullptr;
    m_editors.erase(
        std::remove_if(m_editors.begin(), m_editors.end(), [hWnd](const auto& entry) { return entry.second == hWnd; }),
        m_editors.end());
}

// Destroys the editors whose window is no longer in the model; without a document that is all of
// them. The stored window pointers are only compared, not followed, so this also works after the
// window has been deleted.
void CMapwrightclassicView::CloseGoneEditors()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    std::unordered_set<const CBusObjWindowData*> present;
    if (pDoc != nullptr)
        present.insert(pDoc->Model().m_windows.begin(), pDoc->Model().m_windows.end());
    // Taken out first: an editor may tell it closed while it goes.
    std::vector<HWND> gone;
    for (auto it = m_editors.begin(); it != m_editors.end();) {
        if (present.count(it->first) == 0) {
            gone.push_back(it->second);
            it = m_editors.erase(it);
        } else {
            ++it;
        }
    }
    for (HWND hWnd : gone)
        if (::IsWindow(hWnd))
            if (CWnd* pEditor = CWnd::FromHandle(hWnd))
                pEditor->DestroyWindow();
}

void CMapwrightclassicView::OnEditInstance()
{
    if (m_bClickedWindow)
        OpenInstanceEditor(m_nClickedWindow, 1);
}

void CMapwrightclassicView::OnViewInstance()
{
    // The debugger may have moved on since the menu was shown, so the condition is tested again
    // here.
    if (m_bClickedWindow && CanViewInstance(m_nClickedWindow))
        OpenInstanceEditor(m_nClickedWindow, 0);
}

void CMapwrightclassicView::OnUpdateViewInstance(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bClickedWindow && CanViewInstance(m_nClickedWindow));
}

// Takes a window out and deletes it. The order matters: flows, inputs and the view's own
// references to its attributes go while those attributes still exist, then the window leaves the
// list, is reported to the handler and is deleted. An index out of range is ignored.
void CMapwrightclassicView::RemoveWindow(size_t window)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size())
        return;
    CNativeMapModel& map = pDoc->Model();
    CBusObjWindowData* pWindow = map.m_windows[window];
    CObArray attrs;
    pWindow->m_pDef->CollectAttrs(attrs);
    // The set of attributes about to be freed. Everything below that could still point at one is
    // tested against it.
    std::unordered_set<const CObjMapBODefAttr*> doomed;
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i)
        doomed.insert(static_cast<const CObjMapBODefAttr*>(attrs.GetAt(i)));
    // Its flows go with it (the map owns them).
    std::vector<CDataFlow*> flows;
    // Matching flows are gathered first and removed in a second loop, so that m_links is not
    // changed while it is being walked. A flow counts if either end is in the set.
    for (CDataFlow* pFlow : map.m_links)
        if (doomed.count(pFlow->m_pSource) != 0 || doomed.count(pFlow->m_pDest) != 0)
            flows.push_back(pFlow);
    for (CDataFlow* pFlow : flows)
        map.RemoveLink(pFlow);
    // An input of another window's attribute that read one of its
    // attributes reads nothing (never a freed attribute).
    for (CBusObjWindowData* pOther : map.m_windows) {
        if (pOther == pWindow)
            continue;
        CObArray others;
        pOther->m_pDef->CollectAttrs(others);
        for (INT_PTR i = 0; i < others.GetSize(); ++i) {
            auto* pAttr = static_cast<CObjMapBODefAttr*>(others.GetAt(i));
            for (INT_PTR k = 0; k < pAttr->m_inputs.GetSize(); ++k)
                if (auto* pInput = static_cast<MetaAttr*>(pAttr->m_inputs.GetAt(k));
                    doomed.count(pInput->m_pSource) != 0)
                    pInput->m_pSource = nullptr;
        }
    }
    for (const CObjMapBODefAttr* pAttr : doomed)
        Forget(const_cast<CObjMapBODefAttr*>(pAttr));
    map.m_windows.erase(map.m_windows.begin() + static_cast<std::ptrdiff_t>(window));
    // At this point the map no longer lists the slot, but its definition is still alive for the
    // handler to read. It must not be kept, as the deletion follows at once.
    if (SlotGone())
        SlotGone()(*this, *pWindow->m_pDef);
    delete pWindow;
    // Keeps the clicked index on the same window. With window 3 clicked, removing 1 turns it into
    // 2, removing 3 clears the flag, and removing 5 changes nothing.
    if (m_bClickedWindow && m_nClickedWindow >= window)
        m_bClickedWindow = m_nClickedWindow > window;
    if (m_bClickedWindow && m_nClickedWindow > window)
        --m_nClickedWindow;
    CloseGoneEditors();
    pDoc->SetModifiedFlag(TRUE);
}

void CMapwrightclassicView::SetExpressionBuilder(ExpressionBuilder builder)
{
    Builder() = std::move(builder);
}

// Edits a copy: the values go into the page, and come back to the model only if the sheet ends
// with OK. Returns false with nothing changed on cancel, or when there is no native map.
bool CMapwrightclassicView::ShowMapProperties()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || pDoc->Map().NativeMap() == nullptr)
        return false;
    EndCellEditors();
    CNativeMapModel& map = pDoc->Model();
    // Loaded once and used both to fill the field and to read it back, since the page holds this
    // setting as display text. Any text other than this one is stored as 0.
    const CString yes = DllLoadString(IDS_MAP_FAIL_ON_INVALID_YES);
    CPSMap sheet(this);
    CPPMapGeneral& page = sheet.m_general;
    page.m_nFlag = pDoc->Map().NativeMap()->IsPersistent() ? 1 : 0;
    page.m_strName = map.m_strName;
    page.m_strImports = map.m_strImports;
    page.m_strDeclarations = map.m_strDeclarations;
    page.m_nValidationLevel = static_cast<int>(map.m_nValidationLevel);
    page.m_nTraceLevel = static_cast<int>(map.m_nTraceLevel);
    page.m_strFailOnInvalid = map.m_bFailOnInvalid ? yes : DllLoadString(IDS_MAP_FAIL_ON_INVALID_NO);
    // The callback holds the sheet by reference, which is valid because the sheet outlives the
    // modal loop below.
    if (Builder())
        page.m_buildExpression = [&sheet](CString& expression) { return Builder()(&sheet, expression); };
    if (sheet.DoModal() != IDOK)
        return false;
    map.m_strName = page.m_strName;
    map.m_strImports = page.m_strImports;
    map.m_strDeclarations = page.m_strDeclarations;
    map.m_nValidationLevel = page.m_nValidationLevel;
    map.m_nTraceLevel = page.m_nTraceLevel;
    map.m_bFailOnInvalid = page.m_strFailOnInvalid == yes ? 1 : 0;
    pDoc->SetModifiedFlag(TRUE);
    pDoc->SetTitle(map.m_strName); // the main window's title with it
    return true;
}

void CMapwrightclassicView::OnMapProperties()
{
    ShowMapProperties();
}

void CMapwrightclassicView::OnUpdateMapProperties(CCmdUI* pCmdUI)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    pCmdUI->Enable(pDoc != nullptr && pDoc->Map().NativeMap() != nullptr);
}

// Returns how many rows were actually set. That can be fewer than were selected, because
// SetConstant may refuse a row or the wait may be given up midway; rows set before that keep their
// new value.
int CMapwrightclassicView::SetConstantOfSelectedRows()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return 0;
    EndCellEditors();
    // The rows are fixed before the dialog opens, so the constant goes to the selection the user
    // had when choosing the command.
    const std::vector<CObjMapBODefAttr*> rows = SelectedTargetRows();
    CDlgSetConstant dlg(this);
    if (dlg.DoModal() != IDOK)
        return 0;
    // May be null when nobody is logged on. The wait then gets an empty name, and SetConstant is
    // handed the null pointer.
    srvlink::CRZServer* pServer = srvlink::CDataManager::InitInstance()->GetServer();
    // The translator's calls run aside; a server given up is told once and
    // the rows not yet set stay as they were.
    CServerWait wait(pServer != nullptr ? pServer->name(srvlink::RZ_NAME_FORM) : CString());
    BoxPrompt prompt;
    int nSet = 0;
    for (CObjMapBODefAttr* pAttr : rows) {
        if (wait.GivenUp())
            break;
        // The modified flag is set per successful row, so a run in which no row takes the constant
        // leaves the document unmarked.
        if (SetConstant(*pAttr, dlg.m_strConstant, pServer, prompt, wait.Runner())) {
            ++nSet;
            pDoc->SetModifiedFlag(TRUE);
        }
    }
    Invalidate();
    return nSet;
}

void CMapwrightclassicView::OnSetConstant()
{
    SetConstantOfSelectedRows();
}

} // namespace mapwrightclassic
