// The diagram model of a Flowwright diagram: what its symbols and links ask
// of it, and the walks over them.
#include <flowwrightmodel/cflowwrightmodel.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"

#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cztcomponent.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/cztsymdecision.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/carchive.h>
#include <diagramkit/odcomponent.h>

#include <vector>

namespace flowwright {
namespace {

// The symbols and links under a component, in order: into groups, not into
// symbols or links (a service call is its link's child).
void Walk(CODComponent* pComp, const std::function<bool(CODComponent*, IZTComponent*)>& fn, bool& bGoOn)
{
    // bGoOn is shared by reference with the nested calls, so a callback that returns false inside
    // a group stops the outer loops too. The component passed in is not itself given to the
    // callback.
    for (int i = 0; bGoOn && i < pComp->GetChildCount(); ++i) {
        CODComponent* pChild = pComp->GetChild(i);
        if (IZTComponent* pZT = dynamic_cast<IZTComponent*>(pChild))
            bGoOn = fn(pChild, pZT);
        else if (pChild->IsGroup())
            Walk(pChild, fn, bGoOn);
    }
}

// Symbols and links keep their data in separate class branches, hence the two casts; groups and
// texts give null.
CZTComponent* DataOf(CODComponent* pComp)
{
    if (auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp))
        return &pSymbol->GetComponentData();
    if (auto* pLink = dynamic_cast<CZTLink*>(pComp))
        return &pLink->GetComponentData();
    return nullptr;
}

} // namespace

IMPLEMENT_SERIAL(CFlowwrightModel, CODModel, 1)

CFlowwrightModel::CFlowwrightModel()
{
    ClampFactor(m_fGridX);
    ClampFactor(m_fGridY);
}

CFlowwrightModel::~CFlowwrightModel()
{
    // Service calls that no link took were never part of the model.
    for (CZTSymServiceCall* pCall : m_pendingCalls)
        if (pCall->GetParent() == nullptr)
            delete pCall;
}

CString CFlowwrightModel::GetComponentList(bool bAll) const
{
    CString strList;
    int nCount = 0;
    ForEachID([&](DWORD nID, CODComponent* pComp) {
        if (pComp == nullptr)
            return;
        // The short list keeps symbols and free texts. Labels are text components as well, so they
        // are told apart by IsLabel.
        if (!bAll) {
            auto* pText = dynamic_cast<CODTextComponent*>(pComp);
            const bool bFreeText = pText != nullptr && !pText->IsLabel();
            if (dynamic_cast<CODSymbolComponent*>(pComp) == nullptr && !bFreeText)
                return;
        }
        // The counter advances only for lines written, so the numbering has no gaps. The number
        // after it is the diagram's component ID, not the UID.
        strList.AppendFormat("%2d: %10d  %s\r\n", ++nCount, static_cast<int>(nID),
                             pComp->GetRuntimeClass()->m_lpszClassName);
    });
    return strList;
}

void CFlowwrightModel::ShowComponentList(bool bAll) const
{
    if (CFlowwrightHost* pHost = GetFlowwrightHost())
        pHost->ShowTextOutput(LoadModelString(IDS_COMPONENT_LIST), GetComponentList(bAll));
}

void CFlowwrightModel::ForEachZT(const std::function<bool(CODComponent*, IZTComponent*)>& fn) const
{
    bool bGoOn = true;
    // Walk needs a non-const component, so the cast lets callbacks change components even from
    // this const method.
    Walk(const_cast<CFlowwrightModel*>(this), fn, bGoOn);
}

void CFlowwrightModel::CreateNewLabels(const CODComponentSet* pSet, CODComponent* pComp)
{
    auto label = [this](CODComponent* pOne, IZTComponent* pZT) {
        pZT->CreateLabel(m_bShowType, m_bShowUIDs, m_bShowLabels);
        // Walk does not enter links, so the service call below a service link has to be labelled
        // here or it would get no label.
        if (auto* pService = dynamic_cast<CZTLinkService*>(pOne)) {
            for (int i = 0; i < pService->GetChildCount(); ++i)
                if (auto* pCall = dynamic_cast<CZTSymServiceCall*>(pService->GetChild(i)))
                    pCall->CreateLabel(m_bShowType, m_bShowUIDs, m_bShowLabels);
        }
        UpdateComponent(pOne->GetTopLevel());
        return true;
    };
    // Without a set only pComp is labelled; with one, pComp is ignored.
    if (pSet == nullptr) {
        if (IZTComponent* pZT = dynamic_cast<IZTComponent*>(pComp))
            label(pComp, pZT);
        return;
    }
    for (CODComponent* pOne : *pSet) {
        if (IZTComponent* pZT = dynamic_cast<IZTComponent*>(pOne)) {
            label(pOne, pZT);
        } else if (pOne->IsGroup()) {
            // A group has no label of its own, so its members are labelled instead; the callback
            // returns true each time, so none is left out.
            bool bGoOn = true;
            Walk(pOne, label, bGoOn);
        }
    }
}

void CFlowwrightModel::RefreshLabel(CODComponent* pComp)
{
    IZTComponent* pZT = dynamic_cast<IZTComponent*>(pComp);
    auto* pSymbol = dynamic_cast<CODSymbolComponent*>(pComp);
    // Only a symbol that already has a label is refreshed; none is created here.
    if (pZT == nullptr || pSymbol == nullptr)
        return;
    if (CODTextComponent* pLabel = pSymbol->GetLabel()) {
        pZT->SetLabelText(pLabel, m_bShowType, m_bShowUIDs, m_bShowLabels);
        UpdateComponent(pComp->GetTopLevel());
    }
}

void CFlowwrightModel::UpdateShowUnusedBranchPorts(bool bShow)
{
    ForEachZT([bShow](CODComponent* pComp, IZTComponent*) {
        if (auto* pDecision = dynamic_cast<CZTSymDecision*>(pComp))
            pDecision->SetShowUnusedPorts(bShow);
        return true;
    });
    Redraw();
}

// Gives the first match in walk order, or null. The container itself is not tested, and a service
// call is not reached from the model because the walk stops at its link; pass the link as
// container to search its children.
CODComponent* CFlowwrightModel::FindByUID(long nUID, CODComponent* pContainer) const
{
    CODComponent* pFound = nullptr;
    auto match = [&](CODComponent* pComp, IZTComponent* pZT) {
        if (pZT->GetUID() == nUID)
            pFound = pComp;
        return pFound == nullptr;
    };
    bool bGoOn = true;
    Walk(pContainer != nullptr ? pContainer : const_cast<CFlowwrightModel*>(this), match, bGoOn);
    return pFound;
}

// One step of a find or replace pass. Components whose search is done are skipped and the walk
// stops at the first hit, so the next call carries on from there. Call ResetSearch before a new
// pass, or finished components stay skipped.
CODComponent* CFlowwrightModel::FindStep(FindReplaceParams& params)
{
    CODComponent* pHit = nullptr;
    ForEachZT([&](CODComponent* pComp, IZTComponent* pZT) {
        if (pZT->IsSearchDone())
            return true;
        if (pZT->FindNext(params, kSearchNone))
            pHit = pComp;
        return pHit == nullptr;
    });
    // Checked after the walk and apart from pHit, since replacements count as a change even when
    // no component is returned as a hit.
    if (params.nMode == FindReplaceParams::kReplaceAll && params.nReplaced > 0)
        SetModified(TRUE);
    return pHit;
}

void CFlowwrightModel::ResetSearch()
{
    ForEachZT([](CODComponent*, IZTComponent* pZT) {
        pZT->ResetSearch();
        return true;
    });
}

void CFlowwrightModel::DumpText(CString& strText) const
{
    ForEachZT([&](CODComponent*, IZTComponent* pZT) {
        pZT->DumpText(strText);
        return true;
    });
}

BOOL CFlowwrightModel::InsertComponent(CODComponent* pComp, int nIndex)
{
    if (pComp == nullptr)
        return FALSE;
    // Every Flowwright component of the subtree needs a UID to be stored.
    std::vector<CODComponent*> all{pComp};
    // Takes in the whole subtree, including service calls below links, which Walk would pass over.
    pComp->CollectDescendants(all);
    for (CODComponent* pOne : all) {
        CZTComponent* pData = DataOf(pOne);
        // UIDs are assigned before the insertion, so a failure here leaves the model without the
        // component. Those assigned earlier in the loop are not taken back.
        if (pData != nullptr && !pData->AssignUID())
            return FALSE;
    }
    if (!CODModel::InsertComponent(pComp, nIndex))
        return FALSE;
    // Labels come last because their text can show the UID assigned above. An inserted group fails
    // this cast, so its members get no new labels here.
    if (dynamic_cast<IZTComponent*>(pComp) != nullptr)
        CreateNewLabels(nullptr, pComp);
    return TRUE;
}

} // namespace flowwright
