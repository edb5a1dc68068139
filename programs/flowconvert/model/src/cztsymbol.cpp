// The base of the converter's nodes.
#include <flowconvertmodel/cztsymbol.h>

#include "flowconvertmodel_p.h"
#include "ztforward_p.h"

#include <flowconvertmodel/cztlink.h>
#include <flowconvertmodel/iscndocument.h>

#include <afx/carchive.h>

#include <algorithm>

namespace flowconvert {

// Gives the node kinds their common behaviour: a shape built from a model drawing, default values,
// an entry in the server diagram and the archive form. CreateShape comes before InitSymbol, and a
// caller may then measure the shape with GetSymbolRect. The helpers for the schema word and the
// type name serve links as well.
IMPLEMENT_SERIAL(CZTSymbol, CODSymbolComponent, 3 | VERSIONABLE_SCHEMA)

const ComponentInfo CZTSymbol::s_info{kKindStart, nullptr, 0, 0};

CZTSymbol::CZTSymbol() : m_component(this) {}

CZTSymbol::~CZTSymbol() = default;

FLOWCONVERT_IZTCOMPONENT_FORWARD(CZTSymbol)

IScnServerDiagram* CZTSymbol::ServerDiagram()
{
    IScnDocument* pDocument = m_component.GetDocument();
    return pDocument != nullptr ? pDocument->GetServerDiagram() : nullptr;
}

// The node is added before its texts, which are set by its id. Without a server diagram nothing
// happens.
void CZTSymbol::RegisterInDiagram()
{
    IScnServerDiagram* pDiagram = ServerDiagram();
    if (pDiagram == nullptr)
        return;
    pDiagram->AddNode(GetKind(), GetUID());
    pDiagram->SetNodeLabelDesc(GetUID(), GetLabel(), GetDescription());
}

bool CZTSymbol::CreateShape()
{
    const unsigned int nID = GetComponentInfo().nShapeId;
    const char* pText = nullptr;
    size_t nLength = 0;
    // The tests run from left to right: a kind without a shape id stops at once, and the drawing
    // must be found before pText and nLength are used.
    return nID != 0 && FindModelDrawing(nID, pText, nLength) && CreateFromText(pText, nLength) != FALSE;
}

bool CZTSymbol::InitSymbol()
{
    m_component.LoadDefaults();
    SetValue(OD_PROP_RESIZABLE, 0);
    return true;
}

// Changes the colour only; the links stay attached.
void CZTSymbol::ShowLinksDisconnected()
{
    for (CODLinkComponent* pLink : GetLinks())
        if (static_cast<CODComponent*>(pLink) != static_cast<CODComponent*>(this) &&
            dynamic_cast<CZTLink*>(pLink) != nullptr)
            pLink->SetLineColor(CZTLink::kDisconnectedColor);
}

// Leaves the decision to the link, whose own AcceptConnection holds the rules.
BOOL CZTSymbol::AcceptConnection(const CODPortComponent*, const CODPortComponent*) const
{
    return TRUE;
}

// The word is read even though its value is unused, since it takes up space in the archive and the
// next field would otherwise be read from the wrong place. Classes on each level write one of
// their own.
void SerializeSchemaWord(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(3 | VERSIONABLE_SCHEMA);
        return;
    }
    DWORD nSchema = 0;
    ar >> nSchema; // not examined
}

void CZTSymbol::Serialize(CArchive& ar)
{
    CODSymbolComponent::Serialize(ar);
    m_component.Serialize(ar);
    SerializeSchemaWord(ar);
}

// Joins the rectangles and line points of the children, going down into groups. Ports and texts
// are left out, so a label does not change the result. A rectangle (10,10)-(50,40) and a line
// point (60,20) give (10,10)-(60,40).
CRect GetSymbolRect(const CODComponent* pComp)
{
    CRect rect;
    bool bAny = false;
    auto add = [&](const CRect& r) {
        // The first piece is taken as it is; joining it to the empty start rectangle would pull
        // the result to (0,0).
        if (!bAny) {
            rect = r;
        } else {
            rect.left = std::min(rect.left, r.left);
            rect.top = std::min(rect.top, r.top);
            rect.right = std::max(rect.right, r.right);
            rect.bottom = std::max(rect.bottom, r.bottom);
        }
        bAny = true;
    };
    for (int i = 0; i < pComp->GetChildCount(); ++i) {
        const CODComponent* pChild = pComp->GetChild(i);
        if (const auto* pRect = dynamic_cast<const CODRectComponent*>(pChild)) {
            add(pRect->GetRect());
        } else if (const auto* pLine = dynamic_cast<const CODLineComponent*>(pChild)) {
            for (const CPoint& pt : pLine->GetPoints())
                add(CRect(pt.x, pt.y, pt.x, pt.y));
        } else if (dynamic_cast<const CODPortComponent*>(pChild) == nullptr &&
                   dynamic_cast<const CODTextComponent*>(pChild) == nullptr && pChild->GetChildCount() > 0) {
            const CRect inner = GetSymbolRect(pChild);
            // A group with nothing to measure returns a null rectangle, which would also pull in
            // (0,0).
            if (!inner.IsRectNull())
                add(inner);
        }
    }
    return bAny ? rect : CRect();
}

CString GetComponentTypeName(const CODComponent* pComp)
{
    return pComp != nullptr ? pComp->GetString(OD_PROP_TYPE) : CString();
}

} // namespace flowconvert
