#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicapp/cdlgjoin.h>
#include <mapwrightclassicapp/cdlgsplit.h>
#include <mapwrightclassicapp/cdlgsubmaps.h>
#include <mapwrightclassicapp/cdropsourcebusobj.h>
#include <mapwrightclassicapp/cmapwrightclassicapp.h>
#include <mapwrightclassicapp/cmappingdrop.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cserverwait.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/classicpreferences.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>
#include <mapwrightclassicmodel/dragpayload.h>
#include <mapwrightclassicmodel/flowdrawing.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>
#include <srvlink/keptreports.h>

#include <utils/resourcedll.h>

#include <afx/cdc.h>
#include <afx/cimagelist.h>
#include <afx/cmenu.h>
#include <afx/msgbox.h>
#include <afx/clipboard.h>
#include <afx/cstringarray.h>
#include <win/globalmem.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace mapwrightclassic {

namespace {

// The translator's messages and questions as boxes.
class BoxPrompt : public TranslationPrompt {
public:
    void Show(UINT, const CString& text) override { AfxMessageBox(text, MB_OK | MB_ICONSTOP); }
    bool AskYesNo(UINT, const CString& text) override
    {
        return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
};

// The server logged on to (the data manager's; null while logged off).
srvlink::CRZServer* Server()
{
    return srvlink::CDataManager::InitInstance()->GetServer();
}

// Where the canvas shows a row: its rectangle and its window's.
class CanvasLocator : public FlowRowLocator {
public:
    explicit CanvasLocator(const CMapwrightclassicView& view) : m_view(view) {}
    bool Locate(const CObjMapBODefAttr& attr, FlowRect& row, FlowRect& window) const override
    {
        CRect r;
        size_t nWindow = 0;
        if (!m_view.RowPlaceOf(&attr, r, nWindow))
            return false;
        row = {r.left, r.top, r.right, r.bottom};
        const CRect w = m_view.WindowRect(nWindow);
        window = {w.left, w.top, w.right, w.bottom};
        return true;
    }
    bool SameList(const CObjMapBODefAttr& a, const CObjMapBODefAttr& b) const override
    {
        CRect ra, rb;
        size_t wa = 0, wb = 0;
        const bool bA = m_view.RowPlaceOf(&a, ra, wa);
        const bool bB = m_view.RowPlaceOf(&b, rb, wb);
        return bA == bB && (!bA || wa == wb);
    }

private:
    const CMapwrightclassicView& m_view;
};

// The distance of a point from a segment, squared.
long long DistanceSquared(CPoint p, int x1, int y1, int x2, int y2)
{
    const long long dx = x2 - x1, dy = y2 - y1;
    const long long len = dx * dx + dy * dy;
    long long t = len == 0 ? 0 : ((p.x - x1) * dx + (p.y - y1) * dy);
    if (t < 0)
        t = 0;
    if (t > len)
        t = len;
    const double fx = x1 + (len == 0 ? 0.0 : static_cast<double>(t) * dx / static_cast<double>(len));
    const double fy = y1 + (len == 0 ? 0.0 : static_cast<double>(t) * dy / static_cast<double>(len));
    const double ex = p.x - fx, ey = p.y - fy;
    return static_cast<long long>(ex * ex + ey * ey);
}

} // namespace

// A business object window's rows: its attributes in tree order, a
// destination's action text beside the name, the selected row highlighted.
class CBusObjRows : public CTreeListItem {
public:
    void DrawItem(CDC* pDC, int nRow, const CRect& rect) const override
    {
        // The model's attribute (its type is read through a call that is
        // not const).
        auto* pAttr = reinterpret_cast<CObjMapBODefAttr*>(GetItemData(nRow));
        CString text = pAttr != nullptr ? pAttr->GetName() : CString();
        if (pAttr != nullptr) {
            const CString action = pAttr->GetActionText(true);
            if (!action.IsEmpty())
                text += "  " + action;
        }
        if (IsSelected(nRow))
            pDC->FillSolidRect(rect.left, rect.top, rect.Width(), rect.Height(), RGB(204, 220, 245));
        if (pAttr != nullptr) {
            // The debugger's marks: the halt's row in yellow, a breakpoint
            // a red square at the row's left.
            if (pAttr->m_nBreakpoint == 2)
                pDC->FillSolidRect(rect.left, rect.top, rect.Width(), rect.Height(), RGB(255, 236, 128));
            if (pAttr->m_nBreakpoint != 0)
                pDC->FillSolidRect(rect.left, rect.top + rect.Height() / 2 - 2, 3, 5, RGB(200, 0, 0));
        }
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        if (pAttr != nullptr && pAttr->m_pOwner != nullptr && pAttr->m_pOwner->GetRole() == SlotTemporary) {
            // A variable's name, type and action's first line in the
            // columns its cells are edited in.
            const CString cells[3] = {pAttr->GetName(), pAttr->IattrType(), pAttr->GetActionText(true)};
            int x = rect.left + 4;
            for (int c = 0; c < 3; ++c) {
                pDC->TextOut(x, rect.top + 2, cells[c]);
                x += CMapwrightclassicView::kTmpColumns[c];
            }
            return;
        }
        const CRect box = DrawButton(pDC, nRow, rect);
        const int nNameLeft = rect.left + 3 + GetDepth(nRow) * m_nIndent + (box.IsRectEmpty() ? 0 : 12);
        if (m_bActionCell && pAttr != nullptr) {
            // The name in its column, the action text in the cell a double
            // click edits.
            const int nCell = rect.left + CMapwrightclassicView::kDestinationNameWidth;
            CRect name(nNameLeft, rect.top, nCell - 2, rect.bottom);
            pDC->DrawText(pAttr->GetName(), &name, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            CRect action(nCell + 2, rect.top, rect.right, rect.bottom);
            pDC->DrawText(pAttr->GetActionText(true), &action, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            return;
        }
        pDC->TextOut(nNameLeft, rect.top + 2, text);
    }
    // A destination's rows: the action text in a cell of its own.
    bool m_bActionCell = false;
};

// A business object window as a frame of the window layer: kept inside the
// canvas while it is moved or sized, its place written to the model.
class CBusObjFrame : public CFrameItem {
public:
    // Left of the caption's text: the role's mark.
    static constexpr int kRoleWidth = 35;

    CBusObjFrame(CMapwrightclassicView& view, CBusObjWindowData& window) : m_view(view), m_window(window)
    {
        m_nCaptionHeight = CMapwrightclassicView::kCaptionHeight - 1;
        m_nGrip = CMapwrightclassicView::kGripSize;
        m_minTrack = CSize(CMapwrightclassicView::kMinWidth, CMapwrightclassicView::kMinHeight);
        m_buttons = {{CMapwrightclassicView::kCmdFoldRows, "-"}};
        m_list.m_nRowHeight = CMapwrightclassicView::kRowHeight;
        m_list.m_nIndent = CMapwrightclassicView::kIndent;
        m_list.m_bActionCell = window.m_pDef->GetRole() == SlotDestination;
    }
    void DrawCaption(CDC* pDC, const CRect& band) const override
    {
        pDC->FillSolidRect(&band, GetSysColor(m_bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        // The role's mark: In, Out or Tmp in a box of its own colour.
        const BYTE role = m_window.m_pDef->GetRole();
        static const COLORREF kRoleColour[] = {RGB(63, 111, 181), RGB(46, 139, 87), RGB(160, 110, 40)};
        static const char* const kRoleText[] = {"In", "Out", "Tmp"};
        const int r = role == SlotDestination ? 1 : role == SlotSource ? 0 : 2;
        CRect mark(band.left + 2, band.top + 2, band.left + kRoleWidth - 2, band.bottom - 2);
        pDC->FillSolidRect(&mark, kRoleColour[r]);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->DrawText(kRoleText[r], &mark, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        pDC->SetTextColor(GetSysColor(m_bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        CRect text(band.left + kRoleWidth + 4, band.top, GetButtonRect(0).left - 2, band.bottom);
        pDC->DrawText(m_strCaption, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    void DrawClient(CDC* pDC, const CRect&) const override { m_list.Draw(pDC); }
    void OnMoving(CRect& rect) override { rect = m_view.Constrain(rect); }
    void OnSizing(UINT, CRect& rect) override { rect = m_view.ConstrainSizing(rect); }
    void OnMoved() override
    {
        m_window.m_left = m_rect.left;
        m_window.m_top = m_rect.top;
        m_window.m_right = m_rect.right;
        m_window.m_bottom = m_rect.bottom;
        m_list.m_rect = GetClientRect();
        m_list.ScrollBy(0);
        if (CMapwrightclassicDoc* pDoc = m_view.GetMapDoc())
            pDoc->SetModifiedFlag(TRUE);
    }
    void OnCaptionButton(UINT nCommand) override
    {
        if (nCommand != CMapwrightclassicView::kCmdFoldRows)
            return;
        // Folds every contained business object, or unfolds them all when
        // the first is folded.
        bool bExpand = false;
        for (int i = 0; i < m_list.GetRowCount(); ++i)
            if (m_list.HasChildren(i)) {
                bExpand = !m_list.IsExpanded(i);
                break;
            }
        for (int i = 0; i < m_list.GetRowCount(); ++i)
            m_list.Expand(i, bExpand);
        m_buttons[0].strGlyph = bExpand ? "-" : "+";
        m_view.Invalidate();
    }

    CMapwrightclassicView& m_view;
    CBusObjWindowData& m_window;
    CBusObjRows m_list;
    // The rows' attributes when they were made (the rows are made again
    // when the model's attributes differ).
    std::vector<const CObjMapBODefAttr*> m_attrs;
};

IMPLEMENT_DYNCREATE(CMapwrightclassicView, CScrollView)

BEGIN_MESSAGE_MAP(CMapwrightclassicView, CScrollView)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_COMMAND(ID_EDIT_DELETE_SELECTION, OnEditDelete)
    ON_WM_LBUTTONDBLCLK()
    ON_COMMAND(kIdAddTemporary, OnAddTemporary)
    ON_COMMAND(kIdAddVariable, OnAddVariable)
    ON_COMMAND(kIdDeleteVariables, OnDeleteVariables)
    ON_UPDATE_COMMAND_UI(kIdDeleteVariables, OnUpdateDeleteVariables)
    ON_CBN_SELCHANGE(kTypeBoxId, OnTypeChosen)
    ON_COMMAND(kIdSlotProperties, OnSlotProperties)
    ON_UPDATE_COMMAND_UI(kIdSlotProperties, OnUpdateSlotProperties)
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(kIdEditInstance, OnEditInstance)
    ON_COMMAND(kIdViewInstance, OnViewInstance)
    ON_UPDATE_COMMAND_UI(kIdViewInstance, OnUpdateViewInstance)
    ON_COMMAND(kIdMapProperties, OnMapProperties)
    ON_UPDATE_COMMAND_UI(kIdMapProperties, OnUpdateMapProperties)
    ON_COMMAND(kIdSetConstant, OnSetConstant)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(kIdDeleteMapping, OnDeleteMapping)
    ON_UPDATE_COMMAND_UI(kIdDeleteMapping, OnUpdateDeleteMapping)
    ON_COMMAND(kIdPasteSource, OnPasteSource)
    ON_COMMAND(kIdPasteDestination, OnPasteDestination)
    ON_UPDATE_COMMAND_UI(kIdPasteSource, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(kIdPasteDestination, OnUpdatePaste)
    ON_COMMAND(kIdCheckCode, OnCheckCode)
    ON_UPDATE_COMMAND_UI(kIdCheckCode, OnUpdateCheckCode)
    ON_COMMAND(kIdCompileAttr, OnCompileAttr)
    ON_UPDATE_COMMAND_UI(kIdCompileAttr, OnUpdateCompileAttr)
    ON_COMMAND(kIdEditAction, OnEditAction)
END_MESSAGE_MAP()

CMapwrightclassicView::CMapwrightclassicView()
{
    // A list the resting drag scrolled or unfolded shows so at once, its
    // flows following their rows.
    m_hover.m_changed = [this](CTreeListItem*) { Invalidate(FALSE); };
}
CMapwrightclassicView::~CMapwrightclassicView()
{
    // The instance editors go with the windows they show (taken out first:
    // an editor may tell it closed while it goes).
    const auto editors = std::move(m_editors);
    m_editors.clear();
    for (const auto& [pWindow, hWnd] : editors)
        if (::IsWindow(hWnd))
            if (CWnd* pEditor = CWnd::FromHandle(hWnd))
                pEditor->DestroyWindow();
}

CLIPFORMAT CMapwrightclassicView::AttributeFormat()
{
    static const CLIPFORMAT s_format = static_cast<CLIPFORMAT>(RegisterClipboardFormat("CF_BOATTR"));
    return s_format;
}

CLIPFORMAT CMapwrightclassicView::BusObjFormat()
{
    static const CLIPFORMAT s_format = static_cast<CLIPFORMAT>(RegisterClipboardFormat("CF_BUSOBJ"));
    return s_format;
}

CBusObjWindowData* CMapwrightclassicView::DropBusObj(const CString& strName, CPoint point, BYTE nKind)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    srvlink::CRZServer* pServer = Server();
    if (pDoc == nullptr || pServer == nullptr || strName.IsEmpty())
        return nullptr;
    CRect client;
    GetClientRect(&client);
    // The kind given, else the half from the client area; the window where
    // the point shows the canvas.
    BYTE kind = point.x > client.Width() / 2 ? SlotDestination : SlotSource;
    if (nKind == SlotSource || nKind == SlotDestination)
        kind = nKind;
    const CPoint at = ClientToCanvas(point);
    // The definition is read aside into one of its own: the window serves
    // its events meanwhile, a server that does not answer is given up with
    // one box, and the map takes the definition only when it is whole (a
    // read given up owns it until it ends).
    auto pRead = std::make_shared<std::unique_ptr<CObjMapBODef>>(
        std::make_unique<CObjMapBODef>(strName, kind, pServer, srvlink::RZ_STATE_BOUND));
    CServerWait wait(pServer->name(srvlink::RZ_NAME_FORM));
    if (!wait.Run([pRead, pServer] {
            // The server access library tells a definition it cannot find
            // in its one box; the reports of the reads behind it are kept.
            srvlink::KeptReports quiet;
            (*pRead)->ExpandChildren(pServer);
        }))
        return nullptr;
    // The server has no definition of that name (its access library has
    // said so), or one with nothing to map: no window.
    if ((*pRead)->GetAttrCount() == 0)
        return nullptr;
    // A window of the map's numbering (made without asking the server),
    // holding the definition read.
    CBusObjWindowData* pWindow = pDoc->Model().AddWindow(strName, kind, at.x, at.y, nullptr);
    CObjMapBODef* pDef = pRead->release();
    pDef->m_nNumber = pWindow->m_pDef->m_nNumber;
    delete pWindow->m_pDef;
    pWindow->m_pDef = pDef;
    const size_t i = pDoc->Model().m_windows.size() - 1;
    PlaceWindow(i, WindowRect(i));
    return pWindow;
}

DROPEFFECT CMapwrightclassicView::GetDropEffect(DWORD dwKeyState)
{
    return GetDropEffect(dwKeyState, CMapwrightclassicApp::Preferences());
}

DROPEFFECT CMapwrightclassicView::GetDropEffect(DWORD dwKeyState, const CClassicPreferences& prefs)
{
    // Only the modifiers and the left button take part in the key map.
    const int nKeys = static_cast<int>(dwKeyState & (MK_LBUTTON | MK_SHIFT | MK_CONTROL | MK_ALT));
    return static_cast<DROPEFFECT>(prefs.GetDropAction(nKeys));
}

CMapwrightclassicDoc* CMapwrightclassicView::GetMapDoc() const
{
    return dynamic_cast<CMapwrightclassicDoc*>(m_pDocument);
}

int CMapwrightclassicView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_dropTarget.Register(this);
    return 0;
}

void CMapwrightclassicView::OnInitialUpdate()
{
    if (CMapwrightclassicDoc* pDoc = GetMapDoc())
        pDoc->m_windowRect = [this](size_t i) { return WindowRect(i); };
    CScrollView::OnInitialUpdate(); // hint 0
}

void CMapwrightclassicView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    if (lHint == 0) {
        // A map shown anew: its area, nothing selected, from the top-left.
        UpdateScrollSizes();
        EndCellEditors();
        CloseGoneEditors();
        m_selection.clear();
        m_pSelected = nullptr;
        if (CMapwrightclassicDoc* pDoc = GetMapDoc())
            for (CDataFlow* pFlow : pDoc->Model().m_links)
                pFlow->m_bSelected = 0;
        SyncFrames();
        for (int w = 0; w < m_frames.GetCount(); ++w)
            m_frames.GetAt(w)->m_bActive = false;
        MirrorSelection();
        ScrollToPosition(CPoint(0, 0));
        Invalidate();
    } else if (lHint == 4) {
        Invalidate();
    }
}

CSize CMapwrightclassicView::CanvasSize() const
{
    CSize size(kCanvasWidth, kCanvasHeight);
    if (CMapwrightclassicDoc* pDoc = GetMapDoc())
        for (const CBusObjWindowData* w : pDoc->Model().m_windows) {
            size.cx = std::max<LONG>(size.cx, w->m_right);
            size.cy = std::max<LONG>(size.cy, w->m_bottom);
        }
    return size;
}

void CMapwrightclassicView::UpdateScrollSizes()
{
    const CSize size = CanvasSize();
    if (m_nMapMode == MM_TEXT && GetTotalSize() == size)
        return;
    // A page is what the window shows, a line a row.
    SetScrollSizes(MM_TEXT, size, sizeDefault, CSize(kRowHeight, kRowHeight));
}

CSize CMapwrightclassicView::VisibleSize() const
{
    // The client area less the scroll bars that stand over its edges.
    CRect client;
    GetClientRect(&client);
    const CSize canvas = CanvasSize();
    const bool bVertical = canvas.cy > client.Height();
    const bool bHorizontal = canvas.cx > client.Width() - (bVertical ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    return CSize(std::max<int>(0, client.Width() - (bVertical ? GetSystemMetrics(SM_CXVSCROLL) : 0)),
                 std::max<int>(0, client.Height() - (bHorizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0)));
}

CPoint CMapwrightclassicView::ClientToCanvas(CPoint point) const
{
    const CPoint scroll = GetDeviceScrollPosition();
    return CPoint(point.x + scroll.x, point.y + scroll.y);
}

CPoint CMapwrightclassicView::CanvasToClient(CPoint point) const
{
    const CPoint scroll = GetDeviceScrollPosition();
    return CPoint(point.x - scroll.x, point.y - scroll.y);
}

void CMapwrightclassicView::ScrollIntoView(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    const CSize view = VisibleSize();
    const CRect client(0, 0, view.cx, view.cy);
    const CPoint scroll = GetDeviceScrollPosition();
    CPoint target = scroll;
    // Each direction on its own: right or down far enough for the far
    // edge, never past the near one.
    if (rect.right > scroll.x + client.Width())
        target.x = rect.right - client.Width();
    if (rect.left < target.x)
        target.x = rect.left;
    if (rect.bottom > scroll.y + client.Height())
        target.y = rect.bottom - client.Height();
    if (rect.top < target.y)
        target.y = rect.top;
    if (target != scroll)
        ScrollToPosition(target);
}

CRect CMapwrightclassicView::WindowRect(size_t i) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || i >= pDoc->Model().m_windows.size())
        return CRect();
    const CBusObjWindowData& w = *pDoc->Model().m_windows[i];
    return CRect(w.m_left, w.m_top, w.m_right, w.m_bottom);
}

std::vector<CMapwrightclassicView::Row> CMapwrightclassicView::RowsOf(size_t window) const
{
    std::vector<Row> rows;
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || window >= pDoc->Model().m_windows.size())
        return rows;
    // Depth first: each attribute, then what the business object it holds
    // contains, one step further in.
    struct Frame {
        const CObjMapBODef* pDef;
        INT_PTR next;
    };
    std::vector<Frame> stack{{pDoc->Model().m_windows[window]->m_pDef, 0}};
    while (!stack.empty() && stack.size() < 64) {
        Frame& top = stack.back();
        if (top.next >= top.pDef->GetAttrCount()) {
            stack.pop_back();
            continue;
        }
        CObjMapBODefAttr* pAttr = top.pDef->GetAttr(top.next++);
        rows.push_back({pAttr, static_cast<int>(stack.size()) - 1});
        if (pAttr->m_pChildDef != nullptr)
            stack.push_back({pAttr->m_pChildDef, 0});
    }
    return rows;
}

CString CMapwrightclassicView::CaptionText(size_t i) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || i >= pDoc->Model().m_windows.size())
        return CString();
    const CObjMapBODef& def = *pDoc->Model().m_windows[i]->m_pDef;
    CString text = def.GetName();
    if (def.GetRole() == SlotSource || def.GetRole() == SlotDestination)
        text += " (" + def.GetNumberText() + ":" + def.GetVarName() + ")";
    return text;
}

CBusObjFrame* CMapwrightclassicView::FrameOf(size_t window) const
{
    SyncFrames();
    return window < static_cast<size_t>(m_frames.GetCount())
               ? static_cast<CBusObjFrame*>(m_frames.GetAt(static_cast<int>(window)))
               : nullptr;
}

CTreeListItem* CMapwrightclassicView::ListOf(size_t i) const
{
    CBusObjFrame* pFrame = FrameOf(i);
    return pFrame != nullptr ? &pFrame->m_list : nullptr;
}

bool CMapwrightclassicView::IsWindowSelected(size_t i) const
{
    CBusObjFrame* pFrame = FrameOf(i);
    return pFrame != nullptr && pFrame->m_bActive;
}

void CMapwrightclassicView::SyncFrames() const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    const size_t nWindows = pDoc != nullptr ? pDoc->Model().m_windows.size() : 0;
    // The frames of the windows that are still there in their order stay
    // (their folds and selection with them); the rest are made anew.
    size_t nKept = 0;
    while (nKept < nWindows && nKept < static_cast<size_t>(m_frames.GetCount()) &&
           &static_cast<CBusObjFrame*>(m_frames.GetAt(static_cast<int>(nKept)))->m_window ==
               pDoc->Model().m_windows[nKept])
        ++nKept;
    if (static_cast<size_t>(m_frames.GetCount()) > nKept)
        m_hover.Leave(); // it may rest over a list that goes now
    while (static_cast<size_t>(m_frames.GetCount()) > nKept)
        m_frames.Remove(m_frames.GetAt(m_frames.GetCount() - 1));
    auto& self = const_cast<CMapwrightclassicView&>(*this);
    for (size_t i = nKept; i < nWindows; ++i)
        m_frames.Add(std::make_unique<CBusObjFrame>(self, *pDoc->Model().m_windows[i]));
    for (size_t i = 0; i < nWindows; ++i) {
        auto& frame = *static_cast<CBusObjFrame*>(m_frames.GetAt(static_cast<int>(i)));
        frame.m_rect = WindowRect(i);
        frame.m_strCaption = CaptionText(i);
        frame.m_list.m_rect = frame.GetClientRect();
        const std::vector<Row> rows = RowsOf(i);
        std::vector<const CObjMapBODefAttr*> attrs;
        attrs.reserve(rows.size());
        for (const Row& row : rows)
            attrs.push_back(row.pAttr);
        if (attrs != frame.m_attrs) {
            // Made again with the folds and the selection they had.
            CTreeListItem& list = frame.m_list;
            std::vector<const CObjMapBODefAttr*> folded, selected;
            for (int r = 0; r < list.GetRowCount(); ++r) {
                const auto* pAttr = reinterpret_cast<const CObjMapBODefAttr*>(list.GetItemData(r));
                if (list.HasChildren(r) && !list.IsExpanded(r))
                    folded.push_back(pAttr);
                if (list.IsSelected(r))
                    selected.push_back(pAttr);
            }
            list.DeleteAllRows();
            std::vector<int> parents; // the last row made at each depth
            for (const Row& row : rows) {
                parents.resize(static_cast<size_t>(row.depth));
                const int nParent = parents.empty() ? CTreeListItem::kRoot : parents.back();
                const int nRow = list.AddRow(nParent, row.pAttr->GetName(), reinterpret_cast<DWORD_PTR>(row.pAttr));
                parents.push_back(nRow);
            }
            for (int r = 0; r < list.GetRowCount(); ++r) {
                const auto* pAttr = reinterpret_cast<const CObjMapBODefAttr*>(list.GetItemData(r));
                if (std::find(selected.begin(), selected.end(), pAttr) != selected.end())
                    list.SelectRow(r, true);
                if (std::find(folded.begin(), folded.end(), pAttr) != folded.end())
                    list.Expand(r, false);
            }
            frame.m_attrs = std::move(attrs);
        }
        frame.m_list.ScrollBy(0);
    }
}
CRect CMapwrightclassicView::RowRect(const CObjMapBODefAttr* pAttr) const
{
    CRect row;
    size_t nWindow = 0;
    return RowPlaceOf(pAttr, row, nWindow) ? row : CRect();
}

bool CMapwrightclassicView::RowPlaceOf(const CObjMapBODefAttr* pAttr, CRect& row, size_t& window) const
{
    if (pAttr == nullptr || GetMapDoc() == nullptr)
        return false;
    if (m_pPlaces != nullptr) {
        // A paint: the frames were matched to the model as it began.
        const auto it = m_pPlaces->find(pAttr);
        if (it == m_pPlaces->end())
            return false;
        row = it->second.row;
        window = it->second.window;
        return true;
    }
    SyncFrames();
    for (int w = 0; w < m_frames.GetCount(); ++w) {
        const CTreeListItem& list = static_cast<CBusObjFrame*>(m_frames.GetAt(w))->m_list;
        const int nRow = list.FindData(reinterpret_cast<DWORD_PTR>(pAttr));
        if (nRow < 0)
            continue;
        // Empty: folded away, scrolled away or below the window's end.
        row = list.GetRowRect(nRow);
        window = static_cast<size_t>(w);
        return !row.IsRectEmpty();
    }
    return false;
}

CMapwrightclassicView::RowPlaces CMapwrightclassicView::BuildRowPlaces() const
{
    RowPlaces places;
    SyncFrames();
    for (int w = 0; w < m_frames.GetCount(); ++w) {
        const CTreeListItem& list = static_cast<CBusObjFrame*>(m_frames.GetAt(w))->m_list;
        for (const auto& [nRow, rect] : list.GetVisibleRowRects()) {
            // A row listed twice keeps its first place.
            places.emplace(reinterpret_cast<const CObjMapBODefAttr*>(list.GetItemData(nRow)),
                           RowPlace{rect, static_cast<size_t>(w)});
        }
    }
    return places;
}

CMapwrightclassicView::Hit CMapwrightclassicView::HitTest(CPoint point) const
{
    Hit hit;
    SyncFrames();
    // The last window drawn lies on top.
    for (int w = m_frames.GetCount(); w-- > 0;) {
        const auto& frame = *static_cast<CBusObjFrame*>(m_frames.GetAt(w));
        const UINT nHit = frame.HitTest(point);
        if (nHit == HTNOWHERE)
            continue;
        hit.window = static_cast<size_t>(w);
        switch (nHit) {
        case HTBOTTOMRIGHT: hit.part = Part::Grip; break;
        case HTCAPTION: hit.part = Part::Caption; break;
        case HTOBJECT: hit.part = Part::Button; break;
        case HTCLIENT: {
            const int nRow = frame.m_list.RowAt(point);
            if (nRow >= 0) {
                hit.part = Part::Row;
                hit.pAttr = reinterpret_cast<CObjMapBODefAttr*>(frame.m_list.GetItemData(nRow));
            }
            break;
        }
        default: hit.part = Part::Border; break;
        }
        return hit;
    }
    return hit;
}

bool CMapwrightclassicView::ExpandAttr(CObjMapBODefAttr* pAttr, bool bExpand)
{
    SyncFrames();
    for (int w = 0; w < m_frames.GetCount(); ++w) {
        CTreeListItem& list = static_cast<CBusObjFrame*>(m_frames.GetAt(w))->m_list;
        const int nRow = list.FindData(reinterpret_cast<DWORD_PTR>(pAttr));
        if (nRow >= 0) {
            const bool bChanged = list.Expand(nRow, bExpand);
            if (bChanged)
                Invalidate(FALSE);
            return bChanged;
        }
    }
    return false;
}

CRect CMapwrightclassicView::ConstrainSizing(CRect rect) const
{
    // The edges pulled past the canvas stop at it; the window moves not.
    const CSize canvas = CanvasSize();
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, canvas.cx);
    rect.bottom = std::min<LONG>(rect.bottom, canvas.cy);
    return Constrain(rect);
}

CRect CMapwrightclassicView::Constrain(CRect rect) const
{
    // At least the least size, at most the canvas; then moved inside it.
    // The canvas's area holds every window already, so a window pushed at
    // its edge stops there (the area grows only by what is stored).
    const CSize canvas = CanvasSize();
    const int cx = std::clamp<int>(rect.Width(), kMinWidth, std::max<int>(kMinWidth, canvas.cx));
    const int cy = std::clamp<int>(rect.Height(), kMinHeight, std::max<int>(kMinHeight, canvas.cy));
    const int left = std::clamp<int>(rect.left, 0, std::max<int>(0, canvas.cx - cx));
    const int top = std::clamp<int>(rect.top, 0, std::max<int>(0, canvas.cy - cy));
    return CRect(left, top, left + cx, top + cy);
}

void CMapwrightclassicView::PlaceWindow(size_t i, CRect rect)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || i >= pDoc->Model().m_windows.size())
        return;
    const CRect placed = Constrain(rect);
    CBusObjWindowData& w = *pDoc->Model().m_windows[i];
    w.m_left = placed.left;
    w.m_top = placed.top;
    w.m_right = placed.right;
    w.m_bottom = placed.bottom;
    pDoc->SetModifiedFlag(TRUE);
    Invalidate();
}

void CMapwrightclassicView::SelectWindow(size_t window, bool bAdd)
{
    SyncFrames();
    // With Ctrl the window's selection turns over and the others stay;
    // without, it alone is selected and no flow stays selected.
    if (CMapwrightclassicDoc* pDoc = GetMapDoc(); pDoc != nullptr && !bAdd)
        for (CDataFlow* pFlow : pDoc->Model().m_links)
            pFlow->m_bSelected = 0;
    for (int w = 0; w < m_frames.GetCount(); ++w) {
        auto& frame = *static_cast<CBusObjFrame*>(m_frames.GetAt(w));
        const bool bThis = static_cast<size_t>(w) == window;
        const bool bSelected = bAdd ? (bThis ? !frame.m_bActive : frame.m_bActive) : bThis;
        if (!bSelected && frame.m_bActive) {
            // A window no longer selected keeps no selected rows.
            frame.m_list.DeselectAll();
            const auto inFrame = [&frame](const CObjMapBODefAttr* pAttr) {
                return frame.m_list.FindData(reinterpret_cast<DWORD_PTR>(pAttr)) >= 0;
            };
            m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), inFrame), m_selection.end());
            if (m_pSelected != nullptr && inFrame(m_pSelected))
                m_pSelected = m_selection.empty() ? nullptr : m_selection.back();
        }
        frame.m_bActive = bSelected;
    }
    Invalidate(FALSE);
}

void CMapwrightclassicView::MirrorSelection() const
{
    SyncFrames();
    // The rows' lists show the selection the view keeps in its order.
    const std::unordered_set<const CObjMapBODefAttr*> chosen(m_selection.begin(), m_selection.end());
    for (int w = 0; w < m_frames.GetCount(); ++w) {
        CTreeListItem& list = static_cast<CBusObjFrame*>(m_frames.GetAt(w))->m_list;
        for (int r = 0; r < list.GetRowCount(); ++r)
            list.SelectRow(r, chosen.count(reinterpret_cast<const CObjMapBODefAttr*>(list.GetItemData(r))) != 0);
    }
}

void CMapwrightclassicView::DragNames(CObjMapBODefAttr* pAttr, DWORD dwKeyState, CStringArray& names) const
{
    constexpr size_t kMostRows = 200;
    names.RemoveAll();
    if (pAttr == nullptr)
        return;
    SyncFrames();
    if (!(dwKeyState & MK_ALT)) {
        const auto addRows = [&names](const CTreeListItem& list) {
            const std::vector<int> rows = list.GetSelectedRows();
            for (size_t r = 0; r < rows.size() && r < kMostRows; ++r)
                if (const auto* pRowAttr = reinterpret_cast<const CObjMapBODefAttr*>(list.GetItemData(rows[r])))
                    names.Add(pRowAttr->GetName());
        };
        const CBusObjFrame* pOwn = nullptr;
        for (int w = 0; w < m_frames.GetCount(); ++w) {
            const auto& frame = *static_cast<CBusObjFrame*>(m_frames.GetAt(w));
            if (frame.m_list.FindData(reinterpret_cast<DWORD_PTR>(pAttr)) >= 0)
                pOwn = &frame;
            if (frame.m_bActive)
                addRows(frame.m_list);
        }
        if (pOwn != nullptr && !pOwn->m_bActive)
            addRows(pOwn->m_list);
    }
    if (names.GetSize() == 0)
        names.Add(pAttr->GetName());
}

void CMapwrightclassicView::OnLButtonDown(UINT nFlags, CPoint clientPoint)
{
    const CPoint point = ClientToCanvas(clientPoint);
    EndCellEditors();
    const Hit hit = HitTest(point);
    m_start = point;
    m_bArmed = false;
    m_bUnselectOnUp = false;
    m_bAloneOnUp = false;
    m_bMenuPoint = false;
    m_bClickedWindow = hit.part != Part::None;
    m_nClickedWindow = hit.window;
    const bool bCtrl = (nFlags & MK_CONTROL) != 0;
    if (hit.part == Part::Row) {
        CTreeListItem& list = FrameOf(hit.window)->m_list;
        const int nRow = list.FindData(reinterpret_cast<DWORD_PTR>(hit.pAttr));
        if (list.GetButtonRect(nRow).PtInRect(point)) {
            // The expand box folds or unfolds the contained business object.
            ExpandAttr(hit.pAttr, !list.IsExpanded(nRow));
            return;
        }
        // The row's window is selected with it (Ctrl adds both); a
        // Ctrl-click on a selected row takes it away only when no drag
        // starts, so the drag takes every selected row. A plain press on a
        // selected row keeps the selection the same way: a drag from it
        // takes every selected row, a release without one leaves the row
        // alone selected.
        const bool bRowSelected = std::find(m_selection.begin(), m_selection.end(), hit.pAttr) != m_selection.end();
        if (!bCtrl && bRowSelected && IsWindowSelected(hit.window)) {
            m_pSelected = hit.pAttr;
            m_bAloneOnUp = true;
        } else {
            if (!IsWindowSelected(hit.window) || !bCtrl)
                SelectWindow(hit.window, bCtrl);
            SelectRow(hit.pAttr, bCtrl);
        }
        m_bArmed = true;
        SetCapture();
        Invalidate();
        return;
    }
    if (hit.part != Part::None) {
        SelectWindow(hit.window, bCtrl);
        if (m_frames.OnLButtonDown(this, nFlags, point))
            return;
    }
    // A click on the canvas: without Ctrl no window stays selected (nor a
    // flow); a flow under the point is selected, Ctrl adds it.
    if (!bCtrl)
        SelectWindow(static_cast<size_t>(-1), false);
    CDataFlow* pFlow = FlowAt(point);
    if (CMapwrightclassicDoc* pDoc = GetMapDoc(); pDoc != nullptr && !bCtrl)
        for (CDataFlow* p : pDoc->Model().m_links)
            p->m_bSelected = 0;
    if (pFlow != nullptr)
        pFlow->m_bSelected = 1;
    Invalidate();
}

void CMapwrightclassicView::OnMouseMove(UINT nFlags, CPoint clientPoint)
{
    const CPoint point = ClientToCanvas(clientPoint);
    SyncFrames(); // a window that went meanwhile is tracked no more
    if (m_frames.OnMouseMove(this, nFlags, point))
        return;
    if (m_bArmed && (std::abs(point.x - m_start.x) > kDragDistance || std::abs(point.y - m_start.y) > kDragDistance)) {
        m_bArmed = false;
        ReleaseCapture();
        BeginRowDrag(m_pSelected);
    }
}

void CMapwrightclassicView::OnLButtonUp(UINT nFlags, CPoint clientPoint)
{
    const CPoint point = ClientToCanvas(clientPoint);
    SyncFrames();
    const bool bFrames = m_frames.OnLButtonUp(this, nFlags, point);
    // Also after a move whose window went meanwhile: the mouse is free again.
    if (!bFrames)
        ReleaseCapture();
    // A Ctrl-click on a selected row that did not start a drag takes the
    // row out of the selection.
    if (m_bArmed && m_bUnselectOnUp && m_pSelected != nullptr) {
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), m_pSelected), m_selection.end());
        m_pSelected = m_selection.empty() ? nullptr : m_selection.back();
        MirrorSelection();
        Invalidate();
    }
    if (m_bArmed && m_bAloneOnUp && m_pSelected != nullptr) {
        SelectWindow(m_nClickedWindow, false);
        SelectRow(m_pSelected, false);
    }
    m_bUnselectOnUp = false;
    m_bAloneOnUp = false;
    m_bArmed = false;
}

void CMapwrightclassicView::UpdateFlowPositions()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return;
    // The rows' places found once for all the flows' ends (a paint's
    // already are).
    RowPlaces places;
    const RowPlaces* pOuter = m_pPlaces;
    if (pOuter == nullptr) {
        places = BuildRowPlaces();
        m_pPlaces = &places;
    }
    const CanvasLocator locator(*this);
    for (CDataFlow* pFlow : pDoc->Model().m_links)
        pFlow->UpdatePosition(&locator);
    m_pPlaces = pOuter;
}

CDataFlow* CMapwrightclassicView::FlowAt(CPoint point) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return nullptr;
    RowPlaces places;
    const RowPlaces* pOuter = m_pPlaces;
    if (pOuter == nullptr) {
        places = BuildRowPlaces();
        m_pPlaces = &places;
    }
    struct PlacesInUse {
        const RowPlaces*& pInUse;
        const RowPlaces* pOuter;
        ~PlacesInUse() { pInUse = pOuter; }
    } inUse{m_pPlaces, pOuter};
    const CanvasLocator locator(*this);
    for (CDataFlow* pFlow : pDoc->Model().m_links) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (pFlow->GetEndPoints(&locator, x1, y1, x2, y2) &&
            DistanceSquared(point, x1, y1, x2, y2) <= kFlowSlack * kFlowSlack)
            return pFlow;
    }
    return nullptr;
}

void CMapwrightclassicView::OnEditDelete()
{
    DeleteSelectedFlows();
}

void CMapwrightclassicView::DeleteSelectedFlows()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return;
    EndCellEditors();
    std::vector<CDataFlow*> selected;
    for (CDataFlow* pFlow : pDoc->Model().m_links)
        if (pFlow->m_bSelected)
            selected.push_back(pFlow);
    std::vector<size_t> windows;
    for (size_t i = 0; i < pDoc->Model().m_windows.size(); ++i)
        if (IsWindowSelected(i))
            windows.push_back(i);
    if (selected.empty() && windows.empty())
        return;
    // The attached debugger keeps the map's rows it halts at: its windows
    // stay while it is attached.
    if (!windows.empty() && GetDebugState().bAttached) {
        AfxMessageBox(DllLoadString(IDS_DETACH_BEFORE_DELETE), MB_OK | MB_ICONSTOP);
        return;
    }
    const CString question =
        !selected.empty() ? CString(CMappingDrop::MessageText(kIdsDeleteFlows)) : DllLoadString(IDS_DELETE_WINDOWS);
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // From the last to the first, each answer for its own flow (not the
    // last answer for all of them); with windows selected too nothing more
    // is asked and the mappings stay.
    std::vector<std::pair<CDataFlow*, bool>> plan;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        CObjMapBODefAttr* pDest = (*it)->m_pDest;
        bool bClear = false;
        if (windows.empty() && pDest != nullptr &&
            (!pDest->GetCode().IsEmpty() || !pDest->GetActionText(false).IsEmpty())) {
            CString text;
            text.Format(CMappingDrop::MessageText(kIdsDeleteMapping), pDest->GetPath(false, false).GetString());
            const int nAnswer = AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
            if (nAnswer == IDCANCEL)
                return;
            bClear = nAnswer == IDYES;
        }
        plan.emplace_back(*it, bClear);
    }
    for (auto [pFlow, bClear] : plan) {
        if (bClear && pFlow->m_pDest != nullptr) {
            pFlow->m_pDest->SetActionText(CString());
            pFlow->m_pDest->SetCode(CString());
            pFlow->m_pDest->ClearOperation(OpNone);
        }
        pDoc->Model().RemoveLink(pFlow);
    }
    // The windows last to first, each with its flows.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        RemoveWindow(*it);
    SyncFrames();
    for (int w = 0; w < m_frames.GetCount(); ++w)
        m_frames.GetAt(w)->m_bActive = false;
    ClearRowSelection();
    pDoc->SetModifiedFlag(TRUE);
    Invalidate();
}

DROPEFFECT CMapwrightclassicView::BeginRowDrag(CObjMapBODefAttr* pAttr)
{
    if (pAttr == nullptr)
        return DROPEFFECT_NONE;
    DragPayload payload;
    payload.nProcessId = static_cast<std::uint32_t>(::getpid());
    payload.strPath = pAttr->GetPath(false, false);
    const std::vector<BYTE> bytes = EncodeDragPayload(payload);
    HGLOBAL hMem = GlobalAlloc(GHND, bytes.size());
    if (hMem == nullptr)
        return DROPEFFECT_NONE;
    std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
    GlobalUnlock(hMem);
    COleDataSource source;
    source.CacheGlobalData(AttributeFormat(), hMem);
    // The drag shows the names of the rows it takes.
    CStringArray names;
    DragNames(pAttr, GetKeyState(VK_MENU) < 0 ? MK_ALT : 0, names);
    const std::unique_ptr<CImageList> pImage(CTreeListItem::CreateDragImage(names));
    CDropSourceBusObj dropSource(pImage.get());
    const DROPEFFECT effect =
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, nullptr, &dropSource);
    m_hover.Leave();
    // Whether or not it was dropped, the lists show again as they are.
    Invalidate();
    return effect;
}

// The destination or temporary attribute under the point, or null.
CObjMapBODefAttr* CMapwrightclassicView::TargetAt(CPoint point) const
{
    const Hit hit = HitTest(point);
    if (hit.part != Part::Row || hit.pAttr == nullptr || hit.pAttr->m_pOwner == nullptr)
        return nullptr;
    const CObjMapBODef* pTop = hit.pAttr->m_pOwner;
    while (pTop->m_pParentAttr != nullptr && pTop->m_pParentAttr->m_pOwner != nullptr)
        pTop = pTop->m_pParentAttr->m_pOwner;
    return pTop->GetRole() == SlotSource ? nullptr : hit.pAttr;
}

DWORD CMapwrightclassicView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnDragOver(pDataObject, dwKeyState, point);
}

DWORD CMapwrightclassicView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint clientPoint)
{
    const CPoint point = ClientToCanvas(clientPoint);
    // A drag resting over a list unfolds or scrolls it, whatever it carries.
    const Hit over = HitTest(point);
    CTreeListItem* pList = over.part == Part::Row || over.part == Part::None ? ListOf(over.window) : nullptr;
    m_hover.Over(pList != nullptr && pList->m_rect.PtInRect(point) ? pList : nullptr, point);
    if (pDataObject != nullptr && pDataObject->IsDataAvailable(BusObjFormat()))
        return HitTest(point).part == Part::None ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (pDataObject == nullptr || !pDataObject->IsDataAvailable(AttributeFormat()) || TargetAt(point) == nullptr)
        return DROPEFFECT_NONE;
    return GetDropEffect(dwKeyState);
}

void CMapwrightclassicView::OnDragLeave()
{
    m_hover.Leave();
    CView::OnDragLeave();
}

BOOL CMapwrightclassicView::OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint clientPoint)
{
    const CPoint point = ClientToCanvas(clientPoint);
    m_hover.Leave();
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || pDataObject == nullptr)
        return FALSE;
    auto payloadOf = [pDataObject](CLIPFORMAT format) -> std::optional<DragPayload> {
        HGLOBAL hMem = pDataObject->GetGlobalData(format);
        if (hMem == nullptr)
            return std::nullopt;
        std::vector<BYTE> bytes(GlobalSize(hMem));
        std::memcpy(bytes.data(), GlobalLock(hMem), bytes.size());
        GlobalUnlock(hMem);
        GlobalFree(hMem);
        return DecodeDragPayload(bytes.data(), bytes.size());
    };
    if (pDataObject->IsDataAvailable(BusObjFormat())) {
        const std::optional<DragPayload> busObj = payloadOf(BusObjFormat());
        if (!busObj || busObj->nProcessId != static_cast<std::uint32_t>(::getpid())) {
            AfxMessageBox(MessageText(kIdsPayloadForeign), MB_OK | MB_ICONSTOP);
            return FALSE;
        }
        return DropBusObj(busObj->strPath, clientPoint) != nullptr;
    }
    CObjMapBODefAttr* pDest = TargetAt(point);
    if (pDest == nullptr)
        return FALSE;
    const std::optional<DragPayload> payload = payloadOf(AttributeFormat());
    if (!payload)
        return FALSE;
    UINT nMessage = 0;
    CObjMapBODefAttr* pSource =
        ResolveDragPayload(pDoc->Model(), *payload, static_cast<std::uint32_t>(::getpid()), nMessage);
    if (pSource == nullptr) {
        // From another process, or the attribute is gone (a refresh).
        AfxMessageBox(MessageText(nMessage), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    BoxPrompt prompt;
    srvlink::CRZServer* pServer = Server();
    // The translator's calls run aside: the canvas keeps serving its events,
    // and a server that does not answer is given up with one box.
    CServerWait wait(pServer != nullptr ? pServer->name(srvlink::RZ_NAME_FORM) : CString());
    CMappingDrop::Dialogs dialogs;
    dialogs.split = [this, pServer, &prompt, &wait](CObjMapBODefAttr& source, CObjMapBODefAttr& dest, CString& code) {
        CDlgSplit dlg(source, dest, pServer, prompt, this);
        dlg.m_run = wait.Runner();
        if (dlg.DoModal() != IDOK || wait.GivenUp())
            return false;
        code = dlg.m_strGeneratedCode;
        return true;
    };
    dialogs.join = [this, pServer, &prompt, &wait](const std::vector<CObjMapBODefAttr*>& sources,
                                                   CObjMapBODefAttr& dest, CString& code) {
        CDlgJoin dlg(sources, dest, pServer, prompt, this);
        dlg.m_run = wait.Runner();
        if (dlg.DoModal() != IDOK || wait.GivenUp())
            return false;
        code = dlg.m_strCode;
        return true;
    };
    dialogs.findMaps = [&wait](const CString& fromType, const CString& toType, std::vector<SubmapCandidate>& maps) {
        auto pFound = std::make_shared<std::vector<SubmapCandidate>>();
        auto pOk = std::make_shared<bool>(false);
        srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
        if (!wait.Run([pDm, pFound, pOk, fromType, toType] {
                CStringArray sources, destinations, names, types;
                sources.Add(fromType);
                destinations.Add(toType);
                *pOk = pDm->GetMapsBySignature(&sources, &destinations, names, types) != 0;
                for (INT_PTR i = 0; i < names.GetSize(); ++i)
                    pFound->push_back({names.GetAt(i), i < types.GetSize() ? types.GetAt(i) : CString()});
            }))
            return false;
        maps = *pFound;
        return *pOk;
    };
    dialogs.submap = [this](const std::vector<SubmapCandidate>& maps, CString& name, CString& type,
                            CString& condition) {
        CDlgSubMaps chooser(maps, this);
        if (chooser.DoModal() != IDOK)
            return false;
        CDlgCondSubmap conditionDialog(this);
        if (conditionDialog.DoModal() != IDOK)
            return false;
        name = chooser.m_strChosenName;
        type = chooser.m_strChosenType;
        condition = conditionDialog.m_strCondition;
        return true;
    };
    CClassicPreferences prefs;
    prefs.Read();
    const std::vector<CObjMapBODefAttr*> sources = CollectSources(*pSource, prefs.m_bMultiSource != 0);
    if (!CMappingDrop::DropSources(pDoc->Model(), sources, *pSource, *pDest, dropEffect, pServer, prompt, dialogs,
                                   wait.Runner()))
        return FALSE;
    pDoc->SetModifiedFlag(TRUE);
    ClearRowSelection();
    return TRUE;
}

void CMapwrightclassicView::OnDraw(CDC* pDC)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return;
    const CNativeMapModel& model = pDoc->Model();
    // The scroll bars follow the windows (the model may change under the
    // view); a change paints once more.
    UpdateScrollSizes();
    // The hint stands only over an empty canvas, never over a window's rows.
    if (m_pCueCard != nullptr && m_pCueCard->GetSafeHwnd() != nullptr)
        m_pCueCard->ShowWindow(model.m_windows.empty() ? SW_SHOWNA : SW_HIDE);
    MirrorSelection();
    // Every row's place found once for this paint (the flows' ends look
    // theirs up); forgotten when the paint ends.
    const RowPlaces places = BuildRowPlaces();
    struct PlacesInUse {
        const RowPlaces*& pInUse;
        ~PlacesInUse() { pInUse = nullptr; }
    } inUse{m_pPlaces};
    m_pPlaces = &places;
    m_frames.Draw(pDC);
    UpdateFlowPositions();
    for (const CDataFlow* pFlow : pDoc->Model().m_links)
        if (pFlow->m_bVisible)
            DrawFlow(pDC, FlowPens::Standard(), *pFlow);
}

void CMapwrightclassicView::SelectAttr(CObjMapBODefAttr* pAttr)
{
    m_pSelected = pAttr;
    ScrollToAttr(pAttr);
    Invalidate();
}

void CMapwrightclassicView::ScrollToAttr(const CObjMapBODefAttr* pAttr)
{
    CRect row;
    size_t window = static_cast<size_t>(-1);
    if (RowPlaceOf(pAttr, row, window))
        ScrollIntoView(row);
    else if (window != static_cast<size_t>(-1))
        ScrollIntoView(WindowRect(window)); // its row is scrolled away in its list
}

} // namespace mapwrightclassic
