// The drag record, the payload that names the running drag, and the drop
// sources with their drag image.
#include <relwrighttrees/cdataobject.h>

#include <afx/cimagelist.h>
#include <afx/clipboard.h>
#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <unistd.h>

#include <cstring>

namespace relwright {
namespace {

// The one drag this process runs, and its token.
CDataObject* g_pRunning = nullptr;
// Token 0 means that no drag runs: the counter below is raised before use, so the first drag gets
// 1.
std::uint64_t g_nRunningToken = 0;
std::uint64_t g_nLastToken = 0;

} // namespace

CDataObject::~CDataObject() = default;

// Makes the record the running one and keeps what ran before, so that an outer drag is restored
// when one begun inside it ends. The record must outlive this object.
CRunningDrag::CRunningDrag(CDataObject* pRecord)
    : m_nToken(++g_nLastToken),
      m_pPrevious(g_pRunning),
      m_nPreviousToken(g_nRunningToken)
{
    g_pRunning = pRecord;
    g_nRunningToken = m_nToken;
}

CRunningDrag::~CRunningDrag()
{
    g_pRunning = m_pPrevious;
    g_nRunningToken = m_nPreviousToken;
}

// The block goes to the caller, and both trees hand it to their data source; null when no memory
// is had. It names the drag by token and process, not by the record's address.
HGLOBAL CRunningDrag::MakePayload() const
{
    HGLOBAL hBlock = GlobalAlloc(GHND, sizeof(DragPayload));
    if (hBlock == nullptr)
        return nullptr;
    DragPayload payload{m_nToken, static_cast<std::int64_t>(::getpid())};
    std::memcpy(GlobalLock(hBlock), &payload, sizeof payload);
    GlobalUnlock(hBlock);
    return hBlock;
}

CLIPFORMAT CRunningDrag::PayloadFormat()
{
    static const CLIPFORMAT cf = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Relwright drag record"));
    return cf;
}

// Gives the record only when the payload is whole and carries this process's id and the running
// drag's token: once drag 6 runs, a payload with token 5 gives null.
CDataObject* CRunningDrag::RecordOf(COleDataObject* pDataObject)
{
    if (pDataObject == nullptr || g_pRunning == nullptr || !pDataObject->IsDataAvailable(PayloadFormat()))
        return nullptr;
    HGLOBAL hBlock = pDataObject->GetGlobalData(PayloadFormat());
    if (hBlock == nullptr)
        return nullptr;
    DragPayload payload{};
    const bool whole = GlobalSize(hBlock) >= sizeof payload;
    if (whole)
        std::memcpy(&payload, GlobalLock(hBlock), sizeof payload);
    GlobalUnlock(hBlock);
    // The payload has been copied, so the block is freed before the checks, whether they accept it
    // or not.
    GlobalFree(hBlock);
    if (!whole || payload.process != static_cast<std::int64_t>(::getpid()) || payload.token != g_nRunningToken)
        return nullptr;
    return g_pRunning;
}

BOOL CDropSourceBusObj::OnBeginDrag(CWnd* pWnd)
{
    if (m_pDragImage != nullptr) {
        CImageList::DragShowNolock(TRUE);
        m_pDragImage->BeginDrag(0, CPoint(0, 0));
        CPoint pt;
        GetCursorPos(&pt);
        CImageList::DragEnter(nullptr, pt);
    }
    return COleDropSource::OnBeginDrag(pWnd);
}

SCODE CDropSourceBusObj::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    CPoint pt;
    GetCursorPos(&pt);
    // Escape, the right button and the left one let go all end the drag, and the image is taken
    // down before the result is returned.
    if (bEscapePressed || (dwKeyState & MK_RBUTTON) != 0 || (dwKeyState & MK_LBUTTON) == 0) {
        if (m_pDragImage != nullptr) {
            CImageList::DragLeave(nullptr);
            CImageList::EndDrag();
        }
    } else if (m_pDragImage != nullptr) {
        CImageList::DragMove(pt);
    }
    // The right button gives the drag up, as Escape does.
    if ((dwKeyState & MK_RBUTTON) != 0)
        return DRAGDROP_S_CANCEL;
    return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
}

SCODE CDropSourceBusObj::GiveFeedback(DROPEFFECT dropEffect)
{
    return COleDropSource::GiveFeedback(dropEffect);
}

} // namespace relwright
