/*
 * Makes the control that shows an activity object and gives host windows access to the scene
 * holding such controls. CreateCanvasCtrl picks the control class by the object's type, binds the
 * two and creates the control at the object's place. The remaining functions look up the host's
 * scene and pass on messages, painting, hit tests and the count; on a host without a scene they do
 * nothing or answer null or 0.
 */
#include <blockwright/canvasctrls.h>

#include "ctrlscene_p.h"

#include <blockwright/cobjfunc.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>

#include <afx/cdc.h>

#include <QPainter>

#include <memory>

namespace blockwright {

namespace {

// The default size of a new note.
constexpr int NOTE_DEFAULT_WIDTH = 150;
constexpr int NOTE_DEFAULT_HEIGHT = 100;

} // namespace

CGraphicalCtrl* CreateCanvasCtrl(CActivityObject* pObject, CWnd* pParent, int nZoom, POINT ptScroll)
{
    if (pObject == nullptr || pParent == nullptr)
        return nullptr;
    const RECT rect = pObject->GetRect();
    // Held here until the end, so each early return after this frees a half-made control.
    std::unique_ptr<CGraphicalCtrl> pCtrl;
    if (auto* pFunc = dynamic_cast<CObjFunc*>(pObject)) {
        pCtrl = std::make_unique<CCtrlFunc>(pFunc, pFunc->GetId());
    } else if (auto* pPort = dynamic_cast<CObjPort*>(pObject)) {
        auto pPortCtrl = std::make_unique<CCtrlPort>(pPort->GetRole(), pPort->GetName(), pPort->GetId());
        pPortCtrl->SetObject(pPort);
        pCtrl = std::move(pPortCtrl);
    } else if (auto* pConstant = dynamic_cast<CObjConstant*>(pObject)) {
        auto pConstantCtrl = std::make_unique<CCtrlConstant>(pConstant->GetId());
        pConstantCtrl->BindConstant(pConstant);
        pCtrl = std::move(pConstantCtrl);
    } else if (auto* pNote = dynamic_cast<CObjSticky*>(pObject)) {
        // A note without a usable size keeps its top left corner and gets the default: one at (40,
        // 30) becomes (40, 30, 190, 130).
        RECT noteRect = rect;
        if (RectWidth(noteRect) <= 0 || RectHeight(noteRect) <= 0)
            noteRect = MakeRect(rect.left, rect.top, NOTE_DEFAULT_WIDTH, NOTE_DEFAULT_HEIGHT);
        auto pNoteCtrl = std::make_unique<CCtrlTextNote>(pNote->GetKindText(), pNote->GetId(), noteRect.left,
                                                         noteRect.top, noteRect.right, noteRect.bottom);
        pNoteCtrl->BindNote(pNote);
        pNoteCtrl->SetNoteSize(RectWidth(noteRect), RectHeight(noteRect));
        pCtrl = std::move(pNoteCtrl);
    } else {
        // Other objects get no control here. Links are among them, since they need the controls at
        // both ends.
        return nullptr;
    }
    pCtrl->SetOrigin(POINT{rect.left, rect.top});
    // Created at 100 % where the origin stands less the scroll position;
    // the zoom then moves it to the zoomed origin.
    const POINT pos{rect.left - ptScroll.x, rect.top - ptScroll.y};
    if (!pCtrl->CreateCtrl(pParent, &pos, nZoom))
        return nullptr;
    // The port is bound again once the control has been created. The cast holds because a
    // CCtrlPort is made above only from a CObjPort.
    if (auto* pPortCtrl = dynamic_cast<CCtrlPort*>(pCtrl.get()))
        pPortCtrl->BindPort(static_cast<CObjPort*>(pObject));
    // The caller owns the control from here on.
    return pCtrl.release();
}

void SendMessageToCtrls(CWnd* pHost, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    if (CCtrlScene* pScene = CCtrlScene::Of(pHost, false))
        pScene->SendToCtrls(message, wParam, lParam, bDeep != FALSE);
}

void PaintCanvasCtrls(CWnd* pHost, CDC* pDC, const RECT& rectClient)
{
    CCtrlScene* pScene = CCtrlScene::Of(pHost, false);
    QPainter* pPainter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (pScene == nullptr || pPainter == nullptr)
        return;
    const QPoint scroll = pScene->Scroll();
    // The scene is laid out in canvas coordinates, so the painter moves back by the scroll
    // position and the area forward by it. Scrolled by 100, client columns 0 to 400 show scene
    // columns 100 to 500. The restore keeps the shift from the caller's later drawing.
    pPainter->save();
    pPainter->translate(-scroll);
    pScene->RenderInto(pPainter, QRect(rectClient.left, rectClient.top, rectClient.right - rectClient.left,
                                       rectClient.bottom - rectClient.top)
                                     .translated(scroll));
    pPainter->restore();
}

CGraphicalCtrl* CanvasCtrlAt(CWnd* pHost, POINT ptClient, POINT* pLocal)
{
    CCtrlScene* pScene = CCtrlScene::Of(pHost, false);
    return pScene != nullptr ? pScene->CtrlAt(ptClient, pLocal) : nullptr;
}

int CanvasCtrlCount(CWnd* pHost)
{
    CCtrlScene* pScene = CCtrlScene::Of(pHost, false);
    return pScene != nullptr ? static_cast<int>(pScene->CtrlCount()) : 0;
}

} // namespace blockwright
