/*
 * Shows the inputs and outputs of functions and ports, and turns a drag from an output to an input
 * into a link. CCtrlParamOut starts the drag with its id as the data; CCtrlParamIn reads the id
 * back, asks its owner window by message, and keeps the accepted link in m_inLink. CCtrlPort holds
 * one input and one output under its own id and relays link messages to its owner. Ids travel as
 * text pointers in message parameters, so these messages have to be sent, not posted.
 */
#include <blockwright/cctrlparam.h>

#include <blockwright/clinkdropsource.h>

#include "ctrlpaint_p.h"

#include <blockwright/aemessages.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cobjport.h>

#include <afx/cdc.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <QPainter>

#include <cstring>
#include <memory>

namespace blockwright {

namespace {

constexpr const char* PARAM_IN_CLASS = "Graphical_ParamInCtrl";
constexpr const char* PARAM_OUT_CLASS = "Graphical_ParamOutCtrl";
constexpr const char* PORT_CLASS = "Graphical_PortCtrl";

// The dragged output's id: the text of the link format; "" without one.
CString ReadLinkText(COleDataObject* pDataObject)
{
    CEditorProfile* pProfile = GetEditorProfile();
    if (pDataObject == nullptr || pProfile == nullptr)
        return CString();
    const auto cf = static_cast<CLIPFORMAT>(pProfile->GetFuncLinkFormat());
    // The handle from GetGlobalData belongs to the caller, so the GlobalFree below runs even when
    // the lock fails.
    HGLOBAL hData = pDataObject->GetGlobalData(cf);
    if (hData == nullptr)
        return CString();
    CString strText;
    // Data, never an address: at most the block's bytes, up to the first zero.
    if (const auto* pBytes = static_cast<const char*>(GlobalLock(hData))) {
        const std::size_t nSize = GlobalSize(hData);
        // A 6-byte block holding A12 and then zeros yields 3 characters; a block with no zero at
        // all yields nSize characters.
        strText = CString(pBytes, static_cast<int>(strnlen(pBytes, nSize)));
        GlobalUnlock(hData);
    }
    GlobalFree(hData);
    return strText;
}

} // namespace

// CCtrlParam

IMPLEMENT_DYNAMIC(CCtrlParam, CGraphicalCtrl)

CCtrlParam::CCtrlParam(bool bInput, const CString& strId, const CString& strName, const CString& strLabel)
    : CGraphicalCtrl(strId),
      m_strName(strName),
      m_strLabel(strLabel)
{
    m_nKind = KIND_PARAM;
    m_layout.bInput = bInput;
}

// For a parameter that belongs to a port. The base class gets NO_ID, and GetId answers with the
// port's id instead.
CCtrlParam::CCtrlParam(bool bInput, const CString& strPortId)
    : CGraphicalCtrl(NO_ID),
      m_bPortOwned(true),
      m_strPortId(strPortId)
{
    m_nKind = KIND_PARAM;
    m_layout.bInput = bInput;
}

CString CCtrlParam::GetId() const
{
    // Messages and comparisons have to use GetId, not m_strId: the input and output of port P7
    // both answer P7, while their m_strId was set from NO_ID.
    return m_bPortOwned ? m_strPortId : m_strId;
}

void CCtrlParam::MeasureLabel()
{
    const CEditorSettings& settings = CtrlSettings();
    // The zero size also makes Paint skip the text, since it draws a label only when label.cx is
    // above 0.
    m_layout.label = settings.bShowParamName ? MeasureCtrlText(settings.paramLabelFont, m_strLabel) : SIZE{0, 0};
}

void CCtrlParam::BuildRegion(CCtrlShape& shape)
{
    shape = m_layout.GetShape();
}

BOOL CCtrlParam::CreateCtrlWindow(CWnd* pParent, const POINT*)
{
    const bool bInput = m_layout.bInput;
    const POINT origin{0, 0};
    if (!CreatePlain(bInput ? PARAM_IN_CLASS : PARAM_OUT_CLASS, bInput ? "Param In" : "ParamOutCtrl", 0, pParent,
                     &origin, 0, 0))
        return FALSE;
    // The label is measured first because the shape comes from m_layout, which includes the label
    // size.
    MeasureLabel();
    ApplyShape();
    return TRUE;
}

POINT CCtrlParam::GetAnchorPoint()
{
    // The layout gives the point in client coordinates at the current zoom. It becomes a screen
    // point only when the window exists; before that the client point is returned as it is, so a
    // caller that needs screen coordinates has to check IsCreated.
    CPoint pt = m_layout.GetAnchor(m_nZoom);
    if (IsCreated())
        ClientToScreen(&pt);
    return pt;
}

POINT CCtrlParam::GetStubPoint()
{
    CPoint pt = m_layout.GetStub(m_nZoom);
    if (IsCreated())
        ClientToScreen(&pt);
    return pt;
}

void CCtrlParam::Paint(CDC* pDC)
{
    QPainter* pPainter = BeginCtrlPaint(pDC, m_nZoom);
    if (pPainter == nullptr)
        return;
    const CEditorSettings& settings = CtrlSettings();
    const RECT symbol = m_layout.GetSymbolRect();
    pPainter->drawImage(QPointF(symbol.left, symbol.top), KeyedImage(ParamSymbolImage(), settings.bmpTransparentColor));
    if (m_layout.label.cx > 0) {
        pPainter->setRenderHint(QPainter::TextAntialiasing, settings.bTextLabelAntiAliased);
        pPainter->setFont(MakeCtrlFont(settings.paramLabelFont));
        pPainter->setPen(ArgbColor(settings.textLabelColor));
        DrawCtrlText(*pPainter, m_layout.GetLabelRect(), m_strLabel);
    }
    if (m_bSelected)
        PaintSelection(*pPainter, symbol, true);
}

// CCtrlParamIn

IMPLEMENT_DYNAMIC(CCtrlParamIn, CCtrlParam)

BEGIN_MESSAGE_MAP(CCtrlParamIn, CCtrlParam)
    ON_MESSAGE(WM_AE_OBJECTREMOVED, OnObjectRemoved)
END_MESSAGE_MAP()

CCtrlParamIn::CCtrlParamIn(const CString& strId, const CString& strName, const CString& strLabel)
    : CCtrlParam(true, strId, strName, strLabel)
{
    RegisterCtrlClass(PARAM_IN_CLASS, true);
}

CCtrlParamIn::CCtrlParamIn(const CString& strPortId) : CCtrlParam(true, strPortId)
{
    RegisterCtrlClass(PARAM_IN_CLASS, true);
}

CCtrlParamIn::~CCtrlParamIn() = default;

BOOL CCtrlParamIn::CreateCtrlWindow(CWnd* pParent, const POINT* pPos)
{
    if (!CCtrlParam::CreateCtrlWindow(pParent, pPos))
        return FALSE;
    // Links are dropped here: the window's drop target hands them over.
    m_bDropTarget = true;
    return TRUE;
}

DROPEFFECT CCtrlParamIn::OnCtrlDragOver(COleDataObject* pDataObject, DWORD, CPoint)
{
    const CString strText = ReadLinkText(pDataObject);
    // Data without the link format reads as an empty text, so a foreign drag is refused without
    // asking the owner.
    if (strText.IsEmpty() || m_pOwnerWnd == nullptr)
        return DROPEFFECT_NONE;
    const CString strId = GetId();
    // wParam is the dragged output's id and lParam this input's id. Any nonzero answer allows the
    // drop.
    const LRESULT lResult =
        m_pOwnerWnd->SendMessage(WM_AE_LINKDRAGOVER, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strText)),
                                 reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strId)));
    return lResult != 0 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CCtrlParamIn::OnCtrlDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint)
{
    return DropLink(ReadLinkText(pDataObject));
}

BOOL CCtrlParamIn::DropLink(const CString& strSourceId)
{
    if (strSourceId.IsEmpty() || m_pOwnerWnd == nullptr)
        return FALSE;
    const CString strId = GetId();
    // The owner answers with the address of the new link's id text, or 0 to refuse. On a refusal
    // m_inLink keeps what it held.
    const LRESULT lLink =
        m_pOwnerWnd->SendMessage(WM_AE_LINKDROP, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strSourceId)),
                                 reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strId)));
    if (lLink == 0)
        return FALSE;
    // Copied at once: the next SendMessage runs owner code again, and the returned address is not
    // needed after this line.
    const CString strLinkId(reinterpret_cast<LPCTSTR>(lLink));
    const LRESULT lType =
        m_pOwnerWnd->SendMessage(WM_AE_LINKSOURCETYPE, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strSourceId)));
    // A missing type is not a failure: the link is stored with an empty type and the drop still
    // succeeds.
    const CString strType = lType != 0 ? CString(reinterpret_cast<LPCTSTR>(lType)) : CString();
    m_inLink.SetLink(strLinkId, strSourceId, strType);
    return TRUE;
}

LRESULT CCtrlParamIn::OnObjectRemoved(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return 0;
    const CString strId(reinterpret_cast<LPCTSTR>(wParam));
    // The removed id is tried as the link itself first, and as the link's source only if that did
    // not match. The result is 1 even when neither did.
    if (!m_inLink.ClearIfLink(strId))
        m_inLink.ClearIfFrom(strId);
    return 1;
}

// CCtrlParamOut

IMPLEMENT_DYNAMIC(CCtrlParamOut, CCtrlParam)

BEGIN_MESSAGE_MAP(CCtrlParamOut, CCtrlParam)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CCtrlParamOut::CCtrlParamOut(const CString& strId, const CString& strName, const CString& strLabel)
    : CCtrlParam(false, strId, strName, strLabel)
{
    RegisterCtrlClass(PARAM_OUT_CLASS, true);
}

CCtrlParamOut::CCtrlParamOut(const CString& strPortId) : CCtrlParam(false, strPortId)
{
    RegisterCtrlClass(PARAM_OUT_CLASS, true);
}

void CCtrlParamOut::OnMouseMove(UINT nFlags, CPoint point)
{
    CEditorProfile* pProfile = GetEditorProfile();
    if ((nFlags & MK_LBUTTON) == 0 || pProfile == nullptr) {
        CGraphicalCtrl::OnMouseMove(nFlags, point);
        return;
    }
    // The output's id as a zero-terminated text in the link format.
    const CString strId = GetId();
    // One byte more than the text, all zeroed, so the terminator is there without being written:
    // A12 takes 4 bytes, of which 3 are copied. If the lock fails the block stays zero, and an
    // input reads it as empty and refuses it.
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<std::size_t>(strId.GetLength()) + 1);
    if (hData == nullptr)
        return;
    if (void* pBytes = GlobalLock(hData)) {
        std::memcpy(pBytes, static_cast<LPCTSTR>(strId), static_cast<std::size_t>(strId.GetLength()));
        GlobalUnlock(hData);
    }
    auto pSource = std::make_unique<COleDataSource>();
    // The data source takes over hData here, so this method must not free it afterwards.
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(pProfile->GetFuncLinkFormat()), hData);
    // The line follows the pointer on the canvas from the anchor.
    const POINT anchor = GetAnchorPoint();
    CLinkDropSource dropSource(GetViewWnd(), GetTopLevelParent(), anchor.x, anchor.y);
    // An empty rectangle contains no point, so there is no start area the pointer has to leave
    // before the drag begins.
    const CRect empty(0, 0, 0, 0);
    pSource->DoDragDrop(DROPEFFECT_COPY, &empty, &dropSource);
}

// CCtrlPort

IMPLEMENT_DYNAMIC(CCtrlPort, CGraphicalCtrl)

BEGIN_MESSAGE_MAP(CCtrlPort, CGraphicalCtrl)
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_AE_LINKDROP, OnRelay)
    ON_MESSAGE(WM_AE_LINKDRAGOVER, OnRelay)
    ON_MESSAGE(WM_AE_LINKSOURCETYPE, OnRelay)
    ON_MESSAGE(WM_AE_CTRLFOCUSED, OnParamFocused)
END_MESSAGE_MAP()

CCtrlPort::CCtrlPort(int nRole, const CString& strName, const CString& strId)
    : CGraphicalCtrl(strId),
      m_nRole(nRole),
      m_strName(strName)
{
    m_nKind = KIND_PORT;
    m_bMovable = true;
    RegisterCtrlClass(PORT_CLASS, false);
}

CCtrlPort::~CCtrlPort()
{
    delete m_pIn;
    delete m_pOut;
}

void CCtrlPort::SetInLink(const CInLinks& link)
{
    // m_pIn is made in CreateCtrlWindow; a link set before that is dropped silently.
    if (m_pIn != nullptr)
        m_pIn->SetInLink(link);
}

void CCtrlPort::SetInLink(const CString& strLinkId, const CString& strFromId, const CString& strFromType)
{
    if (m_pIn != nullptr)
        m_pIn->SetInLink(strLinkId, strFromId, strFromType);
}

void CCtrlPort::GetInLink(CInLinks& link) const
{
    // Without an input control the caller's link is left unchanged, so it should hold a sensible
    // value beforehand.
    if (m_pIn != nullptr)
        m_pIn->GetInLink(link);
}

bool CCtrlPort::HasParam(const CString& strId) const
{
    // Both controls are built with the port's id, so comparing through GetId matches that id and
    // not one of their own.
    return (m_pIn != nullptr && m_pIn->GetId() == strId) || (m_pOut != nullptr && m_pOut->GetId() == strId);
}

void CCtrlPort::BindPort(CObjPort* pPort)
{
    SetObject(pPort);
    if (pPort == nullptr)
        return;
    SetRemovable(pPort->IsPerm() ? FALSE : TRUE);
    // The link is held by the input control, so binding has to come after the window is created.
    // Bound earlier, the port gets its object and removable flag but not the link.
    SetInLink(pPort->GetInLink());
}

BOOL CCtrlPort::CreateCtrlWindow(CWnd* pParent, const POINT* pPos)
{
    if (!CreatePlain(PORT_CLASS, "Port In", 0, pParent, pPos, 200, 200))
        return FALSE;
    // The port owns both controls and deletes them in its destructor. Unlike in CCtrlFunc, no
    // SetOwnerWnd call follows; link messages that reach the port are passed on by OnRelay.
    m_pIn = new CCtrlParamIn(m_strId);
    m_pOut = new CCtrlParamOut(m_strId);
    m_pIn->CreateCtrl(this, nullptr, 100);
    m_pOut->CreateCtrl(this, nullptr, 100);
    m_pIn->SetViewWnd(pParent);
    m_pOut->SetViewWnd(pParent);
    const CEditorSettings& settings = CtrlSettings();
    m_layout.bShowLabel = settings.bFuncLabel;
    m_layout.label = settings.bFuncLabel ? MeasureCtrlText(settings.funcLabelFont, m_strName) : SIZE{0, 0};
    // Both controls exist and the label is measured by now; the layout needs all three sizes.
    ApplyShape();
    return TRUE;
}

void CCtrlPort::BuildRegion(CCtrlShape& shape)
{
    // Before CreateCtrlWindow has made the controls, the layout keeps the sizes it already has. As
    // in CCtrlFunc, right and bottom serve as the size, counted from the child's origin.
    if (m_pIn != nullptr) {
        const RECT r = m_pIn->GetLayout().GetShape().GetBounds();
        m_layout.input = SIZE{r.right, r.bottom};
    }
    if (m_pOut != nullptr) {
        const RECT r = m_pOut->GetLayout().GetShape().GetBounds();
        m_layout.output = SIZE{r.right, r.bottom};
    }
    m_layout.Layout();
    shape = m_layout.shape;
}

void CCtrlPort::ApplyShape()
{
    CGraphicalCtrl::ApplyShape();
    if (!IsCreated())
        return;
    // The children are placed after the base call, from rectangles taken at the current zoom; a
    // child without a window is passed over.
    if (m_pIn != nullptr && m_pIn->IsCreated()) {
        const RECT r = m_layout.GetInputWindow(m_nZoom);
        m_pIn->SetWindowPos(nullptr, r.left, r.top, RectWidth(r), RectHeight(r), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_pOut != nullptr && m_pOut->IsCreated()) {
        const RECT r = m_layout.GetOutputWindow(m_nZoom);
        m_pOut->SetWindowPos(nullptr, r.left, r.top, RectWidth(r), RectHeight(r), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CCtrlPort::Paint(CDC* pDC)
{
    QPainter* pPainter = BeginCtrlPaint(pDC, m_nZoom);
    if (pPainter == nullptr)
        return;
    const CEditorSettings& settings = CtrlSettings();
    const RECT symbol = m_layout.GetSymbolRect();
    pPainter->fillRect(ToQRectF(symbol), ArgbColor(settings.canvasBackground));
    pPainter->drawImage(QPointF(symbol.left, symbol.top),
                        KeyedImage(PortSymbolImage(m_nRole), settings.bmpTransparentColor));
    if (m_bSelected)
        PaintSelection(*pPainter, symbol, true);
    if (m_layout.bShowLabel && m_layout.label.cx > 0) {
        const RECT label = m_layout.GetLabelRect();
        pPainter->fillRect(ToQRectF(label), ArgbColor(settings.canvasBackground));
        pPainter->setRenderHint(QPainter::TextAntialiasing, settings.bFuncLabelAntiAliased);
        pPainter->setFont(MakeCtrlFont(settings.funcLabelFont));
        pPainter->setPen(ArgbColor(settings.funcLabelBrush));
        DrawCtrlText(*pPainter, label, m_strName);
        if (m_bSelected)
            PaintSelection(*pPainter, label, true);
    }
}

void CCtrlPort::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The id is kept in a local so that the address sent stays valid for the whole call. Only an
    // answer of 0 leads to the base class handling.
    const CString strId = GetId();
    LRESULT lResult = 0;
    if (m_pOwnerWnd != nullptr && m_pOwnerWnd->GetSafeHwnd() != nullptr)
        lResult = m_pOwnerWnd->SendMessage(WM_AE_CTRLDBLCLK, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strId)));
    if (lResult == 0)
        CGraphicalCtrl::OnLButtonDblClk(nFlags, point);
}

LRESULT CCtrlPort::OnRelay(WPARAM wParam, LPARAM lParam)
{
    // One handler serves three messages, so the number to forward is read from MFC's current
    // message. The parameters go on unchanged, and the owner's result returns to the sender: for a
    // link drop that is the id text DropLink reads. Without an owner the 0 counts as a refusal.
    const MSG* pMsg = GetCurrentMessage();
    if (pMsg == nullptr || m_pOwnerWnd == nullptr || m_pOwnerWnd->GetSafeHwnd() == nullptr)
        return 0;
    return m_pOwnerWnd->SendMessage(pMsg->message, wParam, lParam);
}

LRESULT CCtrlPort::OnParamFocused(WPARAM wParam, LPARAM)
{
    if (wParam == 0 || !HasParam(CString(reinterpret_cast<LPCTSTR>(wParam))))
        return 0;
    // The owner is told about the port, not about the parameter inside it. An id that is not this
    // port's is answered with 0 and goes no further.
    SendToOwner(WM_AE_CTRLFOCUSED);
    return 1;
}

} // namespace blockwright
