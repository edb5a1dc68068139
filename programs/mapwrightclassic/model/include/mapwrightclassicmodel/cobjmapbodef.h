// Map-side business object definitions (CObjMapBODef) and their attributes
// (CObjMapBODefAttr): a slot of a map (source, destination or temporary)
// over the server's definition, each attribute with its mapping action,
// code, data flows, operation and inputs; an attribute whose type is a
// business object owns a child definition, so a slot is a tree.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <mapwrightclassicmodel/metaop.h>

#include <srvlink/crzbusobjdef.h>

#include <afx/cmapstringtoob.h>
#include <afx/cobarray.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace srvlink {
class CRZServer;
}

namespace mapwrightclassic {

class AttrPathIndex;
class CDataFlow;
class CObjMapBODef;
class MapLoadContext;

// Slot kinds.
enum SlotKind : BYTE { SlotSource = 1, SlotDestination = 2, SlotTemporary = 3 };

// What a definition tells the map while it is re-read from the server:
// attributes that appeared or went (by path).
struct MappingChanges {
    CMapStringToOb added;   // path -> attribute of the new definition
    CMapStringToOb removed; // path -> attribute of the old definition
    bool changed = false;
};

class MAPWRIGHTCLASSICMODEL_EXPORT CObjMapBODefAttr : public srvlink::CBODefAttr {
    DECLARE_SERIAL(CObjMapBODefAttr)
public:
    // Archive loading: every field cleared, entered nowhere.
    CObjMapBODefAttr();
    // A new attribute of a definition (no server attribute); enters the
    // registry under its path when one is given.
    CObjMapBODefAttr(const CString& name, const CString& type, CObjMapBODef* pOwner,
                     CMapStringToOb* pRegistry = nullptr);
    ~CObjMapBODefAttr() override;
    void Serialize(CArchive& ar) override;
    // From a cache of blocks of this size (a map's read and its freeing
    // make and free thousands at once; src/blockcache_p.h).
    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize) noexcept;

    // Variable name, ":" and type when bWithType, then the attribute names
    // from the top down after "."; with index "[0]" follows each attribute
    // whose cardinality compares greater than "1". Empty for an empty name.
    CString GetPath(bool bWithIndex, bool bWithType) const;
    // The same path added to the end of path (nothing for an empty name):
    // for writers that reuse one buffer for many paths.
    void AppendPath(CString& path, bool bWithIndex, bool bWithType) const;
    // Splits GetPath(bWithIndex, true) at the first ":" and the first "."
    // after it; a missing separator leaves its results as they were.
    virtual void SplitPath(CString& strVar, CString& strType, CString& strThird, CString& strAttrPath,
                           bool bWithIndex) const;

    CString GetActionText(bool bFirstLine) const;
    void SetActionText(const CString& text) { m_strAction = text; }
    CString GetCode() const { return m_strCode; }
    void SetCode(const CString& code) { m_strCode = code; }

    void AddFlowIn(CDataFlow* pFlow);
    void AddFlowOut(CDataFlow* pFlow);
    void RemoveFlowIn(CDataFlow* pFlow);
    void RemoveFlowOut(CDataFlow* pFlow);
    bool HasMapping() const;
    bool HasChildDef() const { return m_pChildDef != nullptr; }

    // A null text leaves that text unchanged.
    void SetOperation(LONG nKind, const char* p1, const char* p2, const char* p3, LONG nSplitPos);
    void ClearOperation(LONG nKind = OpNone);
    void AddMetaAttr(CObjMapBODefAttr* pSource, const CString& delim1, const CString& delim2);
    bool ResolveMetaAttrs(const AttrPathIndex& registry);
    void CopyMappingFrom(const CObjMapBODefAttr& other);

    void SetBreakpointState(LONG nValue);
    void SnapshotFlows();
    void ClearFlowSnapshots();
    // Depth first over the input snapshots: true when this attribute reaches
    // itself again through the flows that feed it.
    bool HasCircularInput(std::vector<const CObjMapBODefAttr*>& done, std::vector<const CObjMapBODefAttr*>& path) const;

    CString GetName() const { return const_cast<CObjMapBODefAttr*>(this)->name(srvlink::RZ_NAME_FORM); }

    CObjMapBODef* m_pOwner = nullptr; // not owned
    void* m_pTreeList = nullptr;      // the row's list (window side), not owned
    void* m_hRow = nullptr;
    LONG m_nBreakpoint = 0;
    LONG m_nNumber = 0;
    CString m_strAction;
    CString m_strCode;
    CObArray m_flowsIn;  // CDataFlow, not owned
    CObArray m_flowsOut; // CDataFlow, not owned
    MetaOp m_op;
    CObArray m_inputs; // MetaAttr, owned
    LONG m_bGenerated = 0;
    CObjMapBODef* m_pChildDef = nullptr; // owned
    std::vector<CDataFlow*> m_snapshotIn;
    std::vector<CDataFlow*> m_snapshotOut;
};

class MAPWRIGHTCLASSICMODEL_EXPORT CObjMapBODef : public srvlink::CRZBusObjDef {
    DECLARE_SERIAL(CObjMapBODef)
public:
    // Archive loading: no name, new (never loads from the server).
    CObjMapBODef();
    // Variable name "Obj" followed by the name.
    CObjMapBODef(const char* pszName, BYTE kind, srvlink::CRZServer* pServer, int state);
    ~CObjMapBODef() override;
    void Serialize(CArchive& ar) override;

    srvlink::CBODefAttr* CreateAttribute(const CString& name, CRZObj* parent,
                                         IdlStubs::IReposBusObjSpecAttr_ptr attr) override;
    // Takes number and mappings from a definition read before, by path.
    virtual void TakeMappingFrom(CObjMapBODef& other, MappingChanges* pChanges);

    // Builds the child definitions of every attribute whose type is a
    // business object, recursively, loading attributes from the server when
    // bound. A type already being expanded on the path gets no children.
    // loadAttrs fills a definition's attributes (by default from the server
    // when the definition is bound to it).
    using AttrLoader = std::function<void(CObjMapBODef&)>;
    void ExpandChildren(srvlink::CRZServer* pServer, const AttrLoader& loadAttrs = {});

    CString GetName() const { return const_cast<CObjMapBODef*>(this)->name(srvlink::RZ_NAME_FORM); }
    CString GetNumberText() const;
    CString GetVarName() const { return m_strVarName; }
    void SetVarName(const CString& name) { m_strVarName = name; }
    BYTE GetRole() const { return m_kind; }

    // The attributes, as CObjMapBODefAttr (the base's array).
    INT_PTR GetAttrCount() const;
    CObjMapBODefAttr* GetAttr(INT_PTR i) const;
    void AddAttr(CObjMapBODefAttr* pAttr);
    bool RemoveAttr(CObjMapBODefAttr* pAttr);
    void CollectAttrs(CObArray& out) const;
    // Each attribute in the order CollectAttrs lists them (an attribute,
    // then its child definition's), without building the list.
    void VisitAttrs(const std::function<void(CObjMapBODefAttr*)>& visit) const;
    void MapAttrsByPath(CMapStringToOb& map) const;
    void MapAttrsByPath(AttrPathIndex& index) const;
    void SnapshotFlows();
    void ClearFlowSnapshots();
    void SetBreakpointStates(LONG nValue);

    BYTE m_kind = SlotSource;
    LONG m_nNumber = 0;
    CString m_strVarName;
    void* m_pTreeList = nullptr;               // window side, not owned
    CObjMapBODefAttr* m_pParentAttr = nullptr; // not owned

protected:
    void ExpandChildrenOnPath(srvlink::CRZServer* pServer, const AttrLoader& loadAttrs,
                              std::vector<CString>& expanding);
    srvlink::CBODefAttrArray& Attrs() const;
};

} // namespace mapwrightclassic
