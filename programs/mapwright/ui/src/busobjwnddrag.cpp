// The business object grid's drags and drops: starting the drag of the
// selected rows, the drop kind of the modifier keys, the drag image, and
// the operation a drop creates.
#include <mapwrightui/cbusobjwnd.h>

#include <mapwrightui/busobjdragdrop.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>

#include <utils/operation.h>

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/cimagelist.h>
#include <afx/cmenu.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace mapwright {
namespace {

constexpr DWORD kDropKeyBits = MK_SHIFT | MK_CONTROL | MK_ALT;

DWORD BoDropKeyMask(int nKind)
{
    if (CMapwrightHost* pHost = GetMapwrightHost())
        return pHost->GetDropKeyMask(nKind);
    return nKind == BOGRID_DROP_COPY ? MK_CONTROL : nKind == BOGRID_DROP_SPLIT ? MK_ALT : 0;
}

} // namespace

BOOL CBusObjWnd::OnDragRowsStart(ROWCOL nRow, ROWCOL /*nCol*/)
{
    if (!IsDataRow(nRow) || GetRowValue(nRow).IsEmpty())
        return FALSE;
    const bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    if (!bCtrl && m_pCanvas != nullptr) {
        const bool bWasActive = m_bActive;
        m_pCanvas->SetWindowsSelected(FALSE);
        m_pCanvas->SelectAllLinks(FALSE);
        if (bWasActive)
            SetActive(true);
        m_pCanvas->RepaintCanvas();
    }
    SelectRow(nRow, true, bCtrl);
    Redraw();
    if (m_pCanvas == nullptr || m_pCanvas->CollectSelectedAttrs() == 0)
        return FALSE;

    const CStringArray& ids = m_pCanvas->GetSelectedAttrs();
    std::unique_ptr<CImageList> pImage(MakeDragImage(ids));
    COleDataSource source;
    if (HGLOBAL hRecord = m_pCanvas->CreateSelectedAttrsHandle())
        source.CacheGlobalData(GetAttrDragFormat(), hRecord);
    CDropSourceBusObj dropSource(pImage.get());
    const DROPEFFECT effect =
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, nullptr, &dropSource);
    if (effect == DROPEFFECT_NONE) {
        source.Empty();
        m_pCanvas->ClearSelectedAttrs();
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    return TRUE;
}

int CBusObjWnd::GetDropKind(DWORD dwKeyState, CPoint point)
{
    if (RowFromClientPoint(point) == 0)
        return BOGRID_DROP_NONE;
    const DWORD dwKeys = dwKeyState & kDropKeyBits;
    for (const int nKind : {BOGRID_DROP_COPY, BOGRID_DROP_SPLIT, BOGRID_DROP_CUSTOM})
        if (dwKeys == BoDropKeyMask(nKind))
            return nKind;
    return BOGRID_DROP_NONE;
}

CImageList* CBusObjWnd::MakeDragImage(const CStringArray& ids)
{
    if (ids.IsEmpty() || GetSafeHwnd() == nullptr)
        return nullptr;
    CClientDC dcWnd(this);
    int nWidth = 1;
    int nHeight = 1;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const CSize size = dcWnd.GetTextExtent(ids[i]);
        nWidth = std::max(nWidth, static_cast<int>(size.cx));
        nHeight = std::max(nHeight, static_cast<int>(size.cy));
    }
    const int nTotal = nHeight * static_cast<int>(ids.GetSize());
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&dcWnd, nWidth, nTotal))
        return nullptr;
    {
        CDC dc;
        dc.CreateCompatibleDC(&dcWnd);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, nWidth, nTotal, RGB(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            CRect rect(0, static_cast<int>(i) * nHeight, nWidth, static_cast<int>(i + 1) * nHeight);
            dc.DrawText(ids[i], &rect, DT_SINGLELINE);
        }
        dc.SelectObject(pOld);
    }
    auto pImages = std::make_unique<CImageList>();
    if (!pImages->Create(nWidth, nTotal, ILC_COLOR32 | ILC_MASK, 1, 2) ||
        pImages->Add(&bitmap, static_cast<CBitmap*>(nullptr)) < 0)
        return nullptr;
    return pImages.release();
}

bool CBusObjWnd::CreateOperation(const CStringArray& sources, const CString& strDest, int nDropKind)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr || sources.IsEmpty() || strDest.IsEmpty() || nDropKind == BOGRID_DROP_NONE)
        return false;
    COperationBase::BOAttrPath destination;
    if (!pDoc->MakeAttrPath(strDest, destination))
        return false;
    std::vector<COperationBase::BOAttrPath> paths;
    for (INT_PTR i = 0; i < sources.GetSize(); ++i) {
        COperationBase::BOAttrPath path;
        if (!pDoc->MakeAttrPath(sources[i], path))
            return false;
        paths.push_back(path);
    }

    std::unique_ptr<COperationBase> pOperation;
    bool bCheckConversions = false;
    bool bDialog = false;
    switch (nDropKind) {
    case BOGRID_DROP_COPY:
        if (paths.size() == 1) {
            if (paths[0].m_bBusObj && destination.m_bBusObj) {
                pOperation = std::make_unique<COperationSubMap>();
                bDialog = true;
            } else if (paths[0].m_bBusObj || destination.m_bBusObj) {
                return false;
            } else {
                pOperation = std::make_unique<COperationCopy>();
                bCheckConversions = true;
            }
        } else {
            const bool bAgree = std::all_of(paths.begin(), paths.end(), [&destination](const auto& path) {
                return path.m_bBusObj == destination.m_bBusObj;
            });
            if (!bAgree)
                return false;
            if (destination.m_bBusObj) {
                pOperation = std::make_unique<COperationSubMap>();
            } else {
                pOperation = std::make_unique<COperationJoin>();
                bCheckConversions = true;
            }
            bDialog = true;
        }
        break;
    case BOGRID_DROP_SPLIT:
        if (paths.size() != 1)
            return false;
        if (!paths[0].m_bBusObj && !destination.m_bBusObj) {
            auto pSplit = std::make_unique<COperationSplit>();
            pSplit->m_nSplitIndex = 0;
            pOperation = std::move(pSplit);
            bCheckConversions = true;
        } else if (paths[0].m_bBusObj && destination.m_bBusObj) {
            pOperation = std::make_unique<COperationIdentity>();
        } else {
            return false;
        }
        bDialog = true;
        break;
    case BOGRID_DROP_CUSTOM: pOperation = std::make_unique<COperationCustom>(); break;
    default: return false;
    }

    pDoc->InitNewOperation(pOperation.get());
    for (const COperationBase::BOAttrPath& path : paths)
        pOperation->m_sources.Add(path);
    pOperation->m_destination = destination;
    if (bCheckConversions && !pDoc->CheckOperationConversions(pOperation.get()))
        return false;
    bool bOpenCode = false;
    if (bDialog) {
        CMapwrightHost* pHost = GetMapwrightHost();
        const int nResult = pHost != nullptr ? pHost->RunOperationDialog(pOperation.get()) : IDCANCEL;
        if (nResult != IDOK && nResult != 3)
            return false;
        bOpenCode = nResult == 3;
    }
    COperationBase* pAdded = pOperation.get();
    if (!pDoc->AddOperation(pAdded))
        return false;
    pOperation.release(); // the document owns it now
    if (m_pCanvas != nullptr)
        m_pCanvas->AddLinksForOperation(pAdded);
    pDoc->SetModifiedFlag(TRUE);
    if (bOpenCode)
        pDoc->OpenOperationCode(strDest);
    return true;
}

DWORD CBusObjWnd::OnGridDragEnter(COleDataObject* /*pDataObject*/, DWORD /*dwKeyState*/, CPoint /*point*/)
{
    return DROPEFFECT_NONE;
}

DWORD CBusObjWnd::OnGridDragOver(COleDataObject* /*pDataObject*/, DWORD /*dwKeyState*/, CPoint /*point*/)
{
    return DROPEFFECT_NONE;
}

BOOL CBusObjWnd::OnGridDrop(COleDataObject* /*pDataObject*/, DWORD /*dropEffect*/, CPoint /*point*/)
{
    return FALSE;
}

} // namespace mapwright
