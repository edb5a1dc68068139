#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicapp/cdlgjoin.h>
#include <mapwrightclassicapp/cdlgsplit.h>
#include <mapwrightclassicapp/cdlgsubmaps.h>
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

#include <afx/cdc.h>
#include <afx/msgbox.h>
#include <afx/clipboard.h>
#include <afx/cstringarray.h>
#include <win/globalmem.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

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

IMPLEMENT_DYNCREATE(CMapwrightclassicView, CView)

BEGIN_MESSAGE_MAP(CMapwrightclassicView, CView)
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
END_MESSAGE_MAP()

CMapwrightclassicView::CMapwrightclassicView() = default;
CMapwrightclassicView::~CMapwrightclassicView() = default;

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

CBusObjWindowData* CMapwrightclassicView::DropBusObj(const CString& strName, CPoint point)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    srvlink::CRZServer* pServer = Server();
    if (pDoc == nullptr || pServer == nullptr || strName.IsEmpty())
        return nullptr;
    CRect client;
    GetClientRect(&client);
    const BYTE kind = point.x > client.Width() / 2 ? SlotDestination : SlotSource;
    CBusObjWindowData* pWindow = pDoc->Model().AddWindow(strName, kind, point.x, point.y, pServer);
    CObjMapBODef& def = *pWindow->m_pDef;
    {
        // The server access library tells a definition it cannot find in
        // its one box; the reports of the reads behind it are kept.
        srvlink::KeptReports quiet;
        def.ExpandChildren(pServer);
    }
    if (def.GetAttrCount() == 0) {
        // The server has no definition of that name (its access library
        // has said so), or one with nothing to map: no window.
        pDoc->Model().m_windows.pop_back();
        delete pWindow;
        return nullptr;
    }
    const size_t i = pDoc->Model().m_windows.size() - 1;
    PlaceWindow(i, WindowRect(i));
    return pWindow;
}

DROPEFFECT CMapwrightclassicView::GetDropEffect(DWORD dwKeyState)
{
    if (dwKeyState & MK_CONTROL)
        return DROPEFFECT_COPY;
    if (dwKeyState & MK_ALT)
        return DROPEFFECT_MOVE;
    return DROPEFFECT_LINK;
}

CMapwrightclassicDoc* CMapwrightclassicView::GetMapDoc() const
{
    return dynamic_cast<CMapwrightclassicDoc*>(m_pDocument);
}

int CMapwrightclassicView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_dropTarget.Register(this);
    return 0;
}

void CMapwrightclassicView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CMapwrightclassicDoc* pDoc = GetMapDoc())
        pDoc->m_windowRect = [this](size_t i) { return WindowRect(i); };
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

CRect CMapwrightclassicView::RowRect(const CObjMapBODefAttr* pAttr) const
{
    CRect row;
    size_t nWindow = 0;
    return RowPlaceOf(pAttr, row, nWindow) ? row : CRect();
}

bool CMapwrightclassicView::RowPlaceOf(const CObjMapBODefAttr* pAttr, CRect& row, size_t& window) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || pAttr == nullptr)
        return false;
    if (m_pPlaces != nullptr) {
        const auto it = m_pPlaces->find(pAttr);
        if (it == m_pPlaces->end())
            return false;
        row = it->second.row;
        window = it->second.window;
        return true;
    }
    for (size_t w = 0; w < pDoc->Model().m_windows.size(); ++w) {
        const CRect frame = WindowRect(w);
        const std::vector<Row> rows = RowsOf(w);
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].pAttr != pAttr)
                continue;
            const int top = frame.top + kCaptionHeight + static_cast<int>(r) * kRowHeight;
            if (top + kRowHeight > frame.bottom)
                return false; // below the window's end
            row = CRect(frame.left, top, frame.right, top + kRowHeight);
            window = w;
            return true;
        }
    }
    return false;
}

CMapwrightclassicView::RowPlaces CMapwrightclassicView::BuildRowPlaces() const
{
    RowPlaces places;
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return places;
    for (size_t w = 0; w < pDoc->Model().m_windows.size(); ++w) {
        const CRect frame = WindowRect(w);
        const std::vector<Row> rows = RowsOf(w);
        for (size_t r = 0; r < rows.size(); ++r) {
            const int top = frame.top + kCaptionHeight + static_cast<int>(r) * kRowHeight;
            if (top + kRowHeight > frame.bottom)
                break; // the rest lies below the window's end
            // A row listed twice keeps its first place, as the walk finds it.
            places.emplace(rows[r].pAttr, RowPlace{CRect(frame.left, top, frame.right, top + kRowHeight), w});
        }
    }
    return places;
}

CMapwrightclassicView::Hit CMapwrightclassicView::HitTest(CPoint point) const
{
    Hit hit;
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return hit;
    // The last window drawn lies on top.
    for (size_t w = pDoc->Model().m_windows.size(); w-- > 0;) {
        const CRect frame = WindowRect(w);
        if (!frame.PtInRect(point))
            continue;
        hit.window = w;
        if (point.x >= frame.right - kGripSize && point.y >= frame.bottom - kGripSize) {
            hit.part = Part::Grip;
        } else if (point.y < frame.top + kCaptionHeight) {
            hit.part = Part::Caption;
        } else {
            const size_t r = static_cast<size_t>((point.y - frame.top - kCaptionHeight) / kRowHeight);
            const std::vector<Row> rows = RowsOf(w);
            if (r < rows.size()) {
                hit.part = Part::Row;
                hit.pAttr = rows[r].pAttr;
            }
        }
        return hit;
    }
    return hit;
}

void CMapwrightclassicView::PlaceWindow(size_t i, CRect rect)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || i >= pDoc->Model().m_windows.size())
        return;
    CRect client;
    GetClientRect(&client);
    // At least the least size, at most the canvas; then moved inside it.
    const int cx = std::clamp(rect.Width(), kMinWidth, std::max<int>(kMinWidth, client.Width()));
    const int cy = std::clamp(rect.Height(), kMinHeight, std::max<int>(kMinHeight, client.Height()));
    const int left = std::clamp<int>(rect.left, 0, std::max<int>(0, client.right - cx));
    const int top = std::clamp<int>(rect.top, 0, std::max<int>(0, client.bottom - cy));
    CBusObjWindowData& w = *pDoc->Model().m_windows[i];
    w.m_left = left;
    w.m_top = top;
    w.m_right = left + cx;
    w.m_bottom = top + cy;
    pDoc->SetModifiedFlag(TRUE);
    Invalidate();
}

void CMapwrightclassicView::OnLButtonDown(UINT nFlags, CPoint point)
{
    EndCellEditors();
    const Hit hit = HitTest(point);
    m_start = point;
    m_window = hit.window;
    m_bClickedWindow = hit.part != Part::None;
    m_nClickedWindow = hit.window;
    m_startRect = WindowRect(hit.window);
    switch (hit.part) {
    case Part::Caption: m_mode = Mode::Moving; break;
    case Part::Grip: m_mode = Mode::Sizing; break;
    case Part::Row:
        SelectRow(hit.pAttr, (nFlags & MK_CONTROL) != 0);
        m_mode = Mode::Armed;
        Invalidate();
        break;
    default: {
        m_mode = Mode::None;
        // A flow under the point is selected; Ctrl adds it to the others.
        CDataFlow* pFlow = FlowAt(point);
        if (CMapwrightclassicDoc* pDoc = GetMapDoc(); pDoc != nullptr && !(nFlags & MK_CONTROL))
            for (CDataFlow* p : pDoc->Model().m_links)
                p->m_bSelected = 0;
        if (pFlow != nullptr)
            pFlow->m_bSelected = 1;
        Invalidate();
        break;
    }
    }
    if (m_mode != Mode::None)
        SetCapture();
}

void CMapwrightclassicView::OnMouseMove(UINT, CPoint point)
{
    const int dx = point.x - m_start.x;
    const int dy = point.y - m_start.y;
    switch (m_mode) {
    case Mode::Moving:
        PlaceWindow(m_window, CRect(m_startRect.left + dx, m_startRect.top + dy, m_startRect.right + dx,
                                    m_startRect.bottom + dy));
        break;
    case Mode::Sizing:
        PlaceWindow(m_window,
                    CRect(m_startRect.left, m_startRect.top, m_startRect.right + dx, m_startRect.bottom + dy));
        break;
    case Mode::Armed:
        if (std::abs(dx) > kDragDistance || std::abs(dy) > kDragDistance) {
            m_mode = Mode::None;
            ReleaseCapture();
            BeginRowDrag(m_pSelected);
        }
        break;
    default: break;
    }
}

void CMapwrightclassicView::OnLButtonUp(UINT, CPoint)
{
    if (m_mode != Mode::None)
        ReleaseCapture();
    // A Ctrl-click on a selected row that did not start a drag takes the
    // row out of the selection.
    if (m_mode == Mode::Armed && m_bUnselectOnUp && m_pSelected != nullptr) {
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), m_pSelected), m_selection.end());
        m_pSelected = m_selection.empty() ? nullptr : m_selection.back();
        Invalidate();
    }
    m_bUnselectOnUp = false;
    m_mode = Mode::None;
}

void CMapwrightclassicView::UpdateFlowPositions()
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return;
    const CanvasLocator locator(*this);
    for (CDataFlow* pFlow : pDoc->Model().m_links)
        pFlow->UpdatePosition(&locator);
}

CDataFlow* CMapwrightclassicView::FlowAt(CPoint point) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return nullptr;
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
    std::vector<CDataFlow*> selected;
    for (CDataFlow* pFlow : pDoc->Model().m_links)
        if (pFlow->m_bSelected)
            selected.push_back(pFlow);
    if (selected.empty() ||
        AfxMessageBox(CMappingDrop::MessageText(kIdsDeleteFlows), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // From the last to the first, each answer for its own flow (not the
    // last answer for all of them).
    std::vector<std::pair<CDataFlow*, bool>> plan;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        CObjMapBODefAttr* pDest = (*it)->m_pDest;
        bool bClear = false;
        if (pDest != nullptr && (!pDest->GetCode().IsEmpty() || !pDest->GetActionText(false).IsEmpty())) {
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
    return source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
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

DWORD CMapwrightclassicView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (pDataObject != nullptr && pDataObject->IsDataAvailable(BusObjFormat()))
        return HitTest(point).part == Part::None ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (pDataObject == nullptr || !pDataObject->IsDataAvailable(AttributeFormat()) || TargetAt(point) == nullptr)
        return DROPEFFECT_NONE;
    return GetDropEffect(dwKeyState);
}

BOOL CMapwrightclassicView::OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point)
{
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
        return DropBusObj(busObj->strPath, point) != nullptr;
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
    // The hint stands only over an empty canvas, never over a window's rows.
    if (m_pCueCard != nullptr && m_pCueCard->GetSafeHwnd() != nullptr)
        m_pCueCard->ShowWindow(model.m_windows.empty() ? SW_SHOWNA : SW_HIDE);
    // Every row's place found once for this paint (the rows and the flows'
    // ends look theirs up); forgotten when the paint ends.
    const RowPlaces places = BuildRowPlaces();
    struct PlacesInUse {
        const RowPlaces*& pInUse;
        ~PlacesInUse() { pInUse = nullptr; }
    } inUse{m_pPlaces};
    m_pPlaces = &places;
    for (size_t i = 0; i < model.m_windows.size(); ++i) {
        const CRect frame = WindowRect(i);
        const CObjMapBODef& def = *model.m_windows[i]->m_pDef;
        pDC->Rectangle(&frame);
        pDC->FillSolidRect(frame.left + 1, frame.top + 1, frame.Width() - 2, kCaptionHeight - 1, RGB(63, 111, 181));
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->SetBkMode(TRANSPARENT);
        pDC->TextOut(frame.left + 4, frame.top + 3, def.GetVarName() + ": " + def.GetName());
        pDC->SetTextColor(RGB(0, 0, 0));
        const std::vector<Row> rows = RowsOf(i);
        for (size_t r = 0; r < rows.size(); ++r) {
            const CRect row = RowRect(rows[r].pAttr);
            if (row.IsRectEmpty())
                break;
            if (std::find(m_selection.begin(), m_selection.end(), rows[r].pAttr) != m_selection.end())
                pDC->FillSolidRect(row.left + 1, row.top, row.Width() - 2, row.Height(), RGB(204, 220, 245));
            // The debugger's marks: the halt's row in yellow, a breakpoint
            // a red square at the row's left.
            if (rows[r].pAttr->m_nBreakpoint == 2)
                pDC->FillSolidRect(row.left + 1, row.top, row.Width() - 2, row.Height(), RGB(255, 236, 128));
            if (rows[r].pAttr->m_nBreakpoint != 0)
                pDC->FillSolidRect(row.left + 1, row.top + row.Height() / 2 - 2, 3, 5, RGB(200, 0, 0));
            if (def.GetRole() == SlotTemporary) {
                // Name, type and the action's first line in their columns.
                const CString cells[3] = {rows[r].pAttr->GetName(), rows[r].pAttr->IattrType(),
                                          rows[r].pAttr->GetActionText(true)};
                int x = row.left + 4;
                for (int c = 0; c < 3; ++c) {
                    pDC->TextOut(x, row.top + 2, cells[c]);
                    x += kTmpColumns[c];
                }
                continue;
            }
            CString text = rows[r].pAttr->GetName();
            const CString action = rows[r].pAttr->GetActionText(true);
            if (!action.IsEmpty())
                text += "  " + action;
            pDC->TextOut(row.left + 4 + rows[r].depth * kIndent, row.top + 2, text);
        }
        pDC->MoveTo(frame.right - kGripSize, frame.bottom - 2);
        pDC->LineTo(frame.right - 2, frame.bottom - kGripSize);
    }
    UpdateFlowPositions();
    for (const CDataFlow* pFlow : model.m_links)
        if (pFlow->m_bVisible)
            DrawFlow(pDC, FlowPens::Standard(), *pFlow);
}

void CMapwrightclassicView::SelectAttr(CObjMapBODefAttr* pAttr)
{
    m_pSelected = pAttr;
    Invalidate();
}

} // namespace mapwrightclassic
