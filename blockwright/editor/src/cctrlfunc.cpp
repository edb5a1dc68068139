/*
 * Shows a function call as a block image with a label, and owns one child control for each
 * parameter the call holds. CreateCtrlWindow picks the image, makes the parameter controls and
 * ends in SetLabel, which measures the text and applies the shape. BuildRegion feeds the
 * children's sizes into m_layout, and ApplyShape and Paint read positions back from it.
 * Double-clicks are offered to the owner window first.
 */
#include <blockwright/cctrlfunc.h>

#include "ctrlpaint_p.h"

#include <blockwright/aemessages.h>
#include <blockwright/cblockres.h>
#include <blockwright/cctrlparam.h>
#include <blockwright/cfuncblocks.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/csessionprofile.h>

#include <afx/cdc.h>
#include <afx/winmsg.h>

#include <QPainter>

namespace blockwright {

namespace {

constexpr const char* FUNC_CLASS = "Graphical_FuncCtrl";
constexpr int LABEL_PADDING = 4;
// The mark of a call with sub-activities.
constexpr ARGB SUBGRAPH_MARK = 0xFF399A39;

// A parameter's label: the block's translation of its name, else the name.
CString ParamLabel(const CString& strBlockPath, const CString& strName)
{
    CString strLabel;
    if (CBlockRes* pRes = CBlockRes::GetInstance())
        strLabel = pRes->GetParamTranslation(strBlockPath, strName);
    return strLabel.IsEmpty() ? strName : strLabel;
}

} // namespace

IMPLEMENT_DYNAMIC(CCtrlFunc, CGraphicalCtrl)

BEGIN_MESSAGE_MAP(CCtrlFunc, CGraphicalCtrl)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CCtrlFunc::CCtrlFunc(CObjFunc* pFunc, const CString& strId) : CGraphicalCtrl(strId), m_pFunc(pFunc)
{
    m_nKind = KIND_FUNC;
    m_bMovable = true;
    m_pObject = pFunc;
    RegisterCtrlClass(FUNC_CLASS, true);
}

CCtrlFunc::~CCtrlFunc()
{
    // The window is destroyed while the parameter controls still exist. The arrays hold raw
    // pointers owned by this object, so the controls are deleted by hand.
    if (IsCreated())
        DestroyWindow();
    for (INT_PTR i = 0; i < m_arrInputs.GetSize(); ++i)
        delete m_arrInputs[i];
    for (INT_PTR i = 0; i < m_arrOutputs.GetSize(); ++i)
        delete m_arrOutputs[i];
}

BOOL CCtrlFunc::CreateCtrlWindow(CWnd* pParent, const POINT* pPos)
{
    if (!CreatePlain(FUNC_CLASS, "Func Block", WS_EX_TRANSPARENT, pParent, pPos, 0, 0))
        return FALSE;
    m_pImage = nullptr;
    if (CSessionProfile* pProfile = GetSessionProfile(); pProfile != nullptr && m_pFunc != nullptr) {
        if (CFuncBlock* pBlock = pProfile->GetFuncBlock(m_pFunc->GetPath()))
            m_pImage = pBlock->GetImage();
    }
    // m_pImage is borrowed from the profile's block or from the default and is not deleted here. A
    // missing profile, a missing block and a null image all end at the default, so the size below
    // is read through a valid pointer.
    if (m_pImage == nullptr || m_pImage->isNull())
        m_pImage = &DefaultBlockImage();
    m_layout.image = SIZE{m_pImage->width(), m_pImage->height()};
    if (m_pFunc != nullptr) {
        // The parameters in the definition's order; one the call does not
        // hold gets no control.
        CObjParams inputs;
        CObjParams outputs;
        m_pFunc->GetInputParams(inputs);
        m_pFunc->GetOutputParams(outputs);
        for (INT_PTR i = 0; i < inputs.GetSize(); ++i) {
            CObjParam* pParam = inputs[i];
            if (pParam == nullptr)
                continue;
            auto* pCtrl =
                new CCtrlParamIn(pParam->GetId(), pParam->GetName(), ParamLabel(m_pFunc->GetPath(), pParam->GetName()));
            pCtrl->CreateCtrl(this, nullptr, 100);
            // Owner and view are the block's parent, not the block itself, so link messages from a
            // parameter do not pass through this class.
            pCtrl->SetOwnerWnd(pParent);
            pCtrl->SetViewWnd(pParent);
            pCtrl->SetObject(pParam);
            pCtrl->SetInLink(pParam->GetInLink());
            m_arrInputs.Add(pCtrl);
        }
        for (INT_PTR i = 0; i < outputs.GetSize(); ++i) {
            CObjParam* pParam = outputs[i];
            if (pParam == nullptr)
                continue;
            auto* pCtrl = new CCtrlParamOut(pParam->GetId(), pParam->GetName(),
                                            ParamLabel(m_pFunc->GetPath(), pParam->GetName()));
            pCtrl->CreateCtrl(this, nullptr, 100);
            pCtrl->SetOwnerWnd(pParent);
            pCtrl->SetViewWnd(pParent);
            pCtrl->SetObject(pParam);
            m_arrOutputs.Add(pCtrl);
        }
    }
    // SetLabel ends in ApplyShape, which works on the parameter controls, so this has to follow
    // both loops.
    SetLabel(m_pFunc != nullptr ? m_pFunc->GetDisplayName() : CString());
    return TRUE;
}

void CCtrlFunc::SetLabel(const CString& strLabel)
{
    m_strLabel = strLabel;
    // Without a window only the text is kept, and CreateCtrlWindow later replaces it with the
    // function's display name.
    if (!IsCreated())
        return;
    const CEditorSettings& settings = CtrlSettings();
    m_layout.bShowLabel = settings.bFuncLabel;
    if (settings.bFuncLabel) {
        const SIZE text = MeasureCtrlText(settings.funcLabelFont, strLabel);
        // The padding is the total for both sides: a text of 50 by 12 gives a box of 54 by 16.
        m_layout.labelBox = SIZE{text.cx + LABEL_PADDING, text.cy + LABEL_PADDING};
    }
    ApplyShape();
    Invalidate(FALSE);
}

RECT CCtrlFunc::GetLabelBox() const
{
    // Position and size packed in a RECT: right and bottom hold the width and height, not edges. A
    // box at 10,70 sized 54 by 16 comes back as 10,70,54,16.
    return RECT{m_layout.labelPos.x, m_layout.labelPos.y, m_layout.labelBox.cx, m_layout.labelBox.cy};
}

void CCtrlFunc::BuildRegion(CCtrlShape& shape)
{
    // The lists are refilled from scratch, else a second run would append each child again and
    // break the match by index in ApplyShape.
    m_layout.inputs.clear();
    m_layout.outputs.clear();
    for (INT_PTR i = 0; i < m_arrInputs.GetSize(); ++i) {
        // The size counts from the child's origin, not from its bounds: bounds of 2,3,40,16 give
        // 40 by 16, not 38 by 13.
        const RECT r = m_arrInputs[i]->GetLayout().GetShape().GetBounds();
        m_layout.inputs.push_back(SIZE{r.right, r.bottom});
    }
    for (INT_PTR i = 0; i < m_arrOutputs.GetSize(); ++i) {
        const RECT r = m_arrOutputs[i]->GetLayout().GetShape().GetBounds();
        m_layout.outputs.push_back(SIZE{r.right, r.bottom});
    }
    m_layout.Layout();
    shape = m_layout.shape;
}

void CCtrlFunc::ApplyShape()
{
    CGraphicalCtrl::ApplyShape();
    if (!IsCreated())
        return;
    // Rectangle i belongs to control i, in the order BuildRegion added the sizes. The second bound
    // in the loop ends it early if the layout holds fewer entries than the array.
    const std::vector<RECT> inputs = m_layout.GetInputWindows(m_nZoom);
    for (INT_PTR i = 0; i < m_arrInputs.GetSize() && static_cast<size_t>(i) < inputs.size(); ++i) {
        const RECT& r = inputs[static_cast<size_t>(i)];
        m_arrInputs[i]->SetWindowPos(nullptr, r.left, r.top, RectWidth(r), RectHeight(r),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const std::vector<RECT> outputs = m_layout.GetOutputWindows(m_nZoom);
    for (INT_PTR i = 0; i < m_arrOutputs.GetSize() && static_cast<size_t>(i) < outputs.size(); ++i) {
        const RECT& r = outputs[static_cast<size_t>(i)];
        m_arrOutputs[i]->SetWindowPos(nullptr, r.left, r.top, RectWidth(r), RectHeight(r),
                                      SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CCtrlFunc::Paint(CDC* pDC)
{
    QPainter* pPainter = BeginCtrlPaint(pDC, m_nZoom);
    if (pPainter == nullptr)
        return;
    const CEditorSettings& settings = CtrlSettings();
    // Layout rectangles are used without zoom here, since BeginCtrlPaint was given it; ApplyShape
    // has to pass m_nZoom for the child windows.
    const RECT image = m_layout.GetImageRect();
    if (m_pImage != nullptr)
        pPainter->drawImage(ToQRectF(image), KeyedImage(*m_pImage, settings.bmpTransparentColor));
    if (m_pFunc != nullptr && m_pFunc->HasSubGraphs()) {
        pPainter->setPen(Qt::NoPen);
        pPainter->setBrush(ArgbColor(SUBGRAPH_MARK));
        // A dot 5 units wide, 4 units in from the right and bottom edges: with image.right at 64
        // it spans 55 to 60.
        pPainter->drawEllipse(QRectF(image.right - 9, image.bottom - 9, 5, 5));
    }
    if (m_bSelected)
        PaintSelection(*pPainter, image, true);
    if (m_layout.bShowLabel) {
        const RECT label = m_layout.GetLabelRect();
        pPainter->fillRect(ToQRectF(label), ArgbColor(settings.canvasBackground));
        pPainter->setRenderHint(QPainter::TextAntialiasing, settings.bFuncLabelAntiAliased);
        pPainter->setFont(MakeCtrlFont(settings.funcLabelFont));
        pPainter->setPen(ArgbColor(settings.text));
        DrawCtrlText(*pPainter, label, m_strLabel);
        if (m_bSelected)
            PaintSelection(*pPainter, label, true);
    }
}

void CCtrlFunc::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const CString strId = GetId();
    LRESULT lResult = 0;
    // The message carries the address of the local strId, which is valid only until SendMessage
    // returns, so it must not be posted. A result of 0 means the owner did not handle it, and the
    // base class does.
    if (m_pOwnerWnd != nullptr && m_pOwnerWnd->GetSafeHwnd() != nullptr)
        lResult = m_pOwnerWnd->SendMessage(WM_AE_CTRLDBLCLK, reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(strId)));
    if (lResult == 0)
        CGraphicalCtrl::OnLButtonDblClk(nFlags, point);
}

} // namespace blockwright
