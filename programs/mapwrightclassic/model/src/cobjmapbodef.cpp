/*
 * Implements the tree behind a map's slots: a definition holds attributes, and an attribute of a
 * contained type owns a child definition that points back to it through m_pParentAttr. Those back
 * links let an attribute build its dotted path by walking up, and paths are how loaded inputs find
 * their sources and how one definition takes over another's mappings. Trees come either from an
 * archive, through the two Serialize methods calling each other, or from the server, through
 * ExpandChildren. Data flows are only referred to here, whereas operations and their inputs belong
 * to the attribute. Owner and parent links must be set before a path is asked for.
 */
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/cobjtmp.h>
#include <mapwrightclassicmodel/maploadcontext.h>

#include "blockcache_p.h"
#include "modelerrors_p.h"
#include "ownedarray_p.h"

#include <srvlink/crzserver.h>

#include <IdlStubs.hh>

#include <afx/carchive.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace mapwrightclassic {

// The class schema stays 0. Differences in the stored layout follow the map's own schema, which
// both Serialize methods get from MapLoadContext::SchemaOf.
IMPLEMENT_SERIAL(CObjMapBODefAttr, srvlink::CBODefAttr, 0)
IMPLEMENT_SERIAL(CObjMapBODef, srvlink::CRZBusObjDef, 0)

namespace {

// Takes out one occurrence and stops, since the later entries have then moved down; a pointer that
// is not in the array changes nothing.
void RemoveFirst(CObArray& array, CObject* p)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        if (array.GetAt(i) == p) {
            array.RemoveAt(i);
            return;
        }
    }
}

// This is a comparison of texts, not numbers: "2", "10" and "n" all sort after "1" and count as
// multiple, while "1", "0" and an empty text do not.
bool HasIndexMark(const CString& cardinality)
{
    return cardinality.Compare("1") > 0;
}

// A text set through a const char* ends at its first NUL byte.
void EndAtNul(CString& text)
{
    // For a text of five characters with a NUL in third place, strlen gives 2 and the text is cut
    // to 2.
    const auto nLength = static_cast<int>(std::strlen(text.GetString()));
    if (nLength != text.GetLength())
        text.Truncate(nLength);
}

} // namespace

// --- CObjMapBODefAttr ---

void* CObjMapBODefAttr::operator new(std::size_t nSize)
{
    // Must stay paired with operator delete below, which returns the memory to the same cache. The
    // size is passed both times because a derived class without operators of its own comes through
    // here with its own size.
    return BlocksOf<CObjMapBODefAttr>().Allocate(nSize);
}

void CObjMapBODefAttr::operator delete(void* p, std::size_t nSize) noexcept
{
    BlocksOf<CObjMapBODefAttr>().Free(p, nSize);
}

CObjMapBODefAttr::CObjMapBODefAttr() : srvlink::CBODefAttr(0, CString(), CString()) {}

// The registry entry is made under the full path, so pOwner must already have its variable name
// and parent link. The attribute is not added to pOwner's array here; AddAttr does that. Without a
// name there is no path, and nothing is registered.
CObjMapBODefAttr::CObjMapBODefAttr(const CString& name, const CString& type, CObjMapBODef* pOwner,
                                   CMapStringToOb* pRegistry)
    : srvlink::CBODefAttr(0, name, type),
      m_pOwner(pOwner)
{
    if (pRegistry != nullptr && !name.IsEmpty())
        pRegistry->SetAt(GetPath(false, false), this);
}

CObjMapBODefAttr::~CObjMapBODefAttr()
{
    // The flows only refer to this attribute; they are the map's, and are
    // told that this end is gone.
    for (INT_PTR i = m_flowsIn.GetSize(); i-- > 0;)
        static_cast<CDataFlow*>(m_flowsIn.GetAt(i))->m_pDest = nullptr;
    for (INT_PTR i = m_flowsOut.GetSize(); i-- > 0;)
        static_cast<CDataFlow*>(m_flowsOut.GetAt(i))->m_pSource = nullptr;
    // Unlike the flows, the child definition and the inputs are owned here, and a CObArray does
    // not free what its pointers refer to.
    delete m_pChildDef;
    for (INT_PTR i = 0; i < m_inputs.GetSize(); ++i)
        delete m_inputs.GetAt(i);
}

// The order of the fields is the file format, so both halves must change together. Schema 1 holds
// only the number and the texts; later schemas add the generated mark, the operation and the
// inputs. The child definition comes last, if there is one.
void CObjMapBODefAttr::Serialize(CArchive& ar)
{
    const UINT nSchema = MapLoadContext::SchemaOf(ar);
    if (ar.IsStoring()) {
        // The members themselves rather than the getters' copies: a map
        // writes thousands of attributes. Only an attribute with a child
        // definition asks for its reference version (a variable has none).
        const CString refVersion = m_pChildDef != nullptr ? IbusObjRefVersion() : CString();
        ar << m_nNumber << m_strName << m_strType << m_strAction << m_strCode << refVersion;
        if (nSchema > 1) {
            ar << m_bGenerated;
            // The operation and the inputs' array are this attribute's
            // members, written only with it and never referred to: each is
            // written as a new object, without the archive's look-up and
            // entry of the objects it wrote (the reader maps them the same
            // way, by index).
            ar.WriteNewObject(&m_op);
            const OwnedArrayOut<CObArray> inputs(m_inputs);
            ar.WriteNewObject(&inputs);
        }
        // A non-empty reference version is the reader's only sign that a child definition follows,
        // so the object is written under exactly that condition. A child whose version is empty is
        // not stored.
        if (!refVersion.IsEmpty())
            ar.WriteNewObject(m_pChildDef); // this attribute's own
        return;
    }
    // Read straight into the members (the setters took copies); the name
    // ends at its first NUL byte, as name() sets it.
    ar >> m_nNumber >> m_strName >> m_strType >> m_strAction >> m_strCode >> m_strTypeVersion;
    EndAtNul(m_strName);
    // The cardinality is not part of the stored form, so a loaded attribute counts as single and
    // its path gets no "[0]".
    if (m_strCardinality.str() != "1")
        m_strCardinality = "1";
    if (nSchema > 1) {
        ar >> m_bGenerated;
        // The operation and its inputs are stored as objects of their own;
        // they are read straight into this attribute's members (which take
        // their places in the archive's numbering), not made and copied.
        UINT nClassSchema = 0;
        DWORD obTag = 0;
        // Null means that the archive holds a null or a reference to an earlier object where a new
        // one has to begin.
        if (ar.ReadClass(RUNTIME_CLASS(MetaOp), &nClassSchema, &obTag) == nullptr)
            ThrowDamaged();
        // Entered before its contents are read, as ReadObject does it; otherwise the classes and
        // objects inside would take this number and later references would point to the wrong
        // object.
        ar.MapObject(&m_op);
        m_op.Serialize(ar);
        if (ar.ReadClass(RUNTIME_CLASS(CObArray), &nClassSchema, &obTag) == nullptr)
            ThrowDamaged();
        ar.MapObject(&m_inputs);
        // The entries are read into the member itself (an attribute is read
        // once, just made, with no inputs). Until an entry is handed over it
        // is the archive's to free, so a failed read leaves none here, and
        // an entry this attribute may not own (null, another class, an
        // object owned elsewhere) is taken out before the refusal.
        try {
            m_inputs.Serialize(ar);
        } catch (...) {
            m_inputs.RemoveAll();
            throw;
        }
        bool bGood = true;
        INT_PTR nKept = 0;
        for (INT_PTR i = 0; i < m_inputs.GetSize(); ++i) {
            CObject* p = m_inputs.GetAt(i);
            // HandOver is asked last, so an entry of the wrong class remains the archive's to
            // free. Good entries close up towards the front; nKept never passes i, so no unread
            // entry is overwritten. With a null in the second of three places, the third entry
            // moves to place 1 and the size becomes 2. The entries kept are freed with this
            // attribute.
            if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(MetaAttr)) && ar.HandOver(p))
                m_inputs.SetAt(nKept++, p);
            else
                bGood = false;
        }
        m_inputs.SetSize(nKept);
        if (!bGood)
            ThrowDamaged();
    }
    // A CObjTmpVar may carry a version text but never has a child definition behind it in the
    // archive.
    if (!m_strTypeVersion.IsEmpty() && !IsKindOf(RUNTIME_CLASS(CObjTmpVar))) {
        MapLoadContext* pContext = MapLoadContext::Of(ar);
        // While the count is above 0, the definition being read does not enter its attributes in
        // the path index. Its parent link is set only after the read, so the paths would lack
        // their upper part; the slot's definition enters them afterwards.
        if (pContext != nullptr)
            ++pContext->m_nContainedDefsOpen;
        auto* pChild = static_cast<CObjMapBODef*>(ar.ReadObject(RUNTIME_CLASS(CObjMapBODef)));
        if (pContext != nullptr)
            --pContext->m_nContainedDefsOpen;
        if (pChild == nullptr || !ar.HandOver(pChild))
            ThrowDamaged();
        // Taken over only after HandOver agreed, so the child has one owner. From the next line
        // on, paths through it reach up to the slot.
        m_pChildDef = pChild;
        pChild->m_pParentAttr = this;
    }
}

CString CObjMapBODefAttr::GetPath(bool bWithIndex, bool bWithType) const
{
    CString path;
    AppendPath(path, bWithIndex, bWithType);
    return path;
}

// Adds to whatever path already holds, so a caller that reuses a buffer must empty it first. In a
// slot variable ObjOrder of type Order, an attribute Id below a multiple attribute Lines gives
// "ObjOrder.Lines.Id", with index "ObjOrder.Lines[0].Id", and with type as well
// "ObjOrder:Order.Lines[0].Id". An attribute without a name adds nothing.
void CObjMapBODefAttr::AppendPath(CString& path, bool bWithIndex, bool bWithType) const
{
    if (m_strName.IsEmpty())
        return;
    // An attribute of a slot's top level, nearly every one a map links:
    // the slot's names and its own, with no walk up the tree.
    if (m_pOwner != nullptr && m_pOwner->m_pParentAttr == nullptr) {
        path += m_pOwner->m_strVarName;
        if (bWithType) {
            path += ':';
            path += m_pOwner->m_strName;
        }
        path += '.';
        path += m_strName;
        if (bWithIndex && HasIndexMark(m_strCardinality))
            path += "[0]";
        return;
    }
    // The parts from here up to the slot's top, then joined top down once
    // (paths are made for every link and input each time a map is stored).
    const CObjMapBODefAttr* parts[64];
    size_t nParts = 0;
    const CObjMapBODefAttr* pAttr = this;
    const CObjMapBODef* pTop = nullptr;
    // Bounded by the nesting the expansion guard allows; a broken chain
    // cannot loop for ever.
    while (pAttr != nullptr && nParts < std::size(parts)) {
        // Collected from the bottom up: parts[0] is this attribute and the last entry is the one
        // nearest the slot. pTop stays null when an owner is missing or the array fills before the
        // slot is reached, and the path then has no slot name.
        parts[nParts++] = pAttr;
        const CObjMapBODef* pDef = pAttr->m_pOwner;
        if (pDef == nullptr)
            break;
        if (pDef->m_pParentAttr == nullptr) {
            pTop = pDef;
            break;
        }
        pAttr = pDef->m_pParentAttr;
    }
    path.Preallocate(path.GetLength() + 64);
    if (pTop != nullptr) {
        path += pTop->m_strVarName;
        if (bWithType) {
            path += ':';
            path += pTop->m_strName;
        }
    }
    // Without a slot name in front, the first part must not start with a dot.
    bool bSeparator = pTop != nullptr;
    for (size_t i = nParts; i-- > 0;) {
        if (bSeparator)
            path += '.';
        bSeparator = true;
        path += parts[i]->m_strName;
        if (bWithIndex && HasIndexMark(parts[i]->m_strCardinality))
            path += "[0]";
    }
}

// Splits the typed path: "ObjOrder:Order.Lines[0].Id" gives "ObjOrder", "Order" and "Lines[0].Id".
// An attribute without a name empties these three outputs, but one that has no slot above it has
// no colon in its path, and the outputs keep what they held.
void CObjMapBODefAttr::SplitPath(CString& strVar, CString& strType, CString& /*strThird*/, CString& strAttrPath,
                                 bool bWithIndex) const
{
    const CString path = GetPath(bWithIndex, true);
    if (path.IsEmpty()) {
        strVar.Empty();
        strType.Empty();
        strAttrPath.Empty();
        return;
    }
    const int colon = path.Find(':');
    if (colon < 0)
        return;
    strVar = path.Left(colon);
    const int dot = path.Find('.', colon + 1);
    if (dot < 0)
        return;
    // In the example above the colon is at 8 and the first dot after it at 14, so 14 - 8 - 1 = 5
    // characters are the type.
    strType = path.Mid(colon + 1, dot - colon - 1);
    strAttrPath = path.Mid(dot + 1);
}

// Either character ends the first line, so both "\r\n" and a lone "\n" work; an action that begins
// with a line break gives an empty text.
CString CObjMapBODefAttr::GetActionText(bool bFirstLine) const
{
    if (!bFirstLine)
        return m_strAction;
    const int end = m_strAction.FindOneOf("\r\n");
    return end < 0 ? m_strAction : m_strAction.Left(end);
}

// Only notes the flow in this attribute's list; the flow's own m_pDest is not touched.
// CNativeMapModel::AddLink creates the flow with both ends and enters it on both sides, which
// keeps the two views in step.
void CObjMapBODefAttr::AddFlowIn(CDataFlow* pFlow)
{
    m_flowsIn.Add(pFlow);
}

void CObjMapBODefAttr::AddFlowOut(CDataFlow* pFlow)
{
    m_flowsOut.Add(pFlow);
}

void CObjMapBODefAttr::RemoveFlowIn(CDataFlow* pFlow)
{
    RemoveFirst(m_flowsIn, pFlow);
}

void CObjMapBODefAttr::RemoveFlowOut(CDataFlow* pFlow)
{
    RemoveFirst(m_flowsOut, pFlow);
}

// Flows out count here, so an attribute that only feeds others has a mapping. An operation by
// itself does not count, unlike in the model's choice of attributes to execute.
bool CObjMapBODefAttr::HasMapping() const
{
    return !m_strCode.IsEmpty() || m_flowsIn.GetSize() > 0 || m_flowsOut.GetSize() > 0;
}

// A null text leaves the earlier one in place, while an empty one replaces it. The kind and the
// split position are overwritten in every case, and the inputs are left as they are.
void CObjMapBODefAttr::SetOperation(LONG nKind, const char* p1, const char* p2, const char* p3, LONG nSplitPos)
{
    m_op.m_nKind = nKind;
    if (p1)
        m_op.m_strText1 = p1;
    if (p2)
        m_op.m_strText2 = p2;
    if (p3)
        m_op.m_strText3 = p3;
    m_op.m_nSplitPos = nSplitPos;
}

// Also frees the inputs, so pointers to them are invalid afterwards. The kind is set to nKind and
// not necessarily to OpNone, which lets a caller switch to another operation with a clean start.
void CObjMapBODefAttr::ClearOperation(LONG nKind)
{
    m_op.m_nKind = nKind;
    m_op.m_strText1.Empty();
    m_op.m_strText2.Empty();
    m_op.m_strText3.Empty();
    m_op.m_nSplitPos = -1;
    for (INT_PTR i = 0; i < m_inputs.GetSize(); ++i)
        delete m_inputs.GetAt(i);
    m_inputs.RemoveAll();
}

// The new input belongs to this attribute, but pSource is only referred to. Order matters, since
// ResolveMetaAttrs passes each input's position on.
void CObjMapBODefAttr::AddMetaAttr(CObjMapBODefAttr* pSource, const CString& delim1, const CString& delim2)
{
    auto* p = new MetaAttr;
    p->m_pSource = pSource;
    p->m_strDelim1 = delim1;
    p->m_strDelim2 = delim2;
    m_inputs.Add(p);
}

// Tries every input even after one has failed, so as many as possible are resolved; without inputs
// the answer is true. The registry must already hold the whole map, which is why the model calls
// this after all windows are read.
bool CObjMapBODefAttr::ResolveMetaAttrs(const AttrPathIndex& registry)
{
    bool bAll = true;
    for (INT_PTR i = 0; i < m_inputs.GetSize(); ++i)
        if (!static_cast<MetaAttr*>(m_inputs.GetAt(i))->Resolve(registry, m_flowsIn, i))
            bAll = false;
    return bAll;
}

// Leaves name, type, child definition and flows alone. The operation is replaced, but copies of
// the inputs are added behind those already present, so the target should start without inputs.
void CObjMapBODefAttr::CopyMappingFrom(const CObjMapBODefAttr& other)
{
    m_nNumber = other.m_nNumber;
    m_strAction = other.m_strAction;
    m_strCode = other.m_strCode;
    m_bGenerated = other.m_bGenerated;
    m_op.Copy(other.m_op);
    for (INT_PTR i = 0; i < other.m_inputs.GetSize(); ++i) {
        auto* p = new MetaAttr;
        p->Copy(*static_cast<const MetaAttr*>(other.m_inputs.GetAt(i)));
        m_inputs.Add(p);
    }
}

// Changes only breakpoints that are already set: with nValue 1, a state of 2 becomes 1 and a state
// of 0 stays 0. Once set to 0, an attribute is no longer reached by later calls. Contained
// attributes are visited whatever this one's state is.
void CObjMapBODefAttr::SetBreakpointState(LONG nValue)
{
    if (m_nBreakpoint != 0)
        m_nBreakpoint = nValue;
    if (m_pChildDef)
        m_pChildDef->SetBreakpointStates(nValue);
}

// HasCircularInput walks these copies and not the live lists, so a snapshot has to be taken first.
// The pointers are borrowed: they must not be used once a flow is deleted.
void CObjMapBODefAttr::SnapshotFlows()
{
    m_snapshotOut.clear();
    for (INT_PTR i = 0; i < m_flowsOut.GetSize(); ++i)
        m_snapshotOut.push_back(static_cast<CDataFlow*>(m_flowsOut.GetAt(i)));
    // Attributes of a source slot record no flows in, so a walk towards the inputs ends at them.
    if (m_pOwner == nullptr || m_pOwner->m_kind != SlotSource)
        for (INT_PTR i = 0; i < m_flowsIn.GetSize(); ++i)
            m_snapshotIn.push_back(static_cast<CDataFlow*>(m_flowsIn.GetAt(i)));
    if (m_pChildDef)
        m_pChildDef->SnapshotFlows();
}

void CObjMapBODefAttr::ClearFlowSnapshots()
{
    m_snapshotIn.clear();
    m_snapshotOut.clear();
    if (m_pChildDef)
        m_pChildDef->ClearFlowSnapshots();
}

// Walks depth first against the direction of the flows. path is the chain being followed and done
// holds the attributes already finished; a source found on path closes a circle. If A is fed by B
// and B by A, the walk goes A, B and meets A again. An attribute reached by two separate ways is
// no circle, as done answers the second visit.
bool CObjMapBODefAttr::HasCircularInput(std::vector<const CObjMapBODefAttr*>& done,
                                        std::vector<const CObjMapBODefAttr*>& path) const
{
    const auto contains = [](const std::vector<const CObjMapBODefAttr*>& v, const CObjMapBODefAttr* p) {
        return std::find(v.begin(), v.end(), p) != v.end();
    };
    path.push_back(this);
    if (contains(done, this)) {
        path.pop_back();
        return false;
    }
    bool bCircle = false;
    for (CDataFlow* pFlow : m_snapshotIn) {
        const CObjMapBODefAttr* pSource = pFlow->m_pSource;
        if (pSource == nullptr)
            continue;
        if (contains(path, pSource)) {
            bCircle = true;
            break;
        }
        if (!contains(done, pSource) && pSource->HasCircularInput(done, path)) {
            bCircle = true;
            break;
        }
    }
    // Entered even when a circle was found, so asking again with the same done answers false; the
    // caller must remember the first true. path is popped on every return, leaving it as the
    // caller passed it.
    done.push_back(this);
    path.pop_back();
    return bCircle;
}

// --- CObjMapBODef ---

CObjMapBODef::CObjMapBODef() : srvlink::CRZBusObjDef("", nullptr, srvlink::RZ_STATE_NEW) {}

// The variable name is derived from the type, "Order" giving "ObjOrder", and is the first part of
// every path in the slot.
CObjMapBODef::CObjMapBODef(const char* pszName, BYTE kind, srvlink::CRZServer* pServer, int state)
    : srvlink::CRZBusObjDef(pszName, pServer, state),
      m_kind(kind),
      m_strVarName(CString("Obj") + pszName)
{}

CObjMapBODef::~CObjMapBODef() = default;

// GetAttrs is not const, hence the cast; the const methods here use the array only for reading.
srvlink::CBODefAttrArray& CObjMapBODef::Attrs() const
{
    return *const_cast<CObjMapBODef*>(this)->GetAttrs(0);
}

INT_PTR CObjMapBODef::GetAttrCount() const
{
    return Attrs().GetSize();
}

CObjMapBODefAttr* CObjMapBODef::GetAttr(INT_PTR i) const
{
    return static_cast<CObjMapBODefAttr*>(Attrs().GetAt(i));
}

void CObjMapBODef::Serialize(CArchive& ar)
{
    const UINT nSchema = MapLoadContext::SchemaOf(ar);
    if (ar.IsStoring()) {
        ar << m_nNumber << GetName() << version() << m_kind << m_strVarName;
        // Schema 1 stores no attributes for a source slot. The same condition stands in the
        // reading half and must match, or the reader would take the next object's bytes for a
        // count.
        if (nSchema > 1 || m_kind == SlotDestination || m_kind == SlotTemporary) {
            const srvlink::CBODefAttrArray& attrs = Attrs();
            ar << static_cast<LONG>(attrs.GetSize());
            for (INT_PTR i = 0; i < attrs.GetSize(); ++i)
                MapLoadContext::WriteOwned(ar, attrs.GetAt(i));
        }
        return;
    }
    // The version is read to stay in step with the stored fields; it is not applied to the
    // definition.
    CString strName, strVersion;
    ar >> m_nNumber >> strName >> strVersion >> m_kind >> m_strVarName;
    SetName(strName);
    // Checked before the kind decides whether attributes follow and which class they must have.
    if (m_kind < SlotSource || m_kind > SlotTemporary)
        ThrowDamaged();
    MapLoadContext* pContext = MapLoadContext::Of(ar);
    if (pContext != nullptr)
        SetServer(pContext->m_pServer);
    if (nSchema > 1 || m_kind == SlotDestination || m_kind == SlotTemporary) {
        LONG nCount = 0;
        ar >> nCount;
        if (nCount < 0)
            ThrowDamaged();
        const CRuntimeClass* pWanted =
            m_kind == SlotTemporary ? RUNTIME_CLASS(CObjTmpVar) : RUNTIME_CLASS(CObjMapBODefAttr);
        // A slot's own definition enters its attributes by path as it reads
        // them, each before its contained ones, as MapAttrsByPath would.
        AttrPathIndex* pIndex =
            pContext != nullptr && pContext->m_nContainedDefsOpen == 0 ? &pContext->m_attrsByPath : nullptr;
        CString path;
        // Read one by one (the count is not trusted for an allocation).
        for (LONG i = 0; i < nCount; ++i) {
            auto* pAttr = static_cast<CObjMapBODefAttr*>(ar.ReadObject(pWanted));
            if (pAttr == nullptr || !ar.HandOver(pAttr))
                ThrowDamaged();
            // Has to precede the path: AppendPath starts from m_pOwner, which AddAttr sets.
            AddAttr(pAttr);
            if (pIndex != nullptr) {
                path.Empty();
                pAttr->AppendPath(path, false, false);
                pIndex->Add(path, pAttr);
                // The contained definitions held their attributes back while they were being read.
                // This attribute now has its owner, so their full paths can be built.
                if (pAttr->m_pChildDef != nullptr)
                    pAttr->m_pChildDef->MapAttrsByPath(*pIndex);
            }
        }
    }
}

srvlink::CBODefAttr* CObjMapBODef::CreateAttribute(const CString& name, CRZObj* /*parent*/,
                                                   IdlStubs::IReposBusObjSpecAttr_ptr attr)
{
    auto* pAttr = new CObjMapBODefAttr(name, CString(), this);
    // The server's type, cardinality and contained type's version: the
    // paths, the translator and the converter read them.
    if (!CORBA::is_nil(attr)) {
        try {
            // Each String_var frees its text when the block is left, also if a later call throws.
            // The values are set one at a time, so those read before a failure stay.
            CORBA::String_var type = attr->IattrType();
            pAttr->IattrType(type.in());
            CORBA::String_var cardinality = attr->Icardinality();
            pAttr->m_strCardinality = cardinality.in();
            CORBA::String_var version = attr->IbusObjRefVersion();
            pAttr->m_strTypeVersion = version.in();
        } catch (const CORBA::Exception&) {
            // Left as a plain attribute; the definition's read reports the
            // server's trouble.
        }
    }
    return pAttr;
}

// Matches attributes by path, and a path starts with the slot's variable name, so both definitions
// need the same one for anything to match. If both have "ObjOrder.Id", its mapping is copied;
// "ObjOrder.Tax" found only here is reported as added, and found only in other as removed. The
// entries in removed point into other and are valid only while it lives.
void CObjMapBODef::TakeMappingFrom(CObjMapBODef& other, MappingChanges* pChanges)
{
    m_nNumber = other.m_nNumber;
    CMapStringToOb mine, theirs;
    MapAttrsByPath(mine);
    other.MapAttrsByPath(theirs);
    for (POSITION pos = mine.GetStartPosition(); pos != nullptr;) {
        CString path;
        CObject* p = nullptr;
        mine.GetNextAssoc(pos, path, p);
        CObject* q = nullptr;
        if (theirs.Lookup(path, q)) {
            static_cast<CObjMapBODefAttr*>(p)->CopyMappingFrom(*static_cast<CObjMapBODefAttr*>(q));
        } else if (pChanges) {
            pChanges->added.SetAt(path, p);
            pChanges->changed = true;
        }
    }
    for (POSITION pos = theirs.GetStartPosition(); pos != nullptr;) {
        CString path;
        CObject* q = nullptr;
        theirs.GetNextAssoc(pos, path, q);
        CObject* p = nullptr;
        if (!mine.Lookup(path, p) && pChanges) {
            pChanges->removed.SetAt(path, q);
            pChanges->changed = true;
        }
    }
}

void CObjMapBODef::ExpandChildren(srvlink::CRZServer* pServer, const AttrLoader& loadAttrs)
{
    // Holds the type names from the starting definition down to the one being expanded, and so is
    // empty again at the end.
    std::vector<CString> expanding;
    ExpandChildrenOnPath(pServer, loadAttrs, expanding);
}

void CObjMapBODef::ExpandChildrenOnPath(srvlink::CRZServer* pServer, const AttrLoader& loadAttrs,
                                        std::vector<CString>& expanding)
{
    // Attributes are loaded before the check for repeated types. If Order contains Item and Item
    // contains Order, the inner Order still shows its attributes, but they are not expanded
    // further.
    if (loadAttrs)
        loadAttrs(*this);
    else if (GetState() & srvlink::RZ_STATE_BOUND)
        GetAttrs(1);
    const CString type = GetName();
    if (std::find(expanding.begin(), expanding.end(), type) != expanding.end())
        return;
    expanding.push_back(type);
    for (INT_PTR i = 0; i < GetAttrCount(); ++i) {
        CObjMapBODefAttr* pAttr = GetAttr(i);
        // Skips attributes without a contained type and those already expanded, so a repeated call
        // neither replaces a child definition nor descends into it.
        if (pAttr->IbusObjRefVersion().IsEmpty() || pAttr->m_pChildDef != nullptr)
            continue;
        auto* pChild = new CObjMapBODef(pAttr->IattrType(), m_kind, pServer,
                                        pServer ? srvlink::RZ_STATE_BOUND : srvlink::RZ_STATE_NEW);
        // Linked both ways before the recursion, so paths inside the child are complete while it
        // is filled, and the child is already owned if loading throws.
        pAttr->m_pChildDef = pChild;
        pChild->m_pParentAttr = pAttr;
        pChild->ExpandChildrenOnPath(pServer, loadAttrs, expanding);
    }
    // Taken off again so that only nesting is cut short: two sibling attributes of the same type
    // are both expanded.
    expanding.pop_back();
}

CString CObjMapBODef::GetNumberText() const
{
    CString text;
    text.Format("%ld", static_cast<long>(m_nNumber));
    return text;
}

// The owner link set here is what paths depend on. Nothing checks whether the attribute is already
// in the array.
void CObjMapBODef::AddAttr(CObjMapBODefAttr* pAttr)
{
    Attrs().Add(pAttr);
    pAttr->m_pOwner = this;
}

// Searches this level only, not contained definitions. On true the attribute has been deleted and
// its flows have lost that end; on false it is untouched and still the caller's concern.
bool CObjMapBODef::RemoveAttr(CObjMapBODefAttr* pAttr)
{
    srvlink::CBODefAttrArray& attrs = Attrs();
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
        if (attrs.GetAt(i) == pAttr) {
            attrs.RemoveAt(i);
            delete pAttr;
            return true;
        }
    }
    return false;
}

// Appends to out, each attribute directly before those it contains. The entries are borrowed and
// end with the tree.
void CObjMapBODef::CollectAttrs(CObArray& out) const
{
    for (INT_PTR i = 0; i < GetAttrCount(); ++i) {
        CObjMapBODefAttr* pAttr = GetAttr(i);
        out.Add(pAttr);
        if (pAttr->m_pChildDef)
            pAttr->m_pChildDef->CollectAttrs(out);
    }
}

void CObjMapBODef::MapAttrsByPath(CMapStringToOb& map) const
{
    // One buffer for the paths of this level (the map keeps its own copy).
    CString path;
    for (INT_PTR i = 0; i < GetAttrCount(); ++i) {
        CObjMapBODefAttr* pAttr = GetAttr(i);
        path.Empty();
        pAttr->AppendPath(path, false, false);
        // Where two attributes share a path, the later one takes the place of the earlier.
        // Contained attributes need no prefix handed down, since AppendPath finds it through the
        // parent links.
        map.SetAt(path, pAttr);
        if (pAttr->m_pChildDef)
            pAttr->m_pChildDef->MapAttrsByPath(map);
    }
}

void CObjMapBODef::VisitAttrs(const std::function<void(CObjMapBODefAttr*)>& visit) const
{
    const srvlink::CBODefAttrArray& attrs = Attrs();
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
        auto* pAttr = static_cast<CObjMapBODefAttr*>(attrs.GetAt(i));
        // The attribute is used again after the call, so visit must not delete it.
        visit(pAttr);
        if (pAttr->m_pChildDef)
            pAttr->m_pChildDef->VisitAttrs(visit);
    }
}

// Goes through the tree in the same order as the load does, a container before its contents. The
// parent links must be complete, so Serialize calls this for a child only once its attribute has
// an owner.
void CObjMapBODef::MapAttrsByPath(AttrPathIndex& index) const
{
    CString path;
    const srvlink::CBODefAttrArray& attrs = Attrs();
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
        auto* pAttr = static_cast<CObjMapBODefAttr*>(attrs.GetAt(i));
        path.Empty();
        pAttr->AppendPath(path, false, false);
        index.Add(path, pAttr);
        if (pAttr->m_pChildDef)
            pAttr->m_pChildDef->MapAttrsByPath(index);
    }
}

// Each attribute passes the call on to its child definition, so one call on a slot's definition
// covers the whole tree.
void CObjMapBODef::SnapshotFlows()
{
    for (INT_PTR i = 0; i < GetAttrCount(); ++i)
        GetAttr(i)->SnapshotFlows();
}

void CObjMapBODef::ClearFlowSnapshots()
{
    for (INT_PTR i = 0; i < GetAttrCount(); ++i)
        GetAttr(i)->ClearFlowSnapshots();
}

// Reaches the whole tree in the same way, but attributes whose breakpoint is 0 keep it, so this
// cannot be used to set new ones.
void CObjMapBODef::SetBreakpointStates(LONG nValue)
{
    for (INT_PTR i = 0; i < GetAttrCount(); ++i)
        GetAttr(i)->SetBreakpointState(nValue);
}

} // namespace mapwrightclassic
