// CFlowwrightModel: the diagram model of one Flowwright diagram, on the
// diagram kit's model. So far what the symbol and link kinds ask of it: the
// port-swap flag, the three label display switches, new labels and label
// refresh; and the walks over its symbols and links (find by UID, search
// step, reset, text dump, the decisions' unused ports). It refuses a
// Flowwright component that gets no UID.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/cstring.h>
#include <diagramkit/odmodel.h>

#include <functional>

namespace flowwright {

class CFlowwrightDoc;
class IZTComponent;
struct FindReplaceParams;

class FLOWWRIGHTMODEL_EXPORT CFlowwrightModel : public CODModel {
    DECLARE_SERIAL(CFlowwrightModel)
public:
    CFlowwrightModel();
    ~CFlowwrightModel() override;

    CFlowwrightDoc* GetDocument() const { return m_pDocument; }
    void SetDocument(CFlowwrightDoc* pDocument) { m_pDocument = pDocument; }

    // True only while a branch-swapping port move runs or is undone.
    bool IsPortSwap() const { return m_bPortSwap; }
    void SetPortSwap(bool bSwap) { m_bPortSwap = bSwap; }

    // The label switches: type and UID off, label on at first.
    bool GetShowType() const { return m_bShowType; }
    bool GetShowUIDs() const { return m_bShowUIDs; }
    bool GetShowLabels() const { return m_bShowLabels; }
    void SetShowType(bool b) { m_bShowType = b; }
    void SetShowUIDs(bool b) { m_bShowUIDs = b; }
    void SetShowLabels(bool b) { m_bShowLabels = b; }

    // New labels for every symbol and link of the set (into groups), or for
    // the one component (and a service link's service call).
    void CreateNewLabels(const CODComponentSet* pSet, CODComponent* pComp = nullptr);
    // The label's text composed again, and the component redrawn.
    void RefreshLabel(CODComponent* pComp);
    void UpdateShowUnusedBranchPorts(bool bShow);
    // The first symbol or link with the UID (in the container, or the model).
    CODComponent* FindByUID(long nUID, CODComponent* pContainer = nullptr) const;
    // One search step over the symbols and links not yet done; the hit's component or null.
    CODComponent* FindStep(FindReplaceParams& params);
    void ResetSearch();
    // The dump section of every symbol and link, in order.
    void DumpText(CString& strText) const;
    // Every symbol and link of the model (into groups, not into links), in order.
    void ForEachZT(const std::function<bool(CODComponent*, IZTComponent*)>& fn) const;

    // A Flowwright component gets its UID first; none left: refused.
    BOOL InsertComponent(CODComponent* pComp, int nIndex = -1) override;

private:
    CFlowwrightDoc* m_pDocument = nullptr;
    bool m_bPortSwap = false;
    bool m_bShowType = false;
    bool m_bShowUIDs = false;
    bool m_bShowLabels = true;
};

} // namespace flowwright
