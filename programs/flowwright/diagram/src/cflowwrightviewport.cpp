// The viewport of a diagram window: settings between model and screen, the
// diagram's size in printer pages, and the component under a point.
#include <flowwrightdiagram/cdlgdiagramsize.h>
#include <flowwrightdiagram/cflowwrightcontroller.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cflowwrightmodel.h>

#include <afx/cframewnd.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>

#include <cmath>
#include <vector>

namespace flowwright {

IMPLEMENT_DYNCREATE(CFlowwrightViewport, CODViewport)

BEGIN_MESSAGE_MAP(CFlowwrightViewport, CODViewport)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CFlowwrightViewport::CFlowwrightViewport() = default;
CFlowwrightViewport::~CFlowwrightViewport() = default;

CODController* CFlowwrightViewport::CreateController()
{
    return new CFlowwrightController(this);
}

void CFlowwrightViewport::OnInitialUpdate()
{
    CODViewport::OnInitialUpdate();
    ApplyModelSettings();
}

void CFlowwrightViewport::OnSetFocus(CWnd* /*pOldWnd*/)
{
    // The view around the viewport stays the frame's active view.
    auto* pView = dynamic_cast<CView*>(GetParent());
    CFrameWnd* pFrame = GetParentFrame();
    if (pView != nullptr && pFrame != nullptr)
        pFrame->SetActiveView(pView);
    Default();
}

CFlowwrightModel* CFlowwrightViewport::GetFlowwrightModel() const
{
    return dynamic_cast<CFlowwrightModel*>(GetModel());
}

void CFlowwrightViewport::ApplyModelSettings()
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (pModel == nullptr)
        return;
    SetPageBoundsVisible(pModel->GetPageBoundsVisible() ? TRUE : FALSE);
    SetGridVisible(pModel->GetGridVisible() ? TRUE : FALSE);
    SetSnapToGrid(pModel->GetSnapToGrid() ? TRUE : FALSE);
    SetGridColor(pModel->GetGridColor());
    // Spacings of 0 or less leave the viewport's as they are.
    SetGridSpacingInches(pModel->GetGridSpacingX(), pModel->GetGridSpacingY());
    UpdateAll();
}

void CFlowwrightViewport::StoreSettingsInModel()
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (pModel == nullptr)
        return;
    pModel->SetPageBoundsVisible(IsPageBoundsVisible() != FALSE);
    pModel->SetGridVisible(IsGridVisible() != FALSE);
    pModel->SetSnapToGrid(IsSnapToGrid() != FALSE);
    pModel->SetGridColor(GetGridColor());
    // A spacing the screen shows as the model has it keeps the model's
    // inches (a logical unit is coarser than the inches stored).
    const CSize spacing = GetGridSpacing();
    float fX = pModel->GetGridSpacingX();
    float fY = pModel->GetGridSpacingY();
    if (InchesToLP(fX) != spacing.cx)
        fX = static_cast<float>(LPtoInches(spacing.cx));
    if (InchesToLP(fY) != spacing.cy)
        fY = static_cast<float>(LPtoInches(spacing.cy));
    pModel->SetGridSpacing(fX, fY);
}

void CFlowwrightViewport::GetPrintablePageSize(double& dWidth, double& dHeight) const
{
    ::flowwright::GetPrintablePageSize(m_printerPaper ? &*m_printerPaper : nullptr, dWidth, dHeight);
}

bool CFlowwrightViewport::SetDiagramSize(bool bSinglePage)
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (pModel == nullptr)
        return false;
    double dWidth = 0.0;
    double dHeight = 0.0;
    GetPrintablePageSize(dWidth, dHeight);
    int nAcross = 1;
    int nDown = 1;
    if (!bSinglePage) {
        const CSize size = pModel->GetSize();
        CDlgDiagramSize dlg(pModel->IsReadOnly() != FALSE, this);
        dlg.m_nPagesAcross = PagesForExtent(LPtoInches(size.cx), dWidth);
        dlg.m_nPagesDown = PagesForExtent(LPtoInches(size.cy), dHeight);
        if (dlg.DoModal() != IDOK)
            return false;
        nAcross = dlg.m_nPagesAcross;
        nDown = dlg.m_nPagesDown;
    }
    // The kit prints one page of the model a printed page: its page is the
    // printable part of the paper.
    const CSize page(InchesToLP(dWidth), InchesToLP(dHeight));
    const CSize size(page.cx * nAcross, page.cy * nDown);
    if (size != pModel->GetSize() || page != pModel->GetPageSize()) {
        pModel->SetPageSize(page);
        pModel->SetSize(size);
        pModel->SetModified(TRUE);
    }
    UpdateAll();
    return true;
}

CODComponent* CFlowwrightViewport::ComponentAt(CPoint ptLogical)
{
    CODModel* pModel = GetModel();
    if (pModel == nullptr)
        return nullptr;
    const int nTolerance = GetController()->GetTolerance();
    auto hit = [&](const CODComponent* pComp) {
        CRect bounds = pComp->GetBounds();
        bounds.InflateRect(nTolerance, nTolerance);
        return pComp->IsVisible() && bounds.PtInRect(ptLogical) && pComp->HitTest(ptLogical, nTolerance);
    };
    // What lies under the point, bottom first: each component, then its label.
    std::vector<CODComponent*> found;
    for (int i = 0; i < pModel->GetComponentCount(); ++i) {
        CODComponent* pComp = pModel->GetComponent(i);
        if (hit(pComp))
            found.push_back(pComp);
        auto* pSymbol = dynamic_cast<CODSymbolComponent*>(pComp);
        CODTextComponent* pLabel = pSymbol != nullptr ? pSymbol->GetLabel() : nullptr;
        if (pLabel != nullptr && hit(pLabel))
            found.push_back(pLabel);
    }
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        CODComponent* pComp = *it;
        if (auto* pText = dynamic_cast<CODTextComponent*>(pComp); pText != nullptr && pText->IsLabel()) {
            if (pText->IsSelectable() && pModel->IsSelectable())
                return pText;
            continue;
        }
        if ((pModel->IsInteractive() && pComp->GetParent() == pModel) || pComp->IsSelectable())
            return pComp;
    }
    return nullptr;
}

} // namespace flowwright
