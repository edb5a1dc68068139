// CFlowwrightModel: the diagram model of one Flowwright diagram, on the
// diagram kit's model: the display settings the template stores with each
// diagram (permission, page, label switches, grid), the port-swap flag, new
// labels and label refresh, the walks over its symbols and links (find by
// UID, search step, reset, text dump, the decisions' unused ports), and the
// creators through which the template document's reader builds a diagram
// (symbols entered in a UID table, links attached to ports found by UID).
// It refuses a Flowwright component that gets no UID.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/cstring.h>
#include <diagramkit/odmodel.h>

#include <functional>
#include <map>
#include <vector>

struct CODFont;

namespace flowwright {

class CDiagramPath;
class CFlowwrightDoc;
class IZTComponent;
class CZTLink;
class CZTLinkService;
class CZTLinkTransition;
class CZTSymbol;
class CZTSymDecision;
class CZTSymServiceCall;
class CZTSymStart;
struct FindReplaceParams;

// What every link creator takes: the link's data and its line as stored.
struct LinkArgs {
    long nUID = 0;
    CString strLabel;
    CString strDescription;
    long nFromUID = 0;
    long nToUID = 0;
    std::vector<CPoint> points; // first and last: the ends
    const CODFont* pFont = nullptr;
    bool bOrthogonal = false;
};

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
    // Every symbol and link recoloured from the colour settings, then the
    // background; the set's (into groups) or the model's.
    void ApplyColors(const CODComponentSet* pSet = nullptr);
    // Every symbol's ports shown or hidden (the set's or the model's).
    void ShowSymbolPorts(bool bShow, const CODComponentSet* pSet = nullptr);
    // A sub-diagram or iterator symbol's diagram closed and taken out of the
    // template by the host (the symbol is being deleted); true.
    bool RemoveChildDiagram(CZTSymbol* pSymbol, const CDiagramPath& ownPath);
    // The kit's id table listed, one line "%2d: %10d  %s" (count from 1, kit
    // id, class name) an entry, in the table's order: every entry, or only
    // the symbols, links and free texts (no labels, ports or drawing parts).
    CString GetComponentList(bool bAll) const;
    // The list shown through the host under its title (message 33626).
    void ShowComponentList(bool bAll) const;
    // Every symbol and link of the model (into groups, not into links), in order.
    void ForEachZT(const std::function<bool(CODComponent*, IZTComponent*)>& fn) const;

    // A Flowwright component gets its UID first (none left: refused); a
    // symbol or link inserted gets its label from the switches.
    BOOL InsertComponent(CODComponent* pComp, int nIndex = -1) override;
    // The set inserted; free texts get the free-text properties.
    BOOL InsertComponents(const CODComponentSet& set) override;

    // ---- settings the template document reads and sets ----

    // Permission to edit: the kit's read-only state.
    bool GetDiagramPermission() const { return IsReadOnly() != FALSE; }
    void SetDiagramPermission(bool bReadOnly) { SetReadOnly(bReadOnly ? TRUE : FALSE); }
    bool GetPageBoundsVisible() const { return m_bPageBoundsVisible; }
    void SetPageBoundsVisible(bool b) { m_bPageBoundsVisible = b; }
    bool GetGridVisible() const { return m_bGridVisible; }
    void SetGridVisible(bool b) { m_bGridVisible = b; }
    bool GetSnapToGrid() const { return m_bSnapToGrid; }
    void SetSnapToGrid(bool b) { m_bSnapToGrid = b; }
    // Grid spacings in inches, taken as given.
    float GetGridSpacingX() const { return m_fGridX; }
    float GetGridSpacingY() const { return m_fGridY; }
    void SetGridSpacing(float fX, float fY)
    {
        m_fGridX = fX;
        m_fGridY = fY;
    }
    COLORREF GetGridColor() const { return m_gridColor; }
    void SetGridColor(COLORREF cr) { m_gridColor = cr; }
    // Below 0.0001 or above 100: 0.24; else held within 0.0625 to 6.
    static void ClampFactor(float& fFactor);

    // ---- the creators used while a diagram is read ----
    // Each symbol creator draws and sets up the symbol, places its top-left
    // corner at the rectangle's, sets UID, label and description, appends it
    // (a service call waits for its link), applies the label font and enters
    // it in the UID table. Null when the kind's set-up refuses the symbol.

    CZTSymbol* AddActionNode(long nUID, const CString& strLabel, const CString& strDescription, const CRect& rect,
                             const CODFont* pFont, const CString& strCode, const CString& strFragmentType);
    CZTSymbol* AddSuccessEndNode(long nUID, const CString& strLabel, const CString& strDescription, const CRect& rect,
                                 const CODFont* pFont);
    CZTSymbol* AddFailureEndNode(long nUID, const CString& strLabel, const CString& strDescription, const CRect& rect,
                                 const CODFont* pFont);
    CZTSymStart* AddStartNode(long nUID, const CString& strLabel, const CString& strDescription, const CRect& rect,
                              const CODFont* pFont);
    CZTSymbol* AddBreakNode(long nUID, const CString& strLabel, const CString& strDescription, const CRect& rect,
                            const CODFont* pFont);
    // The six business-object texts in the order registered name, verb,
    // reference name, then compensating name, verb, reference name.
    CZTSymServiceCall* AddServiceCallNode(long nUID, const CString& strLabel, const CString& strDescription,
                                          const CRect& rect, const CODFont* pFont, int nKind,
                                          const CString (&busObj)[6], const CString& strWaitTimeOut,
                                          const CString& strWaitTimeOutType);
    CZTSymbol* AddSubdiagramNode(long nUID, const CString& strLabel, const CString& strDescription, const CRect& rect,
                                 const CODFont* pFont);
    // The five texts: variable, object iterated through, start, condition, increment.
    CZTSymbol* AddIteratorNode(long nUID, const CString& strLabel, const CString& strDescription, const CRect& rect,
                               const CODFont* pFont, const CString& strType, const CString (&texts)[5]);
    CZTSymDecision* AddDecisionNode(long nUID, const CString& strLabel, const CString& strDescription,
                                    const CRect& rect, const CODFont* pFont);
    // A link whose ends name no symbol with ports is not made: one warning
    // (message 33791), null.
    CZTLinkTransition* AddTransitionLink(const LinkArgs& args, bool bNormal, const CString& strCondition,
                                         const std::vector<CString>& probeUnits, long nProbeLinkUID,
                                         long nProbeNodeUID);
    CZTLinkService* AddServiceLink(const LinkArgs& args);
    // A free text in the rectangle.
    CODTextComponent* AddText(const CString& strText, const CRect& rect, const CODFont* pFont);
    // With "Auto Start Node" on and the model empty: a start symbol at
    // (150, 50) labelled with the path's last name.
    void EnsureStartNode(const CDiagramPath& path);

    // The rectangle a symbol is stored and placed by: its drawing's, the
    // label left out (a label's size follows its text and the switches).
    static CRect GetSymbolRect(const CODSymbolComponent& symbol);
    // The symbol the reader made with the UID, or null.
    CZTSymbol* GetSymbolByUID(long nUID) const;
    // The port of the symbol for a link end at (x, y): a decision's branch
    // port named by the link's UID, a decision's input for an incoming end
    // (link UID 0 or less), else the nearest (the lowest index among equals).
    CODPortComponent* FindLinkPort(long nSymbolUID, int x, int y, long nLinkUID) const;

private:
    CZTSymbol* AddSymbol(CZTSymbol* pSymbol, long nUID, const CString& strLabel, const CString& strDescription,
                         const CRect& rect, const CODFont* pFont);
    bool AddLink(CZTLink* pLink, const LinkArgs& args);
    // The port a read link's end joins: the decision's port the end names
    // (its branch by link id, its input) when the end may attach there;
    // else, of the ports the end may attach to (free where the symbol takes
    // one link a port), a decision's branch whose definition (kind,
    // condition, label) the link carries, then one of its kind, the nearest
    // first; else FindLinkPort's. The tail is attached before the head is
    // chosen.
    CODPortComponent* ChooseLinkPort(CZTLink* pLink, bool bHead, long nSymbolUID, CPoint pt, long nLinkUID,
                                     const CString& strLabel) const;

    CFlowwrightDoc* m_pDocument = nullptr;
    // The symbols the creators made, by UID, with the kit's id each had when
    // it was entered (0 for a service call still waiting); entries are
    // checked against the model before use, as the controller may have
    // deleted them since.
    struct SymbolEntry {
        CZTSymbol* pSymbol = nullptr;
        DWORD nKitID = 0;
    };
    std::map<long, SymbolEntry> m_symbolsByUID;
    // Service calls waiting for the link that targets them; owned here until then.
    std::vector<CZTSymServiceCall*> m_pendingCalls;
    bool m_bPageBoundsVisible = true;
    bool m_bGridVisible = false;
    bool m_bSnapToGrid = false;
    float m_fGridX = 0.0f;
    float m_fGridY = 0.0f;
    COLORREF m_gridColor = 0;
    bool m_bPortSwap = false;
    bool m_bShowType = false;
    bool m_bShowUIDs = false;
    bool m_bShowLabels = true;
};

} // namespace flowwright
