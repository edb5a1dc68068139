// What the canvas view asks of its controls beyond the control base: making
// the control of an object, a link between two controls, the parameter
// controls inside a control, the connector a link starts or ends at, a
// link's crossing of a rectangle and whether a window is an in-place edit.
// The concrete controls come from canvasctrls.h; until that header is in the
// tree the view makes no control (every operation answers "none").
#pragma once

#include <blockwright/ccanvasedit.h>
#include <blockwright/cgraphicalctrl.h>

#include <memory>
#include <vector>

#if __has_include(<blockwright/canvasctrls.h>)
#include <blockwright/canvasctrls.h>
#define BW_HAVE_CANVAS_CTRLS 1
#else
#define BW_HAVE_CANVAS_CTRLS 0
#endif

namespace blockwright {

class CActivityObject;

namespace canvas {

// The control of a call, constant, port or note, created in the view at
// the object's place; null for other objects or a failure.
inline CGraphicalCtrl* MakeCtrl(CActivityObject* pObject, CWnd* pView, int nZoom, POINT scroll)
{
#if BW_HAVE_CANVAS_CTRLS
    return CreateCanvasCtrl(pObject, pView, nZoom, scroll);
#else
    (void)pObject, (void)pView, (void)nZoom, (void)scroll;
    return nullptr;
#endif
}

// A link's control between two connectors, created in the view.
inline CGraphicalCtrl* MakeLink(CActivityObject* pLink, CGraphicalCtrl* pFrom, CGraphicalCtrl* pTo, CWnd* pView,
                                int nZoom)
{
#if BW_HAVE_CANVAS_CTRLS
    auto pCtrl = std::make_unique<CCtrlLink>(pLink->GetId(), pFrom, pTo);
    pCtrl->SetObject(pLink);
    if (!pCtrl->CreateCtrl(pView, nullptr, nZoom))
        return nullptr;
    return pCtrl.release();
#else
    (void)pLink, (void)pFrom, (void)pTo, (void)pView, (void)nZoom;
    return nullptr;
#endif
}

// The parameter controls a control holds (a call's inputs and outputs).
inline void CollectParams(CGraphicalCtrl* pCtrl, std::vector<CGraphicalCtrl*>& params)
{
#if BW_HAVE_CANVAS_CTRLS
    if (auto* pFunc = dynamic_cast<CCtrlFunc*>(pCtrl)) {
        for (CGraphicalCtrl* pParam : pFunc->GetInputPorts())
            params.push_back(pParam);
        for (CGraphicalCtrl* pParam : pFunc->GetOutputPorts())
            params.push_back(pParam);
    }
#else
    (void)pCtrl, (void)params;
#endif
}

// Where a link from the control starts: a constant's or port's output connector.
inline CGraphicalCtrl* LinkSource(CGraphicalCtrl* pCtrl)
{
#if BW_HAVE_CANVAS_CTRLS
    if (auto* pConstant = dynamic_cast<CCtrlConstant*>(pCtrl))
        return pConstant->GetOutputPort();
    if (auto* pPort = dynamic_cast<CCtrlPort*>(pCtrl))
        return pPort->GetOutputPort();
#endif
    return pCtrl;
}

// Where a link into the control ends: a port's input connector.
inline CGraphicalCtrl* LinkTarget(CGraphicalCtrl* pCtrl)
{
#if BW_HAVE_CANVAS_CTRLS
    if (auto* pPort = dynamic_cast<CCtrlPort*>(pCtrl))
        return pPort->GetInputPort();
#endif
    return pCtrl;
}

// Whether a link control's path meets a rectangle (its client coordinates).
inline bool LinkCrosses(CGraphicalCtrl* pCtrl, const RECT& rect)
{
#if BW_HAVE_CANVAS_CTRLS
    if (auto* pLink = dynamic_cast<CCtrlLink*>(pCtrl))
        return pLink->IntersectsRect(rect);
#else
    (void)pCtrl, (void)rect;
#endif
    return false;
}

} // namespace canvas
} // namespace blockwright
